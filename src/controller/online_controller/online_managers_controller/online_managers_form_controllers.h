#pragma once

#include "controller/local_controller/managers/local_managers_controllers.h"
#include "data/model/branches_model.h"

class Crud;

// The user forms over the server, with the two branch permissions and the user's branch.
// A password left empty on edit is not sent, so the server keeps the current one; no
// password is ever shown or written to the console. The branch is needed by everyone
// but an administrator (the one rule for seeing every branch), and the last active
// administrator keeps that role.
class OnlineManagersFormController : public LocalManagersFormController {
    Q_OBJECT
public:
    OnlineManagersFormController(bool edit, QVariantMap arguments, Crud *crud);

    void onInit() override;

    std::optional<QString> branchId;
    QList<BranchesModel> branches;

    // Loads every branch for the branch card; a failure leaves it empty.
    QCoro::Task<> getBranches();
    // Add form: the type with its default permissions; edit form: the type alone.
    void chooseType(const QString &type) override;
    void updatePermissions(const QString &type) { chooseType(type); }

    const std::vector<const char *> &permissionColumns() const override;
    bool usesBranches() const override { return true; }
    QList<std::pair<QString, QString>> branchChoices() const override;
    std::optional<QString> chosenBranch() const override { return branchId; }
    void chooseBranch(const std::optional<QString> &id) override;
    bool needsBranch() const override;

    // The request as posted, in the server's order.
    Json serverForm(bool add) const;

protected:
    QCoro::Task<Stored> store(bool add) override;
    bool unchanged() const override;
    void tellUnchanged() const override;
    QString viewRoute() const override { return QStringLiteral("/onlineViewManagers"); }
    Reloader viewReloader() const override;

private:
    // The edit would leave the server without an active administrator.
    QCoro::Task<std::optional<QString>> lastAdministratorRefusal();
    Crud &crud() const;
    Crud *m_crud;
};

class OnlineAddManagersControllerImp : public OnlineManagersFormController {
    Q_OBJECT
public:
    explicit OnlineAddManagersControllerImp(Crud *crud = nullptr) : OnlineManagersFormController(false, {}, crud) {}
    QCoro::Task<> addManagers() { return save(); }
};

class OnlineEditManagersControllerImp : public OnlineManagersFormController {
    Q_OBJECT
public:
    explicit OnlineEditManagersControllerImp(QVariantMap arguments, Crud *crud = nullptr)
        : OnlineManagersFormController(true, std::move(arguments), crud)
    {
    }
    QCoro::Task<> editManagers() { return save(); }
};
