#pragma once

#include "core/services/database.h"

#include <QString>

#include <sqlite3.h>

#include <optional>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>
#include <tuple>

// Sums of report lines read row by row with SQLite's own value kinds, so that a report
// summed here gives what SQLite's grouping gave: a month of a busy shop is some hundred
// thousand lines, and grouping them in SQL once per list is what made the reports slow.
namespace report_line_sums {

// SQLite's SUM: nothing gives null, integers only an integer, any real a real.
// A number column of the current row, read once: its SQLite type and its value.
struct Cell {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    void read(sqlite3_stmt *row, int column)
    {
        type = sqlite3_column_type(row, column);
        if (type == SQLITE_INTEGER)
            integer = sqlite3_column_int64(row, column);
        else if (type != SQLITE_NULL)
            real = sqlite3_column_double(row, column);
    }
};

// Every value is also added as a real in the order it comes, as SQLite does, so a real
// sum (and an AVG, that sum over the count) is the very number SQLite gives.
struct SqlSum {
    qint64 whole = 0;
    double inOrder = 0;
    bool any = false;
    bool anyReal = false;

    void add(sqlite3_stmt *stmt, int column)
    {
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, column);
            whole += v;
            inOrder += double(v);
            break;
        }
        default: {
            anyReal = true;
            inOrder += sqlite3_column_double(stmt, column);
        }
        }
        any = true;
    }
    // A value already read: its SQLite type, and its value as an integer or a real.
    void add(int type, qint64 asInteger, double asReal)
    {
        if (type == SQLITE_NULL)
            return;
        if (type == SQLITE_INTEGER) {
            whole += asInteger;
            inOrder += double(asInteger);
        } else {
            anyReal = true;
            inOrder += asReal;
        }
        any = true;
    }
    void add(const Cell &cell) { add(cell.type, cell.integer, cell.real); }
    void add(const SqlSum &other)
    {
        whole += other.whole;
        inOrder += other.inOrder;
        any = any || other.any;
        anyReal = anyReal || other.anyReal;
    }
    Json value() const
    {
        if (!any)
            return nullptr;
        return anyReal ? Json(inOrder) : Json(whole);
    }
    double number() const { return anyReal ? inOrder : double(whole); }
};

// A column's value as SQLite keeps it, for grouping in SQLite's order (null, numbers, text).
struct SqlKey {
    int kind = 0;   // 0 null, 1 number, 2 text
    double num = 0;
    std::string text;

    static SqlKey of(sqlite3_stmt *stmt, int column)
    {
        SqlKey k;
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            k.kind = 1;
            k.num = sqlite3_column_double(stmt, column);
            break;
        default:
            k.kind = 2;
            k.text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        }
        return k;
    }
    Json json() const
    {
        if (kind == 0)
            return nullptr;
        if (kind == 2)
            return text;
        return num == double(qint64(num)) ? Json(qint64(num)) : Json(num);
    }
    // The value compared with an integer column (numeric text converts, as SQLite's
    // affinity does); nothing when it is no whole number.
    std::optional<qint64> whole() const
    {
        if (kind == 1 && num == double(qint64(num)))
            return qint64(num);
        if (kind == 2) {
            bool ok = false;
            const qint64 v = QString::fromStdString(text).trimmed().toLongLong(&ok);
            if (ok)
                return v;
        }
        return std::nullopt;
    }
    bool operator<(const SqlKey &o) const { return std::tie(kind, num, text) < std::tie(o.kind, o.num, o.text); }
    bool operator==(const SqlKey &o) const { return kind == o.kind && num == o.num && text == o.text; }
};


struct SqlKeyHash {
    std::size_t operator()(const SqlKey &k) const
    {
        return std::hash<std::string>()(k.text) * 31 + std::hash<double>()(k.num) * 7 + std::size_t(k.kind);
    }
};

struct SqlKeyPair {
    SqlKey first, second;
    bool operator==(const SqlKeyPair &o) const { return first == o.first && second == o.second; }
    bool operator<(const SqlKeyPair &o) const { return std::tie(first, second) < std::tie(o.first, o.second); }
};

