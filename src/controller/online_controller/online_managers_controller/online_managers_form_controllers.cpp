/*
 * Drives the form that adds or edits a user on the server. onInit sets the permissions and branch,
 * from the user being edited or from the defaults of a type, and getBranches fills the branch
 * choices later. store first asks lastAdministratorRefusal whether the change would leave no
 * active administrator, and only then sends serverForm. Each wait is followed by a check that the
 * form still exists before its members are used again.
 */
#include "controller/online_controller/online_managers_controller/online_managers_form_controllers.h"

#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>

namespace {

QCoro::Task<> reloadOnlineList()
{
    co_await Registry::instance().putNew<OnlineViewManagersControllerImp>()->getData();
}

// Both conditions must hold; a user without a type is no administrator.
bool activeAdministrator(const ManagersModel &m)
{
    return m.isActive && m.userType.value_or(QString()) == QLatin1String("admin");
}

} // namespace

OnlineManagersFormController::OnlineManagersFormController(bool edit, QVariantMap arguments, Crud *crud)
    : LocalManagersFormController(edit, std::move(arguments)), m_crud(crud)
{
}

// A Crud handed to the constructor wins over the registered one. The last resort is static, so the
// returned reference stays valid, and it is shared by all forms that reach it.
Crud &OnlineManagersFormController::crud() const
{
    if (m_crud)
        return *m_crud;
    if (Crud *registered = Crud::find())
        return *registered;
    static Crud unbound;
    return unbound;
}

void OnlineManagersFormController::onInit()
{
    LocalManagersFormController::onInit();
    if (isEdit()) {
        canViewAllBranches = managersModel.canViewAllBranches;
        canTransferStock = managersModel.canTransferStock;
        if (managersModel.branchId && !managersModel.branchId->isEmpty())
            branchId = managersModel.branchId;
    } else {
        // Goes through chooseType so that a new user also starts with the permissions of that
        // type.
        chooseType(QStringLiteral("cashier"));
    }
    getBranches();
}

QCoro::Task<> OnlineManagersFormController::getBranches()
{
    QPointer<OnlineManagersFormController> self(this);
    OnlineBranchesData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    if (!self || !isSuccessReply(result))
        co_return;
    // Rows are collected apart and taken over only when all could be read. One unreadable row
    // therefore leaves the earlier choices whole instead of half replaced.
    QList<BranchesModel> loaded;
    try {
        for (const Json &entry : replyOf(result)->value("data", Json::array()))
            loaded << BranchesModel::fromJson(entry);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return;
    }
    branches = loaded;
    update();
}

// An unknown type changes nothing. For a new user each change of type resets the five permissions,
// including those set by hand; an edited user keeps them. A permission missing from the defaults
// is off.
void OnlineManagersFormController::chooseType(const QString &type)
{
    if (!types().contains(type))
        return;
    selectedType = type;
    if (!isEdit()) {
        const Json defaults = ManagersModel::getDefaultPermissions(type);
        const auto on = [&defaults](const char *key) { return defaults.value(key, false); };
        canViewAllBranches = on("can_view_all_branches");
        canTransferStock = on("can_transfer_stock");
        canUpdateStock = on("can_update_stock");
        canAddItems = on("can_add_items");
        canDeleteItems = on("can_delete_items");
    }
    update();
}

// The names match the permission fields that serverForm sends.
const std::vector<const char *> &OnlineManagersFormController::permissionColumns() const
{
    static const std::vector<const char *> columns{"can_view_all_branches", "can_transfer_stock", "can_update_stock",
                                                   "can_add_items",         "can_delete_items",   "is_active"};
    return columns;
}

QList<std::pair<QString, QString>> OnlineManagersFormController::branchChoices() const
{
    QList<std::pair<QString, QString>> out;
    // A branch without an id is left out, as the id is what the form stores and sends.
    for (const BranchesModel &b : branches)
        if (b.id)
            out << std::pair{*b.id, translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString()))};
    return out;
}

void OnlineManagersFormController::chooseBranch(const std::optional<QString> &id)
{
    // An empty id becomes no branch, leaving a single way to say that none is chosen.
    branchId = id && !id->isEmpty() ? id : std::nullopt;
    update();
}

// The permission to view all branches does not lift this: a cashier who has it still needs a
// branch.
bool OnlineManagersFormController::needsBranch() const
{
    // Everywhere else only an administrator sees every branch: anyone else without a
    // branch would see nothing.
    return selectedType != QLatin1String("admin");
}

