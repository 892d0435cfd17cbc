#include "data/data_source/local/financial_reports_data/report_line_sums.h"

#include <cstring>
#include <unordered_map>

namespace report_line_sums {

LineReader::LineReader(Database &db, const char *sql, const QString &from, const QString &next)
    : m_db(db), m_hold(db.mutex())
{
    prepare(sql);
    const QByteArray a = from.toUtf8(), b = next.toUtf8();
    sqlite3_bind_text(m_stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_stmt, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

LineReader::LineReader(Database &db, const char *sql, qint64 first, qint64 last)
    : m_db(db), m_hold(db.mutex())
{
    prepare(sql);
    sqlite3_bind_int64(m_stmt, 1, first);
    sqlite3_bind_int64(m_stmt, 2, last);
}

LineReader::LineReader(Database &db, const char *sql)
    : m_db(db), m_hold(db.mutex())
{
    prepare(sql);
}

void LineReader::prepare(const char *sql)
{
    if (sqlite3_prepare_v2(m_db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(m_db.handle());
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError(error);
    }
}

LineReader::~LineReader()
{
    sqlite3_finalize(m_stmt);
}

bool LineReader::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError(sqlite3_errmsg(m_db.handle()));
}

namespace {

// A column's value as bytes that tell kinds and values apart, to find a group without
// building its key for every line.
void appendKey(std::string &out, sqlite3_stmt *stmt, int column)
{
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) {
        out.push_back('n');
    } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(stmt, column);
        out.push_back('d');
        out.append(reinterpret_cast<const char *>(&v), sizeof v);
    } else {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const std::uint32_t size = text ? std::uint32_t(std::strlen(text)) : 0;
        out.push_back('t');
        out.append(reinterpret_cast<const char *>(&size), sizeof size);
        out.append(text ? text : "", size);
    }
}

constexpr std::size_t kNone = std::size_t(-1);

// Whether the column holds the value of the key.
bool sameValue(const SqlKey &key, sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return key.kind == 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return key.kind == 1 && key.num == sqlite3_column_double(stmt, column);
    default: {
        if (key.kind != 2)
            return false;
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const std::size_t size = text ? std::strlen(text) : 0;
        return key.text.size() == size && std::memcmp(key.text.data(), text ? text : "", size) == 0;
    }
    }
}

template <class Group>
std::vector<std::pair<SqlKey, Group>> sortedByKey(std::vector<std::pair<SqlKey, Group>> groups)
{
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return groups;
}

} // namespace

