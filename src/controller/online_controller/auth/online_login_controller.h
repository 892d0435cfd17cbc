#pragma once

#include "controller/login_controller_base.h"
#include "data/data_source/remote/auth_data/online_login_data.h"

// The Online sign-in screen's controller: the server checks the user.
class OnlineLoginController : public LoginControllerBase {
    Q_OBJECT
};

class OnlineLoginControllerImp : public OnlineLoginController {
    Q_OBJECT
public:
    explicit OnlineLoginControllerImp(Crud *crud = Crud::find());

protected:
    QCoro::Task<RequestResult> check(QString userName, QString password) override;
    QCoro::Task<RequestOutcome> checkOutcome(QString userName, QString password) override;
    QString stepKey() const override { return QStringLiteral("online_step"); }
    QString homeRoute() const override { return QStringLiteral("/onlineHome"); }
    QString warehouseRoute() const override { return QStringLiteral("/onlineWarehouseView"); }
    // Keeps the credentials of the server backup: "user_id" (the user's id) and
    // "user_token" (the reply's "token", when the server gives one; an older one is
    // dropped).
    void signedIn(const Json &reply) override;

private:
    OnlineLoginData m_data;
};
