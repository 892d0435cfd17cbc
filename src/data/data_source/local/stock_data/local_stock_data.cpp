#include "data/data_source/local/stock_data/local_stock_data.h"

#include "core/services/sqlite_service.h"

#include <QHash>
#include <QStringList>

namespace {

// The columns every stock read answers, over "s" (stock), "i" (items), "c" (categories).
// The unit price comes from the item's unit of the row's name in either language, so a
// row kept under the English name is priced too.
constexpr const char *kColumns =
    "SELECT s.id, 0 AS branch_id, s.items_id, s.unit_name, s.quantity, s.last_updated, s.last_purchase_price, "
    "NULL AS branch_name_ar, NULL AS branch_name_en, i.name_ar AS item_name_ar, i.name_en AS item_name_en, "
    "i.barcode AS barcode, i.categories_id AS items_categories_id, c.id AS categories_id, "
    "c.name_ar AS categories_name_ar, c.name_en AS categories_name_en, 0 AS unit_price ";

constexpr const char *kOrder = " ORDER BY s.last_updated DESC, i.name_ar ASC, s.id DESC";

// The WHERE clause of a query and its parameters. The text is matched literally (instr,
// not LIKE, so % and _ are plain characters).
std::string whereOf(const StockQuery &q, SqlParams &params)
{
    std::string where = " WHERE 1 = 1";
    if (q.lowStockOnly) {
        where += " AND s.quantity <= ?";
        params.push_back(q.lowThreshold);
    }
    if (!q.text.isEmpty()) {
        where += " AND (instr(lower(COALESCE(i.name_ar, '')), ?) > 0 OR instr(lower(COALESCE(i.name_en, '')), ?) > 0 "
                 "OR instr(lower(COALESCE(i.barcode, '')), ?) > 0 OR instr(lower(s.unit_name), ?) > 0)";
        const std::string wanted = q.text.toLower().toStdString();
        for (int i = 0; i < 4; ++i)
            params.push_back(wanted);
    }
    return where;
}

QString itemList(const std::vector<qint64> &ids)
{
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// Prices the rows read: the item's unit of the row's name (Arabic, else English), else
// the newest purchase line of the item in that unit, else 0. One read per source for the
// whole page, rather than one per row.
void priceRows(SqlRows &rows)
{
    if (rows.empty())
        return;
    std::vector<qint64> ids;
    for (const SqlRow &r : rows)
        ids.push_back(sqlvalue::integer(r["items_id"], 0));
    const QString list = itemList(ids);
    QHash<QString, double> byArabic, byEnglish, bought;
    // The unit's names in both languages, for a row kept under either.
    QHash<QString, std::pair<Json, Json>> names;
    // The ids are numbers read from the database, so they are spelled into the statement.
    const SqlRows units = SqliteService::db().query(
        ("SELECT items_id, unit_name_ar, unit_name_en, unit_price FROM items_units WHERE items_id IN (" + list
         + ") ORDER BY id DESC").toStdString());
    for (const SqlRow &u : units) {
        const QString item = sqlvalue::text(u["items_id"]) + QLatin1Char('\x1f');
        byArabic.insert(item + sqlvalue::text(u["unit_name_ar"]), sqlvalue::number(u["unit_price"]));
        byEnglish.insert(item + sqlvalue::text(u["unit_name_en"]), sqlvalue::number(u["unit_price"]));
        names.insert(item + sqlvalue::text(u["unit_name_en"]), {u["unit_name_ar"], u["unit_name_en"]});
    }
    // A row's Arabic name finds its unit before another unit's English one.
    for (const SqlRow &u : units)
        names.insert(sqlvalue::text(u["items_id"]) + QLatin1Char('\x1f') + sqlvalue::text(u["unit_name_ar"]),
                     {u["unit_name_ar"], u["unit_name_en"]});
    std::vector<qint64> unpriced;
    for (const SqlRow &r : rows) {
        const QString key = sqlvalue::text(r["items_id"]) + QLatin1Char('\x1f') + sqlvalue::text(r["unit_name"]);
        if (!byArabic.contains(key) && !byEnglish.contains(key))
            unpriced.push_back(sqlvalue::integer(r["items_id"], 0));
    }
    if (!unpriced.empty()) {
        for (const SqlRow &p : SqliteService::db().query(
                 ("SELECT CAST(product_id AS INTEGER) AS item, unit, unit_price FROM purchases_invoice_details "
                  "WHERE CAST(product_id AS INTEGER) IN (" + itemList(unpriced) + ") ORDER BY id ASC").toStdString()))
            bought.insert(sqlvalue::text(p["item"]) + QLatin1Char('\x1f') + sqlvalue::text(p["unit"]), sqlvalue::number(p["unit_price"]));
    }
    for (SqlRow &r : rows) {
        const QString key = sqlvalue::text(r["items_id"]) + QLatin1Char('\x1f') + sqlvalue::text(r["unit_name"]);
        if (byArabic.contains(key))
            r["unit_price"] = byArabic.value(key);
        else if (byEnglish.contains(key))
            r["unit_price"] = byEnglish.value(key);
        else if (bought.contains(key))
            r["unit_price"] = bought.value(key);
        else
            r["unit_price"] = 0;
        if (const auto unit = names.constFind(key); unit != names.constEnd()) {
            r["unit_name_ar"] = unit->first;
            r["unit_name_en"] = unit->second;
        }
    }
}

} // namespace

SqlRows LocalStockData::getData()
{
    return getPage(StockQuery{});
}

SqlRows LocalStockData::getPage(const StockQuery &query)
{
    SqlParams params;
    const std::string where = whereOf(query, params);
    // The page is chosen on the bare rows first; the priced columns are read for it only.
    std::string sql = std::string(kColumns)
        + "FROM (SELECT s.id AS pick FROM stock s LEFT JOIN items i ON i.id = s.items_id" + where + kOrder;
    if (query.limit >= 0) {
        sql += " LIMIT ? OFFSET ?";
        params.push_back(query.limit);
        params.push_back(query.offset);
    }
    sql += std::string(") p JOIN stock s ON s.id = p.pick LEFT JOIN items i ON i.id = s.items_id "
           "LEFT JOIN categories c ON c.id = i.categories_id") + kOrder;
    SqlRows rows = SqliteService::db().query(sql, params);
    priceRows(rows);
    return rows;
}

StockFigures LocalStockData::figuresOf(const StockQuery &query)
{
    SqlParams params{query.lowThreshold};
    const std::string where = whereOf(query, params);
    const SqlRow row = SqliteService::db().queryFirst(
        "SELECT COUNT(*) AS entries, COUNT(DISTINCT s.items_id) AS items, "
        "COALESCE(SUM(CASE WHEN s.quantity > 0 AND s.quantity <= ? THEN 1 ELSE 0 END), 0) AS low, "
        "COALESCE(SUM(CASE WHEN s.quantity = 0 THEN 1 ELSE 0 END), 0) AS out_of_stock "
        "FROM stock s LEFT JOIN items i ON i.id = s.items_id" + where,
        params);
    StockFigures f;
    f.totalEntries = sqlvalue::integer(row["entries"]);
    f.totalItems = sqlvalue::integer(row["items"]);
    f.lowStockCount = sqlvalue::integer(row["low"]);
    f.outOfStockCount = sqlvalue::integer(row["out_of_stock"]);
    return f;
}

SqlRows LocalStockData::getAdjustmentsHistory(qint64 stockId)
{
    return SqliteService::db().query(
        "SELECT sa.*, i.name_ar AS item_name_ar, i.name_en AS item_name_en, i.barcode AS barcode, "
        "(SELECT m.name FROM myadmin m WHERE m.id = sa.user_id) AS user_name "
        "FROM stock_adjustments sa LEFT JOIN stock s ON s.id = sa.stock_id LEFT JOIN items i ON i.id = s.items_id "
        "WHERE sa.stock_id = ? ORDER BY sa.created_at DESC, sa.id DESC LIMIT ?",
        {stockId, 50});
}
