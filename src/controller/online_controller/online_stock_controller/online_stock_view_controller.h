#pragma once

#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"

#include <QList>

class Crud;

// The stock of every branch on the server: the Local stock screen's figures, filters,
// update and report over the rows the server sends, narrowed on the station to what the
// user may see. An administrator chooses a branch (none: every branch), may print and
// may move stock between branches; a "stock" user may change and move the stock of the
// own branch; anyone else only looks at the own branch. Nothing is listed before the
// user's record is known.
class OnlineStockViewControllerImp : public LocalStockViewController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineStockViewControllerImp(Crud *crud = nullptr, QObject *parent = nullptr);

    // The user and the branches first, then the stock.
    void onInit() override;
    QCoro::Task<void> getData() override;
    QCoro::Task<void> refreshData() override;
    QCoro::Task<void> showMore() override { co_return; }
    void search(const QString &text) override;
    void filterByLowStock() override;
    QCoro::Task<bool> updateStock(StockModel entry, QString quantityText, QString reason, QString notes) override;
    QCoro::Task<void> printStockReport() override;
    void openAdjustmentLog(const StockModel &entry) override;

    // Empty: every branch.
    void filterByBranch(const QString &branchId);
    void openTransferLog(const StockModel &entry);
    // Moves a quantity of the entry's item and unit to another branch; answers whether the
    // server did. A quantity that is not above zero or above what the branch holds, a
    // missing destination or a transfer still on its way is refused before sending.
    QCoro::Task<bool> transferStock(StockModel entry, QString toBranchId, QString quantityText, QString notes);

    // "admin" and "stock" users may change and move stock.
    bool canUpdateStock() const;
    // The branches an entry may be moved to: every loaded branch but its own.
    QList<BranchesModel> transferTargets(const StockModel &entry) const;
    // The words over the figures: the branch chosen (or "My Branch"), the low-stock filter
    // and the search, joined by " • "; "All Data" without any.
    QString countsLabel() const;

    std::vector<StockModel> stockList;  // every row of the last load the user may see
    QString selectedBranchFilter;
    bool isTransferring = false;

private:
    void applyFilters();
    // The user may see the entry's branch at all.
    bool keeps(const StockModel &entry) const;
    Crud &crud() const;
    QCoro::Task<bool> finishWrite(RequestOutcome outcome, const char *doneKey, const char *failedKey);

    Crud *m_crud;
    RequestTokens m_tokens;
};
