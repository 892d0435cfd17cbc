/*
 * Loads the stock adjustment log and the branch transfer log from the server and turns their JSON
 * rows into what the screens show. Both replies go through listOf, which settles the status and
 * finds the rows. The adjustment backend returns its rows to the shared log, while the transfer
 * controller keeps the full list in data and derives the period list, the searched list and the
 * totals from it. Changing a filter therefore needs no new request.
 */
#include "controller/online_controller/online_stock_controller/online_stock_logs_controller.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/class/crud.h"
#include "core/services/database.h"
#include "data/data_source/remote/stock_data/online_stock_data.h"
#include "platform/clock.h"

#include <QPointer>
#include <QSet>

namespace {

// Reads the number through its text, so 12.5 and "12.5" give the same value; text that is no
// number, such as "abc", counts as 0.
double numberOf(const Json &value)
{
    bool ok = false;
    const double v = sqlvalue::text(value).toDouble(&ok);
    return ok ? v : 0;
}

// A missing key and a JSON null both give an empty string. The row must be an object, as value()
// throws on other types, which is why the loops below test is_object() first.
QString textOf(const Json &row, const char *key)
{
    const Json value = row.value(key, Json());
    return value.is_null() ? QString() : sqlvalue::text(value);
}

// The ISO form is tried first, then the plain pattern, as in "2024-05-01 10:30:00". Text that fits
// neither gives an invalid time and does not reject the row.
QDateTime timeOf(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return at;
}

// The "data" rows of a list reply whose "status" is "success"; the status the screen
// shows for any other answer.
struct ListReply {
    StatusRequest status = StatusRequest::empty;
    const Json *rows = nullptr;
};

// The rows pointer leads into the given result and copies nothing, so the result must outlive the
// returned value.
ListReply listOf(const RequestResult &result)
{
    if (const std::optional<StatusRequest> failure = statusOf(result))
        return {readFailure(*failure), nullptr};
    const Json &reply = *replyOf(result);
    // Only the server's own "empty" is a log without movements; any other refusal is a read
    // that failed.
    if (const Json status = reply.value("status", Json()); status != "success")
        return {status == "empty" ? StatusRequest::empty : StatusRequest::serverFailure, nullptr};
    const auto data = reply.find("data");
    // Success without an array stays a success; rows is null and the callers end up with an empty
    // list.
    if (data == reply.end() || !data->is_array())
        return {StatusRequest::success, nullptr};
    return {StatusRequest::success, &*data};
}

} // namespace

// ---------------------------------------------------------------------------------------
// The adjustment log

OnlineStockAdjustmentsHistoryController::OnlineStockAdjustmentsHistoryController(QString stockId, Crud *crud,
                                                                                 QObject *parent)
    : LocalStockAdjustmentsHistoryController(std::move(stockId), std::make_shared<OnlineStockAdjustmentsBackend>(crud),
                                             parent)
{
}

QCoro::Task<StockAdjustmentsBackend::Loaded> OnlineStockAdjustmentsBackend::load(QString stockEntryId)
{
    OnlineStockData source(Crud::givenOrFound(m_crud));
    auto asking = source.getAdjustmentsHistory(stockEntryId);
    const RequestResult result = co_await asking;
    const ListReply list = listOf(result);
    Loaded loaded;
    loaded.status = list.status;
    if (list.rows)
        for (const Json &row : *list.rows)
            if (row.is_object())
                loaded.rows.push_back(LocalStockAdjustmentsHistoryController::rowOf(row));
    co_return loaded;
}

// ---------------------------------------------------------------------------------------
// The transfer log

