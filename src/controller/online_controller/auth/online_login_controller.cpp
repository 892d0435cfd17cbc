/*
 * Has the server check the typed credentials and, after a successful sign-in, derives two more
 * settings from the reply. The base login() goes through checkOutcome(), which keeps why a request
 * failed, while check() gives the bare result.
 */
#include "controller/online_controller/auth/online_login_controller.h"

#include "core/services/my_services.h"

OnlineLoginControllerImp::OnlineLoginControllerImp(Crud *crud) : m_data(crud) {}

QCoro::Task<RequestResult> OnlineLoginControllerImp::check(QString userName, QString password)
{
    QCoro::Task<RequestResult> posting = m_data.postData(userName, password);
    RequestResult result = co_await std::move(posting);
    co_return result;
}

QCoro::Task<RequestOutcome> OnlineLoginControllerImp::checkOutcome(QString userName, QString password)
{
    QCoro::Task<RequestOutcome> posting = m_data.login(userName, password);
    RequestOutcome outcome = co_await std::move(posting);
    co_return outcome;
}

void OnlineLoginControllerImp::signedIn(const Json &reply)
{
    MyServices *services = MyServices::find();
    if (!services)
        return;
    SettingsStore &store = services->store();
    bool whole = false;
    // Relies on the base having stored "id" just before: "42" gives user_id 42, while "a7" does
    // not parse and removes the key, so no earlier user's number remains.
    const qint64 id = store.string(QStringLiteral("id")).toLongLong(&whole);
    if (whole)
        store.setInt(QStringLiteral("user_id"), id);
    else
        store.remove(QStringLiteral("user_id"));
    const Json data = reply.value("data", Json::object());
    // A top-level "token" wins even when null or empty; the one in data is read only when that key
    // is absent.
    const Json token = reply.contains("token") ? reply.at("token") : data.is_object() ? data.value("token", Json()) : Json();
    if (token.is_string() && !token.get<std::string>().empty())
        store.setString(QStringLiteral("user_token"), QString::fromStdString(token.get<std::string>()));
    else
        store.remove(QStringLiteral("user_token"));
}
