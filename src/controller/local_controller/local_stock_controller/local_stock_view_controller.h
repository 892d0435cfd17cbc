#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/model/stock_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The stock screen: a page of stock entries read off the interface thread, narrowed by
// the low-stock filter and a search, with the four figures over every matching entry,
// the counted-quantity update and the stock report.
class LocalStockViewController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static constexpr int kPageSize = 50;

    virtual QCoro::Task<void> getData() = 0;
    virtual QCoro::Task<void> refreshData() = 0;
    virtual QCoro::Task<void> showMore() = 0;
    virtual void search(const QString &text) = 0;
    virtual void filterByLowStock() = 0;
    // Sets the entry's counted quantity; answers whether it was stored. A text that is
    // not a number at or above zero is refused with a message and nothing is written.
    virtual QCoro::Task<bool> updateStock(StockModel entry, QString quantityText, QString reason, QString notes) = 0;
    virtual QCoro::Task<void> printStockReport() = 0;
    // Opens the adjustment log of the entry.
    virtual void openAdjustmentLog(const StockModel &entry) = 0;

    bool hasMore() const { return qint64(displayedStock.size()) < totalEntries; }

    std::vector<StockModel> displayedStock;   // the rows read so far for the filters
    StatusRequest statusRequest = StatusRequest::none;
    bool showLowStockOnly = false;
    QString searchText;
    double lowThreshold = 10;
    qint64 totalItems = 0;
    qint64 totalEntries = 0;
    qint64 lowStockCount = 0;
    qint64 outOfStockCount = 0;
    bool isPrinting = false;
};

class LocalStockViewControllerImp : public LocalStockViewController {
    Q_OBJECT
public:
    explicit LocalStockViewControllerImp(QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> getData() override;
    QCoro::Task<void> refreshData() override;
    QCoro::Task<void> showMore() override;
    void search(const QString &text) override;
    void filterByLowStock() override;
    QCoro::Task<bool> updateStock(StockModel entry, QString quantityText, QString reason, QString notes) override;
    QCoro::Task<void> printStockReport() override;
    void openAdjustmentLog(const StockModel &entry) override;

    StockQuery currentQuery(int offset) const;

private:
    int m_generation = 0;
};
