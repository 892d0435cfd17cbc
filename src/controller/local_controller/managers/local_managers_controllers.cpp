/*
 * Lists, searches, deletes, adds and changes the users who may sign in. Two controllers hold the
 * state of the list and of the form and reach the data through a ManagersBackend; when none is
 * given they make the local one, which works on the database off the interface thread. Saving runs
 * from save to add or change and on to store, where a copy of the fields is checked, sent and
 * answered with a WriteResult; only a settled write leads back to the list. Work that waits holds
 * the backend by a shared pointer and the controller by a QPointer, as the screen may close
 * meanwhile.
 */
#include "controller/local_controller/managers/local_managers_controllers.h"

#include "platform/catalogue_window.h"
#include "core/class/local_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/form_store.h"
#include "core/functions/list_read.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>
#include <exception>
#include <functional>

namespace {

// Empty when the services cannot be found. Callers therefore test their own id for emptiness
// before comparing, or a user without an id would pass for the one signed in.
QString signedInId()
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

// A write off the interface thread, judged; the users' table refuses by its own codes.
QCoro::Task<WriteResult> write(std::function<qint64()> store)
{
    // The store function is copied into the work, which runs on another thread and must not depend
    // on this frame's variables.
    auto writing = SqliteService::run([store] { return local_write::judge(store); });
    WriteResult written = co_await writing;
    // Only a refusal is given new words. A write that was done, or whose outcome is not known,
    // must keep its verdict and goes back untouched.
    if (written.verdict != WriteVerdict::refused)
        co_return written;
    // A refused write carries its code under "id". A reply that is not an object has no fields to
    // ask for, so it counts as 0.
    const qint64 code = written.reply.is_object() ? written.reply.value("id", qint64(0)) : 0;
    if (code == LocalManagersData::kNameTaken)
        co_return refusedWith(trKey("380"));
    if (code == LocalManagersData::kLastAdministrator)
        co_return refusedWith(LocalManagersFormController::lastAdministratorText());
    // A refusal with another code keeps the text it came with.
    co_return written;
}

// The user as held when no answer said whether it was stored: every field sent but the
// password, which the station never keeps, not even as part of a digest.
Json heldUser(bool add, const ManagersEntry &e)
{
    const auto flag = &LocalManagersFormController::flag;
    // A new user has no id until the store gives one, so the held record carries an empty text; a
    // changed user is held under its own id.
    return Json{{"id", add ? std::string() : e.edited.id.value_or(QString()).toStdString()},
                {"user_name", e.userName.toStdString()},
                {"name", e.name.toStdString()},
                {"user_type", e.type.toStdString()},
                {"branch_id", e.branchId.value_or(QString()).toStdString()},
                {"can_view_all_branches", flag(e.canViewAllBranches)},
                {"can_transfer_stock", flag(e.canTransferStock)},
                {"can_update_stock", flag(e.canUpdateStock)},
                {"can_add_items", flag(e.canAddItems)},
                {"can_delete_items", flag(e.canDeleteItems)},
                {"is_active", flag(e.isActive)}};
}

} // namespace

// For a backend without branches: no value tells getBranches to leave the form's list as it is,
// which differs from an empty list that was read.
QCoro::Task<std::optional<QList<BranchesModel>>> ManagersBackend::branches()
{
    co_return std::nullopt;
}

// No value means no objection, and the form goes on to send.
QCoro::Task<std::optional<QString>> ManagersBackend::refusal(bool, ManagersEntry)
{
    co_return std::nullopt;
}

QCoro::Task<ManagersAnswer> LocalManagersBackend::load()
{
    auto reading = list_read::rows<ManagersModel>([] { return LocalManagersData().getData(); });
    list_read::Rows<ManagersModel> read = co_await reading;
    co_return ManagersAnswer{read.status, std::move(read.models)};
}

QCoro::Task<WriteResult> LocalManagersBackend::remove(QString id, std::vector<ManagersModel>)
{
    // The id travels as text and is a number in the database; toLongLong gives 0 for a text that
    // is not a number.
    std::function<qint64()> store = [id] { return LocalManagersData().deleteChecked(id.toLongLong()); };
    QCoro::Task<WriteResult> writing = write(std::move(store));
    const WriteResult answer = co_await writing;
    // A user already gone is told as a failure.
    if (answer.done() || !answer.userText().isEmpty())
        co_return answer;
    co_return refusedWith(trKey("8"));
}

