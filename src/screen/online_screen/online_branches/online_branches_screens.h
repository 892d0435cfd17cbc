#pragma once

#include "platform/ui/page.h"

#include <QPointer>
#include <QVariantMap>

class CustomOnlineFormScreen;
class CustomTableViewScreen;
class HandlingDataView;
class MainLayoutFrame;
class OnlineBranchesAddControllerImp;
class OnlineBranchesEditControllerImp;
class OnlineBranchesFormBase;
class OnlineBranchesViewControllerImp;
class OverlayLayer;
class QLabel;
class QPushButton;
struct BranchesModel;

// "/onlineBranchesView": the server's branches with search, add, edit, delete and the
// station's default branch.
class OnlineBranchesView : public Page {
    Q_OBJECT
public:
    explicit OnlineBranchesView(QWidget *parent = nullptr);

    OnlineBranchesViewControllerImp *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    QLabel *currentBranchName() const { return m_currentName; }
    // The warning under the current branch card; hidden when nothing is wrong.
    QLabel *branchWarning() const { return m_warning; }

    // The row dialogs, as their buttons open them. Each answers its open card.
    QWidget *showDeleteDialog(const BranchesModel &branch);
    QWidget *showSetDefaultDialog(const BranchesModel &branch);

protected:
    void retranslate() override;

private:
    void rebuild();
    QWidget *buildCurrentBranchCard();

    OnlineBranchesViewControllerImp *m_controller;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    CustomTableViewScreen *m_table = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_cardIcon = nullptr;
    QLabel *m_currentTitle = nullptr;
    QLabel *m_currentName = nullptr;
    QLabel *m_warning = nullptr;
};

// What the two branch forms share: the three rows and the notice of a save that did
// not go through.
class OnlineBranchesFormPage : public Page {
    Q_OBJECT
public:
    CustomOnlineFormScreen *form() const { return m_form; }
    QLabel *notice() const { return m_notice; }

protected:
    OnlineBranchesFormPage(QWidget *parent) : Page(parent) {}
    void buildForm(OnlineBranchesFormBase *controller, const QString &buttonKey, const QString &titleKey,
                   std::function<void()> onSubmit, bool confirm);

private:
    void refresh();

    OnlineBranchesFormBase *m_formController = nullptr;
    CustomOnlineFormScreen *m_form = nullptr;
    QLabel *m_notice = nullptr;
};

// "/onlineBranchesAdd".
class OnlineBranchesAdd : public OnlineBranchesFormPage {
    Q_OBJECT
public:
    explicit OnlineBranchesAdd(QWidget *parent = nullptr);
    OnlineBranchesAddControllerImp *controller() const { return m_controller; }

private:
    OnlineBranchesAddControllerImp *m_controller;
};

// "/onlineBranchesEdit", given {"branchesModel": the branch}.
class OnlineBranchesEdit : public OnlineBranchesFormPage {
    Q_OBJECT
public:
    explicit OnlineBranchesEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
    OnlineBranchesEditControllerImp *controller() const { return m_controller; }

private:
    OnlineBranchesEditControllerImp *m_controller;
};
