#pragma once

#include "core/services/database.h"

// The local data source of customers. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalCustomersData {
public:
    // Every customers row, in table order.
    SqlRows getData();
};