// With no backend given the local one is made, so m_backend can be used without a null test
// throughout the controller.
LocalViewManagersControllerImp::LocalViewManagersControllerImp(std::shared_ptr<ManagersBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalManagersBackend>())
{
}

void LocalViewManagersControllerImp::onInit()
{
    getData();
}

QCoro::Task<> LocalViewManagersControllerImp::getData()
{
    // The old rows are dropped and the loading state is shown before the wait, so no outdated user
    // can be picked while the reading runs.
    allManagers.clear();
    statusRequest = StatusRequest::loading;
    update();
    const std::shared_ptr<ManagersBackend> store = m_backend;
    QPointer<LocalViewManagersControllerImp> self(this);
    QCoro::Task<ManagersAnswer> loading = store->load();
    ManagersAnswer answer = co_await loading;
    // The list may have been closed during the wait; from here on the members are touched, so a
    // controller that is gone ends the work.
    if (!self)
        co_return;
    allManagers = std::move(answer.users);
    statusRequest = answer.status;
    // The user sees here whether a user of unknown outcome was stored; a user left out of
    // the list may have been that one.
    if ((answer.status == StatusRequest::success || answer.status == StatusRequest::empty) && answer.whole)
        m_heldRead.read(allManagers, [](const ManagersModel &m) { return QStringList{m.name.value_or(QString())}; });
    shownManagers = allManagers;
    update();
}

// Searches the rows already read, without asking the store. Each call starts from allManagers, so
// shortening the text brings rows back. The name is compared without regard to case, the id by any
// part of it: "1" finds the ids 1, 10 and 21.
void LocalViewManagersControllerImp::search(const QString &text)
{
    if (text.isEmpty()) {
        shownManagers = allManagers;
    } else {
        const QString wanted = text.toLower();
        shownManagers.clear();
        for (const ManagersModel &m : allManagers)
            if (m.name.value_or(QString()).toLower().contains(wanted) || m.id.value_or(QString()).contains(wanted))
                shownManagers.push_back(m);
    }
    update();
}

QCoro::Task<bool> LocalViewManagersControllerImp::deleteManagers(QString id)
{
    // Checked before anything is sent: the account in use cannot delete itself, whichever backend
    // is behind the list.
    if (!id.isEmpty() && id == signedInId()) {
        CustomDefaultDialogs::error(trKey("105"), LocalManagersFormController::signedInUserText());
        co_return false;
    }
    const std::shared_ptr<ManagersBackend> store = m_backend;
    QPointer<LocalViewManagersControllerImp> self(this);
    QCoro::Task<WriteResult> removing = store->remove(id, allManagers);
    const WriteResult answer = co_await removing;
    if (!answer.done()) {
        outcome_unknown::tellNotDone(answer);
        co_return false;
    }
    // The user is told of the deletion even if the list was closed meanwhile; only the rows need
    // the controller to be there still.
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        deleted(id);
    co_return true;
}

// Takes the user out of the rows in hand instead of reading them again, and shows the full list
// afterwards. Call it only after the store has confirmed the deletion.
void LocalViewManagersControllerImp::deleted(const QString &id)
{
    std::erase_if(allManagers, [&](const ManagersModel &m) { return m.id.value_or(QString()) == id; });
    shownManagers = allManagers;
    update();
}

void LocalViewManagersControllerImp::goToAddManagers()
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("AddManagers"));
}

void LocalViewManagersControllerImp::goToEditManagers(const ManagersModel &model)
{
    // The form's onInit looks the user up under this same key; if the two differ, the form opens
    // with the values of an empty model.
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("EditManagers"),
                           QVariantMap{{QStringLiteral("managersModel"), QVariant::fromValue(model)}});
}

LocalManagersFormController::LocalManagersFormController(bool edit, QVariantMap arguments,
                                                         std::shared_ptr<ManagersBackend> backend)
    : m_edit(edit), m_arguments(std::move(arguments)),
      m_backend(backend ? std::move(backend) : std::make_shared<LocalManagersBackend>())
{
}

const QStringList &LocalManagersFormController::types()
{
    static const QStringList list{QStringLiteral("cashier"), QStringLiteral("admin"), QStringLiteral("stock"),
                                  QStringLiteral("warehouse")};
    return list;
}