struct SqlKeyPairHash {
    std::size_t operator()(const SqlKeyPair &k) const { return SqlKeyHash()(k.first) * 131 + SqlKeyHash()(k.second); }
};

// COUNT(DISTINCT id): ids as they come (a run of one id kept once), counted at the end.
struct DistinctIds {
    std::vector<qint64> ids;
    void add(qint64 id)
    {
        if (ids.empty() || ids.back() != id)
            ids.push_back(id);
    }
    qint64 count()
    {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return qint64(ids.size());
    }
};

// A column's value as the database layer gives it in a row map.
inline Json columnJson(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return Json(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return Json(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return Json(nullptr);
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return Json(std::string(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, column))));
    }
    }
}

// The places of the first `limit` values, highest first; equal values keep their order.
inline std::vector<std::size_t> highestFirst(const std::vector<double> &values, qint64 limit)
{
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    order.resize(std::size_t(std::clamp<qint64>(limit, 0, qint64(order.size()))));
    return order;
}

// Groups in SQLite's grouping order.
template <class Map>
auto inKeyOrder(Map &map)
{
    std::vector<typename Map::value_type *> out;
    out.reserve(map.size());
    for (auto &entry : map)
        out.push_back(&entry);
    std::sort(out.begin(), out.end(), [](const auto *a, const auto *b) { return a->first < b->first; });
    return out;
}

// A column's value as bytes that tell kinds and values apart, to find a group without
// building its key for every line.
inline void appendKey(std::string &out, sqlite3_stmt *stmt, int column)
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

// Whether the column holds the value of the key.
inline bool sameValue(const SqlKey &key, sqlite3_stmt *stmt, int column)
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

// One prepared statement stepped row by row, the connection held for its whole run.
class LineReader {
public:
    LineReader(Database &db, const char *sql, const QString &from, const QString &next);
    LineReader(Database &db, const char *sql, qint64 first, qint64 last);
    LineReader(Database &db, const char *sql);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next row; false at the end (a failure throws DatabaseError).
    bool next();
    sqlite3_stmt *row() const { return m_stmt; }

private:
    void prepare(const char *sql);

    Database &m_db;
    std::lock_guard<std::recursive_mutex> m_hold;
    sqlite3_stmt *m_stmt = nullptr;
};

// The lines of the invoices created in [from, next), summed once for every list the sales,
// purchases and best-selling reports make of them, each as its own SQL grouping gave it.
struct LineSums {
    struct ByName {
        SqlSum quantity, revenue, unitPrices;
        qint64 priced = 0;
        qint64 invoices = 0;
    };
    struct ByProduct {
        SqlSum quantity, revenue;
        qint64 invoices = 0;
    };
    struct Addon {
        SqlSum quantity, revenue;
    };
    std::vector<std::pair<SqlKey, ByName>> byName;            // product_name, in key order
    std::vector<std::pair<SqlKeyPair, ByProduct>> byProduct;  // (product_id, product_name), in key order
    std::map<std::pair<std::string, std::string>, Addon> addons;   // (product name, add-on name) of add-ons still on their item
    qint64 productIds = 0;   // distinct product ids that are not null
    SqlSum quantity, revenue, unitPrices;
    qint64 unitPriceCount = 0;
};

// One read of the lines of `details` whose invoice in `invoices` was created in
// [from, next); with add-ons (sale lines only), one more read of their add-ons.
LineSums readLines(Database &db, const char *invoices, const char *details, const QString &from, const QString &next,
                   bool withAddons);

// The sale lines of [from, next) with their add-ons. Inside a SharedReads scope the sums
// of one period are kept and given again while the file is unchanged, so that the sales
// and the best-selling reports of one "Update Report" read a month's lines once.
// Outside a scope the add-ons are read only when asked for.
std::shared_ptr<const LineSums> saleLines(Database &db, const QString &from, const QString &next, bool withAddons);

class SharedReads {
public:
    SharedReads();
    ~SharedReads();
    SharedReads(const SharedReads &) = delete;
    SharedReads &operator=(const SharedReads &) = delete;
};

} // namespace report_line_sums
