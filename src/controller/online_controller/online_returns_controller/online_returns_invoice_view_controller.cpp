/*
 * Answers the shared returns history from the server, for the sales or the purchases side that
 * m_purchase picks. A list request goes from the branch state through listForm() to the returns
 * endpoint, while details() turns the text number into an id first. To tell what a return was made
 * from, returnedFrom() borrows the return screen's backend: it searches the invoice again, then
 * reads the returns made against it. The controller at the top serves as both the history and the
 * branch state its backend refers to.
 */
#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"

#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_requests.h"

#include "core/functions/built_in_text.h"
#include "data/functions/online_company_info.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/returns_purchases_invoice_data/returns_purchases_invoice_data.h"
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"
#include "platform/settings_store.h"


namespace {

template <class Data>
QCoro::Task<RequestResult> postDetails(QString returnId)
{
    // Text that is not a whole number, such as "" or "12a", is answered here as an error reply, in
    // the same shape as a server's refusal, and no request is sent.
    bool ok = false;
    const qint64 id = returnId.toLongLong(&ok);
    if (!ok)
        co_return Json{{"status", "error"}, {"message", builtInText("رقم المرتجع غير صالح", "The return number is not valid").toStdString()}};
    co_return co_await online_returns_requests::returnDetails<Data>(id);
}

// Nothing may be listed: no rows, and no list read that could tell a held return stored.
QCoro::Task<RequestResult> noReturns()
{
    co_return Json{{"status", "success"}};
}

QCoro::Task<document_company::Header> serverCompany()
{
    // With no Crud registered the header stays empty, and the print goes on without company
    // details.
    Crud *crud = Crud::find();
    if (!crud)
        co_return document_company::Header{};
    co_return co_await online_company::header(*crud);
}

} // namespace

OnlineReturnsInvoiceViewController::OnlineReturnsInvoiceViewController(bool purchase)
    : BranchesMixin<LocalReturnsInvoiceViewController>(purchase, nullptr)
{
    // The backend takes this object as its branch state, so the base is built with a null backend
    // and the real one is set once the bases exist.
    setBackend(std::make_unique<OnlineReturnsHistoryBackend>(purchase, *this));
}

QCoro::Task<RequestResult> OnlineReturnsHistoryBackend::details(QString returnId)
{
    return m_purchase ? postDetails<OnlineReturnsPurchasesInvoiceData>(std::move(returnId))
                      : postDetails<OnlineReturnsSalesInvoiceData>(std::move(returnId));
}

QCoro::Task<document_company::Header> OnlineReturnsHistoryBackend::company()
{
    return serverCompany();
}

QCoro::Task<std::optional<ReturnsHistoryBackend::ReturnedFrom>> OnlineReturnsHistoryBackend::returnedFrom(Json header)
{
    // Nothing of this backend past the first wait: the history may go while it reads.
    const bool purchase = m_purchase;
    // Missing, null and blank fields all come out as empty text, so one isEmpty() check covers the
    // three.
    const auto number = [&header](const char *key) {
        return header.contains(key) && !header[key].is_null() ? json::formValue(header[key]).trimmed() : QString();
    };
    const QString invoiceNumber =
        number("original_invoice_number").isEmpty() ? number("original_invoice_id") : number("original_invoice_number");
    bool numbered = false;
    // The id must be a number because taken() is given it at the end, to tell the earlier returns
    // from this one.
    const qint64 returnId = number("id").toLongLong(&numbered);
    if (invoiceNumber.isEmpty() || !numbered)
        co_return std::nullopt;
    // This backend lives in the coroutine's own frame, so the two reads below do not depend on the
    // history staying open.
    OnlineReturnsAddBackend add(purchase);
    QCoro::Task<RequestResult> searching = add.search(invoiceNumber);
    const RequestResult found = co_await std::move(searching);
    const Json *answer = replyOf(found);
    if (!answer || !answer->is_object() || answer->value("status", Json()) != "success" || !answer->contains("invoice")
        || !(*answer)["invoice"].is_object() || !(*answer)["invoice"].contains("id"))
        co_return std::nullopt;
    ReturnedInvoice invoice;
    std::vector<ReturnedInvoiceLine> lines;
    // A single unreadable row gives up the whole answer: earlier returns are matched against the
    // invoice's lines, and a missing line would spoil that matching. An answer without "items"
    // simply gives no lines.
    try {
        invoice = returnedInvoiceFrom((*answer)["invoice"], purchase);
        for (const Json &row : answer->value("items", Json::array()))
            lines.push_back(returnedLineFrom(row));
    } catch (const std::exception &) {
        co_return std::nullopt;   // a record it cannot read tells nothing of the sale
    }
    // This return is among the invoice's, whatever its record says.
    invoice.hasReturns = std::nullopt;
    // An empty hasReturns is not equal to false, so earlierReturns() does not take its shortcut
    // and reads the list. The invoice is copied, not moved, because sale() is still read from it
    // below.
    QCoro::Task<EarlierReturns> reading = add.earlierReturns(invoice, std::move(lines));
    const EarlierReturns earlier = co_await std::move(reading);
    if (!earlier.read)
        co_return std::nullopt;
    const return_totals::Sale sale = invoice.sale();
    co_return ReturnedFrom{sale, earlier.taken(sale, returnId)};
}

std::optional<Json> OnlineReturnsHistoryBackend::listForm() const
{
    MyServices *services = MyServices::find();
    QString userType = services ? services->store().string(QStringLiteral("userType")) : QString();
    if (userType.isEmpty())
        userType = QStringLiteral("user");
    Json form = formOf({{"user_type", userType}, {"get_returns", QStringLiteral("true")}});
    // A form without "branch_id" is the request for every branch, so it may leave here only for a
    // user who can view them all.
    if (m_branches.canViewAllBranches())
        return form;
    const branch_scope::ListScope scope = m_branches.listScope();
    if (scope.kind != branch_scope::ListScope::one)
        return std::nullopt;
    form["branch_id"] = scope.branchId.toStdString();
    return form;
}

QCoro::Task<RequestResult> OnlineReturnsHistoryBackend::list()
{
    if (!co_await m_branches.readAgainIfFailed())
        co_return StatusRequest::serverException;
    // Checked before listForm(), which gives nothing for a failed scope too: list() would then
    // answer an empty success and hide the failure.
    if (const branch_scope::ListScope scope = m_branches.listScope(); scope.kind == branch_scope::ListScope::failed)
        co_return scope.failure;
    std::optional<Json> form = listForm();
    if (!form)
        co_return co_await noReturns();
    QCoro::Task<RequestResult> request = m_purchase ? online_returns_requests::returnsList<OnlineReturnsPurchasesInvoiceData>(std::move(*form))
                                                    : online_returns_requests::returnsList<OnlineReturnsSalesInvoiceData>(std::move(*form));
    co_return co_await request;
}
