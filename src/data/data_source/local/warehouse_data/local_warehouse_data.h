#pragma once

#include "core/services/database.h"

// The local data source of the warehouse. Reads catch nothing: a database error
// reaches the caller as DatabaseError (or the opening error).
class LocalWarehouseData {
public:
    // Every voucher, by "date DESC, created_at DESC".
    SqlRows getTransactions();
    // Every warehouse item with category_name_ar/en, category_prefix and
    // category_color, newest first.
    SqlRows getItems();
    // The active categories, by "sort_order ASC, name_ar ASC".
    SqlRows getCategories();
};
