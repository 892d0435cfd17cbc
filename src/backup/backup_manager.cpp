/*
 * Copies whole SQLite databases, keeps the backup folder, and decides which backups in it stay.
 * Copies go through SQLite's backup facility: a snapshot is built under a .part name and renamed
 * when complete, while applyDatabase writes into the live connection under its lock. A backup's
 * file name is the record of its type, time and wrapping; parseBackupName reads it, and listing,
 * statistics, retention and leftover removal all rest on that. Low-level helpers report trouble by
 * throwing BackupError, which the listing and clean-up methods catch and log.
 */
#include "backup/backup_manager.h"
#include "backup/backup_manager_parts.h"

#include "backup/backup_progress_service.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/services/database_fault.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Coroutines here keep every awaited value and every answer in a named variable:
// GCC 12 can destroy the temporaries of a co_await or co_return expression twice.
namespace backup_manager_parts {

// Null while MyServices does not exist, so callers check it and fall back to a default.
SettingsStore *settings()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

qint64 nowMs()
{
    return Clock::current().now().toMSecsSinceEpoch();
}

QString appVersion()
{
    SettingsStore *s = settings();
    const QString v = s ? s->string(QStringLiteral("app_version")) : QString();
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

// BackupError is tried first because it carries its message as a QString; any other exception's
// what() is read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *b = dynamic_cast<const BackupError *>(&e))
        return b->message();
    return QString::fromUtf8(e.what());
}

// Best effort: a file that cannot be opened is passed over and the result of fsync is not
// reported, so a caller cannot learn from this whether the data reached the disk.
void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace backup_manager_parts

using namespace backup_manager_parts;

namespace {

const char *const kReadme =
    "📦 مجلد النسخ الاحتياطية لتطبيق Morvith\n"
    "===========================================\n"
    "\n"
    "هذا المجلد يحتوي على النسخ الاحتياطية لقاعدة البيانات.\n"
    "⚠️ لا تقم بحذف أو تعديل الملفات في هذا المجلد يدوياً.\n"
    "\n"
    "أنواع الملفات:\n"
    "- backup_sqlite_*.db : نسخ SQLite\n"
    "- backup_mysql_*.json : نسخ MySQL\n"
    "- *.gz : ملفات مضغوطة\n"
    "- *.enc : ملفات مشفرة\n"
    "- *.meta : معلومات النسخة\n"
    "\n"
    "للاستعادة، استخدم التطبيق من قائمة الإعدادات.\n";

// Why the backup folder (or a file in it) takes no writes, in the screen's language: a
// read-only disk is told as one.
QString folderRefusal(const QString &path)
{
    return trKey(paths::onReadOnlyDisk(path) ? "backup_folder_read_only" : "backup_folder_not_writable")
        .replace(QStringLiteral("{path}"), path);
}

// A copy that SQLite refused: its words go to the console, the user gets the reason in
// the screen's language.
[[noreturn]] void copyRefused(int rc, const char *sqliteWords)
{
    console::line(QStringLiteral("❌ database copy: ") + QString::fromUtf8(sqliteWords));
    // Storage faults get a message of their own; every other code ends in the general copy
    // message.
    const DatabaseFault fault = database_fault::ofCode(rc);
    if (database_fault::isStorageFault(fault))
        throw BackupError(trKey(database_fault::messageKey(fault)));
    throw BackupError(trKey("backup_copy_failed"));
}

// Copies one SQLite database into another through the backup facility, the
// destination in one transaction (a crash half-way leaves it as it was).
void copyDatabase(sqlite3 *source, sqlite3 *dest, std::recursive_mutex *sourceLock, std::recursive_mutex *destLock,
                  const std::function<void(double)> &progress,
                  std::chrono::milliseconds waitLimit = std::chrono::milliseconds(30000))
{
    const auto started = std::chrono::steady_clock::now();
    // Held for the whole copy, because the destination stays in one write transaction from the
    // first step to the finish, and another thread using the same connection would land in the
    // middle of it. A null lock means that the handle belongs to the caller alone.
    std::unique_lock<std::recursive_mutex> destGuard;
    if (destLock)
        destGuard = std::unique_lock(*destLock);
    sqlite3_backup *backup = nullptr;
    {
        // The source lock is taken for the start and again for each step, not across the loop, so
        // other threads can use the source connection between steps.
        std::unique_lock<std::recursive_mutex> guard;
        if (sourceLock)
            guard = std::unique_lock(*sourceLock);
        backup = sqlite3_backup_init(dest, "main", source, "main");
    }
    // When the start fails, SQLite stores the error on the destination handle, not on the source.
    if (!backup)
        copyRefused(sqlite3_extended_errcode(dest), sqlite3_errmsg(dest));
    int rc = SQLITE_OK;
    // OK means more pages remain, and BUSY and LOCKED can be tried again. Any other code,
    // SQLITE_DONE included, ends the loop and is judged below.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        {
            std::unique_lock<std::recursive_mutex> guard;
            if (sourceLock)
                guard = std::unique_lock(*sourceLock);
            // At most 8192 pages are copied per step. With 4096-byte pages that is 32 MiB under
            // the source lock between two progress reports.
            rc = sqlite3_backup_step(backup, 8192);
        }
        const int total = sqlite3_backup_pagecount(backup);
        // With 1000 pages in all and 250 left this reports 0.75. The page count is still 0 if the
        // first step found the file busy, hence the check before dividing.
        if (progress && total > 0)
            progress(1.0 - double(sqlite3_backup_remaining(backup)) / total);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another program holds the file: give up in time, with nothing changed.
            if (std::chrono::steady_clock::now() - started >= waitLimit) {
                // Finishing releases the backup object and rolls the destination back, so it must
                // come before the throw. The limit runs from the start of the copy, not from the
                // first busy step: with 30 seconds, a step that is first refused after 31 gives up
                // at once.
                sqlite3_backup_finish(backup);
                throw BackupError(trKey("backup_database_in_use"));
            }
            sqlite3_sleep(20);
        }
    }
    // Needed however the loop ended. It does not count an unfinished copy as an error in itself,
    // which is why rc is checked next to its result.
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_FULL || finish == SQLITE_FULL)
        throw BackupError(trKey("backup_disk_full"));
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        // The step's code names the cause if a step failed; the finish code counts only when every
        // page had been copied.
        const int failed = rc != SQLITE_DONE ? rc : finish;
        copyRefused(failed, sqlite3_errstr(failed));
    }
}

