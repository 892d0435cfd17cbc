#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_data_table.h"

#include <QVariantMap>

class CustomTableViewScreen;
class HandlingDataView;
class LocalManagersFormController;
class LocalViewManagersControllerImp;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct ManagersModel;

// "/localViewManagers": the users with search, add, edit and delete.
class LocalManagersView : public Page {
    Q_OBJECT
public:
    explicit LocalManagersView(QWidget *parent = nullptr);
    LocalViewManagersControllerImp *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    void confirmDelete(const QString &id);

protected:
    // For a twin that binds its own controller and then builds.
    struct Unbuilt {};
    LocalManagersView(Unbuilt, QWidget *parent) : Page(parent) {}
    // The screen over the controller, in the frame of its mode; the branch column where
    // users have branches.
    void build(LocalViewManagersControllerImp *controller, MainLayoutFrame::Maker makeFrame);
    void retranslate() override;

private:
    void rebuild();
    TableCell _buildPermissionsChips(const ManagersModel &model) const;

    LocalViewManagersControllerImp *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    CustomTableViewScreen *m_table = nullptr;
};

// "/localAddManagers" and "/localEditManagers" (given {"managersModel": …}): a full
// screen with its own title bar.
class LocalManagersFormPage : public Page {
    Q_OBJECT
public:
    LocalManagersFormController *controller() const { return m_controller; }
    QLineEdit *userNameField() const { return m_userName; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *typeButton(const QString &type) const;
    QCheckBox *permissionSwitch(const char *column) const;
    // The branch card of a server's user; nullptr otherwise.
    QWidget *branchCard() const { return m_branchCard; }
    QComboBox *branchField() const { return m_branch; }
    QLabel *branchError() const { return m_branchError; }
    // Checks the fields (messages under them) and saves when they pass.
    void submit();

protected:
    explicit LocalManagersFormPage(QWidget *parent = nullptr) : Page(parent) {}
    void build(LocalManagersFormController *controller);

private:
    void refresh();

    LocalManagersFormController *m_controller = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_userNameError = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_passwordError = nullptr;
    QToolButton *m_eye = nullptr;
    QList<QPushButton *> m_types;
    QList<QCheckBox *> m_switches;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_branchCard = nullptr;
    QComboBox *m_branch = nullptr;
    QLabel *m_branchError = nullptr;
};

class LocalManagersAdd : public LocalManagersFormPage {
    Q_OBJECT
public:
    explicit LocalManagersAdd(QWidget *parent = nullptr);
};

class LocalManagersEdit : public LocalManagersFormPage {
    Q_OBJECT
public:
    explicit LocalManagersEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
