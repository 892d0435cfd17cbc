/*
 * Runs SQL on one SQLite connection, giving rows as JSON objects and failures as DatabaseError.
 * The row helpers build their SQL from checked names and end in run, which, like query, locks the
 * mutex, takes a cached statement, binds, steps and resets it. Calls nest under that mutex on one
 * thread (requireColumns runs query, a transaction runs execute), so it has to be recursive. A
 * transaction holds it for its whole life, which makes other threads' statements wait.
 */
#include "core/services/database.h"

#include "core/services/busy_wait.h"
#include "core/services/database_fault.h"
#include "core/services/database_thread.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <sqlite3.h>

#include <cmath>

namespace {

constexpr std::size_t kStatementCacheLimit = 256;

// Names become part of the SQL text and cannot be bound, so only ASCII letters, digits and
// underscores pass: "total_2" is accepted, "2total", "a-b" and an empty name are not.
bool isIdentifier(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// The quotes let a name that is also an SQL keyword, such as order, be used. The check leaves no
// quote inside the name that would need doubling.
std::string quotedName(std::string_view name)
{
    if (!isIdentifier(name))
        throw DatabaseError("invalid table or column name: " + std::string(name), SQLITE_MISUSE);
    return '"' + std::string(name) + '"';
}

// Folds ASCII letters only, as SQLite does when it compares names.
std::string lowered(std::string_view name)
{
    std::string out(name);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Semicolons count as blank, so "SELECT 1;; " is still one statement; a comment after the
// semicolon does not.
bool isBlank(const char *text)
{
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\n' && *text != '\t' && *text != '\r' && *text != ';')
            return false;
    }
    return true;
}

Json columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return Json(sqlite3_column_double(stmt, i));
    case SQLITE_NULL:
        return Json(nullptr);
    default: {
        // Blobs are read as text too. The size is asked for after the text, as the conversion can
        // change it, and it keeps zero bytes inside the value.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        const int size = sqlite3_column_bytes(stmt, i);
        return Json(std::string(text ? text : "", static_cast<std::size_t>(size)));
    }
    }
}

// SQLite's words for a file another program holds, a disk that will not take the write
// or broken pages ("database is locked", "disk I/O error", "database disk image is
// malformed") mean nothing at the till: every statement that meets one says it in the
// screen's language, whatever shows it.
std::string messageOf(int rc, const char *sqliteWords)
{
    const DatabaseFault fault = database_fault::ofCode(rc);
    if (database_fault::isStorageFault(fault) || fault == DatabaseFault::Damaged)
        return trKey(database_fault::messageKey(fault)).toStdString();
    return sqliteWords;
}

// A refusal to open or write that the disk's read-only mount explains gets a code of its own.
int codeOnDisk(int rc, const QString &path)
{
    const DatabaseFault fault = database_fault::ofCode(rc);
    return database_fault::onDiskOf(fault, path) == DatabaseFault::ReadOnlyDisk ? kReadOnlyDiskCode : rc;
}

