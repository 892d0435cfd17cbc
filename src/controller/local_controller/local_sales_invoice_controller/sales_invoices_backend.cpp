/*
 * Serves the sales invoices screen from the shop's SQLite file. Reads and line changes run as
 * lambdas on the SqliteService worker, and the coroutine that queued them awaits the future for
 * the result. The helpers listOf, countOf and invoiceOf do the actual reading; they are handed out
 * through fileReads and also used by loadAll and readInvoice. Failed reads come back inside the
 * answer as a status, an error text or nothing, while line changes come back as the WriteResult
 * that local_write::judge makes of them.
 */
#include "controller/local_controller/local_sales_invoice_controller/sales_invoices_backend.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "core/class/local_write.h"
#include "core/functions/edit_window.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/data_source/local/sales_invoice_data/sale_einvoice.h"
#include "data/model/read_rules.h"
#include "platform/console.h"

#include <QCoroFuture>
#include <QFuture>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

QString messageOf(const Json &answer)
{
    if (!answer.is_object())
        return {};
    const auto it = answer.find("message");
    return it != answer.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The type is checked before the text is compared, because value() with a text default throws when
// the stored status is of another type: a status of 1 answers false here instead of raising.
bool succeeded(const Json &answer)
{
    return answer.is_object() && answer.value("status", Json()).is_string() && answer.value("status", "") == "success";
}

// An unsuccessful answer is thrown, since an empty vector would look like a shop that has sold
// nothing. A successful answer without data is read as an empty array.
std::vector<SalesInvoiceModel> listOf(const InvoiceListFilter &filter, const InvoiceListPage &at)
{
    const Json answer = LocalSalesInvoiceData().getInvoicesList(filter, at);
    if (!succeeded(answer))
        throw InvoiceListUnreadable(messageOf(answer).toStdString());
    return field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
}

qint64 countOf(const InvoiceListFilter &filter)
{
    return LocalSalesInvoiceData().countInvoices(filter);
}

// An unsuccessful answer gives nothing, but an exception from the data layer passes through to the
// caller.
std::optional<SalesInvoiceModel> invoiceOf(qint64 invoiceId)
{
    const Json answer = LocalSalesInvoiceData().getInvoiceById(invoiceId);
    if (!succeeded(answer))
        return std::nullopt;
    SalesInvoiceModel invoice = SalesInvoiceModel::fromJson(answer.value("data", Json::object()));
    // Set by a separate lookup after the record is read; the controller refuses line changes on
    // this mark. An invoice without an id is not looked up and counts as not carried. listOf makes
    // no such lookup.
    invoice.einvoiced = invoice.id && sale_einvoice::carried(SqliteService::db(), *invoice.id);
    return invoice;
}

} // namespace

// Plain functions without captured state: each makes its own LocalSalesInvoiceData when called, so
// they do not depend on the lifetime of this object.
std::optional<LocalSalesInvoicesBackend::FileReads> LocalSalesInvoicesBackend::fileReads() const
{
    return FileReads{&listOf, &countOf, &invoiceOf};
}

