/*
 * Reads, changes and prints server-held sales invoices for the shared invoices screen. The
 * controller builds the backend over its own branch state and hands it to the shared controller,
 * keeping a second owning pointer for its own calls. Listing passes through the branch state
 * first, then asks the server and sorts the answer into rows, an empty shop or a failed read. Line
 * changes send one request each and let judgeByBody turn the outcome into a result. The branch
 * state is held by reference, so it may be used only while the screen lives.
 */
#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "controller/online_controller/online_invoice_lines/online_invoice_lines.h"
#include "core/functions/edit_window.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/sales_invoice_data/sale_einvoice.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "data/functions/online_company_info.h"
#include "platform/console.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPointer>

#include <exception>

namespace {

// Gives an empty string when "message" is absent or is not text, so callers can append the result
// without a check.
QString messageOf(const Json &reply)
{
    const auto it = reply.find("message");
    return it != reply.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The type is tested before get, which would throw on a status that is not text; a numeric status
// therefore counts as no success.
bool successReply(const Json &reply)
{
    const auto it = reply.find("status");
    return it != reply.end() && it->is_string() && it->get<std::string>() == "success";
}

// Nothing was sent: there is no server to send it to.
WriteResult noServer()
{
    WriteResult result;
    result.told = QStringLiteral("No server connection");
    return result;
}

} // namespace

OnlineSalesInvoiceViewControllerImp::OnlineSalesInvoiceViewControllerImp(Crud *crud)
    : OnlineSalesInvoiceViewControllerImp(crud, nullptr)
{
}

// The server parameter also carries the pointer between initialisers: bases are initialised before
// members, so the value assigned while building the shared controller is still there to be moved
// into m_server. At that moment BranchesMixinBase has not been constructed yet; the backend's
// constructor just binds a reference to it and must not call it.
OnlineSalesInvoiceViewControllerImp::OnlineSalesInvoiceViewControllerImp(Crud *crud,
                                                                         std::shared_ptr<OnlineSalesInvoicesBackend> server)
    // The server's store is made first, over this screen's branch state, and the shared
    // controller is built over it.
    : LocalSalesInvoiceViewControllerImp(
          server = std::make_shared<OnlineSalesInvoicesBackend>(crud ? crud : Crud::find(), *this)),
      BranchesMixinBase(static_cast<Controller &>(*this)), m_server(std::move(server))
{
}

// "user" is the answer both without MyServices and without a stored type, so the forms built here
// carry a user_type in either case.
QString OnlineSalesInvoicesBackend::userType() const
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
}

QString OnlineSalesInvoicesBackend::userId() const
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

QCoro::Task<WholeInvoiceList<SalesInvoiceModel>> OnlineSalesInvoicesBackend::loadAll()
{
    WholeInvoiceList<SalesInvoiceModel> answer;
    // dropShown is not set on this way out, unlike the two below, which ask for the shown list to
    // be dropped.
    if (!co_await m_branches.readAgainIfFailed()) {
        answer.status = StatusRequest::none;
        co_return answer;
    }
    const branch_scope::ListScope scope = m_branches.listScope();
    if (scope.kind == branch_scope::ListScope::failed) {
        answer.dropShown = true;
        answer.status = scope.failure;
        co_return answer;
    }
    const std::optional<Json> scoped = scope.fields();
    if (!m_crud || !scoped) {
        // A user without a branch sees nothing rather than every branch's sales.
        answer.dropShown = true;
        // The two causes are told apart here: no Crud gives serverException, while a Crud without
        // usable scope fields gives empty. The user is told about a missing branch only when the
        // scope's kind is none, not for other scopes that yield no fields.
        answer.status = m_crud ? StatusRequest::empty : StatusRequest::serverException;
        if (m_crud && scope.kind == branch_scope::ListScope::none)
            m_branches.tellNoBranch();
        co_return answer;
    }
    // The form is completed from the branch state before the request starts, because that state
    // must not be read after the wait. A user held to branch 3 sends user_type and branch_id 3;
    // one who may view all branches sends user_type alone, even when the scope names a branch.
    Json form{{"user_type", userType().toStdString()}};
    if (!m_branches.canViewAllBranches() && scoped->contains("branch_id"))
        form["branch_id"] = (*scoped)["branch_id"];
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestResult> request = data.getAllInvoices(std::move(form));
    const RequestResult result = co_await request;
    // Nothing of the backend is touched from here: the screen may have closed meanwhile.
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        answer.status = readFailure(*failure);
        co_return answer;
    }
    const Json &reply = *replyOf(result);
    if (!successReply(reply)) {
        // Only the server's own "empty" is a shop without sales; any other refusal is a
        // read that failed.
        answer.status = reply.value("status", Json()) == "empty" ? StatusRequest::empty : StatusRequest::serverFailure;
        co_return answer;
    }
    online_invoice_lines::takeRows(reply, answer, QStringLiteral("Sales invoices"));
    co_return answer;
}

