#pragma once

#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// One logged stock movement as the history screen reads it.
struct StockAdjustmentRow {
    qint64 id = 0;
    QString itemNameAr;
    QString itemNameEn;
    QString branchNameAr;
    QString branchNameEn;
    double oldQuantity = 0;
    double newQuantity = 0;
    double difference = 0;
    QString reason;
    QString notes;   // as stored; "-" is the screen's for a missing one
    bool hasNotes = false;
    QString userName;
    QDateTime createdAt;
};

// Where the movements are kept: the shop's database (Local) or the server, whose log names
// each movement's branch (Online).
class StockAdjustmentsBackend {
public:
    struct Loaded {
        StatusRequest status = StatusRequest::failure;
        std::vector<StockAdjustmentRow> rows;
    };
    virtual ~StockAdjustmentsBackend() = default;
    // Whether the log names each movement's branch.
    virtual bool showsBranchColumn() const = 0;
    // Reads the movements of the entry.
    virtual QCoro::Task<Loaded> load(QString stockEntryId) = 0;
};

class LocalStockAdjustmentsBackend : public StockAdjustmentsBackend {
public:
    bool showsBranchColumn() const override { return false; }
    QCoro::Task<Loaded> load(QString stockEntryId) override;
};

// The adjustment log of one stock entry: its 50 newest movements, filtered by period,
// reason and direction, with a search over the Arabic item name and the notes.
class LocalStockAdjustmentsHistoryController : public Controller {
    Q_OBJECT
public:
    // Over the shop's database.
    explicit LocalStockAdjustmentsHistoryController(QString stockEntryId, QObject *parent = nullptr);
    LocalStockAdjustmentsHistoryController(QString stockEntryId, std::shared_ptr<StockAdjustmentsBackend> backend,
                                           QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> getData();
    // One logged movement as the database or the server gives it.
    static StockAdjustmentRow rowOf(const Json &row);
    void search(const QString &text);
    void filterByDate(const QString &value);
    void filterByReason(const QString &value);
    void filterByType(const QString &value);
    void resetFilters();

    // The label of a stored reason in the current language (the value itself when
    // unknown) and its colour.
    static QString formatReason(const QString &reason);
    static QColor reasonColor(const QString &reason);
    // 5 March 2025 at 9:07 as "05/03/2025 09:07".
    static QString formatDate(const QDateTime &at);
    // Whether the log names each movement's branch (the server's log of every branch).
    bool showsBranchColumn() const { return m_backend->showsBranchColumn(); }

    QString stockEntryId;
    std::vector<StockAdjustmentRow> allAdjustments;
    std::vector<StockAdjustmentRow> filteredAdjustments;
    std::vector<StockAdjustmentRow> displayedAdjustments;
    StatusRequest statusRequest = StatusRequest::none;
    QString dateFilter = QStringLiteral("all");
    QString reasonFilter = QStringLiteral("all");
    QString typeFilter = QStringLiteral("all");
    int totalAdjustments = 0;
    int increaseCount = 0;
    int decreaseCount = 0;
    int purchaseCount = 0;
    int saleCount = 0;

private:
    void applyFilters();
    void calculateStatistics();
    void changed();

    std::shared_ptr<StockAdjustmentsBackend> m_backend;
    int m_generation = 0;
};
