#pragma once

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/model/purchase_invoice_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A line added to a saved purchase invoice, its total from price and quantity.
struct PurchaseLineEntry {
    qint64 invoiceId = 0;
    qint64 productId = 0;
    QString productName;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;
    double lineTotal = 0;
};

// A line that could not be added, told after text 238 in either mode: the store's reason
// (a closed invoice, a return, a refused stock movement) helps more than a bare "failed".
WriteResult toldAsAddition(WriteResult result);

// Where the saved purchase invoices are kept, with the changes of a saved invoice's lines.
class PurchasesInvoicesBackend : public InvoicesBackendOf<PurchaseInvoiceModel> {
public:
    // After a change of its lines the invoice is read back with the store's own totals;
    // otherwise the browser applies the change by the rule the store keeps them with.
    virtual bool totalsFromStore() const = 0;
    // A removed line is confirmed to the user with a message.
    virtual bool confirmsRemoval() const = 0;
    virtual QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) = 0;
    virtual QCoro::Task<WriteResult> removeLine(qint64 detailId) = 0;
    // `invoiceBranch`: the shown invoice's own branch, when it is the one added to.
    virtual QCoro::Task<WriteResult> addLine(PurchaseLineEntry line, std::optional<QString> invoiceBranch) = 0;
    // The items the add-line dialog offers, each with its "units"; none when the list
    // could not be read, an empty list when there is nothing to offer.
    virtual QCoro::Task<std::optional<Json>> lineProducts() = 0;
};

// The shop's file: the list read a page at a time on the database worker; each change of
// a line is one transaction of the data source with its stock, unit quantity and supplier
// balance.
class LocalPurchasesInvoicesBackend : public PurchasesInvoicesBackend {
public:
    std::optional<FileReads> fileReads() const override;
    QCoro::Task<WholeInvoiceList<PurchaseInvoiceModel>> loadAll() override;
    QCoro::Task<InvoiceRead<PurchaseInvoiceModel>> readInvoice(qint64 invoiceId) override;
    bool lockOf(const PurchaseInvoiceModel &invoice) const override;
    QString addRoute() const override { return QStringLiteral("/localPurchasesInvoiceAdd"); }
    QString listName() const override { return QStringLiteral("Purchase invoices"); }
    bool fromDayIncluded() const override { return true; }
    QCoro::Task<bool> reprint(PurchaseInvoiceModel invoice) override;
    QCoro::Task<> printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet, QString fileName) override;

    bool totalsFromStore() const override { return false; }
    bool confirmsRemoval() const override { return false; }
    QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<WriteResult> removeLine(qint64 detailId) override;
    QCoro::Task<WriteResult> addLine(PurchaseLineEntry line, std::optional<QString> invoiceBranch) override;
    QCoro::Task<std::optional<Json>> lineProducts() override;

    LocalPurchasesInvoiceData &data() { return m_data; }

private:
    LocalPurchasesInvoiceData m_data;
};