// Either invoice or error is filled. The e-invoicing mark is added last and from the station's own
// database, so trouble there changes the mark but does not fail the read.
QCoro::Task<InvoiceRead<SalesInvoiceModel>> OnlineSalesInvoicesBackend::readInvoice(qint64 invoiceId)
{
    InvoiceRead<SalesInvoiceModel> answer;
    if (!m_crud) {
        answer.error = QStringLiteral("No server connection");
        co_return answer;
    }
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestResult> request = data.getInvoiceDetails(invoiceId);
    const RequestResult result = co_await request;
    if (statusOf(result)) {
        answer.error = QStringLiteral("no answer from the server");
        co_return answer;
    }
    const Json &reply = *replyOf(result);
    // A success without an object under "data" is refused too, since the model is built from that
    // object.
    if (!successReply(reply) || !reply.contains("data") || !reply["data"].is_object()) {
        answer.error = QStringLiteral("API Error: ") + messageOf(reply);
        co_return answer;
    }
    try {
        // A throw while the model is built leaves invoice empty and becomes the error text, so it
        // does not escape the coroutine.
        answer.invoice = SalesInvoiceModel::fromJson(online_invoice_lines::withLineNumbers(reply["data"]));
    } catch (const std::exception &e) {
        answer.error = QString::fromUtf8(e.what());
    }
    if (answer.invoice && answer.invoice->id) {
        // The sales signed at this station are in its own file, under the server's number.
        QFuture<bool> reading = SqliteService::run([id = *answer.invoice->id] {
            try {
                return sale_einvoice::carried(SqliteService::db(), id);
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ E-invoicing record: ") + QString::fromUtf8(e.what()));
                return false;
            }
        });
        answer.invoice->einvoiced = co_await reading;
    }
    co_return answer;
}

bool OnlineSalesInvoicesBackend::lockOf(const SalesInvoiceModel &invoice) const
{
    // An invoice without a creation time is judged by an empty text.
    return edit_window::isLocked(invoice.createdAt.value_or(QString()));
}

QCoro::Task<> OnlineSalesInvoicesBackend::loadCompanyInfo()
{
    if (!m_crud)
        co_return;
    // This copy of the shared pointer is taken before the wait; the result is then written through
    // it and not through m_company, which may be gone with the backend by then.
    const std::shared_ptr<std::optional<CompanyInfoModel>> kept = m_company;
    QCoro::Task<std::optional<CompanyInfoModel>> loading = online_company::load(*m_crud);
    std::optional<CompanyInfoModel> company = co_await loading;
    // A failed read keeps what was read before.
    if (company)
        *kept = std::move(company);
}

QCoro::Task<bool> OnlineSalesInvoicesBackend::reprint(SalesInvoiceModel invoice)
{
    std::optional<document_company::Header> company;
    if (m_crud) {
        // The server's company, or the one read last when it cannot be reached.
        QCoro::Task<document_company::Header> header = online_company::header(*m_crud);
        company = co_await header;
    }
    // Without a Crud, company stays unset and the printing goes ahead without a header from here.
    QCoro::Task<bool> printing = printSavedSalesInvoice(std::move(invoice), std::move(company));
    co_return co_await printing;
}

