#pragma once

#include "platform/ui/page.h"

class CustomTextFormAuth;
class LoginControllerBase;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The sign-in form both modes show: logo, heading, user name, password, the button and
// the secure-login line, in one centred card under the request status overlay.
class AuthLoginScreen : public Page {
    Q_OBJECT
public:
    explicit AuthLoginScreen(QWidget *parent = nullptr);

    CustomTextFormAuth *userNameField() const { return m_userName; }
    CustomTextFormAuth *passwordField() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    // The overlay's message while a request is running or has failed (empty: hidden).
    QString overlayText() const;

protected:
    // The subclass binds its controller, then calls attach().
    void attach(LoginControllerBase *controller);
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;
    // Rebuilds from the controller.
    virtual void follow();
    // The card's column, for a subclass's extra parts.
    class QVBoxLayout *cardColumn() const { return m_column; }
    QWidget *card() const { return m_card; }
    QWidget *formPart() const { return m_form; }

private:
    void place();
    void runLogin();

    LoginControllerBase *m_controller = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_form = nullptr;
    class QVBoxLayout *m_column = nullptr;
    QLabel *m_heading = nullptr;
    CustomTextFormAuth *m_userName = nullptr;
    CustomTextFormAuth *m_password = nullptr;
    QPushButton *m_login = nullptr;
    QLabel *m_loginIcon = nullptr;
    QLabel *m_loginText = nullptr;
    QLabel *m_secure = nullptr;
    QWidget *m_overlay = nullptr;
    QLabel *m_overlayText = nullptr;
};
