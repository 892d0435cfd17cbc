#pragma once

#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The stock of every branch on the server, read at once and narrowed on the station to
// what the user may see. An administrator chooses a branch (none: every branch), may print
// and may move stock between branches; a "stock" user may change and move the stock of the
// own branch; anyone else only looks at the own branch. Nothing is listed before the
// user's record is known. A change is judged by the server's reply only.
class OnlineStockViewBackend : public StockViewBackend {
public:
    // `branches`: the screen's own branch state, alive as long as the screen.
    OnlineStockViewBackend(BranchesMixinBase &branches, Crud *crud) : m_branches(branches), m_crud(crud) {}

    bool pagesInStore() const override { return false; }
    void whenReady(std::function<void()> then) override { m_branches.afterBranches(std::move(then)); }
    QCoro::Task<StockLoad> load(StockQuery query, bool withFigures) override;
    QString errorTitle() const override;
    // "admin" and "stock" users may change and move stock.
    bool mayChange() const override;
    QCoro::Task<StockWriteAnswer> writeCount(StockModel entry, double quantity, QString quantityText, QString reason,
                                             QString notes) override;
    BranchesMixinBase *branchState() const override { return &m_branches; }
    bool choosesBranch() const override { return m_branches.canViewAllBranches(); }
    // The branch chosen, or "My Branch" for a user kept to the own branch.
    std::optional<QString> scopeCaption(const QString &chosenBranch) const override;
    // Every loaded branch but the entry's own.
    QList<BranchesModel> transferTargets(const StockModel &entry) const override;
    QCoro::Task<StockWriteAnswer> transfer(StockModel entry, QString toBranchId, QString quantityText,
                                           QString notes) override;
    // The rows shown, under the server's company.
    QCoro::Task<std::optional<stock_report::Input>> report(StockQuery query, ShownStock shown) override;
    QString adjustmentLogRoute() const override { return QStringLiteral("/online_stock_adjustments_history_view"); }
    QString transferLogRoute() const override { return QStringLiteral("/online_stock_transfers_history_view"); }

private:
    // The user may see the entry's branch at all.
    bool keeps(const StockModel &entry) const;
    Crud &crud() const;

    BranchesMixinBase &m_branches;
    Crud *m_crud;
};

// "/onlineStockView": the shared stock screen over the server, with the branch state its
// branch filter reads.
class OnlineStockViewControllerImp : public LocalStockViewController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineStockViewControllerImp(Crud *crud = nullptr, QObject *parent = nullptr);
};
