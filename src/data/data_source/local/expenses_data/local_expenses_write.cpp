/*
 * Writes expenses: stamps times on a copy of the caller's map, then hands it to the database
 * layer.
 */
#include "data/data_source/local/expenses_data/local_expenses_data.h"

#include "core/class/operation_error.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"

qint64 LocalExpensesData::addData(const Json &expense)
{
    Json row = expense;
    row["expense_created_at"] = nowLocalIso().toStdString();
    row["expense_updated_at"] = nowLocalIso().toStdString();
    return SqliteService::db().insertRow("expenses", row);
}

qint64 LocalExpensesData::editData(const Json &expense)
{
    // A missing id reads as empty text, fails the number conversion and throws before anything is
    // written.
    const auto idValue = expense.find("id");
    const QString text = idValue == expense.end() ? QString() : sqlvalue::text(*idValue).trimmed();
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok)
        throw OperationError(QStringLiteral("رقم المصروف غير صالح: ") + text);

    Json values = expense;
    // The id goes to the WHERE clause instead, and a creation time sent by the caller is dropped
    // so the stored one stays.
    values.erase("id");
    values.erase("expense_created_at");
    values["expense_updated_at"] = nowLocalIso().toStdString();
    return SqliteService::db().updateRows("expenses", values, "id = ?", {id});
}

qint64 LocalExpensesData::deleteData(const SqlParam &expenseId)
{
    return SqliteService::db().remove("DELETE FROM expenses WHERE id = ?", {expenseId});
}