// An empty file only its owner may read, whatever the umask.
void createPrivateFile(const QString &path)
{
    // The 0600 given here applies only when the file is created; one that already exists keeps its
    // old mode, so the mode is set again on the open descriptor below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        console::line(QStringLiteral("❌ ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
        throw BackupError(errno == ENOSPC ? trKey("backup_disk_full") : folderRefusal(path));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
}

// Closes the handle when the scope ends, also when opening failed, since SQLite may hand out a
// handle even then. Closing null does nothing, so code that closes early must set db to null to
// avoid a second close.
struct RawDb {
    sqlite3 *db = nullptr;
    ~RawDb() { sqlite3_close(db); }
};

} // namespace

BackupManager &BackupManager::instance()
{
    static BackupManager manager;
    return manager;
}

// Checks the folder on each call and throws BackupError if it cannot be used, so callers need a
// handler even when they only want the path.
QString BackupManager::backupDirectory()
{
    const QString dir = paths::documents() + QStringLiteral("/MorvithDB_Backups");
    // The backups are the whole shop, password hashes included: owner only.
    if (!paths::ensurePrivateDir(dir))
        throw BackupError(folderRefusal(dir));
    // Permission bits alone do not tell whether a disk takes writes, so a real file is opened,
    // written and removed.
    QFile test(dir + QStringLiteral("/.write_test"));
    if (!test.open(QIODevice::WriteOnly) || test.write("test") != 4) {
        console::line(QStringLiteral("❌ ") + test.fileName() + QStringLiteral(": ") + test.errorString());
        throw BackupError(folderRefusal(dir));
    }
    test.close();
    test.remove();
    // Written only when missing, so an existing README keeps its text. A failure here is ignored,
    // as backups do not depend on it.
    QFile readme(dir + QStringLiteral("/README.txt"));
    if (!readme.exists() && readme.open(QIODevice::WriteOnly))
        readme.write(kReadme);
    return dir;
}

QString BackupManager::databasePath() const
{
    return SqliteService::databasePath();
}

