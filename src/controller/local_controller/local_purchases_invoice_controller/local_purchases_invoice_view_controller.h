#pragma once

#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/model/purchase_invoice_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>

// The saved purchase invoices, shown one at a time, newest first, with the changes of the
// shown invoice's lines; each mode answers them from its own store.
class LocalPurchasesInvoiceViewController : public InvoicesBrowserOf<PurchaseInvoiceModel> {
    Q_OBJECT
public:
    virtual QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice) = 0;
    virtual QCoro::Task<> deleteInvoiceDetail(qint64 detailId) = 0;
    // The add-line dialog's map ("items_id", "items_name", "quantity", "unit_price" as
    // typed, "unit") added to the shown invoice.
    virtual QCoro::Task<> addLineFromDialog(Json line) = 0;
    // The items the add-line dialog offers, each with its "units"; none when the list
    // could not be read (the dialog says so), an empty list when there is nothing to offer.
    virtual QCoro::Task<std::optional<Json>> lineProducts() = 0;

protected:
    // The add-line dialog's map read for the shown invoice, its total from price and
    // quantity. Nothing without a shown invoice or a map, or when the quantity or the
    // price is refused (told).
    struct DialogLine {
        qint64 invoiceId = 0;
        qint64 productId = 0;
        QString productName;
        QString unit;
        double quantity = 0;
        double unitPrice = 0;
        double lineTotal = 0;
    };
    std::optional<DialogLine> readDialogLine(const Json &line) const;
};

class LocalPurchasesInvoiceViewControllerImp : public LocalPurchasesInvoiceViewController {
    Q_OBJECT
public:
    LocalPurchasesInvoiceViewControllerImp() = default;

    void onInit() override;

    QCoro::Task<> printFilteredInvoices() override;

    // Changes of the shown invoice's lines within 24 hours of the purchase, each one
    // transaction of the data source with its stock, unit quantity and supplier balance.
    // Each does nothing while the invoice is locked; a refusal shows an error snackbar
    // with the data source's reason and leaves the screen as it was.
    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId) override;
    QCoro::Task<> addNewItemToInvoice(qint64 invoiceId, qint64 productId, QString productName, QString unit,
                                      double quantity, double lineTotal, double unitPrice);
    // The add-line dialog's map ("items_id", "items_name", "quantity", "unit_price" as
    // typed, "unit") turned into addNewItemToInvoice for the shown invoice.
    QCoro::Task<> addLineFromDialog(Json line) override;
    QCoro::Task<std::optional<Json>> lineProducts() override;

    LocalPurchasesInvoiceData &purchasesInvoiceData() { return m_data; }

    // The list report's columns and roll lines for the given invoices and dates.
    static invoice_list_print::Sheet listSheet(const std::vector<PurchaseInvoiceModel> &invoices,
                                               const std::optional<QDateTime> &fromDate,
                                               const std::optional<QDateTime> &toDate);

protected:
    FirstPageReader firstPageReader() const override;
    InvoiceReader invoiceReader() const override;
    PageReader pageReader() const override;
    ListReader listReader() const override;
    ListCounter listCounter() const override;
    bool lockOf(const PurchaseInvoiceModel &invoice) override;
    QString partyOf(const PurchaseInvoiceModel &invoice) const override;
    QString addRoute() const override;
    QString listName() const override;
    bool fromDayIncluded() const override { return true; }
    QCoro::Task<bool> reprint(PurchaseInvoiceModel invoice) override;

private:
    // The shown invoice's amounts from its lines, by the rule the data source stores them
    // with; roundedDown: the net was stored rounded down before the change.
    void _recalculateTotals(bool roundedDown);
    bool shownWasRoundedDown() const;

    LocalPurchasesInvoiceData m_data;
};
