#pragma once

#include "controller/shared/branch_scope.h"
#include "data/model/branches_model.h"
#include "data/model/managers_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

class Controller;
class Crud;
class MyServices;
class OnlineBranchesData;
class OnlineManagersData;

// The branch state an Online controller keeps for itself: who the signed-in user is, which
// branches exist and which branch the controller works on. Loaded once when the controller
// starts. A read of the user or the branches that failed is kept as such (the lists say their
// read failed, never "no branch"), and the next read of a list reads them again. An
// administrator's list starts on the station's default branch when the server lists it.
class BranchesMixinBase {
public:
    explicit BranchesMixinBase(Controller &owner);
    virtual ~BranchesMixinBase();
    BranchesMixinBase(const BranchesMixinBase &) = delete;
    BranchesMixinBase &operator=(const BranchesMixinBase &) = delete;

    // A controller that has its own branch source shares it by assigning it here.
    std::shared_ptr<OnlineBranchesData> branchesData;
    std::shared_ptr<OnlineManagersData> managersData;
    MyServices *myServices = nullptr;
    QList<BranchesModel> branches;
    std::optional<QString> selectedBranchId;
    std::optional<ManagersModel> currentManager;
    bool branchesInitialized = false;
    bool isLoadingBranches = false;
    // The last read of the user or the branches failed, and how.
    std::optional<StatusRequest> readFailed;

    // The signed-in user's own record says exactly "admin".
    bool canViewAllBranches() const;

    // The first time: the signed-in user, then the branches; later: a console line only.
    // Never fails. Tells the screens to rebuild when the load starts and when it ends.
    QCoro::Task<void> ensureBranchesInitialized();
    // Loads as above, then runs `then` unless the controller went away meanwhile.
    void afterBranches(std::function<void()> then);
    // Before a list's read: when the user or the branches could not be read, reads them
    // again, unless that failure was just met and is still to be told. False when the
    // controller went away meanwhile: nothing of it may be touched then.
    QCoro::Task<bool> readAgainIfFailed();
    // The same, then what a list shows instead of reading: nothing (nullopt), `none` when
    // the controller went away meanwhile, or the failure of the user's or branches' read.
    QCoro::Task<std::optional<StatusRequest>> failureBeforeList();
    QCoro::Task<void> loadCurrentManager();
    QCoro::Task<void> loadBranches();

    // The branch rule of the Online screens (see branch_scope): what a list asks for, and
    // the branch a save writes with.
    branch_scope::ListScope listScope() const { return branch_scope::listScope(*this); }
    branch_scope::WriteBranch writeBranch(const std::optional<QString> &recordBranch = std::nullopt) const
    {
        return branch_scope::writeBranch(*this, recordBranch);
    }

    // A user who may see no branch (a record without one) is told once per screen that
    // nothing can be listed and whom to ask; done by itself once the user is loaded.
    void tellNoBranch();

    // The branch chosen on screen; tells the screens to rebuild.
    void onBranchChanged(const std::optional<QString> &value);
    // The branch's label on printed lists and reports.
    QString getBranchNameForPDF(const std::optional<QString> &branchId) const;

private:
    Controller &m_owner;
    bool m_toldNoBranch = false;
    bool m_failureUntold = false;
    const Crud *m_connection = nullptr;   // the one the sources were made with
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Mixed into an Online controller class (Base derives from Controller); each instance
// keeps its own branch state. With the focus chain: FocusNodeMixin<BranchesMixin<Base>>.
template <class Base>
class BranchesMixin : public Base, public BranchesMixinBase {
public:
    template <class... Args>
    explicit BranchesMixin(Args &&...args) : Base(std::forward<Args>(args)...), BranchesMixinBase(static_cast<Controller &>(*this))
    {
    }
};
