#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "core/services/database_fault.h"

#include <cstdint>
#include <cstring>
#include <QDate>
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
    if (const int rc = sqlite3_prepare_v2(m_db.handle(), sql, -1, &m_stmt, nullptr); rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        raiseSqliteError(m_db.handle(), rc);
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
    raiseSqliteError(m_db.handle(), rc);
}

namespace {

constexpr std::size_t kNone = std::size_t(-1);

// "0" or a whole number without sign or leading zero, of at most six digits (an item id);
// -1 for any other text.
qint64 plainNumber(const char *text)
{
    if (text[0] < '0' || text[0] > '9' || (text[0] == '0' && text[1] != '\0'))
        return -1;
    qint64 v = 0;
    int i = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        if (i >= 6)
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return text[i] == '\0' ? v : -1;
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
    // A line's numbers, each column read once.
    struct Line {
        qint64 invoice = 0;
        Cell quantity, total, unitPrice;
    };
    // What a line adds to its group, kept small and apart from the group's key: a month is
    // some hundred thousand lines over thousands of groups, and the time goes in reaching
    // them. The lines come invoice after invoice, so an invoice is counted once per group
    // by comparing it with the group's last one.
    struct Sums {
        SqlSum quantity, revenue, unitPrices;
        qint64 priced = 0;
        qint64 invoices = 0;
        qint64 lastInvoice = 0;
        bool anyInvoice = false;

        void add(const Line &line)
        {
            quantity.add(line.quantity.type, line.quantity.integer, line.quantity.real);
            revenue.add(line.total.type, line.total.integer, line.total.real);
            if (line.unitPrice.type != SQLITE_NULL) {
                unitPrices.add(line.unitPrice.type, line.unitPrice.integer, line.unitPrice.real);
                ++priced;
            }
            const qint64 invoice = line.invoice;
            if (!anyInvoice || invoice != lastInvoice) {
                anyInvoice = true;
                lastInvoice = invoice;
                ++invoices;
            }
        }
    };
    // A group's sums with what tells its name from another's, so that a line reaches one
    // place only; whether its name is shared is copied here when it becomes so.
    struct Product {
        Sums sums;
        std::size_t name = 0;
        std::size_t sameId = kNone;   // the next group of the same product id
        bool sharedName = false;
        int nameKind = 0;             // as SqlKey: 0 null, 1 number, 2 text
        double nameNumber = 0;
        std::string nameText;
        std::optional<qint64> item;   // the product id as an item id, if it is one

        bool sameName(sqlite3_stmt *row, int column) const
        {
            switch (sqlite3_column_type(row, column)) {
            case SQLITE_NULL:
                return nameKind == 0;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                return nameKind == 1 && nameNumber == sqlite3_column_double(row, column);
            default: {
                if (nameKind != 2)
                    return false;
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
                const std::size_t size = text ? std::strlen(text) : 0;
                return nameText.size() == size && std::memcmp(nameText.data(), text ? text : "", size) == 0;
            }
            }
        }
    };
    struct Name {
        SqlKey key;
        std::size_t firstProduct = kNone;
        // A name that more than one product id bears is summed on its own, line by line;
        // a name of one product id has that product's sums.
        bool shared = false;
        Sums sums;
    };
    std::vector<Product> products;
    std::vector<SqlKeyPair> productKeys;
    std::vector<Name> names;
    std::unordered_map<std::string, std::size_t> nameIndex, productIndex;
    std::vector<std::pair<qint64, std::size_t>> lineProduct;   // line id → product group
    std::vector<std::size_t> byNumber;   // first group of a plain whole number id
    std::string key, nameKey;

    // Ordered by the invoices' index, so an invoice's lines come together.
    const std::string sql = "SELECT d.id, d.invoice_id, d.product_id, d.product_name, d.quantity, d.total_price, "
                            "d.unit_price FROM " + std::string(details) + " d JOIN " + invoices + " x ON x.id = d.invoice_id "
                            "WHERE x.created_at >= ? AND x.created_at < ? ORDER BY x.created_at, x.id";
    {
        LineReader lines(db, sql.c_str(), from, next);
        while (lines.next()) {
            sqlite3_stmt *row = lines.row();
            // Found by its id, then by its name among the groups of that id (nearly always
            // the only one); a plain whole number id ("123") is looked up in a table by number.
            const char *idText = sqlite3_column_type(row, 2) == SQLITE_TEXT
                                     ? reinterpret_cast<const char *>(sqlite3_column_text(row, 2)) : nullptr;
            const qint64 plainId = idText ? plainNumber(idText) : -1;
            std::size_t index = kNone;
            if (plainId >= 0) {
                if (std::size_t(plainId) < byNumber.size())
                    index = byNumber[std::size_t(plainId)];
            } else {
                key.clear();
                appendKey(key, row, 2);
                const auto byId = productIndex.find(key);
                index = byId == productIndex.end() ? kNone : byId->second;
            }
            std::size_t lastOfId = kNone;
            for (; index != kNone; index = products[index].sameId) {
                lastOfId = index;
                if (products[index].sameName(row, 3))
                    break;
            }
            if (index == kNone) {
                nameKey.clear();
                appendKey(nameKey, row, 3);
                auto named = nameIndex.find(nameKey);
                index = products.size();
                if (named == nameIndex.end()) {
                    named = nameIndex.emplace(nameKey, names.size()).first;
                    names.push_back(Name{SqlKey::of(row, 3), index, false, {}});
                } else if (!names[named->second].shared) {
                    // A second id under this name: its sums so far are its first product's.
                    Name &n = names[named->second];
                    n.shared = true;
                    n.sums = products[n.firstProduct].sums;
                    for (Product &other : products)
                        if (other.name == named->second)
                            other.sharedName = true;
                }
                const SqlKeyPair groupKey{SqlKey::of(row, 2), SqlKey::of(row, 3)};
                Product group;
                group.name = named->second;
                group.sharedName = names[named->second].shared;
                group.nameKind = groupKey.second.kind;
                group.nameNumber = groupKey.second.num;
                group.nameText = groupKey.second.text;
                group.item = groupKey.first.whole();
                products.push_back(std::move(group));
                productKeys.push_back(groupKey);
                if (lastOfId != kNone) {
                    products[lastOfId].sameId = index;
                } else if (plainId >= 0) {
                    if (std::size_t(plainId) >= byNumber.size())
                        byNumber.resize(std::size_t(plainId) + 1, kNone);
                    byNumber[std::size_t(plainId)] = index;
                } else {
                    productIndex.emplace(key, index);
                }
            }
            Line line;
            line.invoice = sqlite3_column_int64(row, 1);
            line.quantity.read(row, 4);
            line.total.read(row, 5);
            line.unitPrice.read(row, 6);
            Product &p = products[index];
            p.sums.add(line);
            if (p.sharedName)
                names[p.name].sums.add(line);
            out.quantity.add(line.quantity.type, line.quantity.integer, line.quantity.real);
            out.revenue.add(line.total.type, line.total.integer, line.total.real);
            if (line.unitPrice.type != SQLITE_NULL) {
                out.unitPrices.add(line.unitPrice.type, line.unitPrice.integer, line.unitPrice.real);
                ++out.unitPriceCount;
            }
            if (withAddons)
                lineProduct.push_back({sqlite3_column_int64(row, 0), index});
        }
    }

    if (withAddons && !lineProduct.empty()) {
        // Add-ons that still belong to their item: their Arabic names by item id.
        std::unordered_map<qint64, std::vector<std::string>> itemAddons;
        {
            LineReader rows(db, "SELECT items_id, addons_name_ar FROM items_addons WHERE addons_name_ar IS NOT NULL");
            while (rows.next()) {
                const SqlKey name = SqlKey::of(rows.row(), 1);
                itemAddons[SqlKey::of(rows.row(), 0).whole().value_or(0)].push_back(name.kind == 2 ? name.text : std::string());
            }
        }
        struct AddonGroup {
            std::pair<std::string, std::string> key;
            LineSums::Addon sums;
        };
        std::vector<AddonGroup> addonGroups;
        // Add-ons are grouped by product name and add-on name: each product group knows its
        // name's place, found once, and each name the add-on groups under it.
        std::unordered_map<std::string, std::size_t> nameOfText;
        std::vector<std::vector<std::size_t>> groupsOfName;
        std::vector<std::size_t> textOfProduct(products.size(), kNone);
        // The add-ons of the period's lines: one range of the add-ons' line index, each row
        // kept when its line is one of the period's (the lines of a period lie close together,
        // so their groups are kept in a table by line id over that range).
        qint64 firstLine = lineProduct.front().first, lastLine = firstLine;
        for (const auto &entry : lineProduct) {
            firstLine = std::min(firstLine, entry.first);
            lastLine = std::max(lastLine, entry.first);
        }
        const std::size_t span = std::size_t(lastLine - firstLine) + 1;
        const bool byTable = span <= 16 * lineProduct.size() + 4096;
        std::vector<std::uint32_t> productOfLine;
        if (byTable) {
            productOfLine.assign(span, std::uint32_t(-1));
            for (const auto &[line, group] : lineProduct)
                productOfLine[std::size_t(line - firstLine)] = std::uint32_t(group);
        } else if (!std::is_sorted(lineProduct.begin(), lineProduct.end())) {
            std::sort(lineProduct.begin(), lineProduct.end());
        }
        LineReader addons(db,
            "SELECT invoice_detail_id, addons_name, addons_quantity, addons_price FROM sales_invoice_addons "
            "WHERE invoice_detail_id >= ? AND invoice_detail_id <= ? ORDER BY invoice_detail_id",
            firstLine, lastLine);
        // Without the table, the add-ons come by line as the lines are kept: each line is
        // found by moving on.
        auto at = lineProduct.begin();
        while (addons.next()) {
            sqlite3_stmt *row = addons.row();
            const qint64 line = sqlite3_column_int64(row, 0);
            std::size_t group = kNone;
            if (byTable) {
                if (line >= firstLine && line <= lastLine && productOfLine[std::size_t(line - firstLine)] != std::uint32_t(-1))
                    group = productOfLine[std::size_t(line - firstLine)];
            } else {
                while (at != lineProduct.end() && at->first < line)
                    ++at;
                if (at != lineProduct.end() && at->first == line)
                    group = at->second;
            }
            if (group == kNone)
                continue;
            const SqlKeyPair &product = productKeys[group];
            if (sqlite3_column_type(row, 1) != SQLITE_TEXT)
                continue;
            const std::optional<qint64> &item = products[group].item;
            if (!item)
                continue;
            const char *addonName = reinterpret_cast<const char *>(sqlite3_column_text(row, 1));
            const auto owned = itemAddons.find(*item);
            if (owned == itemAddons.end()
                || std::find(owned->second.begin(), owned->second.end(), addonName) == owned->second.end())
                continue;
            std::size_t &text = textOfProduct[group];
            if (text == kNone) {
                text = nameOfText.emplace(product.second.text, groupsOfName.size()).first->second;
                if (text == groupsOfName.size())
                    groupsOfName.emplace_back();
            }
            std::vector<std::size_t> &underName = groupsOfName[text];
            auto found = std::find_if(underName.begin(), underName.end(),
                                      [&](std::size_t g) { return addonGroups[g].key.second == addonName; });
            if (found == underName.end()) {
                underName.push_back(addonGroups.size());
                found = underName.end() - 1;
                addonGroups.push_back(AddonGroup{{product.second.text, addonName}, {}});
            }
            LineSums::Addon &add = addonGroups[*found].sums;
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
                add.revenue.inOrder += v;
            }
        }
        for (AddonGroup &g : addonGroups)
            out.addons.emplace(std::move(g.key), g.sums);
    }

