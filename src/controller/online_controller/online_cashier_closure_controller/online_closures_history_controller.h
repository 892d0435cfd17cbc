#pragma once

#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The closings kept on the business server: the filters (and an administrator's branch)
// are sent to the server, which answers the matching closings and their totals. The
// screen, the details and the prints are the Local history's.
class OnlineClosuresHistoryControllerImp : public BranchesMixin<LocalClosuresHistoryControllerImp> {
    Q_OBJECT
public:
    explicit OnlineClosuresHistoryControllerImp(Crud *crud = nullptr);
    Q_DISABLE_COPY_MOVE(OnlineClosuresHistoryControllerImp)

    void onInit() override;

    QCoro::Task<void> getData() override;
    void applyFilters() override;
    void clearFilters() override;
    // The dialog shows the listed row as it is; nothing is fetched.
    QCoro::Task<void> viewClosureDetails(qint64 id) override;
    void printClosure(qint64 id) override;
    QCoro::Task<void> printClosuresHistory() override;

    void applyBranchFilter(const QString &value);
    // Known once the user is read.
    bool searchesEveryCashier() const override { return canViewAllBranches(); }

    // "all" or a branch id; an administrator's choice.
    QString selectedBranchFilter = QStringLiteral("all");

    // The listed row of the closing; nothing when it is not listed.
    std::optional<Json> rowOf(qint64 id) const;

private:
    Crud &crud() const;
    Crud *m_crud;
};
