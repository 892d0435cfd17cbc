#pragma once

#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <vector>

class Crud;

// The adjustment log of one stock row on the server, which names each movement's branch.
class OnlineStockAdjustmentsBackend : public StockAdjustmentsBackend {
public:
    explicit OnlineStockAdjustmentsBackend(Crud *crud = nullptr) : m_crud(crud) {}

    bool showsBranchColumn() const override { return true; }
    QCoro::Task<Loaded> load(QString stockEntryId) override;

private:
    Crud *m_crud;
};

// The shared log over the server.
class OnlineStockAdjustmentsHistoryController : public LocalStockAdjustmentsHistoryController {
    Q_OBJECT
public:
    explicit OnlineStockAdjustmentsHistoryController(QString stockId, Crud *crud = nullptr, QObject *parent = nullptr);
};

// One transfer between two branches as the transfer log reads it.
struct StockTransferRow {
    QString itemNameAr;
    QString itemNameEn;
    QString fromBranchId;  // "" when the server sent none
    QString toBranchId;
    QString fromBranchNameAr;
    QString fromBranchNameEn;
    QString toBranchNameAr;
    QString toBranchNameEn;
    QString unitName;
    double quantity = 0;
    QString notes;
    bool hasNotes = false;
    QString userName;
    QDateTime createdAt;  // invalid when the row carries no readable date

    static StockTransferRow fromJson(const Json &row);
};

// The transfers of one item between branches, narrowed by period and searched, with the
// number of transfers, the quantity moved and the number of branches involved.
class OnlineStockTransfersHistoryController : public Controller {
    Q_OBJECT
public:
    explicit OnlineStockTransfersHistoryController(QString itemId, Crud *crud = nullptr, QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> getData();
    void refreshData() { getData(); }
    void filterByDate(const QString &value);
    void resetFilters();
    void search(const QString &query);

    QString itemId;
    StatusRequest statusRequest = StatusRequest::none;
    std::vector<StockTransferRow> data;
    std::vector<StockTransferRow> filteredData;
    std::vector<StockTransferRow> displayedData;
    QString dateFilter = QStringLiteral("all");
    QString searchText;
    int totalTransfers = 0;
    double totalQuantity = 0;
    int branchesCount = 0;

private:
    void applyFilters();
    void calculateStatistics();

    Crud *m_crud;
    int m_generation = 0;
};
