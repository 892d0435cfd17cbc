#pragma once

#include "core/services/database.h"

// The local data source of expenses. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalExpensesData {
public:
    // Every expenses row, latest expense date first (then higher id first).
    SqlRows getData();

    // Record writes: every key of the map is an expenses column (others are refused).
    // Adds stamp expense_created_at and expense_updated_at, edits expense_updated_at
    // (local ISO-8601 time).
    qint64 addData(const Json &expense);   // new row id
    // The row is the map's "id" read as a whole number (throws when it is none); the
    // creation time never changes. Answers the rows changed.
    qint64 editData(const Json &expense);
    qint64 deleteData(const SqlParam &expenseId);   // rows deleted
};
