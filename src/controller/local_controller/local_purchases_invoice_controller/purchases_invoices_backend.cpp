/*
 * Answers the purchase invoice screen from the shop's database. Queries and line changes run on
 * the database worker through SqliteService::run(), where exceptions are caught and turned into a
 * status, an error text or a WriteResult, and the waiting coroutine receives that value. The small
 * read helpers use no member of the backend and build their own data source for each call, so the
 * same functions serve the reads here and those handed out by fileReads(). Printing does not go
 * through that worker.
 */
#include "controller/local_controller/local_purchases_invoice_controller/purchases_invoices_backend.h"

#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "core/class/local_write.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QFuture>

#include <exception>
#include <memory>

namespace {

std::vector<PurchaseInvoiceModel> invoicesOf(const SqlRows &rows)
{
    // Keeps the order of the rows, so the sorting is the query's alone.
    std::vector<PurchaseInvoiceModel> invoices;
    invoices.reserve(rows.size());
    for (const SqlRow &row : rows)
        invoices.push_back(PurchaseInvoiceModel::fromJson(row));
    return invoices;
}

QString errorText(const std::exception &e)
{
    return database_fault::userText(e);
}

// Lets a database exception through, as countOf() and invoiceOf() do; whoever calls them has to
// catch it.
std::vector<PurchaseInvoiceModel> listOf(const InvoiceListFilter &filter, const InvoiceListPage &at)
{
    return invoicesOf(LocalPurchasesInvoiceData().getInvoicesList(filter, at));
}

qint64 countOf(const InvoiceListFilter &filter)
{
    return LocalPurchasesInvoiceData().countInvoices(filter);
}

std::optional<PurchaseInvoiceModel> invoiceOf(qint64 invoiceId)
{
    const Json invoice = LocalPurchasesInvoiceData().getInvoiceDetails(invoiceId);
    // Anything but an object means there is no such invoice, which is a different answer from a
    // failed read, reported by an exception.
    if (!invoice.is_object())
        return std::nullopt;
    return PurchaseInvoiceModel::fromJson(invoice);
}

} // namespace

std::optional<LocalPurchasesInvoicesBackend::FileReads> LocalPurchasesInvoicesBackend::fileReads() const
{
    // Plain functions without captured state, so they can be called without keeping this backend
    // alive.
    return FileReads{&listOf, &countOf, &invoiceOf};
}

