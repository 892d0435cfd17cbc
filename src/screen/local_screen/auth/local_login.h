/*
 * Declares the Local sign-in screen, which adds a first-administrator part to AuthLoginScreen and
 * switches between that part and the form in follow(); the getters hand out the controller and
 * widgets, which are kept as plain pointers.
 */
#pragma once

#include "widget/auth/auth_login_screen.h"

class CustomTextFormAuth;
class LocalLoginController;
class QLabel;
class QPushButton;

// The Local sign-in; on a database without users it first asks for the
// administrator's password.
class LocalLogin : public AuthLoginScreen {
    Q_OBJECT
public:
    explicit LocalLogin(QWidget *parent = nullptr);

    LocalLoginController *controller() const { return m_controller; }
    QWidget *firstAdministratorPart() const { return m_firstAdmin; }
    CustomTextFormAuth *newPasswordField() const { return m_newPassword; }
    CustomTextFormAuth *repeatPasswordField() const { return m_repeatPassword; }
    QPushButton *saveAdministratorButton() const { return m_saveAdmin; }

protected:
    void retranslate() override;
    void follow() override;

private:
    // Null until the constructor has bound it; follow() checks for that before it reads any state.
    LocalLoginController *m_controller = nullptr;
    QWidget *m_firstAdmin = nullptr;
    QLabel *m_firstAdminNote = nullptr;
    CustomTextFormAuth *m_newPassword = nullptr;
    CustomTextFormAuth *m_repeatPassword = nullptr;
    QPushButton *m_saveAdmin = nullptr;
};