// A failed read does not reach the caller as an exception but as serverFailure, so the status has
// to be looked at before the invoices.
QCoro::Task<WholeInvoiceList<SalesInvoiceModel>> LocalSalesInvoicesBackend::loadAll()
{
    QFuture<std::shared_ptr<WholeInvoiceList<SalesInvoiceModel>>> reading = SqliteService::run([] {
        auto answer = std::make_shared<WholeInvoiceList<SalesInvoiceModel>>();
        try {
            answer->invoices = listOf(InvoiceListFilter{}, InvoiceListPage{});
        } catch (const InvoiceListUnreadable &e) {
            // Not a shop without invoices: the read failed.
            console::line(QStringLiteral("❌ Sales invoices: ") + QString::fromUtf8(e.what()));
            answer->status = StatusRequest::serverFailure;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Sales invoices: ") + QString::fromUtf8(e.what()));
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    std::shared_ptr<WholeInvoiceList<SalesInvoiceModel>> answer = co_await reading;
    // The future shares this object, so the move empties what it points to as well; nothing reads
    // it afterwards.
    co_return std::move(*answer);
}

QCoro::Task<InvoiceRead<SalesInvoiceModel>> LocalSalesInvoicesBackend::readInvoice(qint64 invoiceId)
{
    // Handed over by pointer: a future hands its result out by copy.
    QFuture<std::shared_ptr<InvoiceRead<SalesInvoiceModel>>> reading = SqliteService::run([invoiceId] {
        auto answer = std::make_shared<InvoiceRead<SalesInvoiceModel>>();
        try {
            answer->invoice = invoiceOf(invoiceId);
        } catch (const std::exception &e) {
            // Only an exception writes an error text. When invoiceOf answers nothing, the invoice
            // stays empty and no error is set here, so a caller can tell the two apart.
            answer->error = database_fault::userText(e);
        }
        return answer;
    });
    std::shared_ptr<InvoiceRead<SalesInvoiceModel>> answer = co_await reading;
    co_return std::move(*answer);
}

// A missing creation time goes in as an empty text, leaving the decision to the editing window's
// own rule.
bool LocalSalesInvoicesBackend::lockOf(const SalesInvoiceModel &invoice) const
{
    return edit_window::isLocked(invoice.createdAt.value_or(QString()));
}

// No company is passed on, so the reprint reads the company header from the local file.
QCoro::Task<bool> LocalSalesInvoicesBackend::reprint(SalesInvoiceModel invoice)
{
    // The reprint reports its own failures.
    return printSavedSalesInvoice(std::move(invoice));
}

// Not a coroutine itself: the sheet and the name are moved on at once and the caller awaits the
// printer's own task.
QCoro::Task<> LocalSalesInvoicesBackend::printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet,
                                                  QString fileName)
{
    return invoice_list_print::print(screen, std::move(sheet), std::move(fileName));
}

QCoro::Task<WriteResult> LocalSalesInvoicesBackend::changeLine(qint64 detailId, double quantity, double unitPrice)
{
    // Written on the database worker, behind any read already asked for.
    QFuture<WriteResult> writing = SqliteService::run([detailId, quantity, unitPrice] {
        // The inner lambda refers to the copies held by the worker's lambda, not to the parameters
        // of the coroutine.
        return local_write::judge([&] { return LocalSalesInvoiceData().updateInvoiceItem(detailId, quantity, unitPrice); },
                                  local_write::databaseWords);
    });
    co_return co_await writing;
}

QCoro::Task<WriteResult> LocalSalesInvoicesBackend::removeLine(qint64 detailId)
{
    QFuture<WriteResult> writing = SqliteService::run([detailId] {
        return local_write::judge([&] { return LocalSalesInvoiceData().deleteInvoiceItem(detailId); },
                                  local_write::databaseWords);
    });
    co_return co_await writing;
}

QCoro::Task<WriteResult> LocalSalesInvoicesBackend::addLine(SalesInvoiceLine line)
{
    // The line, with its add-ons, is moved into the worker's lambda, so the parameter must not be
    // read after this.
    QFuture<WriteResult> writing = SqliteService::run([line = std::move(line)] {
        return local_write::judge(
            [&] {
                // The line total is passed as the caller worked it out; nothing here derives it
                // again from quantity, price and add-ons.
                return LocalSalesInvoiceData().addItemToInvoice(line.invoiceId, line.productId, line.productName,
                                                                line.quantity, line.unitPrice, line.addonsPrice,
                                                                line.totalPrice, line.unit, line.addons);
            },
            local_write::databaseWords);
    });
    co_return co_await writing;
}

// The branch is ignored: the local file gives the same catalogue whichever branch the shown
// invoice belongs to.
QCoro::Task<std::optional<Json>> LocalSalesInvoicesBackend::catalogue(QString)
{
    return loadCatalogue();
}

QCoro::Task<std::optional<Json>> LocalSalesInvoicesBackend::loadCatalogue()
{
    // The return type is spelled out because the lambda returns both a Json and nullopt, from
    // which no common type can be deduced.
    QFuture<std::optional<Json>> reading = SqliteService::run([]() -> std::optional<Json> {
        try {
            Json products = Json::array();
            for (SqlRow &row : LocalItemsData().getData())
                products.push_back(std::move(row));
            // A shop without items gives an empty array here; nothing at all means the read
            // failed.
            return products;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Items: ") + QString::fromUtf8(e.what()));
        }
        return std::nullopt;
    });
    co_return co_await reading;
}
