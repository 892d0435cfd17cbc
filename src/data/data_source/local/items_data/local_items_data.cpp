/*
 * Reads items from the local database as JSON, with their units and add-ons nested inside. The
 * full list is put together by merging sorted reads under the connection's lock, while a single
 * item is read first and its units or add-ons fetched if it exists. Barcode lookups just test for
 * a matching row.
 */
#include "data/data_source/local/items_data/local_items_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_item_rows.h"

#include <mutex>

namespace {

Json rowsOf(Database &db, const char *sql, const Json &itemId)
{
    Json list = Json::array();
    for (SqlRow &row : db.query(sql, {itemId}))
        list.push_back(std::move(row));
    return list;
}

constexpr const char *kUnits = "SELECT * FROM items_units WHERE items_id = ? ORDER BY id";
constexpr const char *kAddons = "SELECT * FROM items_addons WHERE items_id = ? ORDER BY id";

Json itemRow(Database &db, qint64 itemId)
{
    return db.queryFirst(std::string(kLocalItemRowsSelect) + " WHERE items.id = ?", {itemId});
}

} // namespace

SqlRows LocalItemsData::getData()
{
    Database &db = SqliteService::db();
    // Three reads for the whole list, not two per item: units and add-ons come in item
    // order and are dealt out to their items.
    std::lock_guard lock(db.mutex());
    SqlRows items = db.query(std::string(kLocalItemRowsSelect) + " ORDER BY items.id");
    // Merges one sorted child read into the items in a single pass. Both sides must ascend by item
    // id, since the position only moves forward.
    const auto dealOut = [&db, &items](const char *sql, const char *key) {
        // Items without any child row still get an empty list under the key.
        for (SqlRow &item : items)
            item[key] = Json::array();
        std::size_t at = 0;
        for (SqlRow &row : db.query(sql)) {
            const qint64 owner = sqlvalue::integer(row["items_id"]);
            // With items 1, 2, 4 and child rows owned by 1, 3, 4, the row of 3 moves the position
            // on to item 4, matches nothing and is left out; the row of 4 then matches there.
            while (at < items.size() && sqlvalue::integer(items[at]["items_id"]) < owner)
                ++at;
            if (at < items.size() && sqlvalue::integer(items[at]["items_id"]) == owner)
                items[at][key].push_back(std::move(row));
        }
    };
    dealOut("SELECT * FROM items_units ORDER BY items_id, id", "units");
    dealOut("SELECT * FROM items_addons ORDER BY items_id, id", "addons");
    return items;
}

Json LocalItemsData::getUnitsForItem(qint64 itemId)
{
    Database &db = SqliteService::db();
    Json item = itemRow(db, itemId);
    // An unknown id gives null, returned as it is without a second read.
    if (!item.is_null())
        item["units"] = rowsOf(db, kUnits, itemId);
    return item;
}

Json LocalItemsData::getAddonsForItem(qint64 itemId)
{
    Database &db = SqliteService::db();
    Json item = itemRow(db, itemId);
    if (!item.is_null())
        item["addons"] = rowsOf(db, kAddons, itemId);
    return item;
}

bool LocalItemsData::barcodeExists(const QString &barcode)
{
    // The selected constant 1 is never null, so a null result can only mean that no row matched.
    return !SqliteService::db().queryValue("SELECT 1 FROM items WHERE barcode = ? LIMIT 1", {barcode}).is_null();
}