// Shared with write(), which answers with this text when the store refuses with
// kLastAdministrator.
QString LocalManagersFormController::lastAdministratorText()
{
    return builtInText("لا يمكن حذف أو تعطيل آخر مدير نظام نشط",
                       "The last active administrator cannot be deleted or deactivated");
}

// Used in two places: when the list is asked to delete the signed-in user, and when the form would
// switch that user off.
QString LocalManagersFormController::signedInUserText()
{
    return builtInText("لا يمكن حذف أو تعطيل الحساب المسجل به حالياً",
                       "The account you are signed in with cannot be deleted or deactivated");
}

void LocalManagersFormController::onInit()
{
    if (m_edit) {
        const QVariant model = m_arguments.value(QStringLiteral("managersModel"));
        // Without a usable model the default one stays, and the fields below start from its
        // values.
        if (model.canConvert<ManagersModel>())
            managersModel = model.value<ManagersModel>();
        selectedType = managersModel.userType.value_or(QStringLiteral("cashier"));
        canUpdateStock = managersModel.canUpdateStock;
        canAddItems = managersModel.canAddItems;
        canDeleteItems = managersModel.canDeleteItems;
        isActive = managersModel.isActive;
    }
    userName = new TextController(managersModel.userName.value_or(QString()), this);
    name = new TextController(managersModel.name.value_or(QString()), this);
    // Starts empty for an existing user too; left empty, it means that the password stays as it
    // is.
    password = new TextController(this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
    // Without branches the two branch permissions and the branch keep their initial values, and no
    // list of branches is asked for.
    if (!usesBranches())
        return;
    if (m_edit) {
        canViewAllBranches = managersModel.canViewAllBranches;
        canTransferStock = managersModel.canTransferStock;
        if (managersModel.branchId && !managersModel.branchId->isEmpty())
            branchId = managersModel.branchId;
    } else {
        // Goes through chooseType, not a plain assignment, so that a new user also starts with the
        // default permissions of the type.
        chooseType(QStringLiteral("cashier"));
    }
    // Started without waiting: the form can be filled in at once, and the branches appear when
    // they arrive.
    getBranches();
}

QCoro::Task<> LocalManagersFormController::getBranches()
{
    const std::shared_ptr<ManagersBackend> store = m_backend;
    QPointer<LocalManagersFormController> self(this);
    QCoro::Task<std::optional<QList<BranchesModel>>> loading = store->branches();
    const std::optional<QList<BranchesModel>> loaded = co_await loading;
    if (!self || !loaded)
        co_return;
    branches = *loaded;
    update();
}

QList<std::pair<QString, QString>> LocalManagersFormController::branchChoices() const
{
    // A branch without an id is left out, since choosing it could not be stored.
    QList<std::pair<QString, QString>> out;
    for (const BranchesModel &b : branches)
        if (b.id)
            out << std::pair{*b.id, translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString()))};
    return out;
}

void LocalManagersFormController::chooseBranch(const std::optional<QString> &id)
{
    // An empty id is turned into no branch, so the rest of the form has one way to say that none
    // is chosen.
    branchId = id && !id->isEmpty() ? id : std::nullopt;
    update();
}

bool LocalManagersFormController::needsBranch() const
{
    // Everywhere else only an administrator sees every branch: anyone else without a
    // branch would see nothing.
    return usesBranches() && selectedType != QLatin1String("admin");
}

std::optional<QString> LocalManagersFormController::checkUserName(const QString &text) const
{
    return validInput(text, 1, 50, QString());
}

std::optional<QString> LocalManagersFormController::checkName(const QString &text) const
{
    return validInput(text, 1, 50, QString());
}

std::optional<QString> LocalManagersFormController::checkPassword(const QString &text) const
{
    // An existing user may be saved without typing a password; LocalManagersBackend::store then
    // sends no password field at all.
    if (m_edit && text.isEmpty())
        return std::nullopt;
    return validInput(text, 1, 50, QString());
}

bool LocalManagersFormController::validate()
{
    // With a form on the screen its own validation runs over the fields. Without one the same
    // three checks are asked directly; each gives a message when the text is wrong, so no value
    // from all three means valid.
    if (formKey && formKey->hasState())
        return formKey->validate();
    return !checkUserName(userName->text()) && !checkName(name->text()) && !checkPassword(password->text());
}

