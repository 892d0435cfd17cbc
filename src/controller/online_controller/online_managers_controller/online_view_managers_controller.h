#pragma once

#include "controller/local_controller/managers/local_managers_controllers.h"

class Crud;

// The users of the business server. Passwords are dropped as the list arrives, so neither
// the screen nor the console can show one; a delete takes effect only once the server said
// so, and the last active administrator the list holds is never deleted.
class OnlineManagersBackend : public ManagersBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlineManagersBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QString routePrefix() const override { return QStringLiteral("/online"); }
    bool keepsBranches() const override { return true; }
    QCoro::Task<ManagersAnswer> load() override;
    QCoro::Task<WriteResult> remove(QString id, std::vector<ManagersModel> users) override;
    QCoro::Task<std::optional<QList<BranchesModel>>> branches() override;
    // The edit would leave the server without an active administrator.
    QCoro::Task<std::optional<QString>> refusal(bool add, ManagersEntry entry) override;
    QCoro::Task<WriteResult> store(bool add, ManagersEntry entry) override;
    bool warnsUnchanged() const override { return true; }
    Reloader viewReloader() const override;

    // The request as posted, in the server's order.
    static Json serverForm(bool add, const ManagersEntry &entry);

private:
    Crud &crud() const;
    Crud *m_crud;
};

// "/onlineViewManagers": the shared users list over the server.
class OnlineViewManagersControllerImp : public LocalViewManagersControllerImp {
    Q_OBJECT
public:
    explicit OnlineViewManagersControllerImp(Crud *crud = nullptr)
        : LocalViewManagersControllerImp(std::make_shared<OnlineManagersBackend>(crud))
    {
    }
};
