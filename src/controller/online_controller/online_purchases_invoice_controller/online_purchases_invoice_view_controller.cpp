/*
 * Feeds the shared purchase invoices screen from the business server: the list, single invoices,
 * line changes and prints. loadAll settles the branch state first, because the branch decides
 * which rows may be asked for; addLine takes its branch from the invoice instead. A missing
 * connection throws in crud(), and each coroutine that calls it turns the exception into its own
 * kind of failed answer, so the screen gets a result and not a throw. Reads may end after the
 * screen has closed, which is why the company and the alive flag sit behind shared pointers.
 */
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"

#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/online_controller/online_invoice_lines/online_invoice_lines.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/edit_window.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "data/functions/online_company_info.h"
#include "data/model/read_rules.h"
#include "platform/catalogue_window.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QTimer>

#include <exception>
#include <stdexcept>

namespace {

// A change that could not be sent (no server), told as one that never reached it.
WriteResult failureOf(const std::exception &e)
{
    // The exception's own text goes to the console only; the screen gets the judgement of an empty
    // outcome.
    console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
    return judgeWrite(RequestOutcome{});
}

} // namespace

// The null pointer is only a slot: the private constructor fills it while it builds the first
// base.
OnlinePurchasesInvoiceViewControllerImp::OnlinePurchasesInvoiceViewControllerImp(Crud *crud)
    : OnlinePurchasesInvoiceViewControllerImp(crud, nullptr)
{
}

// The parameter exists before any base does, so it can hold the backend between the first base's
// argument and m_server, which is initialised last. The backend just binds the reference to the
// branch state here. BranchesMixinBase is constructed after the shared controller, so nothing may
// be asked of it through the backend until then.
OnlinePurchasesInvoiceViewControllerImp::OnlinePurchasesInvoiceViewControllerImp(
    Crud *crud, std::shared_ptr<OnlinePurchasesInvoicesBackend> server)
    // The server's store is made first, over this screen's branch state, and the shared
    // controller is built over it.
    : LocalPurchasesInvoiceViewController(server = std::make_shared<OnlinePurchasesInvoicesBackend>(crud, *this, this)),
      BranchesMixinBase(static_cast<Controller &>(*this)), m_server(std::move(server))
{
}

// The registered Crud is looked up on each call, so one registered after this backend was made is
// still found. Callers keep the call inside their try block, because it throws when there is
// neither.
Crud &OnlinePurchasesInvoicesBackend::crud() const
{
    if (m_crud)
        return *m_crud;
    Crud *registered = Crud::find();
    if (!registered)
        throw std::runtime_error("No server connection");
    return *registered;
}

// Read from the settings at each call, so a change takes the id of whoever is signed in when it is
// sent. Without services the id is empty.
QString OnlinePurchasesInvoicesBackend::userId() const
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

void OnlinePurchasesInvoicesBackend::opened()
{
    // The task is not awaited, so loadCompanyInfo has to catch its own failures; no caller is
    // there to receive them. The branch check does not wait for it.
    loadCompanyInfo();
    checkBranchAvailability();
}

void OnlinePurchasesInvoicesBackend::checkBranchAvailability()
{
    // Missing services count as a station without a branch and lead to the same warning.
    if (MyServices::find() && BranchManager::hasSelectedBranch())
        return;
    // Shown once the screen is up, over it.
    QTimer::singleShot(0, m_owner, [] {
        // m_owner is the timer's context object, so the call is dropped if the controller is
        // destroyed before the event loop gets to it.
        if (Dialogs *dialogs = Dialogs::current())
            dialogs->notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
        // The screen is left for the home route even when there is no Dialogs instance to show the
        // notice.
        catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
    });
}

