#include "controller/local_controller/managers/local_managers_controllers.h"

#include "platform/catalogue_window.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/form_store.h"
#include "core/functions/list_read.h"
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

QString signedInId()
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

// A write off the interface thread; a thrown error is logged and answers nothing.
QCoro::Task<std::optional<qint64>> write(std::function<qint64()> store)
{
    auto writing = SqliteService::runOrNothing([store]() -> qint64 { return store(); });
    co_return co_await writing;
}

} // namespace

void LocalViewManagersControllerImp::onInit()
{
    getData();
}

QCoro::Task<> LocalViewManagersControllerImp::getData()
{
    QCoro::Task<bool> reading = list_read::rows(this, allManagers, [] { return LocalManagersData().getData(); });
    if (!co_await std::move(reading))
        co_return;
    shownManagers = allManagers;
    update();
}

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
    if (!id.isEmpty() && id == signedInId()) {
        CustomDefaultDialogs::error(trKey("105"), LocalManagersFormController::signedInUserText());
        co_return false;
    }
    QPointer<LocalViewManagersControllerImp> self(this);
    std::function<qint64()> store = [id] { return LocalManagersData().deleteChecked(id.toLongLong()); };
    QCoro::Task<std::optional<qint64>> writing = write(std::move(store));
    const std::optional<qint64> answer = co_await writing;
    if (answer && *answer == LocalManagersData::kLastAdministrator) {
        CustomDefaultDialogs::error(trKey("105"), LocalManagersFormController::lastAdministratorText());
        co_return false;
    }
    if (!answer || *answer < 1) {
        CustomDefaultDialogs::error(trKey("105"), trKey("8"));
        co_return false;
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        deleted(id);
    co_return true;
}

void LocalViewManagersControllerImp::deleted(const QString &id)
{
    std::erase_if(allManagers, [&](const ManagersModel &m) { return m.id.value_or(QString()) == id; });
    shownManagers = allManagers;
    update();
}

void LocalViewManagersControllerImp::goToAddManagers()
{
    catalogue_window::push(QStringLiteral("/localAddManagers"));
}

void LocalViewManagersControllerImp::goToEditManagers(const ManagersModel &model)
{
    catalogue_window::push(QStringLiteral("/localEditManagers"),
                           QVariantMap{{QStringLiteral("managersModel"), QVariant::fromValue(model)}});
}

LocalManagersFormController::LocalManagersFormController(bool edit, QVariantMap arguments)
    : m_edit(edit), m_arguments(std::move(arguments))
{
}

const QStringList &LocalManagersFormController::types()
{
    static const QStringList list{QStringLiteral("cashier"), QStringLiteral("admin"), QStringLiteral("stock"),
                                  QStringLiteral("warehouse")};
    return list;
}

QString LocalManagersFormController::lastAdministratorText()
{
    return builtInText("لا يمكن حذف أو تعطيل آخر مدير نظام نشط",
                       "The last active administrator cannot be deleted or deactivated");
}

QString LocalManagersFormController::signedInUserText()
{
    return builtInText("لا يمكن حذف أو تعطيل الحساب المسجل به حالياً",
                       "The account you are signed in with cannot be deleted or deactivated");
}

void LocalManagersFormController::onInit()
{
    if (m_edit) {
        const QVariant model = m_arguments.value(QStringLiteral("managersModel"));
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
    password = new TextController(this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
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
    if (m_edit && text.isEmpty())
        return std::nullopt;
    return validInput(text, 1, 50, QString());
}

bool LocalManagersFormController::validate()
{
    if (formKey && formKey->hasState())
        return formKey->validate();
    return !checkUserName(userName->text()) && !checkName(name->text()) && !checkPassword(password->text());
}

void LocalManagersFormController::chooseType(const QString &type)
{
    if (types().contains(type))
        selectedType = type;
    update();
}

const std::vector<const char *> &LocalManagersFormController::permissionColumns() const
{
    static const std::vector<const char *> columns{"can_update_stock", "can_add_items", "can_delete_items", "is_active"};
    return columns;
}

bool LocalManagersFormController::permission(const char *column) const
{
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

Json LocalManagersFormController::row() const
{
    Json r{{"user_name", userName->text().toStdString()},
           {"name", name->text().toStdString()},
           {"user_type", selectedType.toStdString()},
           {"can_update_stock", flag(canUpdateStock)},
           {"can_add_items", flag(canAddItems)},
           {"can_delete_items", flag(canDeleteItems)},
           {"is_active", flag(isActive)}};
    if (!password->text().isEmpty())
        r["password"] = password->text().toStdString();
    return r;
}

QCoro::Task<> LocalManagersFormController::save()
{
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

LocalManagersFormController::Reloader LocalManagersFormController::viewReloader() const
{
    return &reloadLocalList;
}

QCoro::Task<LocalManagersFormController::Stored> LocalManagersFormController::store(bool add)
{
    Json user = row();
    if (!add)
        user["id"] = managersModel.id.value_or(QString()).toLongLong();
    std::function<qint64()> writing;
    if (add)
        writing = [user] { return LocalManagersData().addData(user); };
    else
        writing = [user] { return LocalManagersData().editChecked(user); };
    QCoro::Task<std::optional<qint64>> request = write(std::move(writing));
    const std::optional<qint64> answer = co_await request;
    if (answer && *answer == LocalManagersData::kNameTaken)
        co_return Stored{false, StatusRequest::none, trKey("380")};
    if (answer && *answer == LocalManagersData::kLastAdministrator)
        co_return Stored{false, StatusRequest::none, lastAdministratorText()};
    if (!answer)
        co_return Stored{false, StatusRequest::none, trKey("8")};
    if (*answer < 1)
        co_return Stored{false, StatusRequest::failure, {}};
    co_return Stored{true, StatusRequest::success, {}};
}

QCoro::Task<> LocalManagersFormController::add()
{
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<bool> settling = form_store::settle(this, store(true));
    if (!co_await std::move(settling))
        co_return;
    QCoro::Task<> reopening = form_store::showSavedAndReopen(viewRoute(), viewReloader());
    co_await std::move(reopening);
}

void LocalManagersFormController::tellUnchanged() const
{
    CustomDefaultDialogs::success(trKey("24"), trKey("35"));
}

bool LocalManagersFormController::unchanged() const
{
    const ManagersModel &m = managersModel;
    return password->text().isEmpty() && userName->text() == m.userName.value_or(QString())
        && name->text() == m.name.value_or(QString()) && selectedType == m.userType.value_or(QString())
        && canUpdateStock == m.canUpdateStock && canAddItems == m.canAddItems && canDeleteItems == m.canDeleteItems
        && isActive == m.isActive;
}

QCoro::Task<> LocalManagersFormController::change()
{
    if (unchanged()) {
        catalogue_window::replace(viewRoute());
        tellUnchanged();
        co_return;
    }
    const QString id = managersModel.id.value_or(QString());
    if (!isActive && !id.isEmpty() && id == signedInId()) {
        CustomDefaultDialogs::error(trKey("105"), signedInUserText());
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<bool> settling = form_store::settle(this, store(false));
    if (!co_await std::move(settling))
        co_return;
    const QString route = viewRoute();
    const Reloader reload = viewReloader();
    catalogue_window::clearAllAndOpen(route);
    co_await reload();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
