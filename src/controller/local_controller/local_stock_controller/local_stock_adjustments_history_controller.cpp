/*
 * Loads the logged movements of one stock entry and turns them into the rows, counts, labels and
 * colours a screen shows. A load fills allAdjustments, the period, reason and type filters cut
 * that down to filteredAdjustments, and a search narrows the result to displayedAdjustments, from
 * which the counts are taken. Each stage reads the one before it, so filters must run before the
 * counts, and update() comes last. Changing a filter or the search works on rows already in memory
 * and does not go back to the backend.
 */
#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QPointer>

#include <exception>
#include <optional>

namespace {

// key is handed to trKey() for the label; colour is 0xAARRGGBB with full alpha.
struct ReasonLook {
    const char *key;
    QRgb colour;
};

const QHash<QString, ReasonLook> &reasonLooks()
{
    // Built on the first call and kept for the life of the program, so iterators taken from one
    // call can be compared with constEnd() from another.
    static const QHash<QString, ReasonLook> looks = {
        {QStringLiteral("purchase"), {"912", 0xFF4CAF50}},        {QStringLiteral("sale"), {"1429", 0xFF2196F3}},
        {QStringLiteral("return_purchase"), {"1432", 0xFFFF9800}}, {QStringLiteral("return_sale"), {"1433", 0xFF9C27B0}},
        {QStringLiteral("purchase_delete"), {"1436", 0xFFF44336}}, {QStringLiteral("sale_delete"), {"1437", 0xFFF44336}},
        {QStringLiteral("sale_edit"), {"1438", 0xFFFFC107}},       {QStringLiteral("purchase_edit"), {"1439", 0xFFFFC107}},
        {QStringLiteral("manual_adjustment"), {"1388", 0xFF9E9E9E}}, {QStringLiteral("found"), {"1389", 0xFF8BC34A}},
        {QStringLiteral("correction"), {"1390", 0xFF3F51B5}},     {QStringLiteral("inventory_count"), {"1391", 0xFF795548}},
        {QStringLiteral("production"), {"1392", 0xFFFF5722}},     {QStringLiteral("transfer_in"), {"1393", 0xFF009688}},
        {QStringLiteral("transfer_out"), {"1400", 0xFFFF6E40}},   {QStringLiteral("damage"), {"1394", 0xFFFF5252}},
        {QStringLiteral("expired"), {"1395", 0xFF673AB7}},        {QStringLiteral("lost"), {"1396", 0xFF607D8B}},
        {QStringLiteral("theft"), {"1397", 0xFF000000}},          {QStringLiteral("sample"), {"1398", 0xFFE91E63}},
        {QStringLiteral("internal_use"), {"1399", 0xFF7C4DFF}},   {QStringLiteral("waste"), {"1401", 0xFFCDDC39}},
        {QStringLiteral("quality_issue"), {"1402", 0xFFFF6E40}},
    };
    return looks;
}

// Goes through the text form, so a number stored as text reads the same as a numeric one; null or
// unreadable text such as "abc" gives 0.
double numberOf(const Json &value)
{
    bool ok = false;
    const double v = sqlvalue::text(value).toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// A key that is absent is read as a null value, so a row lacking some columns still gives a usable
// record.
StockAdjustmentRow LocalStockAdjustmentsHistoryController::rowOf(const Json &r)
{
    StockAdjustmentRow row;
    row.id = sqlvalue::integer(r.value("id", Json()), 0);
    row.itemNameAr = sqlvalue::text(r.value("item_name_ar", Json()));
    row.itemNameEn = sqlvalue::text(r.value("item_name_en", Json()));
    row.branchNameAr = sqlvalue::text(r.value("branch_name_ar", Json()));
    row.branchNameEn = sqlvalue::text(r.value("branch_name_en", Json()));
    row.oldQuantity = numberOf(r.value("old_quantity", Json()));
    row.newQuantity = numberOf(r.value("new_quantity", Json()));
    row.difference = numberOf(r.value("difference", Json()));
    row.reason = sqlvalue::text(r.value("reason", Json()));
    // Kept apart from the text because a stored empty note and a missing one would otherwise look
    // alike.
    row.hasNotes = !r.value("notes", Json()).is_null();
    row.notes = sqlvalue::text(r.value("notes", Json()));
    row.userName = sqlvalue::text(r.value("user_name", Json()));
    row.createdAt = QDateTime::fromString(sqlvalue::text(r.value("created_at", Json())), Qt::ISODateWithMs);
    // Second try for a date written like "2025-03-05 09:07:00"; if neither form fits, createdAt
    // stays invalid.
    if (!row.createdAt.isValid())
        row.createdAt = QDateTime::fromString(sqlvalue::text(r.value("created_at", Json())), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return row;
}

LocalStockAdjustmentsHistoryController::LocalStockAdjustmentsHistoryController(QString id, QObject *parent)
    : LocalStockAdjustmentsHistoryController(std::move(id), std::make_shared<LocalStockAdjustmentsBackend>(), parent)
{
}

LocalStockAdjustmentsHistoryController::LocalStockAdjustmentsHistoryController(
    QString id, std::shared_ptr<StockAdjustmentsBackend> backend, QObject *parent)
    : Controller(parent), stockEntryId(std::move(id)), m_backend(std::move(backend))
{
}

void LocalStockAdjustmentsHistoryController::onInit()
{
    // The task is not awaited: getData() runs up to its first suspension, so the loading status is
    // already set when this returns, and the rest follows later.
    getData();
}

QCoro::Task<StockAdjustmentsBackend::Loaded> LocalStockAdjustmentsBackend::load(QString stockEntryId)
{
    // An empty id is read as entry 0 rather than failing the number check below.
    const QString idText = stockEntryId.isEmpty() ? QStringLiteral("0") : stockEntryId;
    // idText is captured by value because the work may run after this call has suspended.
    auto reading = SqliteService::run([idText]() -> std::optional<SqlRows> {
        try {
            bool ok = false;
            const qint64 id = idText.toLongLong(&ok);
            // An id such as "12a" lands in the catch below and ends as a failed read, not as an
            // empty log.
            if (!ok)
                throw std::runtime_error("FormatException: " + idText.toStdString());
            return LocalStockData().getAdjustmentsHistory(id);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في جلب السجل: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    std::optional<SqlRows> rows = co_await reading;
    Loaded loaded;
    if (!rows) {
        // Not a log without movements: the read failed.
        loaded.status = StatusRequest::serverFailure;
        co_return loaded;
    }
    // Keeps an entry with no movements distinct from a read that failed.
    loaded.status = rows->empty() ? StatusRequest::empty : StatusRequest::success;
    for (const SqlRow &r : *rows)
        loaded.rows.push_back(LocalStockAdjustmentsHistoryController::rowOf(r));
    co_return loaded;
}

QCoro::Task<void> LocalStockAdjustmentsHistoryController::getData()
{
    // Marks this load as the newest. If load 1 is still waiting when load 2 starts, m_generation
    // is 2, so the answer to load 1 is dropped when it arrives.
    const int generation = ++m_generation;
    allAdjustments.clear();
    statusRequest = StatusRequest::loading;
    update();
    QPointer<LocalStockAdjustmentsHistoryController> self(this);
    // A second owner keeps the backend alive while its load is suspended, even if the controller
    // is destroyed meanwhile.
    const std::shared_ptr<StockAdjustmentsBackend> store = m_backend;
    QCoro::Task<StockAdjustmentsBackend::Loaded> loading = store->load(stockEntryId);
    StockAdjustmentsBackend::Loaded loaded = co_await loading;
    // self must be tested first: after the wait the controller may be gone, and reading
    // m_generation would then touch freed memory.
    if (!self || generation != m_generation)
        co_return;
    statusRequest = loaded.status;
    allAdjustments = std::move(loaded.rows);
    // Also run for an empty log, so that rows and counts left from an earlier load are cleared.
    if (statusRequest == StatusRequest::success || statusRequest == StatusRequest::empty) {
        applyFilters();
        calculateStatistics();
    }
    update();
}

void LocalStockAdjustmentsHistoryController::applyFilters()
{
    // Taken once, so every row is judged against the same moment even if midnight passes during
    // the loop.
    const QDateTime now = Clock::current().now();
    filteredAdjustments.clear();
    for (const StockAdjustmentRow &row : allAdjustments) {
        if (!stock_rules::inPeriod(row.createdAt, dateFilter, now))
            continue;
        if (reasonFilter != QLatin1String("all") && row.reason != reasonFilter)
            continue;
        // A movement with difference 0 passes neither "increase" nor "decrease"; it shows only
        // when the type is left open.
        if (typeFilter == QLatin1String("increase") && !(row.difference > 0))
            continue;
        if (typeFilter == QLatin1String("decrease") && !(row.difference < 0))
            continue;
        filteredAdjustments.push_back(row);
    }
    displayedAdjustments = filteredAdjustments;
}

// Differences of +5 (purchase), -2 (sale_edit) and 0 (correction) give a total of 3 with one
// increase, one decrease, one purchase and one sale. The parts need not add up to the total, and
// deletions and returns count as neither purchase nor sale.
void LocalStockAdjustmentsHistoryController::calculateStatistics()
{
    totalAdjustments = int(displayedAdjustments.size());
    increaseCount = decreaseCount = purchaseCount = saleCount = 0;
    for (const StockAdjustmentRow &row : displayedAdjustments) {
        increaseCount += row.difference > 0;
        decreaseCount += row.difference < 0;
        purchaseCount += row.reason == QLatin1String("purchase") || row.reason == QLatin1String("purchase_edit");
        saleCount += row.reason == QLatin1String("sale") || row.reason == QLatin1String("sale_edit");
    }
}

void LocalStockAdjustmentsHistoryController::changed()
{
    applyFilters();
    calculateStatistics();
    update();
}

void LocalStockAdjustmentsHistoryController::search(const QString &text)
{
    if (text.isEmpty()) {
        displayedAdjustments = filteredAdjustments;
    } else {
        const QString wanted = text.toLower();
        // Starts again from the filtered rows, not the last search result, so shortening the text
        // brings rows back.
        displayedAdjustments.clear();
        for (const StockAdjustmentRow &row : filteredAdjustments)
            if (row.itemNameAr.toLower().contains(wanted) || row.branchNameAr.toLower().contains(wanted) || (row.hasNotes && row.notes.toLower().contains(wanted)))
                displayedAdjustments.push_back(row);
    }
    calculateStatistics();
    update();
}

void LocalStockAdjustmentsHistoryController::filterByDate(const QString &value)
{
    dateFilter = value;
    changed();
}

void LocalStockAdjustmentsHistoryController::filterByReason(const QString &value)
{
    reasonFilter = value;
    changed();
}

void LocalStockAdjustmentsHistoryController::filterByType(const QString &value)
{
    typeFilter = value;
    changed();
}

void LocalStockAdjustmentsHistoryController::resetFilters()
{
    // All three are set before the single changed() call, so the lists are rebuilt once.
    dateFilter = reasonFilter = typeFilter = QStringLiteral("all");
    changed();
}

QString LocalStockAdjustmentsHistoryController::formatReason(const QString &reason)
{
    const auto it = reasonLooks().constFind(reason);
    return it == reasonLooks().constEnd() ? reason : trKey(it->key);
}

QColor LocalStockAdjustmentsHistoryController::reasonColor(const QString &reason)
{
    const auto it = reasonLooks().constFind(reason);
    // An unknown reason gets the same grey as manual_adjustment.
    return QColor::fromRgba(it == reasonLooks().constEnd() ? 0xFF9E9E9E : it->colour);
}

QString LocalStockAdjustmentsHistoryController::formatDate(const QDateTime &at)
{
    // An invalid date gives an empty string.
    return at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
