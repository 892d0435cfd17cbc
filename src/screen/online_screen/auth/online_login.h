#pragma once

#include "widget/auth/auth_login_screen.h"

class OnlineLoginController;

// The Online sign-in: the server checks the user.
class OnlineLogin : public AuthLoginScreen {
    Q_OBJECT
public:
    explicit OnlineLogin(QWidget *parent = nullptr);
    OnlineLoginController *controller() const { return m_controller; }

private:
    OnlineLoginController *m_controller = nullptr;
};
