#pragma once

#include "core/services/database.h"

// The local data source of suppliers. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalSupplierData {
public:
    // Every supplier row, in table order.
    SqlRows getData();
};
