#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/model/sales_invoice_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class MyServices;

// The saved sales invoices of Local mode, shown one at a time, newest first.
class LocalSalesInvoiceViewController : public Controller {
    Q_OBJECT
public:
    // Loads the newest invoices and the newest one into the card, then the older ones
    // from the database worker; the task ends when the list is whole.
    virtual QCoro::Task<> getData() = 0;
    // Loads one invoice with its lines and payments into the card; sets the edit lock.
    virtual QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) = 0;
    // Rebuilds the filtered list from the four filters, half a second after the change.
    virtual QCoro::Task<> applyFilters() = 0;
    // Rebuilds the filtered list from a typed invoice number (empty: every invoice).
    virtual QCoro::Task<> filterByInvoiceNumber(QString text) = 0;
    virtual void clearAllFilters() = 0;
    virtual QCoro::Task<> nextInvoice() = 0;
    virtual QCoro::Task<> previousInvoice() = 0;
    virtual void goToAddInvoice() = 0;
    virtual QCoro::Task<> printFilteredInvoices() = 0;
    virtual QCoro::Task<> printInvoice() = 0;
};

class LocalSalesInvoiceViewControllerImp : public LocalSalesInvoiceViewController {
    Q_OBJECT
public:
    // Opens a route on top of the current one; the screen supplies it.
    using Navigator = std::function<void(const QString &route)>;

    LocalSalesInvoiceViewControllerImp();

    void onInit() override;

    QCoro::Task<> getData() override;
    QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) override;
    QCoro::Task<> applyFilters() override;
    QCoro::Task<> filterByInvoiceNumber(QString text) override;
    void clearAllFilters() override;
    QCoro::Task<> nextInvoice() override;
    QCoro::Task<> previousInvoice() override;
    void goToAddInvoice() override;
    QCoro::Task<> printFilteredInvoices() override;
    QCoro::Task<> printInvoice() override;

    // Screen actions on the list.
    QCoro::Task<> toFirstInvoice();   // the oldest invoice of the filtered list
    QCoro::Task<> toLastInvoice();    // the newest
    void showMore();                  // five more table rows, never more than the list
    // "Details" of a table row: the filters go, the number is searched.
    QCoro::Task<> showDetails(qint64 invoiceId);

    // The four filters; each setter only stores (the screen then calls applyFilters).
    std::optional<QDateTime> fromDate() const { return m_fromDate; }
    std::optional<QDateTime> toDate() const { return m_toDate; }
    std::optional<QString> customerName() const { return m_customerName; }
    std::optional<QString> paymentMethod() const { return m_paymentMethod; }
    void setFromDate(std::optional<QDateTime> date) { m_fromDate = std::move(date); }
    void setToDate(std::optional<QDateTime> date) { m_toDate = std::move(date); }
    // An empty text clears the filter.
    void setCustomerName(const QString &name);
    void setPaymentMethod(std::optional<QString> method) { m_paymentMethod = std::move(method); }

    QString invoiceSearchText() const { return m_invoiceSearchText; }
    void setInvoiceSearchText(const QString &text) { m_invoiceSearchText = text; }

    // Changes of the shown invoice's lines within 24 hours of the sale. Each does nothing
    // while the invoice is locked and reports refusals as an error snackbar.
    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId);
    QCoro::Task<> addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId, QString productName, QString unit,
                                      double addonsTotal, double quantity, double lineTotal, double unitPrice);
    // The add-line dialog's line map turned into addNewItemToInvoice for the shown invoice.
    QCoro::Task<> addLineFromDialog(Json line);

    // A changed line must keep a whole quantity of at least 1 and a price above 0.
    static bool isValidLineChange(double quantity, double unitPrice);

    StatusRequest statusRequest() const { return m_statusRequest; }
    const std::vector<SalesInvoiceModel> &allInvoices() const { return m_allInvoices; }
    const std::vector<SalesInvoiceModel> &filteredInvoices() const { return m_filteredInvoices; }
    const std::optional<SalesInvoiceModel> &currentInvoice() const { return m_currentInvoice; }
    int currentIndex() const { return m_currentIndex; }
    bool editLocked() const { return m_editLocked; }
    bool filtersActive() const { return m_filtersActive; }
    int shownRows() const { return m_shownRows; }
    bool isFiltering() const { return m_isFiltering; }
    bool isPrintingInvoice() const { return m_isPrintingInvoice; }
    bool isPrintingList() const { return m_isPrintingList; }
    void setPrintingInvoice(bool printing);
    void setPrintingList(bool printing);

    MyServices *myServices() const { return m_myServices; }
    LocalSalesInvoiceData &salesInvoiceData() { return m_salesInvoiceData; }

    void setNavigator(Navigator navigator) { m_navigator = std::move(navigator); }

    // The whole hours from a stored creation time to now reach 24; an unreadable time
    // locks, one in the future does not.
    static bool isEditLocked(const QString &createdAt);

private:
    // Totals of the shown invoice from its lines, by the one invoice formula.
    void _recalculateTotals();
    // Loads the first invoice of the filtered list, or clears the card when it is empty.
    QCoro::Task<> showFirstOrNothing();
    bool passesFilters(const SalesInvoiceModel &invoice) const;
    // The older invoices after the first page, added to the list as they come; stops
    // when a newer load has begun or the controller is gone.
    QCoro::Task<> loadOlderInvoices(quint64 load);
    // Whether an invoice belongs in the filtered list by the last rule applied to it.
    bool passesListRule(const SalesInvoiceModel &invoice) const;

    enum class ListRule { all, filters, number };

    LocalSalesInvoiceData m_salesInvoiceData;
    MyServices *m_myServices = nullptr;
    StatusRequest m_statusRequest = StatusRequest::none;
    std::vector<SalesInvoiceModel> m_allInvoices;
    std::vector<SalesInvoiceModel> m_filteredInvoices;
    std::optional<SalesInvoiceModel> m_currentInvoice;
    int m_currentIndex = 0;
    bool m_editLocked = false;
    std::optional<QDateTime> m_fromDate;
    std::optional<QDateTime> m_toDate;
    std::optional<QString> m_customerName;
    std::optional<QString> m_paymentMethod;
    bool m_filtersActive = false;
    ListRule m_listRule = ListRule::all;
    QString m_numberFilter;
    quint64 m_loadGeneration = 0;
    int m_shownRows = 10;
    bool m_isFiltering = false;
    QString m_invoiceSearchText;
    bool m_isPrintingInvoice = false;
    bool m_isPrintingList = false;
    Navigator m_navigator;
};