    std::vector<std::size_t> order(products.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return productKeys[a] < productKeys[b]; });
    out.byProduct.reserve(products.size());
    for (std::size_t i : order) {
        const SqlKeyPair &k = productKeys[i];
        const Sums &sums = products[i].sums;
        if (k.first.kind != 0 && (out.byProduct.empty() || !(out.byProduct.back().first.first == k.first)))
            ++out.productIds;
        out.byProduct.push_back({k, LineSums::ByProduct{sums.quantity, sums.revenue, sums.invoices}});
    }
    std::vector<std::pair<SqlKey, LineSums::ByName>> byName;
    byName.reserve(names.size());
    for (const Name &n : names) {
        const Sums &sums = n.shared ? n.sums : products[n.firstProduct].sums;
        byName.push_back({n.key, LineSums::ByName{sums.quantity, sums.revenue, sums.unitPrices, sums.priced, sums.invoices}});
    }
    out.byName = sortedByKey(std::move(byName));
    return out;
}

namespace {

// A "yyyy-MM-dd" day of four-digit years, else nothing.
std::optional<QDate> plainDay(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || day.year() < 1000 || day.year() > 9999 || day.toString(QStringLiteral("yyyy-MM-dd")) != text)
        return std::nullopt;
    return day;
}

// The sums of several stretches of lines put together, groups of the same key as one
// (an invoice lies in one stretch only, so its counts add up).
struct Combined {
    std::map<SqlKeyPair, LineSums::ByProduct> products;
    std::map<SqlKey, LineSums::ByName> names;
    std::map<std::pair<std::string, std::string>, LineSums::Addon> addons;
    SqlSum quantity, revenue, unitPrices;
    qint64 unitPriceCount = 0;