QCoro::Task<> OnlinePurchasesInvoicesBackend::loadCompanyInfo()
{
    // After the co_await only this copy is touched, never the member, as the backend may be gone
    // by then. An empty answer leaves the last company in place.
    const std::shared_ptr<std::optional<CompanyInfoModel>> kept = m_company;
    try {
        QCoro::Task<std::optional<CompanyInfoModel>> reading = online_company::load(crud());
        std::optional<CompanyInfoModel> company = co_await reading;
        if (company)
            *kept = std::move(company);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ company info: ") + QString::fromUtf8(e.what()));
    }
}

// ---- The list ----

QCoro::Task<WholeInvoiceList<PurchaseInvoiceModel>> OnlinePurchasesInvoicesBackend::loadAll()
{
    WholeInvoiceList<PurchaseInvoiceModel> answer;
    // Nothing is asked for before the user is known: without a branch the server would
    // answer every branch's purchases.
    const std::shared_ptr<bool> alive = m_alive;
    // A branch read that failed earlier is tried again; one not yet done or still running is
    // waited for in the other arm. When both are settled, the method goes straight on to the
    // scope.
    if (m_branches.readFailed) {
        QCoro::Task<bool> again = m_branches.readAgainIfFailed();
        // The alive flag is looked at after the wait and before m_branches is used again, since
        // that reference dies with the screen. Either way out gives status none and no rows.
        if (!co_await again || !*alive) {
            answer.status = StatusRequest::none;
            co_return answer;
        }
    } else if (!m_branches.branchesInitialized || m_branches.isLoadingBranches) {
        QCoro::Task<> branches = m_branches.ensureBranchesInitialized();
        co_await branches;
        if (!*alive) {
            answer.status = StatusRequest::none;
            co_return answer;
        }
    }
    if (const branch_scope::ListScope read = m_branches.listScope(); read.kind == branch_scope::ListScope::failed) {
        answer.dropShown = true;
        answer.status = read.failure;
        co_return answer;
    }
    // An empty object means no branch limit and is given only to a user who may view all branches.
    // For anyone else a missing scope must stop the read below; sending it on without branch_id
    // would ask for every branch.
    std::optional<Json> scope =
        m_branches.canViewAllBranches() ? std::optional<Json>(Json::object()) : m_branches.listScope().fields();
    if (!scope) {
        answer.dropShown = true;
        answer.status = StatusRequest::empty;
        m_branches.tellNoBranch();
        co_return answer;
    }
    MyServices *services = MyServices::find();
    const QString userType =
        services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
    // A user of type "user" whose scope holds branch_id 3 sends both user_type and branch_id 3; an
    // administrator's request carries user_type alone.
    Json fields{{"user_type", userType.toStdString()}};
    if (scope->contains("branch_id")) {
        fields["branch_id"] = (*scope)["branch_id"];
        console::line(QStringLiteral("📤 موظف - جلب أصناف فرعه: ") + json::toQString((*scope)["branch_id"]));
    } else {
        console::line(QStringLiteral("📤 admin - جلب جميع الأصناف"));
    }
    // Taken before the request because listName() is a member, and the name is still needed once
    // the backend may no longer exist.
    const QString name = listName();
    // This value remains when the call throws before a result arrives, so a missing connection is
    // reported as a failed read and not as an empty list.
    RequestResult result = StatusRequest::serverException;
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestResult> request = data.getAllInvoices(fields);
        result = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    // Nothing of the backend is touched from here: the screen may have closed meanwhile.
    const Json *reply = replyOf(result);
    if (!reply) {
        answer.status = readFailure(statusOf(result).value_or(StatusRequest::serverException));
        co_return answer;
    }
    if (!isSuccessReply(result)) {
        // Only the server's own "empty" is a shop without purchases; any other refusal is a
        // read that failed.
        answer.status = reply->value("status", Json()) == "empty" ? StatusRequest::empty : StatusRequest::serverFailure;
        co_return answer;
    }
    online_invoice_lines::takeRows(*reply, answer, name);
    co_return answer;
}

