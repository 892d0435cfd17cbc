#pragma once

#include "platform/json.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure reported by SQLite (or a misuse of this layer). what() is SQLite's own
// message, e.g. "UNIQUE constraint failed: myadmin.user_name"; parameters never
// appear in it.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string &message, int code = 0)
        : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// One bound parameter. Integers bind as integers, doubles as reals, texts as UTF-8
// text, bool as 0/1, null as NULL; a JSON array or object binds as its compact text.
// A null QString (QString()) binds NULL; an empty one ("") binds the empty text.
class SqlParam {
public:
    SqlParam(std::nullptr_t) : m_value(nullptr) {}
    SqlParam(bool v) : m_value(v) {}
    SqlParam(int v) : m_value(v) {}
    SqlParam(long v) : m_value(v) {}
    SqlParam(long long v) : m_value(v) {}
    SqlParam(unsigned v) : m_value(v) {}
    SqlParam(unsigned long v) : m_value(v) {}
    SqlParam(unsigned long long v) : m_value(v) {}
    SqlParam(double v) : m_value(v) {}
    SqlParam(const char *v) : m_value(v ? Json(v) : Json(nullptr)) {}
    SqlParam(const std::string &v) : m_value(v) {}
    SqlParam(const QString &v) : m_value(v.isNull() ? Json(nullptr) : Json(v.toStdString())) {}
    SqlParam(const Json &v) : m_value(v) {}

    const Json &value() const { return m_value; }

private:
    Json m_value;
};

using SqlParams = std::vector<SqlParam>;
using SqlRow = Json;                 // ordered object: column name → value
using SqlRows = std::vector<SqlRow>;

// One SQLite connection. Every call is a plain synchronous statement, serialised by one
// recursive mutex, so the connection may be used from any thread; a Transaction holds
// that mutex for its whole life. Prepared statements are cached by their SQL text.
// Rows come back as ordered JSON objects keyed by column name with SQLite's own value
// kinds: integer, real, text (blobs as text), null.
class Database {
public:
    // Opens (and creates) the file read-write. Throws DatabaseError.
    static std::unique_ptr<Database> open(const QString &path);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // One statement; a second statement in the text is an error.
    SqlRows query(std::string_view sql, const SqlParams &params = {});
    SqlRow queryFirst(std::string_view sql, const SqlParams &params = {});   // null when no row
    Json queryValue(std::string_view sql, const SqlParams &params = {});     // first column of the first row, or null
    void execute(std::string_view sql, const SqlParams &params = {});
    qint64 insert(std::string_view sql, const SqlParams &params = {});       // last insert row id
    qint64 update(std::string_view sql, const SqlParams &params = {});       // rows changed
    qint64 remove(std::string_view sql, const SqlParams &params = {});       // rows changed
    // Several statements without parameters (schema scripts).
    void executeScript(std::string_view sql);

    // Record maps: every key of `values` (a JSON object) is a column. Table and column
    // names must be plain identifiers (letters, digits, underscore) and every key a
    // column of the table (PRAGMA table_info, cached per table; "rowid" and its aliases
    // are no columns); anything else is refused with DatabaseError before the statement
    // runs, so a map's keys can never change what it does.
    qint64 insertRow(std::string_view table, const Json &values);
    qint64 updateRows(std::string_view table, const Json &values, std::string_view where,
                      const SqlParams &whereParams = {});
    qint64 deleteRows(std::string_view table, std::string_view where, const SqlParams &whereParams = {});

    bool inTransaction() const;
    std::recursive_mutex &mutex() { return m_mutex; }
    // The raw handle (online backup API). Hold mutex() while using it.
    sqlite3 *handle() { return m_db; }
    QString path() const { return m_path; }

private:
    Database(sqlite3 *db, QString path);
    sqlite3_stmt *prepare(std::string_view sql);
    int stepAll(sqlite3_stmt *stmt, SqlRows *rows);
    void bind(sqlite3_stmt *stmt, const SqlParams &params);
    [[noreturn]] void fail(int rc);
    qint64 run(std::string_view sql, const SqlParams &params, bool wantRowId);
    void requireColumns(std::string_view table, const Json &values);
    bool hasColumn(const std::string &table, const std::string &column, bool reread);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::recursive_mutex m_mutex;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
    // Lower-cased column names by lower-cased table name.
    std::unordered_map<std::string, std::unordered_set<std::string>> m_columns;
};

// An SQLite transaction on one connection: "BEGIN IMMEDIATE" when made, "COMMIT" on
// commit(), "ROLLBACK" in the destructor unless committed (an early return or an
// exception leaves nothing behind). Holds the connection's mutex for its life, so other
// threads wait; statements of the owning thread go into the transaction. Not nestable.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    Database &db() { return m_db; }

    SqlRows query(std::string_view sql, const SqlParams &params = {}) { return m_db.query(sql, params); }
    SqlRow queryFirst(std::string_view sql, const SqlParams &params = {}) { return m_db.queryFirst(sql, params); }
    Json queryValue(std::string_view sql, const SqlParams &params = {}) { return m_db.queryValue(sql, params); }
    void execute(std::string_view sql, const SqlParams &params = {}) { m_db.execute(sql, params); }
    qint64 insert(std::string_view sql, const SqlParams &params = {}) { return m_db.insert(sql, params); }
    qint64 update(std::string_view sql, const SqlParams &params = {}) { return m_db.update(sql, params); }
    qint64 remove(std::string_view sql, const SqlParams &params = {}) { return m_db.remove(sql, params); }
    qint64 insertRow(std::string_view table, const Json &values) { return m_db.insertRow(table, values); }
    qint64 updateRows(std::string_view table, const Json &values, std::string_view where, const SqlParams &whereParams = {})
    {
        return m_db.updateRows(table, values, where, whereParams);
    }
    qint64 deleteRows(std::string_view table, std::string_view where, const SqlParams &whereParams = {})
    {
        return m_db.deleteRows(table, where, whereParams);
    }

private:
    Database &m_db;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_done = false;
};

// Lenient readers of row values (a column may hold null, or a number as text).
namespace sqlvalue {
double number(const Json &value, double fallback = 0);   // integer, real, or numeric text
qint64 integer(const Json &value, qint64 fallback = 0);  // integer, real (truncated), or numeric text
QString text(const Json &value);                        // text as is, numbers in decimal, null → ""
bool isNull(const Json &value);                         // missing/null
} // namespace sqlvalue
