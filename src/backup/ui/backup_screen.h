/*
 * Declares a page whose parts are built by separate private methods, with raw pointers to the
 * widgets it keeps between calls. Those pointers, and the two to the controller and the automatic
 * backup service, start as null; only the dialog object is held by a unique_ptr.
 */
#pragma once

#include "platform/ui/page.h"

#include <memory>

class AutoBackupService;
class BackupController;
class QtBackupDialogs;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct BackupInfo;

// The one backup screen of both modes: the mode's store, the protection and automatic
// backup switches, the list of backups with their actions, and the information,
// security and statistics dialogs.
class BackupScreen : public Page {
    Q_OBJECT
public:
    explicit BackupScreen(QWidget *parent = nullptr);
    // Has to be defined where QtBackupDialogs is a complete type, because the unique_ptr member
    // cannot delete a class that is only forward declared, as it is here.
    ~BackupScreen() override;

    // Hands out the raw pointer as it stands, without ownership.
    BackupController *controller() const { return m_controller; }

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildTitleBar(QVBoxLayout *outer);
    void rebuild();
    QWidget *databaseCard();
    QWidget *settingsCard();
    QWidget *autoBackupCard();
    QWidget *listHeader();
    QWidget *backupCard(const BackupInfo &info);
    QWidget *emptyState();
    void placeFloatingButtons();
    void showInformation();
    void showSecuritySettings();
    void showStatistics();

    BackupController *m_controller = nullptr;
    AutoBackupService *m_auto = nullptr;
    std::unique_ptr<QtBackupDialogs> m_dialogs;
    QLabel *m_title = nullptr;
    QToolButton *m_security = nullptr;
    QToolButton *m_folder = nullptr;
    QToolButton *m_info = nullptr;
    QToolButton *m_menu = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_floating = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_new = nullptr;
};
