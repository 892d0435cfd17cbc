/*
 * Connects the shared expenses list and forms to the server. For the list, listFields turns the
 * user's branch scope into request fields, load sends them and turns the reply into rows, and
 * keeps narrows those rows on the station. For the forms, saveBranch decides which branch an
 * expense is written to, or the text that refuses it, and save sends the entry as an add or an
 * edit. The screens pass themselves to the backend as a raw BranchesMixinBase pointer, which is
 * the state these decisions share; without it the backend lists no fields and names no branch to
 * save to.
 */
#include "controller/online_controller/online_expenses_controller/online_expenses_controller.h"

#include "platform/catalogue_window.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "core/services/my_services.h"
#include "core/services/server_picture_cache.h"
#include "data/data_source/remote/expenses_data/expenses_data.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>
#include <QTimer>

#include <stdexcept>
#include <QUrl>

#include <exception>

namespace {

// An absent value and an empty one become the same empty string, so a request field is sent empty
// rather than left out.
QString text(const OptText &value)
{
    return value.value_or(QString());
}

} // namespace

// ---------------------------------------------------------------------------------------
// The server

Crud &OnlineExpensesBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QCoro::Task<ExpensesReply> OnlineExpensesBackend::load(Json fields)
{
    // The presence of branch_id is what tells the two kinds of request apart here; listFields
    // leaves it out for an administrator. It must hold a JSON string, because get<std::string>
    // throws on any other type.
    if (fields.contains("branch_id"))
        console::line(QStringLiteral("📤 موظف - جلب أصناف فرعه: ") + QString::fromStdString(fields.at("branch_id").get<std::string>()));
    else
        console::line(QStringLiteral("📤 admin - جلب جميع الأصناف"));
    console::line(QStringLiteral("📤 البيانات المُرسلة: ") + json::dump(fields));
    OnlineExpensesData data(crud());
    auto asking = data.getData(std::move(fields));
    const RequestResult result = co_await asking;
    ExpensesReply reply;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        reply.status = readFailure(*failure);
        co_return reply;
    }
    const Json &map = *replyOf(result);
    const Json status = map.value("status", Json());
    // "empty" is an answer of its own, not a failure, so it is tested before the check that
    // demands a data array. A missing status reads as null, matches neither word and ends as
    // serverFailure.
    if (status == "empty") {
        reply.status = StatusRequest::empty;
        co_return reply;
    }
    const auto rows = map.find("data");
    if (status != "success" || rows == map.end() || !rows->is_array()) {
        reply.status = StatusRequest::serverFailure;
        co_return reply;
    }
    for (const Json &row : *rows) {
        try {
            if (!row.is_object())
                throw std::runtime_error("an expense is not a map");
            reply.rows.push_back(ExpensesModel::fromJson(row));
        } catch (const std::exception &e) {
            // One unreadable row is left out; the others still show.
            console::line(QStringLiteral("⚠️ خطأ في تحويل السجل: ") + QString::fromUtf8(e.what()));
            // Tells the caller that the rows are incomplete although the status will still be
            // success: ten rows with one unreadable give nine rows and whole = false.
            reply.whole = false;
        }
    }
    reply.status = StatusRequest::success;
    co_return reply;
}

QCoro::Task<WriteResult> OnlineExpensesBackend::remove(ExpensesModel expense)
{
    OnlineExpensesData data(crud());
    // The stored invoice name travels with the id, and is empty for an expense without an invoice.
    auto sending = data.submitDelete(formOf({{"id", text(expense.id)}, {"invoice", text(expense.expenseInvoice)}}));
    const RequestOutcome outcome = co_await sending;
    co_return judgeByBody(outcome);
}

QCoro::Task<WriteResult> OnlineExpensesBackend::save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                                       std::optional<QString> invoiceFile)
{
    const QString branch = entry.branchId.value_or(QString());
    OnlineExpensesData data(crud());
    // No chosen file and an empty path are the same to the calls below: both pass an empty string.
    const QString file = invoiceFile.value_or(QString());
    RequestOutcome outcome;
    // The presence of `edited` alone chooses between the two endpoints. An edit also sends the
    // record's id and, as invoiceold, the invoice name it had before, whether or not a new file
    // goes along.
    if (edited) {
        auto sending = data.submitEdit(formOf({{"branch_id", branch},
                                               {"title", entry.title},
                                               {"description", entry.description},
                                               {"amount", entry.amount},
                                               {"category", entry.category},
                                               {"expense_date", entry.date},
                                               {"id", text(edited->id)},
                                               {"invoiceold", text(edited->expenseInvoice)}}),
                                       file);
        outcome = co_await sending;
    } else {
        auto sending = data.submitAdd(formOf({{"title", entry.title},
                                              {"description", entry.description},
                                              {"amount", entry.amount},
                                              {"category", entry.category},
                                              {"expense_date", entry.date},
                                              {"branch_id", branch}}),
                                      file);
        outcome = co_await sending;
    }
    co_return judgeByBody(outcome);
}

QCoro::Task<void> OnlineExpensesBackend::printReport(expenses_report::Input input)
{
    auto loading = online_company::header(crud());
    const document_company::Header header = co_await loading;
    input.company = header.company;
    input.logo = header.logo;
    // Read only after the header has been awaited. With no cached record the e-mail keeps whatever
    // the caller put in the input.
    if (const std::optional<CompanyInfoModel> company = online_company::cached())
        input.email = company->email.value_or(QString());
    QCoro::Task<void> printing = expenses_report::output(std::move(input));
    co_await printing;
}

QString OnlineExpensesBackend::invoiceAddress(const QString &stored)
{
    // Encoding the whole name keeps it one path segment: "a b/c.pdf" becomes "a%20b%2Fc.pdf", so a
    // slash or a question mark in a name cannot change the path or start a query. The result is
    // plain ASCII, which is why reading it as Latin-1 loses nothing.
    return AppLink::imageExpenses() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(stored));
}

