// The plain database backup: is it one of this program's, whole, and its closing record.
#include "backup/backup_security_service.h"
#include "backup/backup_security_parts.h"

#include "core/functions/failure_text.h"

#include "core/functions/password_hash.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <zlib.h>

#include <array>
#include <limits>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
using namespace backup_security_parts;

namespace {

// Closes the connection on every way out, including a thrown BackupError; closing a null handle
// does nothing. Statements must be finalized first, or sqlite3_close refuses and the connection
// stays open.
struct SqliteHandle {
    sqlite3 *db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
};

// Names answered by a one-column statement.
std::vector<std::string> column0(sqlite3 *db, const std::string &sql)
{
    std::vector<std::string> out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw BackupError(backup_texts::kBadDatabase);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        // SQL NULL comes back as a null pointer, which a std::string must not be built from. The
        // text is copied because SQLite's pointer dies with the next step.
        out.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return out;
}

// Doubles inner quotes so that a name cannot end its own quoting: a"b becomes "a""b".
std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

// Every table of the shop's first schema with its columns, read from the schema
// statements themselves so it cannot drift from them.
const std::map<std::string, std::set<std::string>> &firstSchema()
{
    // Built once, on the first call, by running the statements in a private in-memory database and
    // asking SQLite what they made. Tables named sqlite_ are left out because SQLite creates those
    // itself.
    static const std::map<std::string, std::set<std::string>> schema = [] {
        std::map<std::string, std::set<std::string>> out;
        SqliteHandle h;
        sqlite3_open_v2(":memory:", &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        for (const char *statement : local_schema::tableStatements())
            sqlite3_exec(h.db, statement, nullptr, nullptr, nullptr);
        for (const std::string &table : column0(h.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
            for (const std::string &column : column0(h.db, "SELECT name FROM pragma_table_info(" + quoted(table) + ")"))
                out[table].insert(column);
        return out;
    }();
    return schema;
}

QString foreign(const QString &detail)
{
    return trKey("backup_foreign_file").replace(QStringLiteral("{detail}"), detail);
}

// A database of this program at `version`: every table and column the migrations up
// to that version give, whatever else it holds.
void checkShopSchema(sqlite3 *db, int version)
{
    // A copy, because the additions below depend on the version and must not alter the shared
    // static map.
    std::map<std::string, std::set<std::string>> wanted = firstSchema();
    // The steps add up: version 5 needs cash_amount and zatca_documents but not the two tables of
    // version 6. A migration that adds a table or column needs its own step here, or its absence
    // goes unnoticed.
    if (version >= 3)
        wanted["sales_invoices"].insert("cash_amount");
    if (version >= 5)
        wanted["zatca_documents"] = {"id",  "invoiceId", "kind",   "uuid",       "hash",          "icv",
                                     "qrCode", "xml",    "status", "clearedXml", "clearedQrCode", "createdAt"};
    if (version >= 6) {
        wanted["cash_flow_days"] = {"day",      "cash_sales", "customer_payments", "cash_purchases",
                                    "supplier_payments", "expenses", "salaries", "cash_returns"};
        wanted["customer_deferred_sales"] = {"customer_id", "invoices", "amount"};
    }
    std::set<std::string> tables;
    for (const std::string &t : column0(db, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        tables.insert(t);
    for (const auto &[table, columns] : wanted) {
        // The table is tested before its columns, so the error names the missing table and not
        // merely its first column.
        if (!tables.count(table))
            throw BackupError(foreign(trKey("backup_foreign_no_table").replace(QStringLiteral("{table}"), QString::fromStdString(table))));
        std::set<std::string> have;
        for (const std::string &c : column0(db, "SELECT name FROM pragma_table_info(" + quoted(table) + ")"))
            have.insert(c);
        for (const std::string &column : columns)
            if (!have.count(column))
                throw BackupError(foreign(trKey("backup_foreign_no_column")
                                              .replace(QStringLiteral("{table}"), QString::fromStdString(table))
                                              .replace(QStringLiteral("{column}"), QString::fromStdString(column))));
    }
}

// The record closing a plain database backup: magic | database size u64 | SHA-256.
constexpr char kRecordMagic[8] = {'M', 'V', 'B', 'K', 'P', 'L', 'N', '1'};
// By the layout above this is 8 + 8 + 32 = 48 bytes, the digest starting at offset 16.
constexpr int kRecordSize = kPlainRecordSize;

} // namespace

namespace backup_security_parts {

// Looks for the record at the very end of the file and returns nothing if it is absent or does not
// fit. The digest is only handed back; comparing it with the content is left to the caller.
std::optional<PlainRecord> readRecord(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kRecordSize + 100 || !f.seek(f.size() - kRecordSize))
        return std::nullopt;
    const QByteArray tail = f.read(kRecordSize);
    if (tail.size() != kRecordSize || !tail.startsWith(QByteArray(kRecordMagic, 8)))
        return std::nullopt;
    PlainRecord record{qint64(getBE(tail.constData() + 8, 8)), tail.mid(16)};
    // The stored size must equal what lies before the record: a 4096-byte database with its
    // 48-byte record makes 4144, and 4144 - 48 = 4096. This refuses a file whose length changed in
    // front of the record.
    if (record.size != f.size() - kRecordSize)
        return std::nullopt;
    return record;
}

} // namespace backup_security_parts

// Tells the two kinds of plain backup apart by their first bytes and returns the kind, or throws
// BackupError with the text for the user. Whatever lacks the SQLite header must be a JSON object.
DatabaseType BackupSecurityService::checkPlain(const QString &path)
{
    const QByteArray head = readHead(path, 16);
    if (head.isEmpty())
        throw BackupError(backup_texts::kEmpty);
    if (head.startsWith(kSqliteHeader)) {
        SqliteHandle h;
        // In a URI, a '?', '#' or '%' in the file name would be read as syntax, so the path is
        // percent-encoded with only its slashes kept.
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
        if (sqlite3_open_v2(uri.constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw BackupError(backup_texts::kBadDatabase);
        auto single = [&](const char *sql) -> QString {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(h.db, sql, -1, &stmt, nullptr) != SQLITE_OK)
                throw BackupError(backup_texts::kBadDatabase);
            // Stays empty when no row comes, which both callers below reject: it is not "ok", and
            // as a number it is 0. The text is copied before finalize frees it.
            QString value;
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            return value;
        };
        // Runs first, so that the version and schema are not read from a damaged database.
        if (single("PRAGMA integrity_check") != QLatin1String("ok"))
            throw BackupError(backup_texts::kBadDatabase);
        const int version = single("PRAGMA user_version").toInt();
        if (version > local_schema::kVersion)
            throw BackupError(backup_texts::kNewerDatabase);
        // SQLite reports user_version 0 for a database that never set one, so such a file is
        // foreign even if its tables look right.
        if (version < 1)
            throw BackupError(foreign(trKey("backup_foreign_no_version")));
        checkShopSchema(h.db, version);
        return DatabaseType::sqlite;
    }
    // The size is tested before the whole file is read and parsed in memory.
    QFile f(path);
    if (f.size() > kJsonLimit)
        throw BackupError(backup_texts::kTooLarge);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(backup_texts::kBadFormat);
    const Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw BackupError(backup_texts::kBadFormat);
    // This top-level object is what marks the JSON as a backup; other valid JSON is refused as
    // foreign.
    if (!doc.contains("backup_info") || !doc["backup_info"].is_object())
        throw BackupError(foreign(trKey("backup_foreign_no_info")));
    return DatabaseType::mysql;
}

// Reads in chunks, so memory use does not grow with the file. An empty file gives the digest of no
// bytes.
QString BackupSecurityService::calculateFileHash(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + f.errorString());
    Sha256 sha;
    QByteArray buf(kChunkSize, '\0');
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0)
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + f.errorString());
        if (n == 0)
            break;
        // Only the n bytes just read count; the rest of the buffer still holds older data.
        sha.addData(QByteArrayView(buf.constData(), n));
    }
    return QString::fromLatin1(sha.result().toHex());
}

// The digest is computed before the file grows, so it covers the database alone. A second call
// would seal the first record in as if it were content.
void BackupSecurityService::appendRecord(const QString &path)
{
    const QString hex = BackupSecurityService::instance().calculateFileHash(path);
    QFile f(path);
    if (!f.open(QIODevice::Append))
        throw writeError(f);
    QByteArray record(kRecordMagic, 8);
    // Nothing is written yet, so size() is still the database's own length, the value readRecord
    // compares.
    putU64(record, quint64(f.size()));
    record += QByteArray::fromHex(hex.toLatin1());
    if (f.write(record) != record.size() || !f.flush())
        throw writeError(f);
}

// Confirms the record's mark and size only; a changed byte inside the database is not noticed
// here.
bool BackupSecurityService::hasRecord(const QString &path)
{
    return readRecord(path).has_value();
}