    void add(const LineSums &part)
    {
        for (const auto &[key, p] : part.byProduct) {
            LineSums::ByProduct &to = products[key];
            to.quantity.add(p.quantity);
            to.revenue.add(p.revenue);
            to.invoices += p.invoices;
        }
        for (const auto &[key, n] : part.byName) {
            LineSums::ByName &to = names[key];
            to.quantity.add(n.quantity);
            to.revenue.add(n.revenue);
            to.unitPrices.add(n.unitPrices);
            to.priced += n.priced;
            to.invoices += n.invoices;
        }
        for (const auto &[key, a] : part.addons) {
            LineSums::Addon &to = addons[key];
            to.quantity.add(a.quantity);
            to.revenue.add(a.revenue);
        }
        quantity.add(part.quantity);
        revenue.add(part.revenue);
        unitPrices.add(part.unitPrices);
        unitPriceCount += part.unitPriceCount;
    }

    LineSums result()
    {
        LineSums out;
        out.byProduct.reserve(products.size());
        for (auto &[key, p] : products) {
            if (key.first.kind != 0 && (out.byProduct.empty() || !(out.byProduct.back().first.first == key.first)))
                ++out.productIds;
            out.byProduct.push_back({key, p});
        }
        out.byName.reserve(names.size());
        for (auto &[key, n] : names)
            out.byName.push_back({key, n});
        out.addons = std::move(addons);
        out.quantity = quantity;
        out.revenue = revenue;
        out.unitPrices = unitPrices;
        out.unitPriceCount = unitPriceCount;
        return out;
    }
};

