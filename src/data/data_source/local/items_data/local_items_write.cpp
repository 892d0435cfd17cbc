/*
 * Writes a catalogue item together with its unit and add-on rows, with one transaction covering
 * each insert or edit. An edit updates the item row, remembers the old units, deletes the child
 * rows and inserts the given lists afresh. Units therefore get new rows each time, and their stock
 * quantity survives only by being matched by name to a remembered unit. Leaving early or by an
 * exception skips the commit.
 */
#include "data/data_source/local/items_data/local_items_data.h"

#include "core/class/operation_error.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"

#include <vector>

using local_fields::member;

namespace {

// A unit of the item before the edit, and whether a new entry has taken its quantity.
struct OldUnit {
    Json nameAr;
    Json nameEn;
    Json quantity;
    bool taken = false;
};

// Blank or non-text names match nothing, so two units that both lack an English name are not taken
// for the same unit.
bool sameName(const Json &a, const Json &b)
{
    return a.is_string() && b.is_string() && !a.get_ref<const std::string &>().empty() && a == b;
}

// The stored quantity a new unit entry carries over: that of the first old unit not yet
// taken with the same Arabic name, else with the same English name; 0 for a new unit.
Json carriedQuantity(std::vector<OldUnit> &old, const Json &entry)
{
    // The Arabic pass runs over all old units before English is tried, so an English match on an
    // earlier unit cannot beat an Arabic match on a later one.
    for (const char *key : {"unit_name_ar", "unit_name_en"}) {
        const Json name = member(entry, key);
        for (OldUnit &unit : old) {
            const Json &oldName = std::string_view(key) == "unit_name_ar" ? unit.nameAr : unit.nameEn;
            if (!unit.taken && sameName(oldName, name)) {
                // Each old quantity is handed out once: with one old "Box" holding 5, two new
                // "Box" entries get 5 and 0.
                unit.taken = true;
                return unit.quantity.is_null() ? Json(0) : unit.quantity;
            }
        }
    }
    return 0;
}

// With no old units, as for a new item, every unit starts at quantity 0. A value that is not an
// array adds no rows.
void insertUnitsAndAddons(Transaction &txn, const Json &itemId, const Json &units, const Json &addons,
                          std::vector<OldUnit> old = {})
{
    if (units.is_array()) {
        for (const Json &unit : units)
            txn.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) VALUES (?, ?, ?, ?, ?)",
                       {itemId, member(unit, "unit_name_ar"), member(unit, "unit_name_en"), member(unit, "unit_price"),
                        carriedQuantity(old, unit)});
    }
    if (addons.is_array()) {
        for (const Json &addon : addons)
            txn.insert("INSERT INTO items_addons (items_id, addons_name_ar, addons_name_en, addons_price) VALUES (?, ?, ?, ?)",
                       {itemId, member(addon, "addons_name_ar"), member(addon, "addons_name_en"), member(addon, "addons_price")});
    }
}

qint64 parsedId(const Json &item)
{
    // The id may arrive as a number or as text, so both go through text: " 12 " gives 12, while
    // "12a" throws before a transaction is opened.
    const QString text = sqlvalue::text(member(item, "id")).trimmed();
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok)
        throw OperationError(QStringLiteral("رقم الصنف غير صالح: ") + text);
    return id;
}

} // namespace

qint64 LocalItemsData::addData(const Json &item, const Json &units, const Json &addons)
{
    Transaction txn(SqliteService::db());
    const qint64 id = txn.insertRow("items", item);
    insertUnitsAndAddons(txn, id, units, addons);
    txn.commit();
    return id;
}

qint64 LocalItemsData::editData(const Json &item, const Json &units, const Json &addons)
{
    const qint64 id = parsedId(item);
    Transaction txn(SqliteService::db());
    if (txn.updateRows("items", item, "id = ?", {id}) < 1)
        return 0;

    // The old units must be read before the delete below, as their quantities are stored nowhere
    // else in this method.
    std::vector<OldUnit> old;
    for (const SqlRow &row : txn.query("SELECT unit_name_ar, unit_name_en, quantity FROM items_units WHERE items_id = ? ORDER BY id",
                                       {id}))
        old.push_back({row["unit_name_ar"], row["unit_name_en"], row["quantity"]});
    txn.remove("DELETE FROM items_units WHERE items_id = ?", {id});
    txn.remove("DELETE FROM items_addons WHERE items_id = ?", {id});
    insertUnitsAndAddons(txn, id, units, addons, std::move(old));
    txn.commit();
    return id;
}

qint64 LocalItemsData::deleteData(const SqlParam &itemId)
{
    return SqliteService::db().remove("DELETE FROM items WHERE id = ?", {itemId});
}
