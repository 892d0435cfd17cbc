#pragma once

#include "controller/local_controller/local_stock_controller/stock_report.h"
#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/model/branches_model.h"
#include "data/model/stock_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BranchesMixinBase;

// Stock entries as the store gave them, or why there are none.
struct StockLoad {
    bool asked = true;  // false: nothing may be asked yet (the user is not known), the rows wait
    StatusRequest status = StatusRequest::failure;
    std::vector<StockModel> rows;
    StockFigures figures;  // over every match, when the store pages
    bool whole = true;     // false: a row could not be read and is left out of `rows`
};

// What became of a counted quantity or a transfer.
struct StockWriteAnswer {
    WriteResult result;
    bool reload = true;  // the list is read again afterwards
};

// Where the stock screen's entries are kept: the station's database (Local) or the
// business server (Online). The figures, filters, checks and prints are one for both.
class StockViewBackend {
public:
    virtual ~StockViewBackend() = default;

    // The store narrows, pages and counts the entries itself; otherwise every entry the
    // user may see is read at once and narrowed on the station.
    virtual bool pagesInStore() const = 0;
    // Runs `then` once the store may be asked (Online: the user and the branches known).
    virtual void whenReady(std::function<void()> then) = 0;
    virtual QCoro::Task<StockLoad> load(StockQuery query, bool withFigures) = 0;

    // The title of the refusals.
    virtual QString errorTitle() const = 0;
    virtual bool mayChange() const = 0;
    virtual QCoro::Task<StockWriteAnswer> writeCount(StockModel entry, double quantity, QString quantityText,
                                                     QString reason, QString notes) = 0;

    // The branch state the branch filter, the station's branch and the transfer read; none
    // where the station keeps one branch.
    virtual BranchesMixinBase *branchState() const = 0;
    // The branch choice: whether the user may pick a branch, and the words naming the
    // scope over the figures (nothing: no branch words).
    virtual bool choosesBranch() const = 0;
    virtual std::optional<QString> scopeCaption(const QString &chosenBranch) const = 0;
    // The transfer between branches: the branches an entry may go to (none: no transfer).
    virtual QList<BranchesModel> transferTargets(const StockModel &entry) const = 0;
    virtual QCoro::Task<StockWriteAnswer> transfer(StockModel entry, QString toBranchId, QString quantityText,
                                                   QString notes) = 0;

    // The report of the entries. `shown` gives them as the screen lists them at the time it
    // is called, nothing when the screen went; the report is nothing then too.
    using ShownStock = std::function<std::optional<stock_report::Input>()>;
    virtual QCoro::Task<std::optional<stock_report::Input>> report(StockQuery query, ShownStock shown) = 0;

    // The routes of the adjustment and transfer logs (empty: none).
    virtual QString adjustmentLogRoute() const = 0;
    virtual QString transferLogRoute() const = 0;
};

// The stock in the station's database, read and written off the interface thread.
class LocalStockViewBackend : public StockViewBackend {
public:
    bool pagesInStore() const override { return true; }
    void whenReady(std::function<void()> then) override { then(); }
    QCoro::Task<StockLoad> load(StockQuery query, bool withFigures) override;
    QString errorTitle() const override;
    bool mayChange() const override { return true; }
    QCoro::Task<StockWriteAnswer> writeCount(StockModel entry, double quantity, QString quantityText, QString reason,
                                             QString notes) override;
    BranchesMixinBase *branchState() const override { return nullptr; }
    bool choosesBranch() const override { return false; }
    std::optional<QString> scopeCaption(const QString &) const override { return std::nullopt; }
    QList<BranchesModel> transferTargets(const StockModel &) const override { return {}; }
    QCoro::Task<StockWriteAnswer> transfer(StockModel, QString, QString, QString) override;
    QCoro::Task<std::optional<stock_report::Input>> report(StockQuery query, ShownStock shown) override;
    QString adjustmentLogRoute() const override { return QStringLiteral("/local_stock_adjustments_history_view"); }
    QString transferLogRoute() const override { return {}; }
};
