/*
 * Supplies the shared closures history with rows from the server. The backend leans on the
 * controller's branch state: opening() starts reading the branches, prepare() waits for them, and
 * load() asks once more for a failure before it chooses a branch and sends the query. Details need
 * no request of their own, since they are looked up among the rows already listed.
 */
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "data/data_source/remote/cashier_closure_data/online_cashier_closure_data.h"
#include "platform/console.h"
#include "platform/translator.h"

namespace {

// Reads an id sent as a number or as a text, so 15 and "15" are equal; a missing or unreadable id
// gives 0.
qint64 idOf(const Json &row)
{
    const auto id = row.find("id");
    if (id == row.end())
        return 0;
    if (id->is_number())
        return id->get<qint64>();
    return id->is_string() ? QString::fromStdString(id->get<std::string>()).toLongLong() : 0;
}

} // namespace

OnlineClosuresHistoryControllerImp::OnlineClosuresHistoryControllerImp(Crud *crud)
{
    setBackend(std::make_shared<OnlineClosuresHistoryBackend>(crud, *this));
}

Crud &OnlineClosuresHistoryBackend::crud() const
{
    return m_crud ? *m_crud : online_closure::registeredCrud();
}

void OnlineClosuresHistoryBackend::opening()
{
    // Started but not awaited, so the screen opens without delay; prepare() does the waiting.
    m_branches.ensureBranchesInitialized();
}

bool OnlineClosuresHistoryBackend::searchesEveryCashier(bool) const
{
    // The right to view all branches decides this alone; the argument plays no part.
    return m_branches.canViewAllBranches();
}

QCoro::Task<void> OnlineClosuresHistoryBackend::prepare(bool)
{
    // Skips the wait on later searches, once the branches are known.
    if (!m_branches.branchesInitialized)
        co_await m_branches.ensureBranchesInitialized();
}

QCoro::Task<ClosuresHistoryAnswer> OnlineClosuresHistoryBackend::load(ClosuresHistoryQuery query)
{
    ClosuresHistoryAnswer out;
    // Without the user or the branches the history's read failed too: never every
    // branch's closings, never "no branch".
    if (const std::optional<StatusRequest> failed = co_await m_branches.failureBeforeList()) {
        out.status = *failed;
        co_return out;
    }
    // An empty branch_id stands for every branch. Only an admin query may send it: the filter
    // "all" leaves it empty, while "3" sends "3".
    QString branch;
    if (query.admin) {
        if (query.branchFilter != QLatin1String("all"))
            branch = query.branchFilter;
    } else {
        // Other users are bound to their selected branch, and the filter is ignored for them.
        branch = m_branches.selectedBranchId.value_or(QString());
        if (branch.isEmpty()) {
            m_branches.tellNoBranch();
            // Sets an empty list rather than none: the user was already told the reason, and no
            // error text is added.
            out.closures.emplace();
            co_return out;
        }
    }
    const Json fields{{"branch_id", branch.toStdString()},
                      {"user_id", query.userId.toStdString()},
                      {"user_type", query.userType.toStdString()},
                      {"cashier_name", query.cashier.toStdString()},
                      {"id", query.number.toStdString()},
                      {"from_date", query.from.toStdString()},
                      {"to_date", query.to.toStdString()}};
    // Lives in the coroutine's own frame, so it outlasts the wait even if the backend does not.
    OnlineCashierClosureData data(crud());
    auto request = data.getClosuresHistory(fields);
    const RequestResult result = co_await request;
    // The history may be gone by now: nothing of this backend is touched below.
    const Json *reply = replyOf(result);
    if (!reply) {
        out.status = readFailure(statusOf(result).value_or(StatusRequest::serverException));
        out.errorTitle = trKey("1634");
        out.error = trKey("1490");
        co_return out;
    }
    // The server answered but did not agree; its message is shown when it is a text, otherwise the
    // general one.
    if (reply->value("status", "") != "success") {
        out.status = StatusRequest::serverFailure;
        const auto message = reply->find("message");
        out.errorTitle = trKey("1634");
        out.error = message != reply->end() && message->is_string() ? QString::fromStdString(message->get<std::string>())
                                                                   : trKey("1490");
        co_return out;
    }
    // Keeps the object rows and notes in whole whether something was dropped: [{...}, 5] gives one
    // row and whole = false. Missing or null data is a complete, empty list, while data of another
    // kind, such as a text, gives no rows and whole = false.
    std::vector<Json> rows;
    const auto listed = reply->find("data");
    if (listed != reply->end() && listed->is_array())
        for (const Json &row : *listed) {
            if (row.is_object())
                rows.push_back(row);
            else
                out.whole = false;   // left out; the others still show
        }
    else if (listed != reply->end() && !listed->is_null())
        out.whole = false;
    const auto totals = reply->find("totals");
    // Readers get an object in either case, empty when the server sent no usable totals.
    out.totals = totals != reply->end() && totals->is_object() ? *totals : Json::object();
    out.status = StatusRequest::success;
    console::line(QStringLiteral("تم تحميل ") + QString::number(rows.size()) + QStringLiteral(" إقفال"));
    console::line(QStringLiteral("نوع المستخدم: ") + json::toQString(reply->value("user_type", Json(""))));
    // Moved only now, because the count printed above still needs the rows.
    out.closures = std::move(rows);
    co_return out;
}

// Takes its own copy of the rows, so it does not depend on the caller's list. The second part of
// the answer stays empty because no request is made that could fail.
QCoro::Task<ClosureDetailsAnswer> OnlineClosuresHistoryBackend::details(qint64 id, std::vector<Json> listed)
{
    co_return ClosureDetailsAnswer{listedRow(id, listed), {}};
}

std::optional<Json> OnlineClosuresHistoryBackend::listedRow(qint64 id, const std::vector<Json> &listed) const
{
    // The first row with the id wins; nothing is returned when the list does not hold it.
    for (const Json &row : listed)
        if (idOf(row) == id)
            return row;
    return std::nullopt;
}

closure_print::CompanyReader OnlineClosuresHistoryBackend::companyReader() const
{
    // The same reader as for the closing itself, so both prints carry the same company header.
    return online_closure::companyReader();
}
