#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"

#include "platform/catalogue_window.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

#include <algorithm>

Crud &OnlineViewManagersControllerImp::crud() const
{
    if (m_crud)
        return *m_crud;
    if (Crud *registered = Crud::find())
        return *registered;
    static Crud unbound;
    return unbound;
}

QCoro::Task<> OnlineViewManagersControllerImp::getData()
{
    allManagers.clear();
    statusRequest = StatusRequest::loading;
    update();
    QPointer<OnlineViewManagersControllerImp> self(this);
    auto request = crud().postData(AppLink::viewManagers(), Json::object());
    const RequestResult result = co_await request;
    if (!self)
        co_return;
    allManagers.clear();
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        statusRequest = *failure;
    } else {
        const Json &reply = *replyOf(result);
        const std::string status = reply.value("status", "");
        if (status == "success" && reply.contains("data") && reply["data"].is_array()) {
            for (Json user : reply["data"]) {
                if (!user.is_object())
                    continue;
                user.erase("password");
                try {
                    ManagersModel m = ManagersModel::fromJson(user);
                    m.password.reset();
                    allManagers.push_back(std::move(m));
                } catch (const std::exception &e) {
                    console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                }
            }
            statusRequest = StatusRequest::success;
        } else {
            statusRequest = status == "empty" ? StatusRequest::empty : StatusRequest::failure;
        }
    }
    shownManagers = allManagers;
    update();
}

QCoro::Task<bool> OnlineViewManagersControllerImp::deleteManagers(QString id)
{
    MyServices *services = MyServices::find();
    const QString me = services ? services->store().string(QStringLiteral("id")) : QString();
    if (!id.isEmpty() && id == me) {
        CustomDefaultDialogs::error(trKey("105"), LocalManagersFormController::signedInUserText());
        co_return false;
    }
    const auto activeAdministrator = [](const ManagersModel &m) {
        return m.isActive && m.userType.value_or(QString()) == QLatin1String("admin");
    };
    const auto user = std::find_if(allManagers.begin(), allManagers.end(),
                                   [&](const ManagersModel &m) { return m.id.value_or(QString()) == id; });
    if (user != allManagers.end() && activeAdministrator(*user)
        && std::count_if(allManagers.begin(), allManagers.end(), activeAdministrator) < 2) {
        CustomDefaultDialogs::error(trKey("105"), LocalManagersFormController::lastAdministratorText());
        co_return false;
    }
    QPointer<OnlineViewManagersControllerImp> self(this);
    auto request = crud().submitData(AppLink::deleteManagers(), Json{{"id", id.toStdString()}});
    const RequestOutcome outcome = co_await request;
    const WriteResult judged = judgeByBody(outcome);
    if (!judged.done()) {
        CustomDefaultDialogs::error(trKey("105"), judged.userText());
        co_return false;
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        deleted(id);
    co_return true;
}

void OnlineViewManagersControllerImp::goToAddManagers()
{
    catalogue_window::push(QStringLiteral("/onlineAddManagers"));
}

void OnlineViewManagersControllerImp::goToEditManagers(const ManagersModel &model)
{
    catalogue_window::push(QStringLiteral("/onlineEditManagers"),
                           QVariantMap{{QStringLiteral("managersModel"), QVariant::fromValue(model)}});
}