QCoro::Task<std::optional<QByteArray>> OnlineExpensesBackend::invoiceBytes(QString stored)
{
    if (stored.isEmpty())
        co_return std::nullopt;
    const QString address = invoiceAddress(stored);
    // Pictures go through the picture cache, while a PDF is fetched directly with the request
    // class. The ending is compared without regard to case, so "scan.PDF" counts as a PDF.
    if (!stored.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        const ServerPictureCache cache;
        auto fetching = cache.fetch(address);
        co_return co_await fetching;
    }
    auto fetching = crud().getBytes(address);
    const BytesResult result = co_await fetching;
    if (const QByteArray *bytes = std::get_if<QByteArray>(&result))
        co_return *bytes;
    co_return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// The list

OnlineExpensesViewControllerImp::OnlineExpensesViewControllerImp(Crud *crud)
    : BranchesMixinBase(static_cast<Controller &>(*this))
{
    // Set in the constructor body, when both bases exist, because the backend keeps `this` as its
    // branch state.
    setBackend(std::make_shared<OnlineExpensesBackend>(crud, this));
}

void OnlineExpensesBackend::whenReady(std::function<void()> then)
{
    // Without branch state there is nothing to wait for, so the callback runs at once, before this
    // call returns.
    if (m_branches)
        m_branches->afterBranches(std::move(then));
    else
        then();
}

QCoro::Task<std::optional<StatusRequest>> OnlineExpensesBackend::readBeforeList()
{
    if (!m_branches)
        co_return std::nullopt;
    // A value here is the failure met while reading the user or the branches; nothing means the
    // list may go on.
    co_return co_await m_branches->failureBeforeList();
}

bool OnlineExpensesBackend::mayList() const
{
    return !m_branches || (m_branches->branchesInitialized && !m_branches->isLoadingBranches);
}

std::optional<Json> OnlineExpensesBackend::listFields() const
{
    if (!m_branches)
        return std::nullopt;
    const branch_scope::ListScope scope = m_branches->listScope();
    // No fields means no request can be formed yet, which differs from an empty list.
    if (scope.kind == branch_scope::ListScope::waiting || scope.kind == branch_scope::ListScope::none)
        return std::nullopt;
    const MyServices *services = m_branches->myServices;
    QString type = services ? services->store().string(QStringLiteral("userType")) : QString();
    if (type.isEmpty())
        type = QStringLiteral("user");
    Json fields = formOf({{"user_type", type}});
    // An administrator's request covers every branch; the filter narrows on the station.
    if (!m_branches->canViewAllBranches())
        fields["branch_id"] = scope.branchId.toStdString();
    return fields;
}

bool OnlineExpensesBackend::keeps(const ExpensesModel &expense, const QString &branchFilter) const
{
    if (!m_branches)
        return true;
    // An expense without a branch compares as an empty string, so an administrator sees it under
    // "all" but not under a filter such as "3".
    const QString branch = text(expense.branchId);
    if (m_branches->canViewAllBranches())
        return branchFilter == QLatin1String("all") || branch == branchFilter;
    // For anyone but an administrator the filter argument is ignored and the own branch decides.
    // This repeats on the station the limit already put in the request.
    const branch_scope::ListScope scope = m_branches->listScope();
    return scope.kind == branch_scope::ListScope::one && branch == scope.branchId;
}

LocalViewExpensesControllerImp *OnlineExpensesBackend::registeredList() const
{
    return Registry::instance().find<OnlineExpensesViewControllerImp>();
}

// ---------------------------------------------------------------------------------------
// The forms

OnlineExpenseFormController::OnlineExpenseFormController(std::optional<ExpensesModel> edited, Crud *crud)
    : ExpenseFormController(std::move(edited)), BranchesMixinBase(static_cast<Controller &>(*this))
{
    setBackend(std::make_shared<OnlineExpensesBackend>(crud, this));
}

void OnlineExpensesBackend::formOpening(bool edit, QObject &form)
{
    // Only adding needs the station's branch; an edit starts from the record's own branch, so its
    // form opens without this check.
    if (!edit)
        branch_scope::turnAwayWithoutBranch(&form);
    // The returned task is not awaited: the form opens while the branches are still loading.
    if (m_branches)
        m_branches->ensureBranchesInitialized();
}

ExpenseSaveBranch OnlineExpensesBackend::saveBranch(const std::optional<ExpensesModel> &edited,
                                                    const std::optional<QString> &chosen) const
{
    // The order of the checks matters. An administrator's choice of branch 5 for an existing
    // expense is returned before any other rule is consulted. For a new expense, or for another
    // user's edit, `chosen` is ignored and writeBranch decides.
    const bool admin = m_branches && m_branches->canViewAllBranches();
    // Only an administrator moves an expense to another branch, and only by choosing it.
    if (edited && admin && chosen && !chosen->isEmpty())
        return {chosen, {}};
    // A new expense is written at a station that has a branch, whoever adds it.
    if (!edited && !branch_scope::stationHasBranch())
        return {std::nullopt, trKey("1351")};
    if (!m_branches)
        return {std::nullopt, trKey("1351")};
    // An edit offers the record's own branch as the starting point, a new expense offers none. A
    // refusal without a text of its own falls back to the general message, so the caller always
    // has one to show.
    const branch_scope::WriteBranch branch = m_branches->writeBranch(edited ? edited->branchId : std::nullopt);
    if (!branch.ok())
        return {std::nullopt, branch.refusal.isEmpty() ? trKey("1351") : branch.refusal};
    return {branch.branchId, {}};
}
