#pragma once

#include "controller/login_controller_base.h"
#include "data/data_source/local/auth_data/local_login_data.h"

// The Local sign-in screen's controller: users from the local table, and the setting of
// the first administrator's password on a station that has no user yet.
class LocalLoginController : public LoginControllerBase {
    Q_OBJECT
public:
    // True while the database holds no user: the screen asks for the administrator's
    // password first.
    virtual bool needsFirstAdministrator() const = 0;
    // Validates the password (as at sign-in) and its repetition, then creates "admin".
    virtual QCoro::Task<> createFirstAdministrator(QString password, QString repeated) = 0;
    // The message of the last refused password, and of its repetition when they differ.
    virtual std::optional<QString> firstAdministratorError() const = 0;
    virtual std::optional<QString> repeatedPasswordError() const = 0;
};

class LocalLoginControllerImp : public LocalLoginController {
    Q_OBJECT
public:
    explicit LocalLoginControllerImp(Database *db = nullptr);

    void onInit() override;

    bool needsFirstAdministrator() const override { return m_needsFirstAdmin; }
    QCoro::Task<> createFirstAdministrator(QString password, QString repeated) override;
    std::optional<QString> firstAdministratorError() const override { return m_firstAdminError; }
    std::optional<QString> repeatedPasswordError() const override { return m_repeatedError; }

protected:
    QCoro::Task<RequestResult> check(QString userName, QString password) override;
    QString stepKey() const override { return QStringLiteral("local_step"); }
    QString homeRoute() const override { return QStringLiteral("/localHome"); }
    QString warehouseRoute() const override { return QStringLiteral("/localWarehouseView"); }

private:
    // Whether the file has no user yet, read off the interface thread; a file that cannot
    // be read is told on the screen.
    QCoro::Task<> readFirstAdministrator();

    LocalLoginData m_data;
    bool m_needsFirstAdmin = false;
    std::optional<QString> m_firstAdminError;
    std::optional<QString> m_repeatedError;
};