// Ends in one of three ways: the invoice; an error text, when something threw; or neither, when
// there was no reply, a refusal, or no object under "data".
QCoro::Task<InvoiceRead<PurchaseInvoiceModel>> OnlinePurchasesInvoicesBackend::readInvoice(qint64 invoiceId)
{
    InvoiceRead<PurchaseInvoiceModel> answer;
    RequestResult result = StatusRequest::serverException;
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestResult> request = data.getInvoiceById(invoiceId);
        result = co_await request;
    } catch (const std::exception &e) {
        answer.error = QString::fromUtf8(e.what());
        co_return answer;
    }
    const Json *reply = replyOf(result);
    if (!reply || !isSuccessReply(result))
        co_return answer;
    const Json *invoice = field::present(*reply, "data");
    if (!invoice || !invoice->is_object())
        co_return answer;
    // The id check throws into the catch below: asked for 41 and answered with 42, the caller gets
    // the error text and no invoice. An answer that carries no id is accepted as it is.
    try {
        PurchaseInvoiceModel shown = PurchaseInvoiceModel::fromJson(online_invoice_lines::withLineNumbers(*invoice));
        // Another invoice than the one asked for never takes its place in the list.
        if (shown.id && *shown.id != invoiceId)
            throw std::runtime_error("the server answered invoice " + std::to_string(*shown.id));
        answer.invoice = std::move(shown);
    } catch (const std::exception &e) {
        // An invoice the station cannot read leaves the shown one in place.
        answer.error = QString::fromUtf8(e.what());
    }
    co_return answer;
}

// A missing creation time is judged as empty text, which counts as unreadable and therefore
// locked. By the 24-hour rule a purchase stored at 10:00 is open at 09:59 the next day and locked
// from 10:00.
bool OnlinePurchasesInvoicesBackend::lockedAt(const std::optional<QString> &createdAt, const QDateTime &now)
{
    return edit_window::isLocked(edit_window::verdictAt(createdAt.value_or(QString()), now));
}

bool OnlinePurchasesInvoicesBackend::lockOf(const PurchaseInvoiceModel &invoice) const
{
    return lockedAt(invoice.createdAt, Clock::current().now());
}

// ---- Line changes ----

QCoro::Task<WriteResult> OnlinePurchasesInvoicesBackend::changeLine(qint64 detailId, double quantity, double unitPrice)
{
    // With no server, crud() throws before anything is sent. The co_await also stays inside the
    // try, so an exception while sending becomes a WriteResult too.
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestOutcome> sending = data.submitInvoiceDetailUpdate(detailId, userId(), quantity, unitPrice);
        co_return judgeByBody(co_await sending);
    } catch (const std::exception &e) {
        co_return failureOf(e);
    }
}

QCoro::Task<WriteResult> OnlinePurchasesInvoicesBackend::removeLine(qint64 detailId)
{
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestOutcome> sending = data.submitInvoiceDetailDelete(detailId, userId());
        co_return judgeByBody(co_await sending);
    } catch (const std::exception &e) {
        co_return failureOf(e);
    }
}

QCoro::Task<WriteResult> OnlinePurchasesInvoicesBackend::addLine(PurchaseLineEntry entry,
                                                                 std::optional<QString> invoiceBranch)
{
    const branch_scope::WriteBranch branch = m_branches.writeBranch(invoiceBranch);
    // Refused before anything is sent: the refusal is the whole message.
    if (!branch.ok())
        co_return refusedWith(branch.refusal);
    // Dereferencing branchId relies on the ok() check above. The line is filled completely before
    // the try, then moved into the one request.
    PurchaseInvoiceLine line{.invoiceId = entry.invoiceId,
                             .branchId = *branch.branchId,
                             .userId = userId(),
                             .productId = QString::number(entry.productId),
                             .productName = entry.productName,
                             .quantity = entry.quantity,
                             .unitPrice = entry.unitPrice,
                             .totalPrice = entry.lineTotal,
                             .unit = entry.unit};
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestOutcome> sending = data.submitInvoiceItem(std::move(line));
        // Success and failure both pass through toldAsAddition, so the catch below has to wrap its
        // result as well.
        co_return toldAsAddition(judgeByBody(co_await sending));
    } catch (const std::exception &e) {
        co_return toldAsAddition(failureOf(e));
    }
}