void LocalManagersFormController::chooseType(const QString &type)
{
    // An unknown type changes nothing, but the screen is still redrawn so that it shows the type
    // really held.
    if (!types().contains(type)) {
        update();
        return;
    }
    selectedType = type;
    // Defaults are for new users only. Changing the type of an existing user must not overwrite
    // the permissions that user was given. The active flag is left alone in both cases.
    if (usesBranches() && !m_edit) {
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

const std::vector<const char *> &LocalManagersFormController::permissionColumns() const
{
    // These names are the keys that permission() and setPermission() compare with. Both treat a
    // name they do not know as is_active, so a new column has to be added there as well.
    static const std::vector<const char *> columns{"can_update_stock", "can_add_items", "can_delete_items", "is_active"};
    static const std::vector<const char *> withBranches{"can_view_all_branches", "can_transfer_stock", "can_update_stock",
                                                        "can_add_items",         "can_delete_items",   "is_active"};
    return usesBranches() ? withBranches : columns;
}

bool LocalManagersFormController::permission(const char *column) const
{
    // Made a std::string so that the texts are compared; == on two char pointers would compare
    // addresses.
    const std::string c(column);
    if (c == "can_view_all_branches")
        return canViewAllBranches;
    if (c == "can_transfer_stock")
        return canTransferStock;
    if (c == "can_update_stock")
        return canUpdateStock;
    if (c == "can_add_items")
        return canAddItems;
    if (c == "can_delete_items")
        return canDeleteItems;
    return isActive;
}

void LocalManagersFormController::setPermission(const char *column, bool on)
{
    const std::string c(column);
    if (c == "can_view_all_branches")
        canViewAllBranches = on;
    else if (c == "can_transfer_stock")
        canTransferStock = on;
    else if (c == "can_update_stock")
        canUpdateStock = on;
    else if (c == "can_add_items")
        canAddItems = on;
    else if (c == "can_delete_items")
        canDeleteItems = on;
    else
        isActive = on;
    update();
}

bool LocalManagersFormController::branchMissing() const
{
    // Matters only where there are branches and the type needs one: a cashier with none chosen is
    // held back, an administrator is not.
    if (!usesBranches() || !needsBranch())
        return false;
    const std::optional<QString> chosen = chosenBranch();
    return !chosen || chosen->isEmpty();
}

void LocalManagersFormController::togglePasswordVisible()
{
    passwordVisible = !passwordVisible;
    update();
}

// Copies the fields as they stand now. What is checked, held and sent is then the same user, even
// if the form is edited or closed during a wait. The model under edit goes along because it
// carries the id.
ManagersEntry LocalManagersFormController::entry() const
{
    ManagersEntry e;
    e.userName = userName->text();
    e.name = name->text();
    e.password = password->text();
    e.type = selectedType;
    e.branchId = branchId;
    e.canViewAllBranches = canViewAllBranches;
    e.canTransferStock = canTransferStock;
    e.canUpdateStock = canUpdateStock;
    e.canAddItems = canAddItems;
    e.canDeleteItems = canDeleteItems;
    e.isActive = isActive;
    e.edited = managersModel;
    return e;
}

QCoro::Task<> LocalManagersFormController::save()
{
    // The loading state also bars a second press: add and change set it before their first wait,
    // so one form does not send twice.
    if (!validate() || statusRequest == StatusRequest::loading)
        co_return;
    if (branchMissing()) {
        CustomDefaultDialogs::warning(trKey("105"), trKey("1355"));
        update();
        co_return;
    }
    if (m_edit)
        co_await change();
    else
        co_await add();
}

namespace {

QCoro::Task<> reloadLocalList()
{
    co_await Registry::instance().putNew<LocalViewManagersControllerImp>()->getData();
}

} // namespace

// A plain function that captures nothing of the form, so it can still be called after the form is
// gone.
ManagersBackend::Reloader LocalManagersBackend::viewReloader() const
{
    return &reloadLocalList;
}

// Runs in a fixed order: copy the fields, ask the backend for an objection, make sure the form is
// still open, then send. An objection ends it before anything is held or written.
QCoro::Task<WriteResult> LocalManagersFormController::store(bool add)
{
    const std::shared_ptr<ManagersBackend> backend = m_backend;
    const ManagersEntry typed = entry();
    QPointer<LocalManagersFormController> self(this);
    QCoro::Task<std::optional<QString>> checking = backend->refusal(add, typed);
    if (const std::optional<QString> refusal = co_await checking)
        co_return refusedWith(*refusal);
    // Nothing is sent for a form closed meanwhile.
    if (!self)
        co_return refusedWith(QString());
    // The lambda refers to variables of this coroutine. They stay alive because the sending is
    // awaited here before the coroutine ends.
    QCoro::Task<std::optional<WriteResult>> sending = unknown_writes::send(
        this, unknown_writes::kUser, heldUser(add, typed), typed.name, [&] { return backend->store(add, typed); });
    const std::optional<WriteResult> sent = co_await sending;
    // Not sent, the same user being held: the form stays as typed.
    co_return sent ? *sent : refusedWith(QString());
}

QCoro::Task<WriteResult> LocalManagersBackend::store(bool add, ManagersEntry e)
{
    Json user{{"user_name", e.userName.toStdString()},
              {"name", e.name.toStdString()},
              {"user_type", e.type.toStdString()},
              {"can_update_stock", LocalManagersFormController::flag(e.canUpdateStock)},
              {"can_add_items", LocalManagersFormController::flag(e.canAddItems)},
              {"can_delete_items", LocalManagersFormController::flag(e.canDeleteItems)},
              {"is_active", LocalManagersFormController::flag(e.isActive)}};
    // The key is left out when nothing was typed, so an empty text is never handed to the store as
    // a new password.
    if (!e.password.isEmpty())
        user["password"] = e.password.toStdString();
    // The id goes as a number here, unlike in the held record, and only for a change.
    if (!add)
        user["id"] = e.edited.id.value_or(QString()).toLongLong();
    // Both lambdas carry their own copy of the user, since they run on another thread.
    std::function<qint64()> writing;
    if (add)
        writing = [user] { return LocalManagersData().addData(user); };
    else
        writing = [user] { return LocalManagersData().editChecked(user); };
    QCoro::Task<WriteResult> request = write(std::move(writing));
    co_return co_await request;
}

QCoro::Task<> LocalManagersFormController::add()
{
    statusRequest = StatusRequest::loading;
    update();
    // Anything but a settled success ends here and leaves the form open with what was typed.
    QCoro::Task<bool> settling = form_store::settle(this, store(true));
    if (!co_await std::move(settling))
        co_return;
    QCoro::Task<> reopening = form_store::showSavedAndReopen(viewRoute(), m_backend->viewReloader());
    co_await std::move(reopening);
}

// Compares the form with the model it was opened with. A typed password always counts as a change,
// as there is no old one to compare with. A model without a type also counts as changed: the form
// shows "cashier" while the model gives an empty text.
bool LocalManagersFormController::unchanged() const
{
    const ManagersModel &m = managersModel;
    const bool same = password->text().isEmpty() && userName->text() == m.userName.value_or(QString())
        && name->text() == m.name.value_or(QString()) && selectedType == m.userType.value_or(QString())
        && canUpdateStock == m.canUpdateStock && canAddItems == m.canAddItems && canDeleteItems == m.canDeleteItems
        && isActive == m.isActive;
    // The branch fields are compared only where there are branches; elsewhere they cannot be
    // edited and have no say. A missing branch and an empty one are equal.
    if (!same || !usesBranches())
        return same;
    return canViewAllBranches == m.canViewAllBranches && canTransferStock == m.canTransferStock
        && branchId.value_or(QString()) == m.branchId.value_or(QString());
}

QCoro::Task<> LocalManagersFormController::change()
{
    if (unchanged()) {
        // Nothing is sent when nothing changed: the list replaces the form, and the backend
        // chooses only whether the same message appears as a warning or as a success.
        catalogue_window::replace(viewRoute());
        if (m_backend->warnsUnchanged())
            CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        else
            CustomDefaultDialogs::success(trKey("24"), trKey("35"));
        co_return;
    }
    const QString id = managersModel.id.value_or(QString());
    // Stands before the loading state is set, so after the message the form can be corrected and
    // saved again. Only switching off one's own account is stopped; other changes to it pass.
    if (!isActive && !id.isEmpty() && id == signedInId()) {
        CustomDefaultDialogs::error(trKey("105"), signedInUserText());
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<bool> settling = form_store::settle(this, store(false));
    if (!co_await std::move(settling))
        co_return;
    // The route and the reloader are taken before the screens are cleared, because the form may go
    // with them; after that call no member is used.
    const QString route = viewRoute();
    const ManagersBackend::Reloader reload = m_backend->viewReloader();
    catalogue_window::clearAllAndOpen(route);
    co_await reload();
    // Told last, once the new list has been read, so the message appears over the current rows.
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
