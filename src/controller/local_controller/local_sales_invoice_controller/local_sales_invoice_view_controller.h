#pragma once

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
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
class LocalSalesInvoiceViewController : public InvoicesBrowserOf<SalesInvoiceModel> {
    Q_OBJECT
};

class LocalSalesInvoiceViewControllerImp : public LocalSalesInvoiceViewController {
    Q_OBJECT
public:
    LocalSalesInvoiceViewControllerImp();

    void onInit() override;

    QCoro::Task<> printFilteredInvoices() override;

    // The customer filter; an empty text clears it.
    std::optional<QString> customerName() const { return partyName(); }
    void setCustomerName(const QString &name) { setPartyName(name); }

    // Changes of the shown invoice's lines within 24 hours of the sale. Each does nothing
    // while the invoice is locked and reports refusals as an error snackbar.
    virtual QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    virtual QCoro::Task<> deleteInvoiceDetail(qint64 detailId);
    virtual QCoro::Task<> addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId, QString productName,
                                              QString unit, double addonsTotal, double quantity, double lineTotal,
                                              double unitPrice);
    // The add-line dialog's line map turned into addNewItemToInvoice for the shown invoice.
    QCoro::Task<> addLineFromDialog(Json line);

    // The catalogue the add-line dialog picks from (every item with its units and add-ons),
    // read on the database worker; nothing when it could not be read.
    static QCoro::Task<std::optional<Json>> loadCatalogue();

    // A changed line must keep a whole quantity of at least 1 and a price above 0.
    static bool isValidLineChange(double quantity, double unitPrice);

    LocalSalesInvoiceData &salesInvoiceData() { return m_salesInvoiceData; }

    // Past the editing window (edit_window): 24 hours or more, or an unreadable time.
    static bool isEditLocked(const QString &createdAt);

protected:
    FirstPageReader firstPageReader() const override;
    InvoiceReader invoiceReader() const override;
    PageReader pageReader() const override;
    ListReader listReader() const override;
    ListCounter listCounter() const override;
    bool lockOf(const SalesInvoiceModel &invoice) override;
    QString partyOf(const SalesInvoiceModel &invoice) const override;
    QString extraOf(const SalesInvoiceModel &invoice) const override;
    QString addRoute() const override;
    QString listName() const override;
    QCoro::Task<bool> reprint(SalesInvoiceModel invoice) override;

private:
    // Totals of the shown invoice from its lines, by the one invoice formula.
    void _recalculateTotals();

    LocalSalesInvoiceData m_salesInvoiceData;
};
