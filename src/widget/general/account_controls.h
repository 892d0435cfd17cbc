#pragma once

#include "core/shared/top_menu_table.h"
#include "widget/general/overlay_layer.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QToolButton;
class PopupMenu;

// What the menu bar shows and opens in one mode, given once by the mode's frame: the
// mode's menu, the prefix of its account menu's routes and, where the station has a
// branch, the branch's name after the user's.
struct MenuBarMode {
    top_menu::Table menu = nullptr;
    QString routePrefix;                   // "/local" or "/online"
    QString (*branchName)() = nullptr;     // none: the user's name alone

    static const MenuBarMode &local();
    static const MenuBarMode &online();
};

// The user block at the start of the menu bar: a badge and the signed-in user's name
// (followed by the station's branch in brackets where the mode shows one).
class UserBlock : public QWidget {
    Q_OBJECT
public:
    explicit UserBlock(const MenuBarMode &mode, QWidget *parent = nullptr);
    // Reads the name (and branch) from the settings store again.
    void refresh();
    QString text() const;

private:
    MenuBarMode m_mode;
    QLabel *m_name;
};

// The end of the menu bar: the language button and the account menu (Settings, Backup,
// Logout), the same for every user.
class RightControls : public QWidget {
    Q_OBJECT
public:
    explicit RightControls(const MenuBarMode &mode, QWidget *parent = nullptr);
    void retranslate();

    QToolButton *languageButton() const { return m_language; }
    QToolButton *accountButton() const { return m_account; }
    PopupMenu *openAccountMenu();

    // Switches the whole application to the other language.
    static void toggleLanguage();

private:
    MenuBarMode m_mode;
    QToolButton *m_language;
    QToolButton *m_account;
};

// The logout question over the window: "Confirm" / "Are you sure?" with Yes and No. A
// click beside it closes it; No closes a showing message banner first, else the
// question; Yes signs out and opens the mode's sign-in screen in place of everything.
class LogoutDialog : public QWidget {
    Q_OBJECT
public:
    static LogoutDialog *open(QWidget *context);

    QAbstractButton *yesButton() const { return m_yes; }
    QAbstractButton *noButton() const { return m_no; }
    void answerNo();
    void answerYes();
    OverlayLayer *layer() const { return m_layer; }

    // The sign-out shared by every frame.
    static void logout();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LogoutDialog();
    QAbstractButton *m_yes;
    QAbstractButton *m_no;
    QPointer<OverlayLayer> m_layer;
};