QCoro::Task<WholeInvoiceList<PurchaseInvoiceModel>> LocalPurchasesInvoicesBackend::loadAll()
{
    QFuture<std::shared_ptr<WholeInvoiceList<PurchaseInvoiceModel>>> reading = SqliteService::run([] {
        auto answer = std::make_shared<WholeInvoiceList<PurchaseInvoiceModel>>();
        // Caught on the worker, so a failure arrives as a status rather than an exception in the
        // waiting coroutine. The list is assigned only after a complete read, so on failure it
        // stays empty.
        try {
            answer->invoices = listOf(InvoiceListFilter{}, InvoiceListPage{});
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Purchase invoices: ") + errorText(e));
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    std::shared_ptr<WholeInvoiceList<PurchaseInvoiceModel>> answer = co_await reading;
    // The list is moved out of the shared answer rather than copied; the answer is not used again
    // after this.
    co_return std::move(*answer);
}

QCoro::Task<InvoiceRead<PurchaseInvoiceModel>> LocalPurchasesInvoicesBackend::readInvoice(qint64 invoiceId)
{
    // Handed over by pointer: a future hands its result out by copy.
    QFuture<std::shared_ptr<InvoiceRead<PurchaseInvoiceModel>>> reading = SqliteService::run([invoiceId] {
        auto answer = std::make_shared<InvoiceRead<PurchaseInvoiceModel>>();
        try {
            // Three outcomes reach the caller: an invoice, no invoice and no error when the id is
            // not found, or an error text when the read threw.
            answer->invoice = invoiceOf(invoiceId);
        } catch (const std::exception &e) {
            answer->error = errorText(e);
        }
        return answer;
    });
    std::shared_ptr<InvoiceRead<PurchaseInvoiceModel>> answer = co_await reading;
    co_return std::move(*answer);
}

bool LocalPurchasesInvoicesBackend::lockOf(const PurchaseInvoiceModel &invoice) const
{
    // The stored creation time came with the invoice; the edits check it again on save.
    return LocalPurchasesInvoiceData::isExpiredAt(invoice.createdAt.value_or(QString()));
}

QCoro::Task<bool> LocalPurchasesInvoicesBackend::reprint(PurchaseInvoiceModel invoice)
{
    // Kept outside the try block because the exception is gone once its handler ends, while the
    // text is still needed for the log and the message.
    QString failure;
    try {
        // The QR code carries the moment of this print.
        QCoro::Task<void> printing =
            purchase_document::print(PurchaseDocumentData::fromSavedInvoice(invoice), Clock::current().now());
        // Awaited inside the try block, so a failure during the printing is caught as well as one
        // while the document is being put together.
        co_await printing;
        co_return true;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    console::line(QStringLiteral("❌ ") + failure);
    CustomDefaultDialogs::error(trKey("105"), failure);
    co_return false;
}

QCoro::Task<> LocalPurchasesInvoicesBackend::printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet,
                                                      QString fileName)
{
    return invoice_list_print::print(screen, std::move(sheet), std::move(fileName));
}

// Puts the "not added" text 238 and a line break before the reason, but only for a definite
// failure. A finished write and one with an unknown outcome pass through unchanged.
WriteResult toldAsAddition(WriteResult result)
{
    // An unknown outcome is no failure to add: it is told as on every other screen.
    if (!result.done() && result.verdict != WriteVerdict::unknown)
        result.told = trKey("238") + QStringLiteral("\n") + result.userText();
    return result;
}

namespace {

// A change of the data source, which throws when it is refused or fails.
template <class Change>
WriteResult judged(Change &&change)
{
    // The change reports failure by throwing and has no answer of its own, so a normal return is
    // given a success record for judge() to read. Both lambdas capture by reference, so the change
    // must run within this call.
    return local_write::judge(
        [&] {
            change();
            return Json{{"status", "success"}};
        },
        local_write::databaseWords);
}

} // namespace

QCoro::Task<WriteResult> LocalPurchasesInvoicesBackend::changeLine(qint64 detailId, double quantity, double unitPrice)
{
    // The outer lambda copies its values because it runs later on the worker; the inner one may
    // use references, as it runs and ends inside the outer one.
    QFuture<WriteResult> writing = SqliteService::run([detailId, quantity, unitPrice] {
        return judged([&] { LocalPurchasesInvoiceData().updateInvoiceDetail(detailId, quantity, unitPrice); });
    });
    co_return co_await writing;
}

QCoro::Task<WriteResult> LocalPurchasesInvoicesBackend::removeLine(qint64 detailId)
{
    QFuture<WriteResult> writing =
        SqliteService::run([detailId] { return judged([&] { LocalPurchasesInvoiceData().deleteInvoiceDetail(detailId); }); });
    co_return co_await writing;
}

// The branch parameter is unnamed because it is not used: the line is stored without one here,
// whatever branch the controller found.
QCoro::Task<WriteResult> LocalPurchasesInvoicesBackend::addLine(PurchaseLineEntry line, std::optional<QString>)
{
    // The entry is moved into the task, so the worker has its own copy of the texts. The product
    // id is sent as text, 42 as "42", while the invoice id stays a number.
    QFuture<WriteResult> writing = SqliteService::run([line = std::move(line)] {
        return judged([&] {
            LocalPurchasesInvoiceData().addInvoiceDetail(Json{{"invoice_id", line.invoiceId},
                                                              {"product_id", QString::number(line.productId).toStdString()},
                                                              {"product_name", line.productName.toStdString()},
                                                              {"quantity", line.quantity},
                                                              {"unit_price", line.unitPrice},
                                                              {"total_price", line.lineTotal},
                                                              {"unit", line.unit.toStdString()}});
        });
    });
    // The text after 238 is put together here, in the screen's language.
    co_return toldAsAddition(co_await writing);
}

QCoro::Task<std::optional<Json>> LocalPurchasesInvoicesBackend::lineProducts()
{
    // The whole catalogue with its units: read on the database worker.
    QFuture<std::optional<Json>> reading = SqliteService::run([]() -> std::optional<Json> {
        try {
            // Starts as an array so that a catalogue without items gives an empty list and not a
            // null value; the dialog tells that apart from nullopt, a failed read.
            Json products = Json::array();
            for (SqlRow &row : LocalPurchasesInvoiceData().getItemsAndUnit())
                products.push_back(std::move(row));
            return products;
        } catch (const std::exception &e) {
            // The reason goes only to the console; the caller just learns that there is no list.
            console::line(QStringLiteral("❌ خطأ في تحميل المنتجات: ") + errorText(e));
        }
        return std::nullopt;
    });
    co_return co_await reading;
}