LineSums readLines(Database &db, const char *invoices, const char *details, const QString &from, const QString &next,
                   bool withAddons)
{
    LineSums out;
    struct NameGroup {
        LineSums::ByName sums;
        DistinctIds ids;
    };
    struct ProductGroup {
        LineSums::ByProduct sums;
        DistinctIds ids;
        std::size_t name = 0;
        std::size_t sameId = kNone;   // the next group of the same product id
    };
    std::vector<std::pair<SqlKey, NameGroup>> names;
    std::vector<std::pair<SqlKeyPair, ProductGroup>> products;
    std::unordered_map<std::string, std::size_t> nameIndex, productIndex;
    std::vector<std::pair<qint64, std::size_t>> lineProduct;   // line id → product group
    std::string key, nameKey;

    const std::string sql = "SELECT d.id, d.invoice_id, d.product_id, d.product_name, d.quantity, d.total_price, "
                            "d.unit_price FROM " + std::string(details) + " d JOIN " + invoices + " x ON x.id = d.invoice_id "
                            "WHERE x.created_at >= ? AND x.created_at < ?";
    {
        LineReader lines(db, sql.c_str(), from, next);
        while (lines.next()) {
            sqlite3_stmt *row = lines.row();
            // Found by its id (short), then by its name among the groups of that id
            // (nearly always the only one).
            key.clear();
            appendKey(key, row, 2);
            auto byId = productIndex.find(key);
            std::size_t index = byId == productIndex.end() ? kNone : byId->second;
            std::size_t lastOfId = kNone;
            for (; index != kNone; index = products[index].second.sameId) {
                lastOfId = index;
                if (sameValue(products[index].first.second, row, 3))
                    break;
            }
            if (index == kNone) {
                nameKey.clear();
                appendKey(nameKey, row, 3);
                auto named = nameIndex.find(nameKey);
                if (named == nameIndex.end()) {
                    named = nameIndex.emplace(nameKey, names.size()).first;
                    names.push_back({SqlKey::of(row, 3), NameGroup{}});
                }
                ProductGroup group;
                group.name = named->second;
                index = products.size();
                products.push_back({SqlKeyPair{SqlKey::of(row, 2), SqlKey::of(row, 3)}, std::move(group)});
                if (lastOfId == kNone)
                    productIndex.emplace(key, index);
                else
                    products[lastOfId].second.sameId = index;
            }
            const std::size_t found = index;
            ProductGroup &p = products[found].second;
            NameGroup &n = names[p.name].second;
            const bool invoiced = sqlite3_column_type(row, 1) != SQLITE_NULL;
            const qint64 invoice = sqlite3_column_int64(row, 1);
            p.sums.quantity.add(row, 4);
            p.sums.revenue.add(row, 5);
            n.sums.quantity.add(row, 4);
            n.sums.revenue.add(row, 5);
            if (invoiced) {
                p.ids.add(invoice);
                n.ids.add(invoice);
            }
            out.quantity.add(row, 4);
            out.revenue.add(row, 5);
            if (sqlite3_column_type(row, 6) != SQLITE_NULL) {
                n.sums.unitPrices.add(row, 6);
                ++n.sums.priced;
                out.unitPrices.add(row, 6);
                ++out.unitPriceCount;
            }
            if (withAddons)
                lineProduct.push_back({sqlite3_column_int64(row, 0), found});
        }
    }

    if (withAddons && !lineProduct.empty()) {
        // Add-ons that still belong to their item: (item id, Arabic name).
        std::set<std::pair<qint64, std::string>> itemAddons;
        {
            LineReader rows(db, "SELECT items_id, addons_name_ar FROM items_addons WHERE addons_name_ar IS NOT NULL");
            while (rows.next()) {
                const SqlKey name = SqlKey::of(rows.row(), 1);
                itemAddons.emplace(SqlKey::of(rows.row(), 0).whole().value_or(0), name.kind == 2 ? name.text : std::string());
            }
        }
        // The add-ons of the period's lines: one range of the add-ons' line index, each row
        // kept when its line is one of the period's (the lines of a period lie close together).
        std::sort(lineProduct.begin(), lineProduct.end());
        LineReader addons(db,
            "SELECT invoice_detail_id, addons_name, addons_quantity, addons_price FROM sales_invoice_addons "
            "WHERE invoice_detail_id >= ? AND invoice_detail_id <= ? ORDER BY invoice_detail_id",
            lineProduct.front().first, lineProduct.back().first);
        while (addons.next()) {
            sqlite3_stmt *row = addons.row();
            const qint64 line = sqlite3_column_int64(row, 0);
            const auto at = std::lower_bound(lineProduct.begin(), lineProduct.end(), std::pair<qint64, std::size_t>{line, 0});
            if (at == lineProduct.end() || at->first != line)
                continue;
            const SqlKeyPair &product = products[at->second].first;
            const SqlKey addonName = SqlKey::of(row, 1);
            const std::optional<qint64> item = product.first.whole();
            if (!item || addonName.kind != 2 || !itemAddons.count({*item, addonName.text}))
                continue;
            LineSums::Addon &add = out.addons[{product.second.text, addonName.text}];
            add.quantity.add(row, 2);
            // The product of two columns, typed as SQLite types it.
            const int tq = sqlite3_column_type(row, 2), tp = sqlite3_column_type(row, 3);
            if (tq == SQLITE_NULL || tp == SQLITE_NULL)
                continue;
            add.revenue.any = true;
            if (tq == SQLITE_INTEGER && tp == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(row, 2) * sqlite3_column_int64(row, 3);
                add.revenue.whole += v;
                add.revenue.inOrder += double(v);
            } else {
                const double v = sqlite3_column_double(row, 2) * sqlite3_column_double(row, 3);
                add.revenue.anyReal = true;
                add.revenue.real += v;
                add.revenue.inOrder += v;
            }
        }
    }

    std::sort(products.begin(), products.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    out.byProduct.reserve(products.size());
    for (auto &[k, group] : products) {
        group.sums.invoices = group.ids.count();
        if (k.first.kind != 0 && (out.byProduct.empty() || !(out.byProduct.back().first.first == k.first)))
            ++out.productIds;
        out.byProduct.push_back({k, group.sums});
    }
    std::vector<std::pair<SqlKey, LineSums::ByName>> byName;
    byName.reserve(names.size());
    for (auto &[k, group] : names) {
        group.sums.invoices = group.ids.count();
        byName.push_back({k, group.sums});
    }
    out.byName = sortedByKey(std::move(byName));
    return out;
}

namespace {

std::mutex g_sharedMutex;
int g_scopes = 0;
struct Kept {
    QString from, next;
    qint64 changes = -1, version = -1;
    std::shared_ptr<const LineSums> sums;
} g_kept;

} // namespace

std::shared_ptr<const LineSums> saleLines(Database &db, const QString &from, const QString &next, bool withAddons)
{
    // Held across the stamp and the read: no write of this connection comes between.
    std::lock_guard hold(db.mutex());
    bool sharing = false;
    {
        std::lock_guard lock(g_sharedMutex);
        sharing = g_scopes > 0;
    }
    if (!sharing)
        return std::make_shared<const LineSums>(readLines(db, "sales_invoices", "sales_invoice_details", from, next, withAddons));
    // A write of this connection moves the change count, one of another connection the
    // data version: either one reads the lines again.
    const qint64 changes = sqlite3_total_changes64(db.handle());
    const qint64 version = sqlvalue::integer(db.queryValue("PRAGMA data_version"));
    {
        std::lock_guard lock(g_sharedMutex);
        if (g_kept.sums && g_kept.from == from && g_kept.next == next && g_kept.changes == changes && g_kept.version == version)
            return g_kept.sums;
    }
    auto sums = std::make_shared<const LineSums>(readLines(db, "sales_invoices", "sales_invoice_details", from, next, true));
    std::lock_guard lock(g_sharedMutex);
    if (g_scopes > 0)
        g_kept = Kept{from, next, changes, version, sums};
    return sums;
}

SharedReads::SharedReads()
{
    std::lock_guard lock(g_sharedMutex);
    ++g_scopes;
}

SharedReads::~SharedReads()
{
    std::lock_guard lock(g_sharedMutex);
    if (--g_scopes == 0)
        g_kept = Kept{};
}

} // namespace report_line_sums
