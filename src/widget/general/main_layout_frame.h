#pragma once

#include "widget/general/account_controls.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class MenuGroupButton;
class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;
class RightControls;
class UserBlock;
class ElidedLabel;

// The menu bar of the main window frames: the user block, the top menu groups of the
// signed-in user and the right controls; one row 50 high from a width of 900 on, else two.
class MainMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowMinWidth = 900;

    explicit MainMenuBar(const MenuBarMode &mode, QWidget *parent = nullptr);

    // Reads the user and the language again and rebuilds.
    void refresh();
    bool isTwoRows() const { return m_twoRows; }
    // Made (or made again) since the event loop last ran: showing its screen now finds
    // nothing new, so the bar need not be made a second time.
    bool justMade() const { return m_justMade; }
    QList<MenuGroupButton *> groupButtons() const { return m_groups; }
    // The group buttons of each row (the second is empty in one-row mode).
    QList<MenuGroupButton *> firstRowGroups() const { return m_groups.mid(0, m_firstRowCount); }
    QList<MenuGroupButton *> secondRowGroups() const { return m_groups.mid(m_firstRowCount); }
    UserBlock *userBlock() const { return m_user; }
    RightControls *rightControls() const { return m_controls; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *groupRow(const QList<MenuGroupButton *> &buttons);
    void fitUserName();

    MenuBarMode m_mode;
    bool m_twoRows = false;
    bool m_justMade = false;
    int m_firstRowCount = 0;
    int m_firstGroupsWidth = 0;   // the first row's groups with their whole titles
    QVBoxLayout *m_column;
    QList<MenuGroupButton *> m_groups;
    QPointer<UserBlock> m_user;
    QPointer<RightControls> m_controls;
};

// What a frame shows and does, given by its screen.
struct FrameOptions {
    bool showBackButton = true;
    QString title;                  // already translated; empty: no title
    std::function<void()> onBack;   // replaces the default back action
    QWidget *trailing = nullptr;    // at the end of the title bar (screen and Online frames)
};

// A main window frame: the menu bar, the optional title bar and the screen's content in a
// rounded card that takes the rest of the window. The frame neither scrolls nor
// validates the content. Texts follow the language by themselves, except the title,
// which the screen sets again in its retranslate().
class MainLayoutFrame : public QWidget {
    Q_OBJECT
public:
    enum class Kind { LocalForm, LocalScreen, Online };

    // Makes a frame around a body; a shared screen or kit is handed the maker of its mode.
    using Maker = MainLayoutFrame *(*)(QWidget *body, FrameOptions options, QWidget *parent);
    static MainLayoutFrame *localScreen(QWidget *body, FrameOptions options, QWidget *parent = nullptr);
    static MainLayoutFrame *localForm(QWidget *body, FrameOptions options, QWidget *parent = nullptr);
    static MainLayoutFrame *online(QWidget *body, FrameOptions options, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QWidget *body() const { return m_body; }
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    bool showsTitleBar() const;
    QWidget *titleBar() const { return m_titleBar; }
    // The back button when the title bar shows one.
    QAbstractButton *backButton() const;
    MainMenuBar *menuBar() const { return m_menuBar; }

    // Reads the settings store again (user name, branch, user type).
    void refresh();
    // What the back button does: the screen's own action, else the default one.
    void pressBack();

protected:
    MainLayoutFrame(Kind kind, const MenuBarMode &menu, QWidget *body, FrameOptions options, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    // Escape, Alt+Left and Backspace go back as the Back button does.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTitleBar();
    void updateTitleBar();
    void updateBackIcon();

    Kind m_kind;
    QWidget *m_body;
    FrameOptions m_options;
    QString m_title;
    MainMenuBar *m_menuBar;
    QWidget *m_titleBar = nullptr;
    QAbstractButton *m_back = nullptr;
    ElidedLabel *m_titleLabel = nullptr;
    QWidget *m_titleSpace = nullptr;
    QPointer<QWidget> m_window;   // the window whose unfocused keys the frame hears
};