// Resets a cached statement whatever happens, so its locks are released.
struct StatementReset {
    sqlite3_stmt *stmt;
    ~StatementReset()
    {
        sqlite3_reset(stmt);
        // A reset keeps the bound values, so without this a cached statement would hold its last
        // texts until its next use.
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

namespace database_thread {

namespace {
// Guards the two functions below; the atomic flags let check return without the lock when neither
// is set.
std::mutex g_watchMutex;
Watcher g_watcher;
std::atomic<bool> g_watching{false};
Watcher g_recorder;
std::atomic<bool> g_recording{false};

// MORVITH_DATABASE_THREAD_CHECK=log writes each new place that runs SQLite on the
// interface thread to stderr, with its stack: run the suite with it to find them all.
Watcher fromEnvironment()
{
    if (qEnvironmentVariable("MORVITH_DATABASE_THREAD_CHECK") != QLatin1String("log"))
        return {};
    return [](std::string_view what) {
        static std::mutex mutex;
        static QSet<QString> told;
        // Taken before the lock, so threads do not wait for each other's stack walk. The stack is
        // also the key: one place reached by two paths is told twice.
        const QString stack = console::currentStack();
        std::lock_guard lock(mutex);
        if (told.contains(stack))
            return;
        told.insert(stack);
        std::fprintf(stderr, "SQLITE ON INTERFACE THREAD: %.*s\n%s\n--\n", int(what.size()), what.data(),
                     stack.toLocal8Bit().constData());
    };
}

void watchFromEnvironmentOnce()
{
    static const bool done = [] {
        if (Watcher w = fromEnvironment()) {
            std::lock_guard lock(g_watchMutex);
            g_watcher = std::move(w);
            g_watching = true;
        }
        return true;
    }();
    (void)done;
}
} // namespace

void watch(Watcher watcher)
{
    // Has to come before the lock, which it takes itself. Were it left to the first check, the
    // environment's watcher would replace the one set here.
    watchFromEnvironmentOnce();
    std::lock_guard lock(g_watchMutex);
    // An empty watcher brings back the environment's one, if the variable asks for it.
    g_watcher = watcher ? std::move(watcher) : fromEnvironment();
    g_watching = bool(g_watcher);
}

void record(Watcher recorder)
{
    std::lock_guard lock(g_watchMutex);
    g_recorder = std::move(recorder);
    g_recording = bool(g_recorder);
}

void check(std::string_view what)
{
    watchFromEnvironmentOnce();
    if (!g_watching.load(std::memory_order_relaxed) && !g_recording.load(std::memory_order_relaxed))
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no interface thread to compare with.
    if (!app || QThread::currentThread() != app->thread())
        return;
    Watcher watcher, recorder;
    {
        // The copies are called after the lock is released, so a watcher may itself call watch or
        // record without a deadlock.
        std::lock_guard lock(g_watchMutex);
        watcher = g_watcher;
        recorder = g_recorder;
    }
    if (recorder)
        recorder(what);
    if (watcher)
        watcher(what);
}

} // namespace database_thread

Database::Database(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

std::unique_ptr<Database> Database::open(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray name = path.toUtf8();
    // NOMUTEX turns off SQLite's own locking of the connection, so every use has to be serialized
    // by the mutex of this class.
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle, which holds the message and has to be closed;
        // the message is copied first.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        const int code = codeOnDisk(rc, path);
        throw DatabaseError(messageOf(code, message.c_str()), code);
    }
    // From here on errors carry extended codes, such as SQLITE_CONSTRAINT_UNIQUE in place of
    // SQLITE_CONSTRAINT, so a comparison with a primary code needs the low byte.
    sqlite3_extended_result_codes(db, 1);
    // Another process (a backup tool, a second window or till) may hold the file a while.
    sqlite3_busy_handler(db, busy_wait::onBusy, nullptr);
    return std::unique_ptr<Database>(new Database(db, path));
}

Database::~Database()
{
    std::lock_guard lock(m_mutex);
    // Finalized before the close: sqlite3_close_v2 would otherwise keep the connection open until
    // its last statement is gone.
    for (auto &[sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

void raiseSqliteError(sqlite3 *db, int rc)
{
    // An in-memory or temporary database has no file name, so its code is kept without a look at
    // the disk.
    const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
    const int code = file && *file ? codeOnDisk(rc, QString::fromUtf8(file)) : rc;
    throw DatabaseError(messageOf(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), code);
}

void Database::fail(int rc)
{
    raiseSqliteError(m_db, rc);
}

// Call with the mutex held. The statement belongs to the cache and must not be finalized by the
// caller. The key is the exact SQL text, so values written into the text instead of bound would
// fill the cache with statements used once.
sqlite3_stmt *Database::prepare(std::string_view sql)
{
    database_thread::check(sql);
    const std::string key(sql);
    if (auto it = m_statements.find(key); it != m_statements.end())
        return it->second;
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    // The length counts the closing zero, which spares SQLite a copy of the text. tail points into
    // key, so it is usable only while key lives.
    const int rc = sqlite3_prepare_v3(m_db, key.data(), static_cast<int>(key.size() + 1), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // Blanks or a comment alone prepare without an error but give no statement.
    if (!stmt)
        throw DatabaseError("empty statement", SQLITE_MISUSE);
    if (!isBlank(tail)) {
        sqlite3_finalize(stmt);
        throw DatabaseError("one statement at a time: use executeScript for several", SQLITE_MISUSE);
    }
    // The whole cache goes at once when the 257th text arrives. This is possible because query,
    // queryValue and run finish with their statement before they release the lock.
    if (m_statements.size() >= kStatementCacheLimit) {
        for (auto &[text, cached] : m_statements)
            sqlite3_finalize(cached);
        m_statements.clear();
    }
    m_statements.emplace(key, stmt);
    return stmt;
}

void Database::bind(sqlite3_stmt *stmt, const SqlParams &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite would quietly take a missing value as NULL, so the counts must match exactly.
    if (expected != static_cast<int>(params.size()))
        throw DatabaseError("statement expects " + std::to_string(expected) + " parameters, got "
                                + std::to_string(params.size()),
                            SQLITE_RANGE);
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (const SqlParam &param : params) {
        const Json &v = param.value();
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case Json::value_t::boolean:
            rc = sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
            break;
        case Json::value_t::number_integer:
            rc = sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v.get<std::uint64_t>()));
            break;
        case Json::value_t::number_float:
            rc = sqlite3_bind_double(stmt, index, v.get<double>());
            break;
        case Json::value_t::string: {
            const auto &s = v.get_ref<const std::string &>();
            rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            // Arrays and objects are stored as their JSON text, with a replacement character for
            // bytes that are not UTF-8 instead of an exception. The text ends with this block,
            // before the statement runs, so SQLITE_TRANSIENT has SQLite copy it.
            const std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
            rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(rc);
        ++index;
    }
}

int Database::stepAll(sqlite3_stmt *stmt, SqlRows *rows)
{
    const int columns = sqlite3_column_count(stmt);
    // The names are read once; when no name is repeated, each row's members are appended
    // in order rather than searched for (a report reads tens of thousands of rows).
    std::vector<std::string> names;
    bool distinct = true;
    if (rows) {
        for (int i = 0; i < columns; ++i) {
            std::string name = sqlite3_column_name(stmt, i);
            distinct = distinct && std::find(names.begin(), names.end(), name) == names.end();
            names.push_back(std::move(name));
        }
    }
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return rc;
        if (rc != SQLITE_ROW)
            fail(rc);
        // Without a list the rows are stepped over, so a statement run for its effect still goes
        // to its end.
        if (!rows)
            continue;
        SqlRow row = Json::object();
        if (distinct) {
            auto &members = row.get_ref<Json::object_t &>();
            members.reserve(std::size_t(columns));
            for (int i = 0; i < columns; ++i)
                members.emplace_back(names[std::size_t(i)], columnValue(stmt, i));
        } else {
            // With a repeated name the later column wins: "SELECT a.id, b.id" gives one "id",
            // holding the value of b.
            for (int i = 0; i < columns; ++i)
                row[names[std::size_t(i)]] = columnValue(stmt, i);
        }
        rows->push_back(std::move(row));
    }
}

SqlRows Database::query(std::string_view sql, const SqlParams &params)
{
    std::lock_guard lock(m_mutex);
    sqlite3_stmt *stmt = prepare(sql);
    // Declared after the lock, so it is destroyed first: the statement is reset while the mutex is
    // still held, also when bind or a step throws.
    StatementReset reset{stmt};
    bind(stmt, params);
    SqlRows rows;
    stepAll(stmt, &rows);
    return rows;
}

// JSON null means no row. All rows are read before the first is taken, so a query that can match
// many should limit itself.
SqlRow Database::queryFirst(std::string_view sql, const SqlParams &params)
{
    SqlRows rows = query(sql, params);
    return rows.empty() ? Json(nullptr) : std::move(rows.front());
}

// Takes a single step and lets the reset drop the rest. No row and a NULL in the first column both
// answer null, so the caller cannot tell them apart.
Json Database::queryValue(std::string_view sql, const SqlParams &params)
{
    std::lock_guard lock(m_mutex);
    sqlite3_stmt *stmt = prepare(sql);
    StatementReset reset{stmt};
    bind(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_count(stmt) > 0 ? columnValue(stmt, 0) : Json(nullptr);
    if (rc != SQLITE_DONE)
        fail(rc);
    return Json(nullptr);
}

qint64 Database::run(std::string_view sql, const SqlParams &params, bool wantRowId)
{
    std::lock_guard lock(m_mutex);
    sqlite3_stmt *stmt = prepare(sql);
    StatementReset reset{stmt};
    bind(stmt, params);
    stepAll(stmt, nullptr);
    // Both numbers belong to the connection, so they are read before another thread can write.
    // SQLite keeps them from the last statement that set them: after a CREATE TABLE, or an INSERT
    // OR IGNORE that adds nothing, the row id is that of an earlier insert.
    return wantRowId ? sqlite3_last_insert_rowid(m_db) : sqlite3_changes64(m_db);
}

void Database::execute(std::string_view sql, const SqlParams &params)
{
    run(sql, params, false);
}

qint64 Database::insert(std::string_view sql, const SqlParams &params)
{
    return run(sql, params, true);
}

qint64 Database::update(std::string_view sql, const SqlParams &params)
{
    return run(sql, params, false);
}

qint64 Database::remove(std::string_view sql, const SqlParams &params)
{
    return run(sql, params, false);
}

// Takes no parameters and bypasses the statement cache. It stops at the first error, and
// statements already done stay done unless a transaction surrounds them.
void Database::executeScript(std::string_view sql)
{
    database_thread::check(sql);
    std::lock_guard lock(m_mutex);
    const std::string text(sql);
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = messageOf(rc, error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

bool Database::hasColumn(const std::string &table, const std::string &column, bool reread)
{
    auto it = m_columns.find(table);
    if (it == m_columns.end() || reread) {
        std::unordered_set<std::string> names;
        for (const SqlRow &row : query("SELECT name FROM pragma_table_info(?)", {table}))
            names.insert(lowered(row["name"].get<std::string>()));
        // A table not created yet is looked up again next time.
        if (names.empty()) {
            m_columns.erase(table);
            return false;
        }
        it = m_columns.insert_or_assign(table, std::move(names)).first;
    }
    return it->second.count(column) > 0;
}

// Case does not matter: "Name" and "name" are one column. A table that does not exist has no
// columns, so it is reported through the first column asked for; an empty object checks nothing.
void Database::requireColumns(std::string_view table, const Json &values)
{
    std::lock_guard lock(m_mutex);
    const std::string tableKey = lowered(table);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string column = lowered(it.key());
        // The schema may have grown since the columns were read: read them once more.
        if (!hasColumn(tableKey, column, false) && !hasColumn(tableKey, column, true))
            throw DatabaseError("no such column: " + std::string(table) + "." + it.key(), SQLITE_ERROR);
    }
}

// For table "items", {"name": "A", "qty": 2} becomes INSERT INTO "items" ("name", "qty") VALUES
// (?, ?), with "A" and 2 bound. Returns the new row's id.
qint64 Database::insertRow(std::string_view table, const Json &values)
{
    if (!values.is_object())
        throw DatabaseError("a record map must be an object", SQLITE_MISUSE);
    // Called for the check alone, so that a malformed name is refused before the schema is read.
    quotedName(table);
    for (auto it = values.begin(); it != values.end(); ++it)
        quotedName(it.key());
    requireColumns(table, values);
    std::string sql = "INSERT INTO " + quotedName(table);
    SqlParams params;
    // SQLite accepts no empty column list, so a row without values needs this form.
    if (values.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string columns, marks;
        // Names, marks and values are gathered in one pass, which keeps the nth mark on the nth
        // column.
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!columns.empty()) {
                columns += ", ";
                marks += ", ";
            }
            columns += quotedName(it.key());
            marks += '?';
            params.emplace_back(it.value());
        }
        sql += " (" + columns + ") VALUES (" + marks + ")";
    }
    return insert(sql, params);
}

// The condition goes into the SQL as written, so its values belong in whereParams behind question
// marks. An empty condition updates every row. Returns the number of rows changed.
qint64 Database::updateRows(std::string_view table, const Json &values, std::string_view where, const SqlParams &whereParams)
{
    if (!values.is_object() || values.empty())
        throw DatabaseError("an update needs at least one column", SQLITE_MISUSE);
    quotedName(table);
    for (auto it = values.begin(); it != values.end(); ++it)
        quotedName(it.key());
    requireColumns(table, values);
    std::string sql = "UPDATE " + quotedName(table) + " SET ";
    SqlParams params;
    bool first = true;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!first)
            sql += ", ";
        first = false;
        sql += quotedName(it.key()) + " = ?";
        params.emplace_back(it.value());
    }
    if (!where.empty())
        sql += " WHERE " + std::string(where);
    // The marks of SET come before those of WHERE, so their values go first: {"qty": 5} with "id =
    // ?" and 7 binds 5, then 7.
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    return update(sql, params);
}

// An empty condition deletes every row; if parameters come with it, the count check in bind
// refuses the call.
qint64 Database::deleteRows(std::string_view table, std::string_view where, const SqlParams &whereParams)
{
    std::string sql = "DELETE FROM " + quotedName(table);
    if (!where.empty())
        sql += " WHERE " + std::string(where);
    return remove(sql, whereParams);
}

bool Database::inTransaction() const
{
    // SQLite leaves autocommit mode between BEGIN and the end of the transaction, so this also
    // sees one begun by a script or already rolled back by SQLite itself.
    return sqlite3_get_autocommit(m_db) == 0;
}

// The lock is taken before the check, so another thread's transaction is waited for and only
// nesting on the same thread is refused. After that refusal the destructor does not run, so the
// outer transaction is not rolled back.
Transaction::Transaction(Database &db) : m_db(db), m_lock(db.mutex())
{
    if (m_db.inTransaction())
        throw DatabaseError("a transaction is already open on this connection", SQLITE_MISUSE);
    // IMMEDIATE takes the write lock at once, so a wait for another writer happens here and not
    // after part of the work is done.
    m_db.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        // Some errors, such as a full disk, make SQLite roll back by itself, and a second ROLLBACK
        // would fail.
        if (m_db.inTransaction())
            m_db.execute("ROLLBACK");
    } catch (...) {
        // Nothing more can be done; SQLite rolls back itself when the statement fails.
    }
}

void Transaction::commit()
{
    if (m_done)
        throw DatabaseError("transaction already ended", SQLITE_MISUSE);
    m_db.execute("COMMIT");
    // Set only once COMMIT has succeeded; when it throws, the destructor still rolls back.
    m_done = true;
}

namespace sqlvalue {

// Text is trimmed and has to be a number as a whole, with a point for decimals: " 12.5 " gives
// 12.5, while "12 pcs" and "1,5" give the fallback.
double number(const Json &value, double fallback)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

qint64 integer(const Json &value, qint64 fallback)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned())
        return static_cast<qint64>(value.get<std::uint64_t>());
    if (value.is_number_float())
        return static_cast<qint64>(std::trunc(value.get<double>()));
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const QString s = QString::fromStdString(value.get<std::string>()).trimmed();
        bool ok = false;
        // Tried before the reading as a double, which would round whole numbers beyond 2^53. Text
        // with decimals is cut toward zero: "12.9" gives 12 and "-12.9" gives -12.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        return ok ? static_cast<qint64>(std::trunc(d)) : fallback;
    }
    return fallback;
}

QString text(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // NULL becomes an empty text, so a caller that must tell the two apart asks isNull.
    if (value.is_null())
        return {};
    return json::formValue(value);
}

bool isNull(const Json &value)
{
    return value.is_null();
}

} // namespace sqlvalue
