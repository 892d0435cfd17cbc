#pragma once

#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "controller/local_controller/local_purchases_invoice_controller/purchases_invoices_backend.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/model/purchase_invoice_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// The saved purchase invoices, shown one at a time, newest first, with the changes of the
// shown invoice's lines; the store of the screen's mode answers them.
class LocalPurchasesInvoiceViewController : public InvoicesBrowserOf<PurchaseInvoiceModel> {
    Q_OBJECT
public:
    explicit LocalPurchasesInvoiceViewController(std::shared_ptr<PurchasesInvoicesBackend> backend);

    QCoro::Task<> printFilteredInvoices() override;

    // Changes of the shown invoice's lines within 24 hours of the purchase. Each does
    // nothing while the invoice is locked or another change is on its way; a refusal
    // shows an error snackbar with the store's reason and leaves the screen as it was. A
    // change whose answer was lost is not made again: the invoice is read again instead.
    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId);
    QCoro::Task<> addNewItemToInvoice(qint64 invoiceId, qint64 productId, QString productName, QString unit,
                                      double quantity, double lineTotal, double unitPrice);
    // The add-line dialog's map ("items_id", "items_name", "quantity", "unit_price" as
    // typed, "unit") added to the shown invoice.
    QCoro::Task<> addLineFromDialog(Json line);
    // The items the add-line dialog offers, each with its "units"; none when the list
    // could not be read (the dialog says so), an empty list when there is nothing to offer.
    QCoro::Task<std::optional<Json>> lineProducts();

    // "all" or a branch id; narrows the loaded invoices (an administrator's choice).
    QString branchFilter() const { return branchFilterValue(); }
    void applyBranchFilter(const QString &branchId);

    // A line change is on its way to the store.
    bool isWritingLine() const { return m_writingLine; }

    // The list report's columns and roll lines for the given invoices and dates.
    static invoice_list_print::Sheet listSheet(const std::vector<PurchaseInvoiceModel> &invoices,
                                               const std::optional<QDateTime> &fromDate,
                                               const std::optional<QDateTime> &toDate);

protected:
    using DialogLine = PurchaseLineEntry;
    // The add-line dialog's map read for the shown invoice, its total from price and
    // quantity. Nothing without a shown invoice or a map, or when the quantity or the
    // price is refused (told).
    std::optional<DialogLine> readDialogLine(const Json &line) const;

    PurchasesInvoicesBackend &store() const override { return *m_backend; }
    QString partyOf(const PurchaseInvoiceModel &invoice) const override;
    bool keepsListRuleOnReload() const override { return true; }

private:
    // The shown invoice's amounts from its lines, by the rule the data source stores them
    // with; roundedDown: the net was stored rounded down before the change.
    void _recalculateTotals(bool roundedDown);
    bool shownWasRoundedDown() const;

    std::shared_ptr<PurchasesInvoicesBackend> m_backend;
};

// The purchase invoices of the shop's file.
class LocalPurchasesInvoiceViewControllerImp : public LocalPurchasesInvoiceViewController {
    Q_OBJECT
public:
    LocalPurchasesInvoiceViewControllerImp();

    LocalPurchasesInvoiceData &purchasesInvoiceData() { return m_local->data(); }

private:
    LocalPurchasesInvoiceViewControllerImp(std::shared_ptr<LocalPurchasesInvoicesBackend> local);

    std::shared_ptr<LocalPurchasesInvoicesBackend> m_local;
};
