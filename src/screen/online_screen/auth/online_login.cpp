/*
 * Builds the sign-in page: binds the controller, gives it a navigator that replaces the current
 * route, then attaches it to the shared login screen.
 */
#include "screen/online_screen/auth/online_login.h"

#include "controller/online_controller/auth/online_login_controller.h"
#include "platform/ui/router.h"

OnlineLogin::OnlineLogin(QWidget *parent) : AuthLoginScreen(parent)
{
    setObjectName(QStringLiteral("onlineLogin"));
    m_controller = bindController<OnlineLoginController>(std::make_unique<OnlineLoginControllerImp>());
    m_controller->setNavigator([](const QString &route) { Router::instance().replace(route); });
    attach(m_controller);
}