// MySQL only when the stored mode is exactly "online"; missing settings or any other value mean
// SQLite.
DatabaseType BackupManager::getCurrentDatabaseType() const
{
    SettingsStore *s = settings();
    return s && s->string(QStringLiteral("mode")) == QLatin1String("online") ? DatabaseType::mysql : DatabaseType::sqlite;
}

// Turns a name into its parts, or nothing if it does not fit exactly.
// "backup_sqlite_1700000000000_auto.db.gz.enc" gives SQLite, that time in milliseconds, automatic,
// compressed and encrypted. A name made elsewhere must follow this pattern, or the backup will not
// be listed or cleaned up.
std::optional<BackupManager::NamedBackup> BackupManager::parseBackupName(const QString &name)
{
    // At most 16 digits, so the number always fits a 64-bit integer. The order of endings is
    // fixed: .gz comes before the encryption ending.
    static const QRegularExpression pattern(QStringLiteral(
        "^backup_(sqlite|mysql)_(\\d{1,16})(_auto)?\\.(db|json)(\\.gz)?(\\.encrypted|\\.enc)?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const bool sqlite = m.captured(1) == QLatin1String("sqlite");
    // SQLite goes with .db and MySQL with .json; a mixed name such as "backup_mysql_5.db" is
    // refused.
    if (sqlite != (m.captured(4) == QLatin1String("db")))
        return std::nullopt;
    NamedBackup named;
    named.type = sqlite ? DatabaseType::sqlite : DatabaseType::mysql;
    named.createdMs = m.captured(2).toLongLong();
    named.automatic = !m.captured(3).isEmpty();
    named.compressed = !m.captured(5).isEmpty();
    named.encrypted = !m.captured(6).isEmpty();
    return named;
}

// A cheap filter for the list: it looks at the first 16 bytes and the size, and does not prove
// that the rest of the file is intact.
bool BackupManager::looksWhole(const QString &path, const NamedBackup &named)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    const qint64 size = f.size();
    // Encryption is tested first because it is the outer layer: in a .gz.enc file the gzip header
    // cannot be seen.
    if (named.encrypted) {
        // The container, or the older layout: an IV then whole cipher blocks.
        return head.startsWith("MVBK") || (size >= 32 && (size - 16) % 16 == 0);
    }
    if (named.compressed)
        return head.startsWith("\x1f\x8b") && size >= 20;   // header and trailer at least
    // The SQLite header is 16 bytes with its closing zero, so the length is given explicitly and a
    // shorter file fails the comparison.
    if (named.type == DatabaseType::sqlite)
        return head == QByteArray("SQLite format 3\0", 16);
    return head.trimmed().startsWith('{');
}

// A folder that cannot be used gives an empty list and a console line, not an exception.
QList<BackupInfo> BackupManager::getBackupsList()
{
    QList<BackupInfo> list;
    try {
        const QDir dir(backupDirectory());
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            // Only whole backups of this program, by their fixed names: a user's own
            // files in the folder are never listed, counted or deleted.
            const std::optional<NamedBackup> named = parseBackupName(file.fileName());
            if (!named || !looksWhole(file.filePath(), *named))
                continue;
            list.append(BackupInfo{file.fileName(), file.filePath(), file.size(),
                                   QDateTime::fromMSecsSinceEpoch(named->createdMs).toLocalTime(), named->type});
        }
        // Newest first by the time in the name; a copy or a touch changes nothing.
        std::stable_sort(list.begin(), list.end(), [](const BackupInfo &a, const BackupInfo &b) {
            // Two backups with the same time are ordered by name, so the order does not depend on
            // how the folder was read.
            return a.createdDate != b.createdDate ? a.createdDate > b.createdDate : a.fileName > b.fileName;
        });
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في قراءة النسخ الاحتياطية: ") + errorText(e));
        return {};
    }
    return list;
}

