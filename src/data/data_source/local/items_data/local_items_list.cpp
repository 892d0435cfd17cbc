// The catalogue list read straight into records: the items screen shows ten thousand
// items, and row maps turned into records cost several times the reads themselves.
#include "data/data_source/local/items_data/local_items_data.h"
#include "core/services/database_fault.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_item_rows.h"
#include "platform/console.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// One statement stepped to its end; finalized whatever happens.
class Rows {
public:
    Rows(sqlite3 *db, const std::string &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Rows() { sqlite3_finalize(m_stmt); }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    bool next()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    int type(int column) const { return sqlite3_column_type(m_stmt, column); }
    qint64 whole(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString string(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text ? text : "", sqlite3_column_bytes(m_stmt, column));
    }
    // The value as a row map holds it, for the kind errors of the read rules.
    Json value(int column) const
    {
        switch (type(column)) {
        case SQLITE_INTEGER: return Json(static_cast<std::int64_t>(whole(column)));
        case SQLITE_FLOAT: return Json(sqlite3_column_double(m_stmt, column));
        case SQLITE_NULL: return Json(nullptr);
        default: return Json(string(column).toStdString());
        }
    }

    // field::textForm: numbers by their kind, null as "null".
    QString textForm(int column) const
    {
        switch (type(column)) {
        case SQLITE_INTEGER: return QString::number(whole(column));
        case SQLITE_FLOAT: return json::formNumber(sqlite3_column_double(m_stmt, column));
        case SQLITE_NULL: return QStringLiteral("null");
        default: return string(column);
        }
    }
    // field::textOrNull: text, none for null, a number refused.
    OptText textOrNull(int column, const char *key) const
    {
        if (type(column) == SQLITE_NULL)
            return std::nullopt;
        if (type(column) != SQLITE_TEXT && type(column) != SQLITE_BLOB)
            field::fail(key, "text or null", value(column));
        return string(column);
    }
    // field::text: text only.
    QString text(int column, const char *key) const
    {
        if (type(column) != SQLITE_TEXT && type(column) != SQLITE_BLOB)
            field::fail(key, "text", value(column));
        return string(column);
    }
    // A price as the item record keeps it: no text for a missing or zero price.
    QString price(int column) const
    {
        if (type(column) == SQLITE_NULL)
            return QString(QLatin1String(""));
        const QString form = textForm(column);
        if (form == QLatin1String("0") || form == QLatin1String("0.0") || form == QLatin1String("0.00"))
            return QString(QLatin1String(""));
        return form;
    }

private:
    [[noreturn]] void fail() const { raiseSqliteError(m_db, sqlite3_extended_errcode(m_db)); }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The rows of a per-item list (items_id first), in item order, dealt out to their items;
// a bad row empties its item's list, as ItemsModel::fromJson does.
template <class Entry, class Read>
void dealOut(sqlite3 *db, const char *sql, std::vector<ItemsModel> &items, const std::vector<qint64> &ids,
             std::vector<Entry> ItemsModel::*list, const char *errorLine, Read read)
{
    Rows rows(db, sql);
    std::size_t at = 0;
    qint64 spoiled = -1;
    while (rows.next()) {
        const qint64 owner = rows.whole(0);
        while (at < ids.size() && ids[at] < owner)
            ++at;
        if (at == ids.size() || ids[at] != owner || owner == spoiled)
            continue;
        try {
            (items[at].*list).push_back(read(rows));
        } catch (const ReadError &e) {
            console::line(QString::fromUtf8(errorLine) + QString::fromUtf8(e.what()));
            (items[at].*list).clear();
            spoiled = owner;
        }
    }
}

} // namespace

std::vector<ItemsModel> LocalItemsData::getItems(std::optional<int> firstItems)
{
    Database &db = SqliteService::db();
    std::lock_guard lock(db.mutex());
    sqlite3 *handle = db.handle();
    std::vector<ItemsModel> items;
    std::vector<qint64> ids;
    {
        std::string sql = std::string(kLocalItemRowsSelect) + " ORDER BY items.id";
        if (firstItems)
            sql += " LIMIT " + std::to_string(std::max(0, *firstItems));
        Rows rows(handle, sql);
        // The columns in the order of kLocalItemRowsSelect.
        while (rows.next()) {
            ItemsModel m;
            ids.push_back(rows.whole(0));
            m.itemsId = rows.textForm(0);
            m.itemsNameAr = rows.textOrNull(1, "items_name_ar");
            m.itemsNameEn = rows.textOrNull(2, "items_name_en");
            m.itemsDescriptionAr = rows.textOrNull(3, "items_description_ar");
            m.itemsDescriptionEn = rows.textOrNull(4, "items_description_en");
            m.itemsImage = rows.textOrNull(5, "items_image");
            m.itemsCategoriesId = rows.textForm(6);
            m.itemsBarcode = rows.textOrNull(7, "items_barcode");
            m.categoriesId = rows.textForm(8);
            m.categoriesNameAr = rows.textOrNull(9, "categories_name_ar");
            m.categoriesNameEn = rows.textOrNull(10, "categories_name_en");
            m.branchId = QStringLiteral("null");
            items.push_back(std::move(m));
        }
    }
    if (items.empty())
        return items;
    // A first page reads the units and add-ons of its own items only.
    const std::string upTo = firstItems ? " WHERE items_id <= " + std::to_string(ids.back()) : std::string();
    dealOut(handle, ("SELECT items_id, unit_name_ar, unit_name_en, unit_price, quantity FROM items_units" + upTo
                     + " ORDER BY items_id, id").c_str(),
            items, ids, &ItemsModel::units, "❌ خطأ في قراءة الوحدات: ", [](const Rows &r) {
                ItemUnit u;
                u.unitNameAr = r.text(1, "unit_name_ar");
                u.unitNameEn = r.text(2, "unit_name_en");
                u.unitPrice = r.price(3);
                u.quantity = r.textForm(4);
                return u;
            });
    dealOut(handle,
            ("SELECT items_id, addons_name_ar, addons_name_en, addons_price, quantity FROM items_addons" + upTo
             + " ORDER BY items_id, id").c_str(),
            items, ids, &ItemsModel::addons, "❌ خطأ في قراءة الاضافات : ", [](const Rows &r) {
                ItemAddons a;
                a.addonsNameAr = r.text(1, "addons_name_ar");
                a.addonsNameEn = r.text(2, "addons_name_en");
                a.addonsPrice = r.textForm(3);
                a.quantity = r.textForm(4);
                return a;
            });
    return items;
}
