#pragma once

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "controller/local_controller/local_sales_invoice_controller/sales_invoices_backend.h"
#include "data/model/sales_invoice_model.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The saved sales invoices, shown one at a time, newest first.
class LocalSalesInvoiceViewController : public InvoicesBrowserOf<SalesInvoiceModel> {
    Q_OBJECT
};

// The sales invoices screen in both modes over the store of its mode (the shop's file by
// default), with the changes of the shown invoice's lines.
class LocalSalesInvoiceViewControllerImp : public LocalSalesInvoiceViewController {
    Q_OBJECT
public:
    explicit LocalSalesInvoiceViewControllerImp(std::shared_ptr<SalesInvoicesBackend> backend = nullptr);

    QCoro::Task<> printFilteredInvoices() override;

    // The customer filter; an empty text clears it.
    std::optional<QString> customerName() const { return partyName(); }
    void setCustomerName(const QString &name) { setPartyName(name); }

    // "all" or the one branch whose invoices pass; a new value narrows the list.
    QString selectedBranchFilter() const { return branchFilterValue(); }
    QCoro::Task<> applyBranchFilter(QString value);

    // Changes of the shown invoice's lines within 24 hours of the sale. Each does nothing
    // while the invoice is locked and reports refusals as an error snackbar. A change
    // whose answer is lost is never made again on its own.
    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId);
    QCoro::Task<> addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId, QString productName, QString unit,
                                      double addonsTotal, double quantity, double lineTotal, double unitPrice);
    // When the shown invoice carries an e-invoice its lines stay as the authority holds
    // them: says so (the way is a return) and answers true. The screen asks before any
    // line dialog opens; each change above asks again.
    bool refuseEInvoicedLines() const;
    // The add-line dialog's line map turned into addNewItemToInvoice for the shown invoice.
    QCoro::Task<> addLineFromDialog(Json line);

    // The shop's catalogue the add-line dialog picks from (every item with its units and
    // add-ons), read on the database worker; nothing when it could not be read.
    static QCoro::Task<std::optional<Json>> loadCatalogue();
    // The catalogue of the store for the shown invoice's branch.
    QCoro::Task<std::optional<Json>> lineCatalogue();

    // A changed line must keep a whole quantity of at least 1 and a price above 0.
    static bool isValidLineChange(double quantity, double unitPrice);

    // Past the editing window (edit_window): 24 hours or more, or an unreadable time.
    static bool isEditLocked(const QString &createdAt);

protected:
    SalesInvoicesBackend &store() const override { return *m_backend; }
    QString partyOf(const SalesInvoiceModel &invoice) const override;
    QString extraOf(const SalesInvoiceModel &invoice) const override;

private:
    // Totals of the shown invoice from its lines, by the one invoice formula; roundedDown:
    // the invoice was saved with its net rounded down.
    void _recalculateTotals(bool roundedDown);

    std::shared_ptr<SalesInvoicesBackend> m_backend;
};
