/*
 * Opens, shares and closes the one SQLite connection of the process. initializeFfi() has to
 * succeed first, because _initDB() throws without its flag; db() then opens the file on first use
 * and hands out references to the connection that g_db owns. Opening runs from folder to file to
 * schema to foreign keys, and g_db is set only when all of it succeeded. close() empties g_db, so
 * the next db() opens again. upgrade() touches none of this state and works on the connection it
 * is given.
 */
#include "core/services/sqlite_service.h"

#include "core/functions/password_hash.h"
#include "core/services/database_fault.h"
#include "core/services/database_thread.h"
#include "core/services/einvoice_saves.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {
std::atomic<bool> g_initialized{false};
// Guards the g_db pointer while it is opened, handed out or taken away; work on the connection
// itself is not covered by it.
std::mutex g_openMutex;
std::unique_ptr<Database> g_db;

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}
} // namespace

void SqliteService::initializeFfi()
{
    if (sqlite3_initialize() != SQLITE_OK)
        throw std::runtime_error("SQLite library could not be initialised");
    sqlite3 *probe = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when opening fails. The message belongs to that handle,
        // so it is copied before the close; without a handle the text comes from the result code,
        // and closing null does nothing.
        const std::string message = probe ? sqlite3_errmsg(probe) : sqlite3_errstr(rc);
        sqlite3_close(probe);
        throw std::runtime_error("SQLite in-memory database could not be opened: " + message);
    }
    sqlite3_close(probe);
    g_initialized = true;
    console::line(QStringLiteral("✅ SQLite FFI initialized for desktop"));
}

bool SqliteService::isInitialized()
{
    return g_initialized;
}

QString SqliteService::databaseFolder()
{
    return paths::localAppData() + QStringLiteral("/MorvithDB");
}

QString SqliteService::databasePath()
{
    return databaseFolder() + QStringLiteral("/local_vantrel.db");
}

Database &SqliteService::db()
{
    database_thread::check("SqliteService::db()");
    std::lock_guard lock(g_openMutex);
    // When _initDB() throws, g_db stays empty, which is what lets the next call try again. The
    // returned reference is valid only until close().
    if (!g_db)
        g_db = _initDB();
    return *g_db;
}

QThreadPool &SqliteService::workerPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // With one thread, queued jobs run one after another and do not overlap. The pool is
        // created on first use and is not deleted, so no destructor waits for jobs at exit.
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

void SqliteService::close()
{
    std::unique_ptr<Database> old;
    {
        // Only the pointer is taken under this lock. It is released before the wait below, so a
        // long transaction does not hold up callers of db(); they find g_db empty and open a new
        // connection.
        std::lock_guard lock(g_openMutex);
        old = std::move(g_db);
    }
    if (!old)
        return;
    einvoice_saves::clear();
    {
        // Waits for a transaction of another thread to end.
        std::lock_guard wait(old->mutex());
    }
    // The lock above has its own block because the mutex is reached through the connection: it
    // must be unlocked before the connection is destroyed.
    old.reset();
}

std::unique_ptr<Database> SqliteService::_initDB()
{
    console::line(QStringLiteral("🔄 بدء تهيئة قاعدة البيانات..."));
    try {
        if (!g_initialized)
            throw std::runtime_error("SQLite is not initialised: SqliteService::initializeFfi() must run first");
        const QString folder = databaseFolder();
        if (!QDir(folder).exists())
            console::line(QStringLiteral("📁 إنشاء المجلد الآمن: ") + folder);
        // The folder must exist before opening, since SQLite creates a missing file but not a
        // missing folder.
        if (!paths::ensurePrivateDir(folder))
            throw DatabaseOpenError(database_fault::onDiskOf(DatabaseFault::NoPermission, folder),
                                    "cannot create the database folder " + folder.toStdString());
        const QString file = databasePath();
        console::line(QStringLiteral("📁 مسار قاعدة البيانات الآمن: ") + file);
        console::line(QStringLiteral("🔓 فتح قاعدة البيانات..."));

        auto db = Database::open(file);
        // SQLite falls back to reading only when it may not write: every sale would then
        // fail, so the file is refused as it is (its mode untouched).
        if (sqlite3_db_readonly(db->handle(), "main") == 1)
            throw DatabaseOpenError(database_fault::onDiskOf(DatabaseFault::ReadOnly, file),
                                    "the database file is read-only; it was left unchanged");
        // Comes after the read-only test because schema steps write. The connection is still held
        // by the local pointer here, so an exception closes it and db() keeps nothing.
        local_schema::bringUpToDate(*db);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        console::line(QStringLiteral("✅ تم فتح قاعدة البيانات بنجاح"));
        db->execute("PRAGMA foreign_keys = ON");
        console::line(QStringLiteral("✅ تم تهيئة قاعدة البيانات بنجاح"));
        return db;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ فشل تهيئة قاعدة البيانات: ") + errorText(e));
        console::line(QStringLiteral("Stack trace: ") + console::currentStack());
        throw;
    }
}

