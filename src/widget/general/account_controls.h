#pragma once

#include "widget/general/overlay_layer.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QToolButton;
class PopupMenu;

// The user block at the start of the menu bar: a badge and the signed-in user's name
// (Online: followed by the station's branch in brackets).
class UserBlock : public QWidget {
    Q_OBJECT
public:
    explicit UserBlock(bool online, QWidget *parent = nullptr);
    // Reads the name (and branch) from the settings store again.
    void refresh();
    QString text() const;

private:
    bool m_online;
    QLabel *m_name;
};

// The end of the menu bar: the language button and the account menu (Settings, Backup,
// Logout), the same for every user.
class RightControls : public QWidget {
    Q_OBJECT
public:
    explicit RightControls(bool online, QWidget *parent = nullptr);
    void retranslate();

    QToolButton *languageButton() const { return m_language; }
    QToolButton *accountButton() const { return m_account; }
    PopupMenu *openAccountMenu();

    // Switches the whole application to the other language.
    static void toggleLanguage();

private:
    bool m_online;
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
