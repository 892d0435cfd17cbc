/*
 * Reads, checks and writes the users of the business server for the shared user list and forms.
 * Each call posts through the request object that crud() yields, awaits the answer and turns it
 * into a status, a list or a WriteResult, so callers don't handle raw replies. Two paths guard the
 * last active administrator: remove() counts in the list it is given, while refusal() reads the
 * server again before an edit. After a write, the function from viewReloader() can build a fresh
 * list controller and load it.
 */
#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "platform/console.h"
#include "platform/registry.h"

#include <algorithm>
#include <exception>

namespace {

// A free function without captured state, so the pointer handed out by viewReloader() stays usable
// after the backend is gone.
QCoro::Task<> reloadOnlineList()
{
    co_await Registry::instance().putNew<OnlineViewManagersControllerImp>()->getData();
}

// A missing type counts as an empty one, so such a user is not an administrator; an inactive
// administrator doesn't count either.
bool activeAdministrator(const ManagersModel &m)
{
    return m.isActive && m.userType.value_or(QString()) == QLatin1String("admin");
}

} // namespace

Crud &OnlineManagersBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QCoro::Task<ManagersAnswer> OnlineManagersBackend::load()
{
    auto request = crud().postData(AppLink::viewManagers(), Json::object());
    const RequestResult result = co_await request;
    ManagersAnswer answer;
    // Transport failures end here; the reply is dereferenced further down only because statusOf()
    // found none.
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        answer.status = readFailure(*failure);
        co_return answer;
    }
    const Json &reply = *replyOf(result);
    const std::string status = reply.value("status", "");
    // A body counts as a list only with "success" and an array under "data". "empty" is kept apart
    // as a normal answer without users; anything else, such as "success" without "data", becomes a
    // server failure.
    if (status != "success" || !reply.contains("data") || !reply["data"].is_array()) {
        answer.status = status == "empty" ? StatusRequest::empty : StatusRequest::serverFailure;
        co_return answer;
    }
    // Each user is taken as a copy, since the password is erased from it while the reply itself is
    // const.
    for (Json user : reply["data"]) {
        if (!user.is_object()) {
            answer.whole = false;
            continue;
        }
        // Erased before parsing, so the text of a parse error printed below can't carry it. The
        // reset after parsing then leaves the model's field empty whatever fromJson() put there.
        user.erase("password");
        try {
            ManagersModel m = ManagersModel::fromJson(user);
            m.password.reset();
            answer.users.push_back(std::move(m));
        } catch (const std::exception &e) {
            // One unreadable user doesn't cost the rest of the list: it is skipped, and whole =
            // false tells the caller that something is left out.
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            answer.whole = false;
        }
    }
    answer.status = StatusRequest::success;
    co_return answer;
}

QCoro::Task<WriteResult> OnlineManagersBackend::remove(QString id, std::vector<ManagersModel> users)
{
    const auto user =
        std::find_if(users.begin(), users.end(), [&](const ManagersModel &m) { return m.id.value_or(QString()) == id; });
    // With two active administrators the count is 2 and the delete goes on; with one it is 1 and
    // the delete is refused without a request. An id not found in the list, or a user who isn't an
    // active administrator, goes straight to the server.
    if (user != users.end() && activeAdministrator(*user) && std::count_if(users.begin(), users.end(), activeAdministrator) < 2)
        co_return refusedWith(LocalManagersFormController::lastAdministratorText());
    auto request = crud().submitData(AppLink::deleteManagers(), Json{{"id", id.toStdString()}});
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

// Returns nullopt when the read fails or a single entry can't be parsed, so a partial branch list
// is never passed on. A successful reply without "data" gives an empty list instead.
QCoro::Task<std::optional<QList<BranchesModel>>> OnlineManagersBackend::branches()
{
    OnlineBranchesData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    if (!isSuccessReply(result))
        co_return std::nullopt;
    QList<BranchesModel> loaded;
    try {
        for (const Json &entry : replyOf(result)->value("data", Json::array()))
            loaded << BranchesModel::fromJson(entry);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
    co_return loaded;
}

Json OnlineManagersBackend::serverForm(bool add, const ManagersEntry &e)
{
    const auto flag = &LocalManagersFormController::flag;
    Json form = Json::object();
    form["username"] = e.userName.toStdString();
    form["name"] = e.name.toStdString();
    // Empty on edit: the server keeps the current password.
    if (add || !e.password.isEmpty())
        form["password"] = e.password.toStdString();
    form["usertype"] = e.type.toStdString();
    form["branch_id"] = e.branchId.value_or(QString()).toStdString();
    form["can_view_all_branches"] = flag(e.canViewAllBranches);
    form["can_transfer_stock"] = flag(e.canTransferStock);
    form["can_update_stock"] = flag(e.canUpdateStock);
    form["can_add_items"] = flag(e.canAddItems);
    form["can_delete_items"] = flag(e.canDeleteItems);
    form["is_active"] = flag(e.isActive);
    if (!add)
        form["id"] = e.edited.id.value_or(QString()).toStdString();
    return form;
}

QCoro::Task<std::optional<QString>> OnlineManagersBackend::refusal(bool add, ManagersEntry e)
{
    // Only an edit that takes an active administrator out of that state needs the extra read:
    // changing "admin" to another type, or clearing isActive. Renaming such a user passes at once.
    if (add || !activeAdministrator(e.edited) || (e.type == QLatin1String("admin") && e.isActive))
        co_return std::nullopt;
    // The users as the server holds them now, not as the list showed them.
    OnlineManagersData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    // Without the current users the rule can't be checked, so the failure's own text is returned.
    // The result is wrapped in a RequestOutcome because judgeWrite() takes that type.
    if (!isSuccessReply(result)) {
        RequestOutcome outcome;
        outcome.result = result;
        co_return judgeWrite(outcome).userText();
    }
    const QString me = e.edited.id.value_or(QString());
    for (Json user : replyOf(result)->value("data", Json::array())) {
        if (!user.is_object())
            continue;
        user.erase("password");
        try {
            const ManagersModel other = ManagersModel::fromJson(user);
            // The edited user is skipped by id, since the server still holds the old state and
            // would count that user as the remaining administrator. The first other active one
            // settles it; entries that can't be parsed count for nothing.
            if (other.id.value_or(QString()) != me && activeAdministrator(other))
                co_return std::nullopt;
        } catch (const std::exception &) {
        }
    }
    co_return LocalManagersFormController::lastAdministratorText();
}

QCoro::Task<WriteResult> OnlineManagersBackend::store(bool add, ManagersEntry e)
{
    const QString url = add ? AppLink::addManagers() : AppLink::editManagers();
    QCoro::Task<RequestOutcome> request = crud().submitData(url, serverForm(add, e));
    const RequestOutcome outcome = co_await request;
    WriteResult judged = judgeByBody(outcome);
    // A refusal leaves the form as typed, ready to send again.
    if (judged.verdict == WriteVerdict::refused)
        judged.failure = StatusRequest::none;
    co_return judged;
}

ManagersBackend::Reloader OnlineManagersBackend::viewReloader() const
{
    return &reloadOnlineList;
}