// The compressed and encrypted counts can overlap: a .db.gz.enc file adds one to both, so they
// need not add up to the total.
BackupStatistics BackupManager::getBackupStatistics()
{
    BackupStatistics stats;
    const QList<BackupInfo> list = getBackupsList();
    auto &security = BackupSecurityService::instance();
    for (const BackupInfo &b : list) {
        ++stats.totalBackups;
        stats.totalSize += b.fileSize;
        (b.type == DatabaseType::sqlite ? stats.sqliteCount : stats.mysqlCount)++;
        // Either the name or the metadata is enough. The ".gz." test finds compressed files that
        // have an encryption ending after it.
        const QString lower = b.fileName.toLower();
        const std::optional<Json> meta = security.loadBackupMetadata(b.filePath);
        if (lower.endsWith(QLatin1String(".gz")) || lower.contains(QLatin1String(".gz.")) || lower.contains(QLatin1String("_compressed"))
            || (meta && meta->value("compressed", false) == true))
            ++stats.compressedCount;
        if (lower.endsWith(QLatin1String(".enc")) || lower.endsWith(QLatin1String(".encrypted")) || lower.contains(QLatin1String("_encrypted"))
            || (meta && meta->value("encrypted", false) == true))
            ++stats.encryptedCount;
        if (!stats.oldestBackup || b.createdDate < *stats.oldestBackup)
            stats.oldestBackup = b.createdDate;
        if (!stats.newestBackup || b.createdDate > *stats.newestBackup)
            stats.newestBackup = b.createdDate;
    }
    return stats;
}

// Returns true only if this call removed the file. The .meta file beside it goes second, so a
// backup that could not be removed keeps its metadata; a missing .meta does not change the answer.
bool BackupManager::deleteBackup(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.remove()) {
        console::line(QStringLiteral("❌ فشل حذف النسخة: ") + file.errorString());
        return false;
    }
    QFile::remove(path + QStringLiteral(".meta"));
    return true;
}

// Lies in the database folder, not in the backup folder. removeLeftovers() deletes every subfolder
// in it, so nothing lasting may be kept there.
QString BackupManager::workFolder()
{
    const QString dir = SqliteService::databaseFolder() + QStringLiteral("/backup_work");
    if (!paths::ensurePrivateDir(dir))
        throw BackupError(QStringLiteral("تعذر إنشاء المجلد المؤقت: ") + dir);
    return dir;
}

