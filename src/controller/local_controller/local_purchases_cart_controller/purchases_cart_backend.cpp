/*
 * Turns a cart snapshot into an invoice record, has the database worker write it, and answers with
 * the stored number and time or with the text of a refusal. The same class supplies what the
 * print, the saved-invoice dialog and the supplier picker need. Saving and reading the dialog's
 * company run on the worker and catch their exceptions there, while the print context is built on
 * the calling thread.
 */
#include "controller/local_controller/local_purchases_cart_controller/purchases_cart_backend.h"

#include "controller/local_controller/local_party/party_side.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/translate_database.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/model/read_rules.h"
#include "platform/registry.h"

#include <QCoro/QCoroFuture>

#include <exception>

namespace {

// The outcome of the save on the database worker: exceptions stay on that thread.
struct SaveResult {
    qint64 invoiceId = 0;
    QString createdAt;
    // Empty means the save succeeded; the id and the time count only in that case.
    QString error;
};

} // namespace

// Touches no database, so it can run before the worker is involved. Lines keep the cart's order,
// and the amounts are taken from the snapshot rather than worked out again here.
NewPurchaseInvoice LocalPurchasesCartBackend::purchaseInvoice(const PurchaseSnapshot &p, const QString &userId)
{
    NewPurchaseInvoice invoice;
    // A purchase without a supplier, or with one that has no id, is handed on with an empty id.
    invoice.supplierId = p.supplier ? p.supplier->id.value_or(QString()) : QString();
    invoice.totalAmount = p.totalAmount();
    invoice.taxPercent = p.taxPercent();
    invoice.discountPercent = p.discountPercent();
    invoice.taxAmount = p.taxAmount();
    invoice.discountAmount = p.discountAmount();
    invoice.finalAmount = p.finalAmount();
    invoice.paymentMethod = p.paymentMethod;
    invoice.userId = userId;
    for (const CartItemsModel &line : p.lines) {
        NewPurchaseLine l;
        l.itemId = line.items.itemsId;
        l.name = translateDatabase(line.items.itemsNameAr.value_or(QString()), line.items.itemsNameEn.value_or(QString()));
        l.quantity = static_cast<double>(line.quantity);
        l.unitPrice = line.price;
        l.totalPrice = line.total();
        l.unit = line.unit.value_or(QString());
        invoice.lines.push_back(std::move(l));
    }
    return invoice;
}

QCoro::Task<InvoiceStoreAnswer> LocalPurchasesCartBackend::store(PurchaseSnapshot purchase, QString userId)
{
    NewPurchaseInvoice invoice = purchaseInvoice(purchase, userId);
    // The record moves into the job, so the worker shares no data with this coroutine.
    auto writing = SqliteService::run([invoice = std::move(invoice)] {
        SaveResult result;
        try {
            result.invoiceId = LocalPurchasesInvoiceData::createPurchaseInvoice(invoice);
            // The time is read back from the row itself, in the same job, so the answer carries
            // what the database holds and not this station's clock at a later moment.
            result.createdAt = sqlvalue::text(SqliteService::db().queryValue(
                "SELECT created_at FROM purchases_invoices WHERE id = ?", {result.invoiceId}));
        } catch (const std::exception &e) {
            result.error = database_fault::userText(e);
        }
        return result;
    });
    const SaveResult result = co_await writing;
    InvoiceStoreAnswer answer;
    if (!result.error.isEmpty()) {
        answer.kind = InvoiceStoreAnswer::Kind::refused;
        answer.message = result.error;
        co_return answer;
    }
    answer.kind = InvoiceStoreAnswer::Kind::stored;
    // The printed number is the row id in decimal: id 57 gives "57".
    answer.invoiceNumber = QString::number(result.invoiceId);
    // A time that cannot be parsed leaves an invalid QDateTime; the answer still says stored,
    // because the invoice is.
    answer.storedAt = field::parseDateTime(result.createdAt).value_or(QDateTime());
    co_return answer;
}

QCoro::Task<PurchaseDocumentContext> LocalPurchasesCartBackend::printContext(PurchaseDocumentData data,
                                                                             QDateTime invoiceTime)
{
    // Nothing is awaited here, so the logo, company and QR are prepared before the caller gets its
    // task back.
    co_return purchase_document::loadContext(data, invoiceTime);
}

QCoro::Task<document_company::Header> LocalPurchasesCartBackend::dialogCompany() const
{
    QFuture<document_company::Header> reading = SqliteService::run([] {
        try {
            return document_company::load();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return document_company::Header{};
        }
    });
    co_return co_await reading;
}

LocalPartyListController *LocalPurchasesCartBackend::suppliersList()
{
    // The registry takes ownership; the caller gets a plain pointer and must not delete it.
    return Registry::instance().put(std::make_unique<LocalViewSupplierControllerImp>());
}

const PartySide &LocalPurchasesCartBackend::supplierSide() const
{
    return PartySide::suppliers();
}