// Each step tests fromVersion, which stays the same throughout, so all steps newer than the file
// run in one pass. A file at 7 skips down to returnLinesNameTheirItems() and runs everything from
// there on. Steps with a lower bound of 1 skip a new file, while those starting at 0 also run on
// it, because _onCreate() alone does not make the latest schema. A new step goes at the end,
// together with a higher kVersion.
void SqliteService::upgrade(Database &db, qint64 fromVersion)
{
    // A new file gets the version 2 indexes inside _onCreate(), so only a file at 1 needs them
    // added separately.
    if (fromVersion == 0)
        _onCreate(db, local_schema::kVersion);
    else if (fromVersion == 1)
        _createIndexes(db, local_schema::version2IndexStatements());
    if (fromVersion >= 0 && fromVersion < 3)
        local_schema::addSaleCashPart(db);
    if (fromVersion >= 1 && fromVersion < 4)
        local_schema::paymentTimesToLocal(db);
    if (fromVersion >= 0 && fromVersion < 5)
        local_schema::addEInvoiceDocuments(db);
    if (fromVersion >= 0 && fromVersion < 6)
        local_schema::addReportSummaries(db);
    if (fromVersion >= 0 && fromVersion < 7)
        local_schema::addSalesSummaries(db);
    if (fromVersion >= 1 && fromVersion < 8)
        local_schema::returnLinesNameTheirItems(db);
    if (fromVersion >= 0 && fromVersion < 9)
        local_schema::queueRowsKeepTheirDocuments(db);
    if (fromVersion >= 0 && fromVersion < 10)
        local_schema::addEInvoiceAwaiting(db);
    if (fromVersion >= 0 && fromVersion < 11)
        local_schema::addEInvoiceLookups(db);
    if (fromVersion >= 1 && fromVersion < 12)
        local_schema::markUnreportedByRecords(db);
    // Written last and on the same connection, so in the caller's transaction the version number
    // and the changes are kept or rolled back together.
    db.execute("PRAGMA user_version = " + std::to_string(local_schema::kVersion));
}

void SqliteService::_onCreate(Database &db, int version)
{
    Q_UNUSED(version);
    try {
        console::line(QStringLiteral("🔨 إنشاء جداول قاعدة البيانات..."));
        // Tables come before the indexes, which can only be created on existing tables.
        for (const char *statement : local_schema::tableStatements())
            db.execute(statement);
        _createIndexes(db, local_schema::indexStatements());
        _createIndexes(db, local_schema::version2IndexStatements());
        const MyServices *services = MyServices::find();
        // A missing MyServices and an empty setting end the same way: the schema is created
        // without a user, and that is not an error.
        const QString password = services ? services->store().string(QString::fromLatin1(kInitialAdminPasswordKey)) : QString();
        if (!password.isEmpty())
            insertFirstAdministrator(db, password);
        else
            console::line(QStringLiteral("⚠️ لا توجد كلمة مرور للمدير الأول: تُطلب عند أول تسجيل دخول"));
        console::line(QStringLiteral("✅ تم إنشاء جميع الجداول بنجاح"));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في إنشاء الجداول: ") + errorText(e));
        console::line(QStringLiteral("Stack trace: ") + console::currentStack());
        throw;
    }
}

void SqliteService::_createIndexes(Database &db, const std::vector<const char *> &statements)
{
    console::line(QStringLiteral("🔨 إنشاء الفهارس..."));
    for (const char *statement : statements)
        db.execute(statement);
    console::line(QStringLiteral("✅ تم إنشاء الفهارس بنجاح"));
}

qint64 SqliteService::insertFirstAdministrator(Database &db, const QString &password)
{
    Json row = Json::object();
    row["user_name"] = "admin";
    row["name"] = "مدير النظام";
    row["password"] = PasswordHash::hash(password).toStdString();
    row["user_type"] = "admin";
    row["can_update_stock"] = 1;
    row["can_add_items"] = 1;
    row["can_delete_items"] = 1;
    row["is_active"] = 1;
    return db.insertRow("myadmin", row);
}
