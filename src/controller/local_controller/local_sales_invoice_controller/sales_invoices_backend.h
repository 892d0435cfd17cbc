#pragma once

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "data/model/sales_invoice_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Where the saved sales invoices are kept, with the changes of a saved invoice's lines.
class SalesInvoicesBackend : public InvoicesBackendOf<SalesInvoiceModel> {
public:
    // After a change of its lines the invoice is read back with the store's own totals;
    // otherwise the browser applies the change by the one invoice formula.
    virtual bool totalsFromStore() const = 0;
    virtual QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) = 0;
    virtual QCoro::Task<WriteResult> removeLine(qint64 detailId) = 0;
    virtual QCoro::Task<WriteResult> addLine(SalesInvoiceLine line) = 0;
    // The catalogue the add-line dialog picks from, for an invoice of the branch (empty:
    // none known); nothing when it could not be read.
    virtual QCoro::Task<std::optional<Json>> catalogue(QString invoiceBranch) = 0;
};

// The shop's file: the list read a page at a time and every read and change on the
// database worker.
class LocalSalesInvoicesBackend : public SalesInvoicesBackend {
public:
    std::optional<FileReads> fileReads() const override;
    QCoro::Task<WholeInvoiceList<SalesInvoiceModel>> loadAll() override;
    QCoro::Task<InvoiceRead<SalesInvoiceModel>> readInvoice(qint64 invoiceId) override;
    bool lockOf(const SalesInvoiceModel &invoice) const override;
    QString addRoute() const override { return QStringLiteral("/localSalesInvoiceAdd"); }
    QString listName() const override { return QStringLiteral("Sales invoices"); }
    QCoro::Task<bool> reprint(SalesInvoiceModel invoice) override;
    QCoro::Task<> printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet, QString fileName) override;

    bool totalsFromStore() const override { return false; }
    QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<WriteResult> removeLine(qint64 detailId) override;
    QCoro::Task<WriteResult> addLine(SalesInvoiceLine line) override;
    QCoro::Task<std::optional<Json>> catalogue(QString invoiceBranch) override;

    // Every item with its units and add-ons, read on the database worker.
    static QCoro::Task<std::optional<Json>> loadCatalogue();

private:
    LocalSalesInvoiceData m_data;
};
