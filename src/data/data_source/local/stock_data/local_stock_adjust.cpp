/*
 * Sets a stock row to a counted quantity, moves the matching unit quantity by the same difference
 * and logs the adjustment, all in one transaction. Each failure, including a refused count, is
 * thrown and turned into an error answer at the end.
 */
#include "data/data_source/local/stock_data/local_stock_data.h"

#include "core/class/operation_error.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <exception>

// The finite check is needed beside the comparison because NaN < 0 is false and would pass.
Json LocalStockData::updateStockQuantity(qint64 stockId, double newQuantity, const QString &reason, const QString &notes,
                                         const QString &userId)
{
    try {
        // A count is what is on the shelf: never below zero, always a number.
        if (!std::isfinite(newQuantity) || newQuantity < 0)
            throw OperationError(QStringLiteral("الكمية يجب أن تكون رقماً لا يقل عن صفر"));
        Transaction txn(SqliteService::db());
        const SqlRow row = txn.queryFirst("SELECT * FROM stock WHERE id = ?", {stockId});
        if (row.is_null())
            throw OperationError(QStringLiteral("عنصر المخزون غير موجود"));
        const double oldQuantity = sqlvalue::number(row["quantity"]);
        const QString itemId = sqlvalue::text(row["items_id"]);
        const QString unitName = sqlvalue::text(row["unit_name"]);
        // Signed: a count of 7 over a stored 10 gives -3.
        const double difference = newQuantity - oldQuantity;

        txn.update("UPDATE stock SET quantity = ?, last_updated = ? WHERE id = ?", {newQuantity, nowLocalIso(), stockId});

        const SqlRow unit = txn.queryFirst(
            "SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?)",
            {itemId, unitName, unitName});
        if (!unit.is_null()) {
            // The unit moves by the difference and is not set to the count, as it may hold another
            // figure. It stops at 0: a unit at 2 with a difference of -3 becomes 0.
            const double moved = std::max(0.0, sqlvalue::number(unit["quantity"]) + difference);
            txn.update("UPDATE items_units SET quantity = ? WHERE id = ?", {moved, unit["id"]});
        }

        // The log keeps the stock row's own difference, even where the unit stopped at 0. An empty
        // user id is stored as NULL.
        txn.insert("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, notes, user_id, "
                   "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {stockId, oldQuantity, newQuantity, difference, reason, notes,
                    userId.isEmpty() ? SqlParam(nullptr) : SqlParam(userId), nowLocalIso()});
        txn.commit();
        return Json{{"status", "success"}, {"message", "تم تحديث المخزون بنجاح"}};
    } catch (const std::exception &e) {
        return Json{{"status", "error"}, {"message", database_fault::userText(e).toStdString()}};
    }
}