StockTransferRow StockTransferRow::fromJson(const Json &r)
{
    StockTransferRow row;
    row.itemNameAr = textOf(r, "item_name_ar");
    row.itemNameEn = textOf(r, "item_name_en");
    row.fromBranchId = textOf(r, "from_branch_id");
    row.toBranchId = textOf(r, "to_branch_id");
    row.fromBranchNameAr = textOf(r, "from_branch_name_ar");
    row.fromBranchNameEn = textOf(r, "from_branch_name_en");
    row.toBranchNameAr = textOf(r, "to_branch_name_ar");
    row.toBranchNameEn = textOf(r, "to_branch_name_en");
    row.unitName = textOf(r, "unit_name");
    row.quantity = numberOf(r.value("quantity", Json()));
    // Tells a note that is absent or null from one that is present but empty: "" still sets the
    // flag.
    row.hasNotes = !r.value("notes", Json()).is_null();
    row.notes = textOf(r, "notes");
    row.userName = textOf(r, "user_name");
    row.createdAt = timeOf(textOf(r, "created_at"));
    return row;
}

OnlineStockTransfersHistoryController::OnlineStockTransfersHistoryController(QString id, Crud *crud, QObject *parent)
    : Controller(parent), itemId(std::move(id)), m_crud(crud)
{
}

void OnlineStockTransfersHistoryController::onInit()
{
    getData();
}

QCoro::Task<void> OnlineStockTransfersHistoryController::getData()
{
    // Numbers this load so that an older one can notice it was overtaken. If a refresh raises the
    // member to 2 while load 1 waits, load 1 returns without touching the list, whichever reply
    // comes first.
    const int generation = ++m_generation;
    data.clear();
    statusRequest = StatusRequest::loading;
    update();
    OnlineStockData source(Crud::givenOrFound(m_crud));
    QPointer<OnlineStockTransfersHistoryController> self(this);
    auto asking = source.getTransfersHistory(itemId);
    const RequestResult result = co_await asking;
    // self has to be tested first, because m_generation belongs to the controller that may be
    // gone.
    if (!self || generation != m_generation)
        co_return;
    const ListReply list = listOf(result);
    statusRequest = list.status;
    if (list.rows)
        for (const Json &row : *list.rows)
            if (row.is_object())
                data.push_back(StockTransferRow::fromJson(row));
    applyFilters();
    update();
}

// Works in two stages from data: filteredData holds the rows of the chosen period, displayedData
// those among them that match the search. The time is taken once so that all rows are measured
// against the same moment.
void OnlineStockTransfersHistoryController::applyFilters()
{
    const QDateTime now = Clock::current().now();
    filteredData.clear();
    for (const StockTransferRow &row : data)
        if (stock_rules::inPeriod(row.createdAt, dateFilter, now))
            filteredData.push_back(row);
    displayedData.clear();
    const QString wanted = searchText.toLower();
    for (const StockTransferRow &row : filteredData) {
        // A row is skipped only when a search text is given and none of the compared fields
        // contains it; case is ignored by lowering both sides.
        if (!wanted.isEmpty() && !row.itemNameAr.toLower().contains(wanted) && !row.itemNameEn.toLower().contains(wanted)
            && !row.fromBranchNameAr.toLower().contains(wanted) && !row.toBranchNameAr.toLower().contains(wanted)
            && !(row.hasNotes && row.notes.toLower().contains(wanted)))
            continue;
        displayedData.push_back(row);
    }
    calculateStatistics();
}

// Counts the displayed rows, so the totals follow the search as well as the period. Transfers 1 to
// 2 of 5 and 2 to 3 of 2.5 give 2 transfers, a quantity of 7.5 and 3 branches, since the set keeps
// branch 2 once.
void OnlineStockTransfersHistoryController::calculateStatistics()
{
    totalTransfers = int(displayedData.size());
    totalQuantity = 0;
    QSet<QString> branches;
    for (const StockTransferRow &row : displayedData) {
        totalQuantity += row.quantity;
        branches.insert(row.fromBranchId);
        branches.insert(row.toBranchId);
    }
    branchesCount = int(branches.size());
}

void OnlineStockTransfersHistoryController::filterByDate(const QString &value)
{
    dateFilter = value;
    applyFilters();
    update();
}

void OnlineStockTransfersHistoryController::resetFilters()
{
    // Only the period is reset; the search text stays in force.
    dateFilter = QStringLiteral("all");
    applyFilters();
    update();
}

void OnlineStockTransfersHistoryController::search(const QString &query)
{
    searchText = query;
    applyFilters();
    update();
}
