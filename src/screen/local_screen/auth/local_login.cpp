/*
 * Puts a first-administrator step in front of the sign-in form that AuthLoginScreen supplies. The
 * constructor builds the extra part into the base class's card, binds the controller and attaches
 * it. follow() then reads the controller's state and shows either the new password part or the
 * normal form. Saving goes through createFirstAdministrator(), and its errors come back to the two
 * fields through follow() as well.
 */
#include "screen/local_screen/auth/local_login.h"

#include "controller/local_controller/auth/local_login_controller.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/kit_style_shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// For texts written out here instead of looked up by key; a language other than "ar" gets the
// English one.
QString pick(const QString &arabic, const QString &english)
{
    return Translator::instance().language() == QLatin1String("ar") ? arabic : english;
}
} // namespace

LocalLogin::LocalLogin(QWidget *parent) : AuthLoginScreen(parent)
{
    setObjectName(QStringLiteral("localLogin"));
    m_firstAdmin = new QWidget(card());
    auto *column = new QVBoxLayout(m_firstAdmin);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_firstAdminNote = new QLabel(m_firstAdmin);
    m_firstAdminNote->setWordWrap(true);
    m_firstAdminNote->setStyleSheet(kit_style::firstAdminNoteSheet());
    m_newPassword = new CustomTextFormAuth(m_firstAdmin);
    m_newPassword->setHidden(true);
    m_repeatPassword = new CustomTextFormAuth(m_firstAdmin);
    m_repeatPassword->setHidden(true);
    m_saveAdmin = new QPushButton(m_firstAdmin);
    m_saveAdmin->setMinimumHeight(44);
    m_saveAdmin->setStyleSheet(kit_style::firstAdminSaveSheet());
    column->addWidget(m_firstAdminNote);
    column->addWidget(m_newPassword);
    column->addWidget(m_repeatPassword);
    column->addWidget(m_saveAdmin);
    // Inserted at the form's own index, the part lands directly above it, so whichever of the two
    // is visible takes the same place in the card.
    cardColumn()->insertWidget(cardColumn()->indexOf(formPart()), m_firstAdmin);

    m_controller = bindController<LocalLoginController>(std::make_unique<LocalLoginControllerImp>());
    m_controller->setNavigator([](const QString &route) { Router::instance().replace(route); });
    auto save = [this] {
        m_controller->createFirstAdministrator(m_newPassword->field()->text(), m_repeatPassword->field()->text());
    };
    connect(m_saveAdmin, &QPushButton::clicked, this, save);
    // Enter in the first field just moves on; Enter in the repeat field saves, like the button.
    connect(m_newPassword->field(), &QLineEdit::returnPressed, this, [this] { m_repeatPassword->field()->setFocus(); });
    connect(m_repeatPassword->field(), &QLineEdit::returnPressed, this, save);
    // Comes last, when the widgets and m_controller that follow() reads are set.
    attach(m_controller);
}

void LocalLogin::retranslate()
{
    AuthLoginScreen::retranslate();
    m_firstAdminNote->setText(pick(QStringLiteral("لا يوجد مستخدم بعد. عيّن كلمة مرور المدير (اسم المستخدم admin) ثم سجّل الدخول بها."),
                                   QStringLiteral("There is no user yet. Set the administrator's password (user name admin), "
                                                  "then sign in with it.")));
    m_newPassword->setTexts(pick(QStringLiteral("كلمة مرور المدير"), QStringLiteral("Administrator password")), trKey("5"));
    m_repeatPassword->setTexts(pick(QStringLiteral("أعد كتابة كلمة المرور"), QStringLiteral("Repeat the password")), trKey("5"));
    m_saveAdmin->setText(pick(QStringLiteral("حفظ كلمة المرور"), QStringLiteral("Save password")));
}

void LocalLogin::follow()
{
    AuthLoginScreen::follow();
    if (!m_controller)
        return;
    const bool first = m_controller->needsFirstAdministrator();
    m_firstAdmin->setVisible(first);
    formPart()->setVisible(!first);
    m_newPassword->setError(m_controller->firstAdministratorError());
    m_repeatPassword->setError(m_controller->repeatedPasswordError());
    // Once an administrator exists, the typed passwords are wiped and the cursor goes to the
    // sign-in password. The test for text keeps this from repeating: the cleared field is empty on
    // the next call, so later updates don't pull the focus back.
    if (!first && !m_newPassword->field()->text().isEmpty()) {
        m_newPassword->field()->clear();
        m_repeatPassword->field()->clear();
        passwordField()->field()->setFocus();
    }
}