void BackupManager::snapshotDatabase(Database &db, const QString &target, const std::function<void(double)> &progress,
                                     bool withRecord)
{
    // Everything is built under this name, so a file with the target's name is never a
    // half-written one. A failed copy or record removes the .part before the error goes on.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    createPrivateFile(part);
    {
        // The inner scope closes this connection before appendRecord and the rename touch the
        // file.
        RawDb dest;
        if (sqlite3_open_v2(QFile::encodeName(part).constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            copyRefused(dest.db ? sqlite3_extended_errcode(dest.db) : SQLITE_CANTOPEN, dest.db ? sqlite3_errmsg(dest.db) : "out of memory");
        // A fresh file renamed only when whole: no journal needed.
        sqlite3_exec(dest.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        try {
            copyDatabase(db.handle(), dest.db, &db.mutex(), nullptr, progress);
        } catch (...) {
            // Closed before the file is removed, then set to null so that RawDb's destructor does
            // not close it again.
            sqlite3_close(dest.db);
            dest.db = nullptr;
            QFile::remove(part);
            throw;
        }
    }
    try {
        if (withRecord)
            BackupSecurityService::appendRecord(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // SQLite was told not to sync this file, so it is done here, before the rename; otherwise a
    // power cut could leave the final name on incomplete data.
    syncFile(part);
    // rename() replaces an existing target in one step, so readers see either the old file or the
    // new one.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        throw BackupError(QStringLiteral("تعذر حفظ ملف النسخة: ") + target);
    }
}

// Copies the file at from, which is opened read-only, and runs the schema update on the copy
// alone. The caller gets the open database and owns it; target is overwritten if it exists.
std::unique_ptr<Database> BackupManager::copyUpToDate(const QString &from, const QString &target)
{
    QFile::remove(target);
    createPrivateFile(target);
    {
        RawDb source;
        if (sqlite3_open_v2(QFile::encodeName(from).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw BackupError(backup_texts::kBadDatabase);
        // Opened without the create flag, so it relies on createPrivateFile having made the file
        // with its owner-only mode. Both raw handles are closed at the end of this scope, before
        // the copy is opened as a Database.
        RawDb dest;
        if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dest.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            copyRefused(dest.db ? sqlite3_extended_errcode(dest.db) : SQLITE_CANTOPEN, dest.db ? sqlite3_errmsg(dest.db) : "out of memory");
        copyDatabase(source.db, dest.db, nullptr, nullptr, {});
    }
    auto copy = Database::open(target);
    // A copy of the restore's own, thrown away on any failure: its journal need not
    // outlive a crash.
    copy->queryValue("PRAGMA journal_mode = MEMORY");
    local_schema::bringUpToDate(*copy);
    return copy;
}

// Replaces the content of the live database while its connection stays open. The live lock is held
// until the copy ends, so other threads wait; if the copy fails, SQLite rolls the live database
// back.
void BackupManager::applyDatabase(Database &live, const QString &from, const std::function<void(double)> &progress,
                                  std::chrono::milliseconds waitLimit)
{
    RawDb source;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw BackupError(backup_texts::kBadDatabase);
    copyDatabase(source.db, live.handle(), nullptr, &live.mutex(), progress, waitLimit);
}

// Does nothing while another operation holds the busy flag, because the files it would delete may
// be in use by that operation.
void BackupManager::removeLeftovers()
{
    BackupBusyGuard busy(m_busy);
    if (!busy.owned())
        return;
    // The path is put together here and not taken from workFolder(), which would create the folder
    // just to find it empty.
    const QString dir = SqliteService::databaseFolder() + QStringLiteral("/backup_work");
    for (const QString &name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        console::line(QStringLiteral("🧹 حذف ملفات مؤقتة لعملية لم تكتمل: ") + name);
        QDir(dir + QLatin1Char('/') + name).removeRecursively();
    }
    // Half-written files of killed runs: only our own names, never a user's file.
    const QFileInfo db(databasePath());
    for (const QFileInfo &part : QDir(db.path()).entryInfoList({db.fileName() + QStringLiteral("_before_restore_*.backup.part"),
                                                                db.fileName() + QStringLiteral(".restore.part")},
                                                               QDir::Files))
        QFile::remove(part.filePath());
    removeOlderSafetyCopies(db.filePath(), {});
    try {
        const QDir folder(backupDirectory());
        for (const QFileInfo &part : folder.entryInfoList({QStringLiteral("backup_*.part")}, QDir::Files)) {
            // Both ".part" and ".meta" are 5 characters. "backup_sqlite_5.db.meta.part" becomes
            // "backup_sqlite_5.db.meta", then "backup_sqlite_5.db", which parses, so the file is
            // removed. A name that only resembles ours stays.
            const QString whole = part.fileName().chopped(5);
            if (parseBackupName(whole) || (whole.endsWith(QLatin1String(".meta")) && parseBackupName(whole.chopped(5))))
                QFile::remove(part.filePath());
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + errorText(e));
    }
}

// Reads only plain or gzipped JSON backups; a .db file, an encrypted one or unreadable content
// gives no summary. The content is counted from the file itself, while version and flags come from
// the metadata.
std::optional<BackupSummary> BackupManager::getBackupSummary(const QString &path)
{
    try {
        auto &security = BackupSecurityService::instance();
        const std::optional<Json> meta = security.loadBackupMetadata(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray text;
        if (path.endsWith(QLatin1String(".json.gz"))) {
            QByteArray out(256 * 1024, '\0');
            z_stream z{};
            // 31 is 15 + 16: the largest window, with a gzip header and trailer expected. Other
            // zlib data is refused.
            if (inflateInit2(&z, 31) != Z_OK)
                return std::nullopt;
            const QByteArray in = f.read(BackupSecurityService::kJsonLimit);
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            z.avail_in = uInt(in.size());
            int rc = Z_OK;
            // The output is checked against the limit after each 256 KiB piece, so a small file
            // that unpacks to a huge one cannot fill the memory.
            while (rc == Z_OK && text.size() <= BackupSecurityService::kJsonLimit) {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                text.append(out.constData(), out.size() - int(z.avail_out));
            }
            inflateEnd(&z);
            // Only a complete stream counts. A cut-off file, damaged data or a stop at the limit
            // all leave another code here.
            if (rc != Z_STREAM_END)
                return std::nullopt;
        } else if (path.endsWith(QLatin1String(".json")) && f.size() <= BackupSecurityService::kJsonLimit) {
            text = f.readAll();
        } else {
            return std::nullopt;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value, which is tested
        // next.
        const Json doc = Json::parse(text.toStdString(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object())
            return std::nullopt;
        BackupSummary summary;
        // Each top-level array counts as a table and its elements as records; {"a":[1,2],"b":"x"}
        // gives one table and two records.
        for (const auto &[name, value] : doc.items()) {
            if (!value.is_array())
                continue;
            summary.tables << QString::fromStdString(name);
            summary.totalRecords += qint64(value.size());
        }
        summary.version = meta && meta->contains("version") && (*meta)["version"].is_string()
            ? QString::fromStdString((*meta)["version"].get<std::string>())
            : QStringLiteral("غير معروف");
        // The size of the JSON after unpacking, so for a .gz file it is not the size on disk.
        summary.fileSize = text.size();
        summary.encrypted = meta && meta->value("encrypted", false) == true;
        summary.compressed = meta && meta->value("compressed", false) == true;
        return summary;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Keeps the keepCount newest and deletes the rest. With automaticOnly the manual backups are taken
// out before counting, so they neither use up places nor get deleted.
void BackupManager::deleteOldBackups(int keepCount, bool automaticOnly)
{
    try {
        QList<BackupInfo> list = getBackupsList();
        if (automaticOnly)
            list.removeIf([](const BackupInfo &b) { return !b.fileName.contains(QLatin1String("_auto")); });
        // The list is newest first, so index keepCount is the first one too many: with 5 backups
        // and a count of 3, indexes 3 and 4 go. A count of 0 deletes all in the list; it must not
        // be negative.
        for (int i = keepCount; i < list.size(); ++i)
            deleteBackup(list[i].filePath);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في حذف النسخ القديمة: ") + errorText(e));
    }
}

// Works on manual and automatic backups alike. A backup stays if the daily, weekly or monthly rule
// picks it, and one backup can serve all three, so at most 7 + 4 + 12 = 23 remain if every
// deletion succeeds.
void BackupManager::applySmartRetentionPolicy()
{
    try {
        const QList<BackupInfo> list = getBackupsList();
        if (list.isEmpty())
            return;
        std::set<QString> kept;
        // Groups keyed so that a larger key is newer; the first (newest) backup stands for its group.
        auto keep = [&](auto keyOf, int count) {
            std::map<qint64, QString, std::greater<qint64>> groups;
            // emplace ignores a key that is already there. This relies on the list being newest
            // first, so the newest backup of each group is the one stored.
            for (const BackupInfo &b : list)
                groups.emplace(keyOf(b.createdDate), b.filePath);
            int n = 0;
            // The count is of groups that hold a backup, not of calendar days. After a month
            // without backups, the last seven days that have one are still kept.
            for (const auto &[key, path] : groups) {
                if (n++ >= count)
                    break;
                kept.insert(path);
            }
        };
        keep([](const QDateTime &t) { return t.date().toJulianDay(); }, 7);
        keep([](const QDateTime &t) {
            const QDateTime start(QDate(t.date().year(), 1, 1), QTime(0, 0));
            // Weeks are counted from 1 January, not from a weekday: 1 January has 0 days and gives
            // week 0, 2 to 8 January give (1 + 6) / 7 = 1 up to (7 + 6) / 7 = 1, and 9 January
            // gives 2.
            const qint64 days = start.daysTo(t);
            const qint64 week = (days + 6) / 7;
            return qint64(t.date().year()) * 100 + week;
        }, 4);
        // March 2024 becomes 202403. Multiplying the year by 100 leaves room for the month, so
        // keys sort by time across years.
        keep([](const QDateTime &t) { return qint64(t.date().year()) * 100 + t.date().month(); }, 12);
        int deleted = 0;
        for (const BackupInfo &b : list) {
            // Deletion starts only after all three rules have filled the set; deleting after each
            // rule would remove backups that a later one needs. A file that could not be deleted
            // is not counted.
            if (!kept.count(b.filePath) && deleteBackup(b.filePath))
                ++deleted;
        }
        console::line(QStringLiteral("🧹 تم حذف %1 نسخة والإبقاء على %2").arg(deleted).arg(kept.size()));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في سياسة الاحتفاظ: ") + errorText(e));
    }
}