// "branch_id" is sent even when no branch is chosen, then as an empty text. "id" is present only
// on edit.
Json OnlineManagersFormController::serverForm(bool add) const
{
    Json form = Json::object();
    form["username"] = userName->text().toStdString();
    form["name"] = name->text().toStdString();
    // Empty on edit: the server keeps the current password.
    if (add || !password->text().isEmpty())
        form["password"] = password->text().toStdString();
    form["usertype"] = selectedType.toStdString();
    form["branch_id"] = branchId.value_or(QString()).toStdString();
    form["can_view_all_branches"] = flag(canViewAllBranches);
    form["can_transfer_stock"] = flag(canTransferStock);
    form["can_update_stock"] = flag(canUpdateStock);
    form["can_add_items"] = flag(canAddItems);
    form["can_delete_items"] = flag(canDeleteItems);
    form["is_active"] = flag(isActive);
    if (!add)
        form["id"] = managersModel.id.value_or(QString()).toStdString();
    return form;
}

// Adds the fields this form has beyond the base comparison. No branch and an empty branch count as
// equal.
bool OnlineManagersFormController::unchanged() const
{
    const ManagersModel &m = managersModel;
    return LocalManagersFormController::unchanged() && canViewAllBranches == m.canViewAllBranches
        && canTransferStock == m.canTransferStock
        && branchId.value_or(QString()) == m.branchId.value_or(QString());
}

void OnlineManagersFormController::tellUnchanged() const
{
    CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
}

// No value lets the save go on, a text refuses it, and an empty text means the form went away
// during the wait.
QCoro::Task<std::optional<QString>> OnlineManagersFormController::lastAdministratorRefusal()
{
    // The server is asked only when an active administrator is being edited into something else.
    // Turning an active "admin" into a cashier, or switching one off, needs the check; renaming
    // one does not.
    if (!isEdit() || !activeAdministrator(managersModel) || (selectedType == QLatin1String("admin") && isActive))
        co_return std::nullopt;
    // The users as the server holds them now, not as the list showed them.
    QPointer<OnlineManagersFormController> self(this);
    OnlineManagersData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    if (!self)
        co_return QString();
    // If the users cannot be read, the save is refused with the reason, since nothing then shows
    // that another administrator remains.
    if (!isSuccessReply(result)) {
        RequestOutcome outcome;
        outcome.result = result;
        co_return judgeWrite(outcome).userText();
    }
    const QString me = managersModel.id.value_or(QString());
    // Each row is a copy, so the password can be removed before the row becomes a model.
    for (Json user : replyOf(result)->value("data", Json::array())) {
        if (!user.is_object())
            continue;
        user.erase("password");
        try {
            const ManagersModel other = ManagersModel::fromJson(user);
            // One other active administrator is enough. The edited user is left out, because the
            // server still holds the old, active record.
            if (other.id.value_or(QString()) != me && activeAdministrator(other))
                co_return std::nullopt;
        } catch (const std::exception &) {
        }
    }
    co_return lastAdministratorText();
}

// The check and the write are two requests in this order. When adding, the first returns at once
// without asking the server.
QCoro::Task<LocalManagersFormController::Stored> OnlineManagersFormController::store(bool add)
{
    QPointer<OnlineManagersFormController> self(this);
    QCoro::Task<std::optional<QString>> checking = lastAdministratorRefusal();
    if (const std::optional<QString> refusal = co_await checking)
        co_return Stored{false, StatusRequest::none, *refusal};
    if (!self)
        co_return Stored{};
    const QString url = add ? AppLink::addManagers() : AppLink::editManagers();
    QCoro::Task<RequestOutcome> request = crud().submitData(url, serverForm(add));
    const RequestOutcome outcome = co_await request;
    // From here on only local values are used, so the form may be gone by the time the reply
    // arrives.
    const WriteResult judged = judgeByBody(outcome);
    if (judged.done())
        co_return Stored{true, StatusRequest::success, {}};
    // A refusal leaves the form as typed, ready to send again.
    const StatusRequest status = judged.verdict == WriteVerdict::refused ? StatusRequest::none : judged.status();
    co_return Stored{false, status, judged.userText()};
}

// A free function that holds nothing of this form, so the list can be reloaded after the form is
// closed.
LocalManagersFormController::Reloader OnlineManagersFormController::viewReloader() const
{
    return &reloadOnlineList;
}
