#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "data/model/managers_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <vector>

// The Local users (table myadmin): list with search, add, edit and delete.
class LocalViewManagersController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
    virtual void search(const QString &text) = 0;
};

class LocalViewManagersControllerImp : public LocalViewManagersController {
    Q_OBJECT
public:
    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<ManagersModel> allManagers;
    std::vector<ManagersModel> shownManagers;

    QCoro::Task<> getData() override;
    // By name or id (lower case); the user name and the type are not searched.
    void search(const QString &text) override;
    // Deletes the user once the database did; the signed-in user and the last active
    // administrator are refused with the reason. Answers whether the user went.
    virtual QCoro::Task<bool> deleteManagers(QString id);
    virtual void goToAddManagers();
    virtual void goToEditManagers(const ManagersModel &model);

protected:
    // A deleted user leaves the list.
    void deleted(const QString &id);
};

// The add and edit forms of a user.
class LocalManagersFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    LocalManagersFormController(bool edit, QVariantMap arguments);
    void onInit() override;

    bool isEdit() const { return m_edit; }

    TextController *userName = nullptr;
    TextController *name = nullptr;
    TextController *password = nullptr;
    FormKey *formKey = nullptr;
    QString selectedType = QStringLiteral("cashier");
    bool canViewAllBranches = false;   // kept by the server's users only
    bool canTransferStock = false;     // kept by the server's users only
    bool canUpdateStock = false;
    bool canAddItems = false;
    bool canDeleteItems = false;
    bool isActive = true;
    bool passwordVisible = false;
    StatusRequest statusRequest = StatusRequest::none;
    ManagersModel managersModel;   // the edited user

    // The four types in the order the form offers them.
    static const QStringList &types();

    std::optional<QString> checkUserName(const QString &text) const;
    std::optional<QString> checkName(const QString &text) const;
    std::optional<QString> checkPassword(const QString &text) const;
    bool validate();

    virtual void chooseType(const QString &type);
    void togglePasswordVisible();

    // The switches of the form, in their order on screen, by column.
    virtual const std::vector<const char *> &permissionColumns() const;
    bool permission(const char *column) const;
    void setPermission(const char *column, bool on);

    // The branch card: only users kept by the server have a branch.
    virtual bool usesBranches() const { return false; }
    // The branches offered (id and name), the one chosen, and whether one must be chosen.
    virtual QList<std::pair<QString, QString>> branchChoices() const { return {}; }
    virtual std::optional<QString> chosenBranch() const { return std::nullopt; }
    virtual void chooseBranch(const std::optional<QString> &) {}
    virtual bool needsBranch() const { return false; }
    // A branch is needed and none is chosen.
    bool branchMissing() const;

    QCoro::Task<> save();

    // Built-in refusals.
    static QString lastAdministratorText();
    static QString signedInUserText();

protected:
    // What became of a write, as the form reacts to it.
    struct Stored {
        bool done = false;
        StatusRequest status = StatusRequest::none;  // the form's state when not done
        QString told;                                // the error shown, empty for none
    };
    // Writes the user: a new one, or the edit of managersModel.
    virtual QCoro::Task<Stored> store(bool add);
    // Nothing to save: every field as the edited user has it.
    virtual bool unchanged() const;
    // The message of an edit with nothing to save.
    virtual void tellUnchanged() const;
    virtual QString viewRoute() const { return QStringLiteral("/localViewManagers"); }
    // Loads the users list's controller again; called once the form may be gone.
    using Reloader = QCoro::Task<> (*)();
    virtual Reloader viewReloader() const;
    static const char *flag(bool on) { return on ? "1" : "0"; }

private:
    QCoro::Task<> add();
    QCoro::Task<> change();
    Json row() const;

    bool m_edit;
    QVariantMap m_arguments;
};

class LocalAddManagersControllerImp : public LocalManagersFormController {
    Q_OBJECT
public:
    LocalAddManagersControllerImp() : LocalManagersFormController(false, {}) {}
    QCoro::Task<> addManagers() { return save(); }
};

class LocalEditManagersControllerImp : public LocalManagersFormController {
    Q_OBJECT
public:
    explicit LocalEditManagersControllerImp(QVariantMap arguments) : LocalManagersFormController(true, std::move(arguments)) {}
    QCoro::Task<> editManagers() { return save(); }
};
