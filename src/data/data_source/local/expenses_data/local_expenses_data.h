#pragma once

#include "core/services/database.h"

// The local data source of expenses. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalExpensesData {
public:
    // Every expenses row, latest expense date first (then higher id first).
    SqlRows getData();
};
