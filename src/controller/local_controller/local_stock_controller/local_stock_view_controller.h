#pragma once

#include "controller/local_controller/local_stock_controller/stock_view_backend.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/model/stock_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// A transfer between branches on its way, whichever stock screen sent it: one goes at a
// time, and a screen left and opened again, or a dialog opened meanwhile, waits for its
// answer too. updated() when one starts and when it ends.
class StockTransferOnItsWay : public Controller {
    Q_OBJECT
public:
    bool onItsWay = false;
    // The last one ended with the list read again: it was, or may have been, moved.
    bool listReadAgain = false;
};

// The stock screen: the entries of its backend, narrowed by the low-stock filter, a search
// and (where the user may choose one) a branch, with the four figures over every matching
// entry, the counted-quantity update, the transfer between branches and the stock report.
// Where the store pages, a page is read at a time; otherwise every entry the user may see
// is read at once and narrowed here.
class LocalStockViewController : public Controller {
    Q_OBJECT
public:
    explicit LocalStockViewController(std::shared_ptr<StockViewBackend> backend, QObject *parent = nullptr);

    static constexpr int kPageSize = 50;

    void onInit() override;
    QCoro::Task<void> getData();
    QCoro::Task<void> refreshData();
    QCoro::Task<void> showMore();
    void search(const QString &text);
    void filterByLowStock();
    // Empty: every branch. Only for a user who may choose the branch.
    void filterByBranch(const QString &branchId);
    // Sets the entry's counted quantity; answers whether it was stored. A text that is
    // not a number at or above zero is refused with a message and nothing is written.
    QCoro::Task<bool> updateStock(StockModel entry, QString quantityText, QString reason, QString notes);
    // Moves a quantity of the entry's item and unit to another branch; answers whether the
    // store did. A quantity that is not above zero or above what the branch holds, a
    // missing destination or a transfer still on its way (from any stock screen) is refused
    // before sending. Its outcome is told also when the screen went meanwhile.
    QCoro::Task<bool> transferStock(StockModel entry, QString toBranchId, QString quantityText, QString notes);
    QCoro::Task<void> printStockReport();
    // Opens the adjustment log of the entry.
    void openAdjustmentLog(const StockModel &entry);
    void openTransferLog(const StockModel &entry);

    bool hasMore() const { return qint64(displayedStock.size()) < totalEntries; }
    StockQuery currentQuery(int offset) const;

    // The branches of the screen (none: the station keeps one branch).
    BranchesMixinBase *branchState() const { return m_backend->branchState(); }
    // Whether the user may change and move stock.
    bool canUpdateStock() const { return m_backend->mayChange(); }
    // The branches an entry may be moved to.
    QList<BranchesModel> transferTargets(const StockModel &entry) const { return m_backend->transferTargets(entry); }
    // The words over the figures: the branch scope, the low-stock filter and the search,
    // joined by " • "; "All Data" without any.
    QString countsLabel() const;

    std::vector<StockModel> displayedStock;   // the rows read so far for the filters
    std::vector<StockModel> stockList;        // every row of the last load, when read at once
    StatusRequest statusRequest = StatusRequest::none;
    bool showLowStockOnly = false;
    QString searchText;
    QString selectedBranchFilter;
    double lowThreshold = 10;
    qint64 totalItems = 0;
    qint64 totalEntries = 0;
    qint64 lowStockCount = 0;
    qint64 outOfStockCount = 0;
    // The figures are of a read that answered: before it, or after one that failed, they
    // are not known (never zeros a shop would read as no stock).
    bool figuresRead = false;
    bool isPrinting = false;
    // A transfer is on its way, from this screen or another.
    bool isTransferring() const { return transferWatch()->onItsWay; }
    static StockTransferOnItsWay *transferWatch();

protected:
    // For a mode whose backend needs the controller made first.
    void setBackend(std::shared_ptr<StockViewBackend> backend) { m_backend = std::move(backend); }

private:
    // The held rows narrowed by the filters, and the figures over them.
    void applyFilters();
    // The filters changed: read again where the store narrows, else narrow here.
    void filtersChanged();
    QCoro::Task<bool> finishWrite(StockWriteAnswer answer, const char *doneKey, const char *failedKey);

    std::shared_ptr<StockViewBackend> m_backend;
    int m_generation = 0;
    // Not the reload after a transfer or a count: only the list as opened lets them go.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kStockTransfer),
                                         QString::fromLatin1(unknown_writes::kStockQuantity)}};
};

class LocalStockViewControllerImp : public LocalStockViewController {
    Q_OBJECT
public:
    explicit LocalStockViewControllerImp(QObject *parent = nullptr);
};
