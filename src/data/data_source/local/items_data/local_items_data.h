#pragma once

#include "core/services/database.h"
#include "data/model/items_model.h"

#include <optional>
#include <vector>

// The local data source of catalogue items. Item rows carry the "items_" and
// "categories_" column names of local_item_rows.h. Reads catch nothing: a database
// error reaches the caller as DatabaseError (or the opening error).
class LocalItemsData {
public:
    // Every item row, each with "units" and "addons" lists (empty when none).
    SqlRows getData();
    // The same catalogue as records, read straight from three statements (no row maps):
    // what ItemsModel::fromJson makes of getData(), item for item. Safe on the database
    // worker. Throws DatabaseError, or ReadError for a value of the wrong kind.
    // With `firstItems`, only that many items from the start of the list, so that a
    // long catalogue's first page can be shown before the rest is read.
    std::vector<ItemsModel> getItems(std::optional<int> firstItems = std::nullopt);
    // The item row with "units"; null when there is no such item.
    Json getUnitsForItem(qint64 itemId);
    // The item row with "addons"; null when there is no such item.
    Json getAddonsForItem(qint64 itemId);

    // Whether an item carries exactly this barcode.
    bool barcodeExists(const QString &barcode);

    // Writes of an item with its units ([{"unit_name_ar", "unit_name_en", "unit_price"}])
    // and add-ons ([{"addons_name_ar", "addons_name_en", "addons_price"}]), in list order;
    // other keys of an entry are ignored, every key of the item map is an items column.
    // Each save is one transaction.

    // Answers the new item id.
    qint64 addData(const Json &item, const Json &units, const Json &addons);
    // Replaces the item's row (by the map's "id"), its units and its add-ons. A unit that
    // stays (same Arabic name, else same English name as an old unit) keeps its stored
    // quantity on hand. Answers the item id, or 0 without writing when no item has it.
    qint64 editData(const Json &item, const Json &units, const Json &addons);
    // Rows deleted; the units and add-ons go with the item, its stock rows stay.
    qint64 deleteData(const SqlParam &itemId);
};