// Two empty-handed answers differ: nullopt when the request threw or a successful reply holds no
// array under "data", and an empty array when the server refused or did not reply.
QCoro::Task<std::optional<Json>> OnlinePurchasesInvoicesBackend::lineProducts()
{
    RequestResult result = StatusRequest::serverException;
    try {
        Crud &server = crud();
        QCoro::Task<RequestResult> request = server.getData(AppLink::itemsView());
        result = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
    const Json *reply = replyOf(result);
    // No answer, or a refusal: nothing to offer, as there is nothing the user can mend here.
    if (!reply || !isSuccessReply(result))
        co_return Json::array();
    const Json *rows = field::present(*reply, "data");
    if (!rows || !rows->is_array())
        co_return std::nullopt;
    // Entries that are not objects are left out, so a reply with one product object and a null
    // gives one product.
    Json products = Json::array();
    for (const Json &row : *rows)
        if (row.is_object())
            products.push_back(row);
    co_return products;
}

// ---- Prints ----

QCoro::Task<bool> OnlinePurchasesInvoicesBackend::reprint(PurchaseInvoiceModel invoice)
{
    // Both are declared outside the try so the result can be told after it. True means the output
    // ended without being cancelled; a cancelled print gives false without a message, and a
    // failure gives false with a dialog.
    QString failure;
    bool cancelled = false;
    try {
        MyServices *services = MyServices::find();
        // Checked before the company is read, so without settings no request is made.
        if (!services)
            throw std::runtime_error("No settings");
        QCoro::Task<document_company::Header> reading = online_company::header(crud());
        const document_company::Header header = co_await reading;
        const PurchaseDocumentData data = PurchaseDocumentData::fromSavedInvoice(invoice);
        // The QR carries the time the purchase was stored, so every reprint gives the same code.
        const OptDateTime created = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        // The clock stands in only when the invoice has no creation time or one that cannot be
        // parsed.
        const PurchaseDocumentContext context =
            purchase_document::contextOf(data, header, created.value_or(Clock::current().now()));
        SettingsStore &store = services->store();
        // The same answer picks the document's layout here, while the dialog format is read from
        // the same settings, so both follow one printer choice.
        const bool thermal = invoice_list_print::isThermal(store);
        printing::Output options{.shareFileName = purchase_document::shareFileName(data.invoiceNumber),
                                 .dialogFormat = invoice_list_print::dialogFormat(store),
                                 .jobName = trKey("180").trimmed() + QLatin1Char(' ') + data.invoiceNumber};
        QCoro::Task<printing::Outcome> output =
            printing::output(store, purchase_document::document(data, context, thermal), std::move(options));
        const printing::Outcome outcome = co_await output;
        cancelled = outcome.cancelled();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty())
        co_return !cancelled;
    console::line(QStringLiteral("❌ ") + failure);
    CustomDefaultDialogs::error(trKey("105"), failure);
    co_return false;
}

QCoro::Task<> OnlinePurchasesInvoicesBackend::printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet,
                                                       QString fileName)
{
    // Uses the pointer and not crud(), which would throw: a list without a server is still
    // printed, with an empty header. The lambda captures only this pointer, so reading the company
    // does not need the backend to be alive.
    Crud *server = m_crud ? m_crud : Crud::find();
    return invoice_list_print::print(screen, std::move(sheet), std::move(fileName),
                                     [server]() -> QCoro::Task<document_company::Header> {
                                         if (!server)
                                             co_return document_company::Header{};
                                         QCoro::Task<document_company::Header> reading = online_company::header(*server);
                                         co_return co_await reading;
                                     });
}
