#pragma once

#include "core/class/crud.h"
#include "core/class/status_request.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class MyServices;

// The sign-in both modes share: validation, the status the screen shows, the writing of
// the signed-in user and the choice of the first screen. The twins differ only in how
// the user is checked and in their step key and routes.
class LoginControllerBase : public Controller {
    Q_OBJECT
public:
    // Replaces the sign-in screen by a route.
    using Navigator = std::function<void(const QString &route)>;

    LoginControllerBase();

    // The two fields' texts, exactly as typed.
    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    void setUserName(const QString &text) { m_userName = text; }
    void setPassword(const QString &text) { m_password = text; }

    // Messages under the fields from the last validation (nothing: valid).
    std::optional<QString> userNameError() const { return m_userNameError; }
    std::optional<QString> passwordError() const { return m_passwordError; }

    bool passwordHidden() const { return m_passwordHidden; }
    void showPassword();

    StatusRequest statusRequest() const { return m_status; }
    // Why the last request failed, in the current language; empty when it did not.
    QString failureReason() const;
    // A failure overlay stays until the user dismisses it or tries again.
    void dismissStatus();

    void setNavigator(Navigator navigator) { m_navigator = std::move(navigator); }

    QCoro::Task<> login();

protected:
    // Checks the user: a reply map, or (Online) the failure status of the request.
    virtual QCoro::Task<RequestResult> check(QString userName, QString password) = 0;
    // check() with why a request failed; the default knows only the result.
    virtual QCoro::Task<RequestOutcome> checkOutcome(QString userName, QString password);
    virtual QString stepKey() const = 0;
    virtual QString homeRoute() const = 0;
    virtual QString warehouseRoute() const = 0;
    // After the signed-in user was written: the mode keeps what else the reply gave.
    virtual void signedIn(const Json &reply) { Q_UNUSED(reply); }

    void setStatus(StatusRequest status);
    MyServices *m_services = nullptr;

private:
    bool validate();
    bool writeSignedInUser(const Json &data);
    void refuse();

    QString m_userName;
    QString m_password;
    std::optional<QString> m_userNameError;
    std::optional<QString> m_passwordError;
    bool m_passwordHidden = true;
    StatusRequest m_status = StatusRequest::none;
    RequestOutcome m_failure{StatusRequest::none};
    Navigator m_navigator;
};

// The signed-in user of a reply's "data" as the four settings texts, or nothing when the
// record cannot identify a user (no object, no id, a name that is not text).
struct SignedInUser {
    QString id, userName, name, userType;
};
std::optional<SignedInUser> signedInUserOf(const Json &data);