// A statement over the month summaries, for the months [first, next) ("yyyy-MM-01")
// and the stamps of other forms that fall within them.
class MonthReader : public LineReader {
public:
    MonthReader(Database &db, const std::string &sql, const QDate &first, const QDate &next)
        : LineReader(db, sql.c_str())
    {
        const QByteArray values[] = {first.toString(QStringLiteral("yyyy-MM")).toUtf8(),
                                     next.toString(QStringLiteral("yyyy-MM")).toUtf8(),
                                     "~" + first.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                                     "~" + next.toString(QStringLiteral("yyyy-MM-dd")).toUtf8()};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(row(), i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
    }
};

std::string inMonths(const char *columns, const char *table)
{
    const std::string select = std::string("SELECT ") + columns + " FROM " + table;
    return select + " WHERE month >= ?1 AND month < ?2 UNION ALL " + select + " WHERE month >= ?3 AND month < ?4";
}

// The sale lines of the whole months [first, next) as the triggers keep them by month.
void addMonths(Database &db, Combined &out, const QDate &first, const QDate &next, bool withAddons)
{
    const auto real = [](sqlite3_stmt *row, int column) {
        SqlSum sum;
        sum.add(SQLITE_FLOAT, 0, sqlite3_column_double(row, column));
        return sum;
    };
    {
        MonthReader rows(db, inMonths("product_id, product_name, lines, quantity, revenue, unit_prices, invoices",
                                      "sales_product_months"), first, next);
        while (rows.next()) {
            sqlite3_stmt *row = rows.row();
            const SqlSum quantity = real(row, 3), revenue = real(row, 4), unitPrices = real(row, 5);
            const qint64 lines = sqlite3_column_int64(row, 2);
            LineSums::ByProduct &p = out.products[SqlKeyPair{SqlKey::of(row, 0), SqlKey::of(row, 1)}];
            p.quantity.add(quantity);
            p.revenue.add(revenue);
            p.invoices += sqlite3_column_int64(row, 6);
            LineSums::ByName &n = out.names[SqlKey::of(row, 1)];
            n.quantity.add(quantity);
            n.revenue.add(revenue);
            n.unitPrices.add(unitPrices);
            n.priced += lines;
            out.quantity.add(quantity);
            out.revenue.add(revenue);
            out.unitPrices.add(unitPrices);
            out.unitPriceCount += lines;
        }
    }
    {
        MonthReader rows(db, inMonths("product_name, invoices", "sales_name_months"), first, next);
        while (rows.next())
            out.names[SqlKey::of(rows.row(), 0)].invoices += sqlite3_column_int64(rows.row(), 1);
    }
    if (!withAddons)
        return;
    // Add-ons that still belong to their item, as the lines' reading keeps them.
    std::unordered_map<qint64, std::vector<std::string>> itemAddons;
    {
        LineReader rows(db, "SELECT items_id, addons_name_ar FROM items_addons WHERE addons_name_ar IS NOT NULL");
        while (rows.next()) {
            const SqlKey name = SqlKey::of(rows.row(), 1);
            itemAddons[SqlKey::of(rows.row(), 0).whole().value_or(0)].push_back(name.kind == 2 ? name.text : std::string());
        }
    }
    MonthReader rows(db, inMonths("product_id, product_name, addon_name, quantity, revenue", "sales_addon_months"), first, next);
    while (rows.next()) {
        sqlite3_stmt *row = rows.row();
        const std::optional<qint64> item = SqlKey::of(row, 0).whole();
        if (!item || sqlite3_column_type(row, 2) != SQLITE_TEXT)
            continue;
        const std::string addonName = reinterpret_cast<const char *>(sqlite3_column_text(row, 2));
        const auto owned = itemAddons.find(*item);
        if (owned == itemAddons.end() || std::find(owned->second.begin(), owned->second.end(), addonName) == owned->second.end())
            continue;
        const SqlKey product = SqlKey::of(row, 1);
        LineSums::Addon &a = out.addons[{product.text, addonName}];
        a.quantity.add(real(row, 3));
        a.revenue.add(real(row, 4));
    }
}

// The sale lines of [from, next): the whole months in it from their summaries, the days
// before and after them from the lines.
LineSums saleLineSums(Database &db, const QString &from, const QString &next, bool withAddons)
{
    const std::optional<QDate> first = plainDay(from), end = plainDay(next);
    if (first && end) {
        const QDate firstMonth = first->day() == 1 ? *first : first->addMonths(1).addDays(1 - first->addMonths(1).day());
        const QDate endMonth = end->addDays(1 - end->day());
        if (firstMonth < endMonth) {
            Combined out;
            const QString a = firstMonth.toString(QStringLiteral("yyyy-MM-dd")), b = endMonth.toString(QStringLiteral("yyyy-MM-dd"));
            if (from < a)
                out.add(readLines(db, "sales_invoices", "sales_invoice_details", from, a, withAddons));
            addMonths(db, out, firstMonth, endMonth, withAddons);
            if (b < next)
                out.add(readLines(db, "sales_invoices", "sales_invoice_details", b, next, withAddons));
            return out.result();
        }
    }
    return readLines(db, "sales_invoices", "sales_invoice_details", from, next, withAddons);
}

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
        return std::make_shared<const LineSums>(saleLineSums(db, from, next, withAddons));
    // A write of this connection moves the change count, one of another connection the
    // data version: either one reads the lines again.
    const qint64 changes = sqlite3_total_changes64(db.handle());
    const qint64 version = sqlvalue::integer(db.queryValue("PRAGMA data_version"));
    {
        std::lock_guard lock(g_sharedMutex);
        if (g_kept.sums && g_kept.from == from && g_kept.next == next && g_kept.changes == changes && g_kept.version == version)
            return g_kept.sums;
    }
    auto sums = std::make_shared<const LineSums>(saleLineSums(db, from, next, true));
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
