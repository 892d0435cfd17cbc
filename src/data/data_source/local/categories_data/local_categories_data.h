#pragma once

#include "core/services/database.h"

// The local data source of categories. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalCategoriesData {
public:
    // Every categories row, in table order.
    SqlRows getData();
};
