#pragma once

#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The closings kept on the business server: the filters (and an administrator's branch)
// are sent to the server, which answers the matching closings and their totals. The
// details dialog shows the listed row as it is; nothing is fetched.
class OnlineClosuresHistoryBackend : public ClosuresHistoryBackend {
public:
    // `branches`: the history's own branch state, alive as long as the history.
    OnlineClosuresHistoryBackend(Crud *crud, BranchesMixinBase &branches) : m_crud(crud), m_branches(branches) {}

    BranchesMixinBase *branchState() const override { return &m_branches; }
    bool namesBranches() const override { return true; }
    void opening() override;
    // Known once the user is read.
    bool searchesEveryCashier(bool) const override;
    // No list is asked for before the user and the branches are read: a cashier's list is
    // his branch's, and the server would answer every branch.
    QCoro::Task<void> prepare(bool admin) override;
    // A failed read of the user or the branches is the list's failed read.
    QCoro::Task<ClosuresHistoryAnswer> load(ClosuresHistoryQuery query) override;
    QCoro::Task<ClosureDetailsAnswer> details(qint64 id, std::vector<Json> listed) override;
    std::optional<Json> listedRow(qint64 id, const std::vector<Json> &listed) const override;
    closure_print::CompanyReader companyReader() const override;

private:
    Crud &crud() const;
    Crud *m_crud;
    BranchesMixinBase &m_branches;
};

// "/onlineClosuresHistoryView": the shared history over the server, with the branch state
// its branch filter reads.
class OnlineClosuresHistoryControllerImp : public BranchesMixin<LocalClosuresHistoryControllerImp> {
    Q_OBJECT
public:
    explicit OnlineClosuresHistoryControllerImp(Crud *crud = nullptr);
    Q_DISABLE_COPY_MOVE(OnlineClosuresHistoryControllerImp)
};
