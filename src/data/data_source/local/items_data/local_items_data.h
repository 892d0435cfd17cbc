#pragma once

#include "core/services/database.h"

// The local data source of catalogue items. Item rows carry the "items_" and
// "categories_" column names of local_item_rows.h. Reads catch nothing: a database
// error reaches the caller as DatabaseError (or the opening error).
class LocalItemsData {
public:
    // Every item row, each with "units" and "addons" lists (empty when none).
    SqlRows getData();
    // The item row with "units"; null when there is no such item.
    Json getUnitsForItem(qint64 itemId);
    // The item row with "addons"; null when there is no such item.
    Json getAddonsForItem(qint64 itemId);
};
