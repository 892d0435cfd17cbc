#include "controller/login_controller_base.h"

#include "core/class/server_write.h"
#include "core/functions/bounded_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/request_failure_text.h"
#include "core/functions/valid_input.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

#include <cmath>
#include <exception>

namespace {

std::optional<QString> textOf(const Json &data, const char *key)
{
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::optional<SignedInUser> signedInUserOf(const Json &data)
{
    if (!data.is_object())
        return std::nullopt;
    const auto id = data.find("id");
    if (id == data.end())
        return std::nullopt;
    QString idText;
    if (id->is_number_integer())
        idText = QString::number(id->get<qint64>());
    else if (id->is_number_float() && std::isfinite(id->get<double>()))
        idText = json::formValue(*id);
    else if (id->is_string())
        idText = QString::fromStdString(id->get<std::string>());
    const auto userName = textOf(data, "user_name");
    const auto name = textOf(data, "name");
    const auto userType = textOf(data, "user_type");
    if (idText.trimmed().isEmpty() || !userName || userName->isEmpty() || !name || !userType || userType->isEmpty())
        return std::nullopt;
    // An id or a type no server gives is not a user record.
    constexpr qsizetype kLongestCode = 64;
    if (idText.size() > kLongestCode || userType->size() > kLongestCode)
        return std::nullopt;
    // Names are kept to a length every screen and the settings file can take.
    return SignedInUser{idText, boundedText(*userName, bounded::kName), boundedText(*name, bounded::kName), *userType};
}

LoginControllerBase::LoginControllerBase() : m_services(MyServices::find()) {}

QCoro::Task<RequestOutcome> LoginControllerBase::checkOutcome(QString userName, QString password)
{
    QCoro::Task<RequestResult> checking = check(std::move(userName), std::move(password));
    RequestResult result = co_await std::move(checking);
    co_return RequestOutcome{std::move(result)};
}

QString LoginControllerBase::failureReason() const
{
    return request_failure::text(m_failure);
}

void LoginControllerBase::showPassword()
{
    m_passwordHidden = !m_passwordHidden;
    update();
}

void LoginControllerBase::setStatus(StatusRequest status)
{
    m_status = status;
    update();
}

void LoginControllerBase::dismissStatus()
{
    if (m_status == StatusRequest::offlineFailure || m_status == StatusRequest::serverFailure)
        setStatus(StatusRequest::none);
}

bool LoginControllerBase::validate()
{
    m_userNameError = validInput(m_userName, 1, 100, QString());
    m_passwordError = validInput(m_password, 5, 30, QStringLiteral("password"));
    return !m_userNameError && !m_passwordError;
}

QCoro::Task<> LoginControllerBase::login()
{
    if (m_status == StatusRequest::loading)
        co_return;
    if (!validate()) {
        update();
        co_return;
    }
    m_failure = RequestOutcome{StatusRequest::none};
    setStatus(StatusRequest::loading);
    QPointer<LoginControllerBase> alive(this);
    RequestOutcome outcome;
    bool broke = false;
    DatabaseFault fault = DatabaseFault::None;
    try {
        // The call is made apart from the co_await: GCC 12 destroys argument temporaries
        // of an awaited call twice.
        QCoro::Task<RequestOutcome> checking = checkOutcome(m_userName, m_password);
        outcome = co_await std::move(checking);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ Sign-in failed: ") + QString::fromUtf8(e.what()));
        fault = database_fault::of(e);
        broke = true;
    }
    if (!alive)
        co_return;
    if (broke) {
        // The check itself failed (database or reply): the form is usable again, and a
        // database that cannot be opened says why.
        const QString reason = database_fault::messageKey(fault);
        CustomDefaultDialogs::error(trKey("8"), !reason.isEmpty() ? trKey(reason)
                                                : Translator::instance().language() == QLatin1String("ar")
                                                    ? QStringLiteral("تعذر إتمام تسجيل الدخول، حاول مرة أخرى")
                                                    : QStringLiteral("Sign-in could not be completed, please try again"));
        setStatus(StatusRequest::failure);
        co_return;
    }
    const RequestResult &result = outcome.result;
    if (const auto status = statusOf(result)) {
        // Nothing is written; the user is told why (offline and server failures by the
        // overlay, anything else by a message over the form).
        m_failure = outcome;
        if (*status == StatusRequest::serverException)
            CustomDefaultDialogs::error(trKey("8"), failureReason().isEmpty() ? trKey("737") : failureReason());
        setStatus(*status);
        co_return;
    }
    m_status = StatusRequest::success;
    const Json *reply = replyOf(result);
    if (!isSuccessReply(result)) {
        // A reply that does not say how the sign-in went (no "status", or one that is no
        // word: null, a number, an empty text) is no refusal of the password.
        const bool worded = reply && reply->contains("status") && reply->at("status").is_string()
                            && !reply->at("status").get<std::string>().empty();
        if (reply && !worded) {
            CustomDefaultDialogs::error(trKey("8"), online_texts::unreadableAnswer());
            setStatus(StatusRequest::failure);
            co_return;
        }
        refuse();
        co_return;
    }
    if (!reply->contains("data") || !writeSignedInUser(reply->at("data"))) {
        // The server let the user in but sent no usable user record: no wrong password.
        CustomDefaultDialogs::error(trKey("8"), online_texts::unreadableAnswer());
        setStatus(StatusRequest::failure);
        co_return;
    }
    signedIn(*reply);
    update();
    const QString userType = m_services->store().string(QStringLiteral("userType"));
    const QString route = userType == QLatin1String("warehouse") ? warehouseRoute() : homeRoute();
    if (m_navigator)
        m_navigator(route);
}

bool LoginControllerBase::writeSignedInUser(const Json &data)
{
    // A "success" without a usable user record signs nobody in and writes nothing.
    const std::optional<SignedInUser> user = signedInUserOf(data);
    if (!user || !m_services)
        return false;
    SettingsStore &store = m_services->store();
    store.setString(QStringLiteral("id"), user->id);
    store.setString(QStringLiteral("userName"), user->userName);
    store.setString(QStringLiteral("name"), user->name);
    store.setString(QStringLiteral("userType"), user->userType);
    store.setString(stepKey(), QStringLiteral("2"));
    return true;
}

void LoginControllerBase::refuse()
{
    CustomDefaultDialogs::error(trKey("8"), trKey("9"));
    setStatus(StatusRequest::failure);
}
