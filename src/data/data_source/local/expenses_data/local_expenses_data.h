#pragma once

#include "core/services/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What the expenses list narrows by, all together: a category, a date range (one date
// alone is open-ended; a date that cannot be read is in no range) and a text found in the
// title, the description or the number.
struct ExpensesFilter {
    std::optional<QString> category;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QString search;
};

// The count and the amount of the expenses a filter keeps, over the whole table.
struct ExpensesSummary {
    qint64 count = 0;
    double total = 0;
};

// The local data source of expenses. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalExpensesData {
public:
    // Every expenses row, latest expense date first (then higher id first).
    SqlRows getData();
    // The rows the filter keeps in the same order, `limit` of them from `offset`
    // (a limit below 1: all of them).
    SqlRows getPage(const ExpensesFilter &filter, int limit, int offset);
    ExpensesSummary summaryOf(const ExpensesFilter &filter);
    // The stored categories, in the order the whole list first shows them.
    QStringList categories();

    // Record writes: every key of the map is an expenses column (others are refused).
    // Adds stamp expense_created_at and expense_updated_at, edits expense_updated_at
    // (local ISO-8601 time).
    qint64 addData(const Json &expense);   // new row id
    // The row is the map's "id" read as a whole number (throws when it is none); the
    // creation time never changes. Answers the rows changed.
    qint64 editData(const Json &expense);
    qint64 deleteData(const SqlParam &expenseId);   // rows deleted
};