QCoro::Task<> OnlineSalesInvoicesBackend::printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet,
                                                   QString fileName)
{
    // The screen can be closed while the header is being read. The guard is checked before the
    // printing flag is lowered and before the raw pointer is passed on; without it both would use
    // a destroyed screen.
    QPointer<LocalInvoicesBrowser> alive(screen);
    std::optional<document_company::Header> company;
    if (m_crud) {
        screen->setPrintingList(true);
        QCoro::Task<document_company::Header> header = online_company::header(*m_crud);
        company = co_await header;
        if (!alive)
            co_return;
        screen->setPrintingList(false);
    }
    QCoro::Task<> printing = invoice_list_print::print(screen, std::move(sheet), std::move(fileName), std::move(company));
    co_await printing;
}

// The request is sent once, with no retry here. Without a Crud nothing leaves the station and
// noServer() is the answer.
QCoro::Task<WriteResult> OnlineSalesInvoicesBackend::changeLine(qint64 detailId, double quantity, double unitPrice)
{
    if (!m_crud)
        co_return noServer();
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestOutcome> sending = data.submitDetailUpdate(detailId, quantity, unitPrice);
    co_return judgeByBody(co_await sending);
}

QCoro::Task<WriteResult> OnlineSalesInvoicesBackend::removeLine(qint64 detailId)
{
    if (!m_crud)
        co_return noServer();
    OnlineSalesInvoiceData data(*m_crud);
    // The signed-in user's id goes along with the deletion; it is empty when there is no
    // MyServices.
    QCoro::Task<RequestOutcome> sending = data.submitDetailDelete(detailId, userId());
    co_return judgeByBody(co_await sending);
}

QCoro::Task<WriteResult> OnlineSalesInvoicesBackend::addLine(SalesInvoiceLine line)
{
    if (!m_crud)
        co_return noServer();
    // Makes the add-ons an array in every case, so a line that carries null there is sent with an
    // empty list.
    if (!line.addons.is_array())
        line.addons = Json::array();
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestOutcome> sending = data.submitInvoiceItem(std::move(line));
    co_return judgeByBody(co_await sending);
}

// The two kinds of nothing differ: nullopt means the items could not be asked for or read, an
// empty array means the server answered without success. A success whose "data" is not an array
// counts as unreadable.
QCoro::Task<std::optional<Json>> OnlineSalesInvoicesBackend::catalogue(QString invoiceBranch)
{
    if (!m_crud)
        co_return std::nullopt;
    Json form{{"user_type", userType().toStdString()}};
    QString branch = invoiceBranch.trimmed();
    // The branch may arrive as the word "null", which is treated like a blank one. So " 7 " asks
    // for branch 7, while "" and "null" fall back to the user's list scope; if that scope names no
    // branch, the form goes out without branch_id.
    if (branch.isEmpty() || branch == QLatin1String("null")) {
        const std::optional<Json> scoped = m_branches.listScope().fields();
        if (!scoped)
            co_return std::nullopt;
        // get<std::string> throws on a number, so the scope has to hold branch_id as text.
        if (scoped->contains("branch_id"))
            branch = QString::fromStdString((*scoped)["branch_id"].get<std::string>());
    }
    if (!branch.isEmpty())
        form["branch_id"] = branch.toStdString();
    OnlineItemsData items(*m_crud);
    QCoro::Task<RequestResult> request = items.getData(std::move(form));
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    if (!reply)
        co_return std::nullopt;
    // A refusal lists nothing; only a failed read is an error.
    if (!successReply(*reply))
        co_return Json::array();
    if (!reply->contains("data") || !(*reply)["data"].is_array())
        co_return std::nullopt;
    co_return (*reply)["data"];
}
