#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "core/class/write_result.h"
#include "data/model/branches_model.h"
#include "data/model/managers_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What the users list was answered.
struct ManagersAnswer {
    StatusRequest status = StatusRequest::failure;
    std::vector<ManagersModel> users;
    bool whole = true;   // false: a user could not be read and is left out of `users`
};

// A user as the form holds it when saved.
struct ManagersEntry {
    QString userName;
    QString name;
    QString password;   // empty on edit: the current one stays
    QString type;
    std::optional<QString> branchId;
    bool canViewAllBranches = false;
    bool canTransferStock = false;
    bool canUpdateStock = false;
    bool canAddItems = false;
    bool canDeleteItems = false;
    bool isActive = true;
    ManagersModel edited;   // the user as stored, on edit
};

// Where the users live: the shop's database (Local, table myadmin) or the business server
// (Online). The screens and their checks are the same for both.
class ManagersBackend {
public:
    virtual ~ManagersBackend() = default;

    // "/local" or "/online": the routes of the screens are this and "ViewManagers" etc.
    virtual QString routePrefix() const = 0;
    // Users kept here have a branch and the two branch permissions; a new one's type
    // brings its default permissions.
    virtual bool keepsBranches() const = 0;
    virtual QCoro::Task<ManagersAnswer> load() = 0;
    // Deletes the user; `users` as the list holds them.
    virtual QCoro::Task<WriteResult> remove(QString id, std::vector<ManagersModel> users) = 0;
    // Every branch for the branch card; nothing when they cannot be had.
    virtual QCoro::Task<std::optional<QList<BranchesModel>>> branches();
    // Why the save may not go, asked before it is sent; nothing when it may.
    virtual QCoro::Task<std::optional<QString>> refusal(bool add, ManagersEntry entry);
    // Writes the user: a new one, or the edit of entry.edited.
    virtual QCoro::Task<WriteResult> store(bool add, ManagersEntry entry) = 0;
    // An edit with nothing to save is told as a warning (otherwise as a success).
    virtual bool warnsUnchanged() const = 0;
    // Loads the users list's controller again; called once the form may be gone.
    using Reloader = QCoro::Task<> (*)();
    virtual Reloader viewReloader() const = 0;
};

// The shop's database, written off the interface thread; it refuses the last active
// administrator's removal itself.
class LocalManagersBackend : public ManagersBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    bool keepsBranches() const override { return false; }
    QCoro::Task<ManagersAnswer> load() override;
    QCoro::Task<WriteResult> remove(QString id, std::vector<ManagersModel> users) override;
    QCoro::Task<WriteResult> store(bool add, ManagersEntry entry) override;
    bool warnsUnchanged() const override { return false; }
    Reloader viewReloader() const override;
};

// The users list: list with search, add, edit and delete.
class LocalViewManagersController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
    virtual void search(const QString &text) = 0;
};

// The users list of both modes over its backend.
class LocalViewManagersControllerImp : public LocalViewManagersController {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalViewManagersControllerImp(std::shared_ptr<ManagersBackend> backend = nullptr);
    void onInit() override;

    ManagersBackend &backend() const { return *m_backend; }
    // The branch column and the branch permissions' chips.
    bool keepsBranches() const { return m_backend->keepsBranches(); }

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<ManagersModel> allManagers;
    std::vector<ManagersModel> shownManagers;

    QCoro::Task<> getData() override;
    // By name or id (lower case); the user name and the type are not searched.
    void search(const QString &text) override;
    // Deletes the user once the store did; the signed-in user and the last active
    // administrator are refused with the reason. Answers whether the user went.
    QCoro::Task<bool> deleteManagers(QString id);
    void goToAddManagers();
    void goToEditManagers(const ManagersModel &model);

private:
    // A deleted user leaves the list.
    void deleted(const QString &id);

    std::shared_ptr<ManagersBackend> m_backend;
    // Its first read lets go the users of unknown outcome it does not show.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kUser)}};
};

// The add and edit forms of a user, in both modes. A password left empty on edit is not
// written, so the current one stays; no password is ever shown or written to the console.
// Where users have branches the branch is needed by everyone but an administrator (the one
// rule for seeing every branch), and the last active administrator keeps that role.
class LocalManagersFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    LocalManagersFormController(bool edit, QVariantMap arguments, std::shared_ptr<ManagersBackend> backend = nullptr);
    void onInit() override;

    bool isEdit() const { return m_edit; }
    ManagersBackend &backend() const { return *m_backend; }

    TextController *userName = nullptr;
    TextController *name = nullptr;
    TextController *password = nullptr;
    FormKey *formKey = nullptr;
    QString selectedType = QStringLiteral("cashier");
    bool canViewAllBranches = false;   // kept by users with branches only
    bool canTransferStock = false;     // kept by users with branches only
    bool canUpdateStock = false;
    bool canAddItems = false;
    bool canDeleteItems = false;
    bool isActive = true;
    bool passwordVisible = false;
    StatusRequest statusRequest = StatusRequest::none;
    ManagersModel managersModel;   // the edited user
    std::optional<QString> branchId;   // users with branches: the one chosen
    QList<BranchesModel> branches;     // users with branches: those offered

    // The four types in the order the form offers them.
    static const QStringList &types();

    std::optional<QString> checkUserName(const QString &text) const;
    std::optional<QString> checkName(const QString &text) const;
    std::optional<QString> checkPassword(const QString &text) const;
    bool validate();

    // Where users have branches, an add form's type brings its default permissions; an
    // edit form's type comes alone.
    void chooseType(const QString &type);
    void updatePermissions(const QString &type) { chooseType(type); }
    void togglePasswordVisible();

    // The switches of the form, in their order on screen, by column.
    const std::vector<const char *> &permissionColumns() const;
    bool permission(const char *column) const;
    void setPermission(const char *column, bool on);

    // The branch card: only where users have branches.
    bool usesBranches() const { return m_backend->keepsBranches(); }
    // Loads every branch for the branch card; a failure leaves it empty.
    QCoro::Task<> getBranches();
    // The branches offered (id and name), the one chosen, and whether one must be chosen.
    QList<std::pair<QString, QString>> branchChoices() const;
    std::optional<QString> chosenBranch() const { return branchId; }
    void chooseBranch(const std::optional<QString> &id);
    bool needsBranch() const;
    // A branch is needed and none is chosen.
    bool branchMissing() const;

    QCoro::Task<> save();

    // Built-in refusals.
    static QString lastAdministratorText();
    static QString signedInUserText();

    static const char *flag(bool on) { return on ? "1" : "0"; }

private:
    QCoro::Task<> add();
    QCoro::Task<> change();
    // The refusal asked first, then the write; not sent while the same user is held.
    QCoro::Task<WriteResult> store(bool add);
    ManagersEntry entry() const;
    // Nothing to save: every field as the edited user has it.
    bool unchanged() const;
    QString viewRoute() const { return m_backend->routePrefix() + QStringLiteral("ViewManagers"); }

    bool m_edit;
    QVariantMap m_arguments;
    std::shared_ptr<ManagersBackend> m_backend;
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
