#include "backup/backup_manager.h"

#include "backup/backup_progress_service.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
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

namespace {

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

QString errorText(const std::exception &e)
{
    if (const auto *b = dynamic_cast<const BackupError *>(&e))
        return b->message();
    return QString::fromUtf8(e.what());
}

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

// Secrets travel only over https, or to this machine.
bool safeBase(const QString &base)
{
    const QUrl url(base);
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
        && (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"));
}

QString diskFullText()
{
    return trKey("backup_disk_full");
}

QString sizeMb(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 2);
}

// The server's sign-in for backups; nothing when missing.
std::optional<std::pair<QString, qint64>> credentials()
{
    SettingsStore *s = settings();
    if (!s)
        return std::nullopt;
    const std::optional<QString> token = s->getString(QStringLiteral("user_token"));
    std::optional<qint64> id = s->getInt(QStringLiteral("user_id"));
    if (!id) {
        bool ok = false;
        const qint64 parsed = s->string(QStringLiteral("user_id")).toLongLong(&ok);
        if (ok)
            id = parsed;
    }
    if (!token || token->isEmpty() || !id)
        return std::nullopt;
    return std::make_pair(*token, *id);
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies one SQLite database into another through the backup facility, the
// destination in one transaction (a crash half-way leaves it as it was).
void copyDatabase(sqlite3 *source, sqlite3 *dest, std::recursive_mutex *sourceLock, std::recursive_mutex *destLock,
                  const std::function<void(double)> &progress,
                  std::chrono::milliseconds waitLimit = std::chrono::milliseconds(30000))
{
    const auto started = std::chrono::steady_clock::now();
    std::unique_lock<std::recursive_mutex> destGuard;
    if (destLock)
        destGuard = std::unique_lock(*destLock);
    sqlite3_backup *backup = nullptr;
    {
        std::unique_lock<std::recursive_mutex> guard;
        if (sourceLock)
            guard = std::unique_lock(*sourceLock);
        backup = sqlite3_backup_init(dest, "main", source, "main");
    }
    if (!backup)
        throw BackupError(QStringLiteral("فشل بدء النسخ: ") + QString::fromUtf8(sqlite3_errmsg(dest)));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        {
            std::unique_lock<std::recursive_mutex> guard;
            if (sourceLock)
                guard = std::unique_lock(*sourceLock);
            rc = sqlite3_backup_step(backup, 8192);
        }
        const int total = sqlite3_backup_pagecount(backup);
        if (progress && total > 0)
            progress(1.0 - double(sqlite3_backup_remaining(backup)) / total);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another program holds the file: give up in time, with nothing changed.
            if (std::chrono::steady_clock::now() - started >= waitLimit) {
                sqlite3_backup_finish(backup);
                throw BackupError(trKey("backup_database_in_use"));
            }
            sqlite3_sleep(20);
        }
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_FULL || finish == SQLITE_FULL)
        throw BackupError(trKey("backup_disk_full"));
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        throw BackupError(QStringLiteral("فشل نسخ قاعدة البيانات: ") + QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finish)));
}

// An empty file only its owner may read, whatever the umask.
void createPrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw BackupError(QStringLiteral("تعذر إنشاء ملف النسخة: ") + path + QStringLiteral(" (") + QString::fromLocal8Bit(strerror(errno)) + QLatin1Char(')'));
    ::fchmod(fd, 0600);
    ::close(fd);
}

struct RawDb {
    sqlite3 *db = nullptr;
    ~RawDb() { sqlite3_close(db); }
};

// Work run on a pool thread; its failure comes back as the engine's message, since a
// thrown exception does not cross the thread as itself.
template <class T>
struct Outcome {
    std::optional<T> value;
    QString error;
    T take()
    {
        if (!value)
            throw BackupError(error);
        return std::move(*value);
    }
};

template <class F>
auto offThread(F fn) -> QFuture<Outcome<decltype(fn())>>
{
    using T = decltype(fn());
    return QtConcurrent::run([fn = std::move(fn)]() mutable -> Outcome<T> {
        try {
            return Outcome<T>{fn(), {}};
        } catch (const std::exception &e) {
            return Outcome<T>{std::nullopt, errorText(e)};
        }
    });
}

} // namespace

BackupManager &BackupManager::instance()
{
    static BackupManager manager;
    return manager;
}

QString BackupManager::backupDirectory()
{
    const QString dir = paths::documents() + QStringLiteral("/MorvithDB_Backups");
    // The backups are the whole shop, password hashes included: owner only.
    if (!paths::ensurePrivateDir(dir))
        throw BackupError(QStringLiteral("لا توجد صلاحيات للكتابة في مجلد النسخ الاحتياطية: ") + dir);
    QFile test(dir + QStringLiteral("/.write_test"));
    if (!test.open(QIODevice::WriteOnly) || test.write("test") != 4) {
        throw BackupError(QStringLiteral("لا توجد صلاحيات للكتابة في مجلد النسخ الاحتياطية: ") + test.errorString());
    }
    test.close();
    test.remove();
    QFile readme(dir + QStringLiteral("/README.txt"));
    if (!readme.exists() && readme.open(QIODevice::WriteOnly))
        readme.write(kReadme);
    return dir;
}

QString BackupManager::databasePath() const
{
    return SqliteService::databasePath();
}

DatabaseType BackupManager::getCurrentDatabaseType() const
{
    SettingsStore *s = settings();
    return s && s->string(QStringLiteral("mode")) == QLatin1String("online") ? DatabaseType::mysql : DatabaseType::sqlite;
}

std::optional<BackupManager::NamedBackup> BackupManager::parseBackupName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^backup_(sqlite|mysql)_(\\d{1,16})(_auto)?\\.(db|json)(\\.gz)?(\\.encrypted|\\.enc)?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const bool sqlite = m.captured(1) == QLatin1String("sqlite");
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

bool BackupManager::looksWhole(const QString &path, const NamedBackup &named)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    const qint64 size = f.size();
    if (named.encrypted) {
        // The container, or the older layout: an IV then whole cipher blocks.
        return head.startsWith("MVBK") || (size >= 32 && (size - 16) % 16 == 0);
    }
    if (named.compressed)
        return head.startsWith("\x1f\x8b") && size >= 20;   // header and trailer at least
    if (named.type == DatabaseType::sqlite)
        return head == QByteArray("SQLite format 3\0", 16);
    return head.trimmed().startsWith('{');
}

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
            return a.createdDate != b.createdDate ? a.createdDate > b.createdDate : a.fileName > b.fileName;
        });
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في قراءة النسخ الاحتياطية: ") + errorText(e));
        return {};
    }
    return list;
}

BackupStatistics BackupManager::getBackupStatistics()
{
    BackupStatistics stats;
    const QList<BackupInfo> list = getBackupsList();
    auto &security = BackupSecurityService::instance();
    for (const BackupInfo &b : list) {
        ++stats.totalBackups;
        stats.totalSize += b.fileSize;
        (b.type == DatabaseType::sqlite ? stats.sqliteCount : stats.mysqlCount)++;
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
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    createPrivateFile(part);
    {
        RawDb dest;
        if (sqlite3_open_v2(QFile::encodeName(part).constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw BackupError(QStringLiteral("تعذر إنشاء ملف النسخة: ") + QString::fromUtf8(sqlite3_errmsg(dest.db)));
        // A fresh file renamed only when whole: no journal needed.
        sqlite3_exec(dest.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        try {
            copyDatabase(db.handle(), dest.db, &db.mutex(), nullptr, progress);
        } catch (...) {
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
    syncFile(part);
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        throw BackupError(QStringLiteral("تعذر حفظ ملف النسخة: ") + target);
    }
}

void BackupManager::applyDatabase(Database &live, const QString &from, const std::function<void(double)> &progress,
                                  std::chrono::milliseconds waitLimit)
{
    RawDb source;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw BackupError(backup_texts::kBadDatabase);
    copyDatabase(source.db, live.handle(), nullptr, &live.mutex(), progress, waitLimit);
}

void BackupManager::removeLeftovers()
{
    BackupBusyGuard busy(m_busy);
    if (!busy.owned())
        return;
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
            const QString whole = part.fileName().chopped(5);
            if (parseBackupName(whole) || (whole.endsWith(QLatin1String(".meta")) && parseBackupName(whole.chopped(5))))
                QFile::remove(part.filePath());
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + errorText(e));
    }
}

QCoro::Task<Result> BackupManager::createBackup(bool automatic)
{
    const QString suffix = automatic ? QStringLiteral("_auto") : QString();
    auto &security = BackupSecurityService::instance();
    try {
        // With a backup password set, automatic backups are sealed with its key.
        std::optional<BackupSecurityService::SealKey> key;
        if (automatic && security.isPasswordProtected()) {
            key = security.automaticKey();
            if (!key)
                console::line(QStringLiteral("⚠️ automatic backup left unprotected: type the backup password once to protect them"));
        }
        const DatabaseType type = getCurrentDatabaseType();
        const QString ext = type == DatabaseType::mysql ? QStringLiteral(".json") : QStringLiteral(".db");
        const QString target = backupDirectory() + QStringLiteral("/backup_%1_%2%3%4").arg(databaseTypeName(type)).arg(nowMs()).arg(suffix, ext);
        std::optional<QTemporaryDir> work;
        if (key) {
            work.emplace(workFolder() + QStringLiteral("/op-XXXXXX"));
            if (!work->isValid())
                throw BackupError(QStringLiteral("تعذر إنشاء المجلد المؤقت"));
        }
        const QString plain = key ? work->filePath(QStringLiteral("plain") + ext) : target;
        Result made;
        if (type == DatabaseType::mysql) {
            made = co_await exportFromServer(plain);
        } else if (!QFileInfo::exists(databasePath())) {
            // Never creates the database: a missing file is reported.
            made = Result::fail(QStringLiteral("قاعدة البيانات المحلية غير موجودة في أي من المسارات المتوقعة"));
        } else {
            const bool stamp = !key;
            auto snapshot = SqliteService::run([plain, stamp]() -> Result {
                try {
                    snapshotDatabase(SqliteService::db(), plain, {}, stamp);
                    return Result::ok(plain);
                } catch (const std::exception &e) {
                    const bool busy = QString::fromUtf8(e.what()).contains(QLatin1String("lock"));
                    return Result::fail(QStringLiteral("فشل النسخ الاحتياطي لـ SQLite: ") + errorText(e), busy);
                }
            });
            made = co_await snapshot;
        }
        if (!made.success || !key)
            co_return made;
        const QString sealedPath = target + QStringLiteral(".encrypted");
        auto sealing = offThread([&]() { return security.seal(plain, sealedPath, false, key); });
        Outcome<BackupSecurityService::Sealed> sealedOutcome = co_await sealing;
        if (!sealedOutcome.value)
            { Result r_ = Result::fail(QStringLiteral("خطأ في إنشاء النسخة الاحتياطية: ") + sealedOutcome.error); co_return r_; }
        Json meta = Json::object();
        meta["hash"] = sealedOutcome.value->sha256.toStdString();
        meta["version"] = appVersion().toStdString();
        meta["size"] = sealedOutcome.value->size;
        meta["encrypted"] = true;
        meta["compressed"] = false;
        meta["db_type"] = databaseTypeName(type).toStdString();
        security.saveBackupMetadata(sealedPath, meta);
        { Result r_ = Result::ok(sealedPath); co_return r_; }
    } catch (const std::exception &e) {
        { Result r_ = Result::fail(QStringLiteral("خطأ في إنشاء النسخة الاحتياطية: ") + errorText(e)); co_return r_; }
    }
}

Result BackupManager::serverFailure(const QString &prefix, int status, const QByteArray &body)
{
    if (status == 401)
        return Result::fail(QStringLiteral("انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى"));
    QString message = QStringLiteral("فشل الاتصال بـ API: ") + QString::number(status);
    const Json doc = Json::parse(body.toStdString(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("message") && doc["message"].is_string())
        message = QString::fromStdString(doc["message"].get<std::string>());
    else
        message += QStringLiteral("\nتفاصيل: ") + QString::fromUtf8(body).left(200);
    return Result::fail(prefix + QStringLiteral("\nException: ") + message, status >= 500);
}

QCoro::Task<Result> BackupManager::exportFromServer(QString target)
{
    const QString base = AppLink::server();
    if (base.isEmpty())
        { Result r_ = Result::fail(QStringLiteral("رابط API غير محفوظ\nيرجى إدخال رابط API من صفحة اختيار الوضع")); co_return r_; }
    if (!safeBase(base))
        { Result r_ = Result::fail(QStringLiteral("الاتصال بالخادم غير آمن: يجب أن يبدأ الرابط بـ https://")); co_return r_; }
    const auto creds = credentials();
    if (!creds)
        { Result r_ = Result::fail(QStringLiteral("يجب تسجيل الدخول أولاً للقيام بالنسخ الاحتياطي")); co_return r_; }
    Crud crud;
    Json body = Json::object();
    body["user_id"] = creds->second;
    body["timestamp"] = localIsoTimestamp(Clock::current().now()).toStdString();
    body["app_version"] = appVersion().toStdString();
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", "Bearer " + creds->first.toUtf8()},
        {"X-User-ID", QByteArray::number(creds->second)},
    };
    const QString prefix = QStringLiteral("فشل النسخ الاحتياطي عبر API:");
    const QString url = base + QStringLiteral("/backup.php?action=export");
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    const Crud::RawReply reply = co_await crud.postRaw(url, payload, headers, exportTimeout);
    if (reply.status == 0) {
        if (reply.timedOut)
            { Result r_ = Result::fail(prefix + QStringLiteral("\nException: انتهت مهلة الاتصال بـ API (%1 ثانية)").arg(exportTimeout.count() / 1000), true); co_return r_; }
        { Result r_ = Result::fail(QStringLiteral("خطأ في الاتصال بالإنترنت\nتحقق من اتصالك بالشبكة ورابط API"), true); co_return r_; }
    }
    if (reply.status == 403)
        { Result r_ = Result::fail(QStringLiteral("لا تملك صلاحية للقيام بالنسخ الاحتياطي")); co_return r_; }
    if (reply.status != 200)
        { Result r_ = serverFailure(prefix, reply.status, reply.body); co_return r_; }
    const Json doc = Json::parse(reply.body.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + backup_texts::kBadFormat); co_return r_; }
    if (doc.value("status", std::string()) != "success") {
        const std::string message = doc.contains("message") && doc["message"].is_string() ? doc["message"].get<std::string>()
                                                                                           : "خطأ غير معروف من السيرفر";
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QString::fromStdString(message)); co_return r_; }
    }
    if (!doc.contains("data") || doc["data"].is_null())
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: لم يتم استلام بيانات من السيرفر")); co_return r_; }
    const QByteArray text = QByteArray::fromStdString(doc["data"].dump(2));
    if (text.size() > BackupSecurityService::kJsonLimit)
        { Result r_ = Result::fail(QStringLiteral("حجم النسخة الاحتياطية كبير جداً (%1 MB)").arg(sizeMb(text.size()))); co_return r_; }
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    const bool opened = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (opened)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || out.write(text) != text.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        const QString why = out.error() == QFileDevice::ResourceError || errno == ENOSPC ? diskFullText() : out.errorString();
        out.close();
        QFile::remove(part);
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + why); co_return r_; }
    }
    out.close();
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QStringLiteral("تعذر حفظ ملف النسخة: ") + target); co_return r_; }
    }
    console::line(QStringLiteral("✅ تم استلام النسخة من السيرفر: ") + QString::fromStdString(doc.value("tables_count", Json()).dump())
                  + QStringLiteral(" جداول، ") + QString::fromStdString(doc.value("total_rows", Json()).dump()) + QStringLiteral(" صفوف"));
    { Result r_ = Result::ok(target); co_return r_; }
}

QCoro::Task<Result> BackupManager::importToServer(QString plainPath)
{
    const QString base = AppLink::server();
    if (base.isEmpty())
        { Result r_ = Result::fail(QStringLiteral("رابط API غير محفوظ\nيرجى إدخال رابط API من صفحة اختيار الوضع")); co_return r_; }
    if (!safeBase(base))
        { Result r_ = Result::fail(QStringLiteral("الاتصال بالخادم غير آمن: يجب أن يبدأ الرابط بـ https://")); co_return r_; }
    QFile in(plainPath);
    if (in.size() > BackupSecurityService::kJsonLimit)
        { Result r_ = Result::fail(QStringLiteral("حجم النسخة الاحتياطية كبير جداً (%1 MB)\nالحد الأقصى: 100.00 MB").arg(sizeMb(in.size()))); co_return r_; }
    const auto creds = credentials();
    if (!creds)
        { Result r_ = Result::fail(QStringLiteral("يجب تسجيل الدخول أولاً للقيام بالاستعادة")); co_return r_; }
    if (!in.open(QIODevice::ReadOnly))
        { Result r_ = Result::fail(QStringLiteral("خطأ في استعادة النسخة: ") + in.errorString()); co_return r_; }
    const QByteArray text = in.readAll();
    const QByteArray checksum = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", "Bearer " + creds->first.toUtf8()},
        {"X-User-ID", QByteArray::number(creds->second)},
        {"X-Data-Checksum", checksum},
    };
    Crud crud;
    const QString prefix = QStringLiteral("فشل استعادة النسخة عبر API:");
    const QString url = base + QStringLiteral("/backup.php?action=import");
    const Crud::RawReply reply = co_await crud.postRaw(url, text, headers, importTimeout);
    if (reply.status == 0) {
        if (reply.timedOut)
            { Result r_ = Result::fail(prefix + QStringLiteral("\nException: انتهت مهلة الاستعادة (%1 ثانية)").arg(importTimeout.count() / 1000), true); co_return r_; }
        { Result r_ = Result::fail(QStringLiteral("خطأ في الاتصال بالإنترنت\nتحقق من اتصالك بالشبكة"), true); co_return r_; }
    }
    if (reply.status == 403)
        { Result r_ = Result::fail(QStringLiteral("لا تملك صلاحية للقيام بالاستعادة")); co_return r_; }
    if (reply.status != 200)
        { Result r_ = serverFailure(prefix, reply.status, reply.body); co_return r_; }
    const Json doc = Json::parse(reply.body.toStdString(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.value("status", std::string()) == "success")
        { Result r_ = Result::ok(true); co_return r_; }
    const std::string message = !doc.is_discarded() && doc.is_object() && doc.contains("message") && doc["message"].is_string()
        ? doc["message"].get<std::string>()
        : "خطأ غير معروف";
    { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QString::fromStdString(message)); co_return r_; }
}

QCoro::Task<Result> BackupManager::createEnhancedBackup(bool compress, bool encrypt, QString password)
{
    if (lastBackupTime && lastBackupTime->secsTo(Clock::current().now()) < 300) {
        console::line(QStringLiteral("⏳ الانتظار %1 ثانية قبل نسخة جديدة").arg(300 - lastBackupTime->secsTo(Clock::current().now())));
        { Result r_ = Result::fail(trKey("backup_wait_backup")); co_return r_; }
    }
    BackupBusyGuard busy(m_busy);
    if (!busy.owned())
        { Result r_ = Result::fail(trKey("backup_busy")); co_return r_; }
    auto &progress = BackupProgressService::instance();
    auto &security = BackupSecurityService::instance();
    const bool protect = encrypt && !password.isEmpty();
    progress.startOperation(QStringLiteral("backup"));
    progress.updateProgress(10, QStringLiteral("جاري إنشاء النسخة الاحتياطية..."));
    try {
        const DatabaseType type = getCurrentDatabaseType();
        const QString dir = backupDirectory();
        const QString ext = type == DatabaseType::mysql ? QStringLiteral(".json") : QStringLiteral(".db");
        const QString base = dir + QStringLiteral("/backup_%1_%2%3").arg(databaseTypeName(type)).arg(nowMs()).arg(ext);
        QTemporaryDir work(workFolder() + QStringLiteral("/op-XXXXXX"));
        if (!work.isValid())
            throw BackupError(QStringLiteral("تعذر إنشاء المجلد المؤقت"));
        // The plain copy goes straight to the folder only when it stays plain.
        const QString plain = (compress || protect) ? work.filePath(QStringLiteral("plain") + ext) : base;
        Result made;
        if (type == DatabaseType::mysql) {
            made = co_await exportFromServer(plain);
        } else if (!QFileInfo::exists(databasePath())) {
            made = Result::fail(QStringLiteral("قاعدة البيانات المحلية غير موجودة في أي من المسارات المتوقعة"));
        } else {
            const bool stamp = !(compress || protect);
            auto snapshot = SqliteService::run([plain, stamp, &progress]() -> Result {
                try {
                    snapshotDatabase(
                        SqliteService::db(), plain,
                        [&progress](double f) { progress.updateProgress(10 + int(f * 30), QStringLiteral("جاري إنشاء النسخة الاحتياطية...")); },
                        stamp);
                    return Result::ok(plain);
                } catch (const std::exception &e) {
                    const bool busyDb = QString::fromUtf8(e.what()).contains(QLatin1String("lock"));
                    return Result::fail(QStringLiteral("فشل النسخ الاحتياطي لـ SQLite: ") + errorText(e), busyDb);
                }
            });
            made = co_await snapshot;
        }
        if (!made.success) {
            progress.failOperation(made.error.isEmpty() ? QStringLiteral("فشل إنشاء النسخة") : made.error);
            co_return made;
        }
        progress.updateProgress(40, QStringLiteral("جاري التحقق من سلامة البيانات..."));
        Json meta = Json::object();
        QString finalPath = base;
        if (compress || protect) {
            finalPath = base + (compress ? QStringLiteral(".gz") : QString()) + (protect ? QStringLiteral(".encrypted") : QString());
            progress.updateProgress(60, QStringLiteral("جاري حفظ معلومات النسخة..."));
            const QString step = protect ? QStringLiteral("جاري تشفير النسخة...") : QStringLiteral("جاري ضغط الملف...");
            const int from = protect ? 85 : 70;
            progress.updateProgress(from, step);
            auto sealing = offThread([&]() {
                return security.seal(plain, finalPath, compress, protect ? password : QString(),
                                     [&](double f) { progress.updateProgress(from + int(f * 9), step); });
            });
            Outcome<BackupSecurityService::Sealed> sealedOutcome = co_await sealing;
            const BackupSecurityService::Sealed sealed = sealedOutcome.take();
            meta["hash"] = sealed.sha256.toStdString();
            meta["version"] = appVersion().toStdString();
            meta["size"] = sealed.size;
        } else {
            auto hashing = offThread([&]() { return security.calculateFileHash(plain); });
            Outcome<QString> hashOutcome = co_await hashing;
            const QString hash = hashOutcome.take();
            meta["hash"] = hash.toStdString();
            meta["version"] = appVersion().toStdString();
            meta["size"] = QFileInfo(plain).size();
            progress.updateProgress(60, QStringLiteral("جاري حفظ معلومات النسخة..."));
        }
        meta["encrypted"] = protect;
        meta["compressed"] = compress;
        meta["db_type"] = databaseTypeName(type).toStdString();
        security.saveBackupMetadata(finalPath, meta);
        progress.updateProgress(95, QStringLiteral("جاري تنظيف النسخ القديمة..."));
        deleteOldBackups(10);
        progress.completeOperation(QStringLiteral("تم إنشاء النسخة الاحتياطية بنجاح"));
        lastBackupTime = Clock::current().now();
        { Result r_ = Result::ok(finalPath); co_return r_; }
    } catch (const std::exception &e) {
        const QString text = errorText(e);
        progress.failOperation(text);
        { Result r_ = Result::fail(trKey("backup_create_error") + QStringLiteral(": ") + text); co_return r_; }
    }
}

QCoro::Task<Result> BackupManager::createBackupWithRetry(bool compress, bool encrypt, QString password)
{
    Result last;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        last = co_await createEnhancedBackup(compress, encrypt, password);
        if (last.success || !last.transient)
            co_return last;
        if (attempt < 3) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(retryBaseDelay * (1 << attempt));
            co_await timer;
        }
    }
    { Result r_ = Result::fail(QStringLiteral("فشل بعد 3 محاولات: ") + last.error); co_return r_; }
}

QCoro::Task<Result> BackupManager::restoreLocal(QString plainPath)
{
    auto &progress = BackupProgressService::instance();
    const QString dbPath = databasePath();
    const QString safety = dbPath + QStringLiteral("_before_restore_%1.backup").arg(nowMs());
    const std::chrono::milliseconds waitLimit = databaseWaitLimit;
    const std::function<void(const char *)> fault = testFault;
    progress.updateProgress(40, QStringLiteral("جاري إنشاء نسخة احتياطية للحالة الحالية..."));
    auto work = SqliteService::run([=, &progress]() -> Result {
        const bool hadFile = QFileInfo::exists(dbPath);
        try {
            if (hadFile)
                snapshotDatabase(SqliteService::db(), safety);
        } catch (const std::exception &e) {
            return Result::fail(trKey("backup_safety_failed") + QStringLiteral(": ") + errorText(e));
        }
        bool applied = false;
        try {
            progress.updateProgress(60, QStringLiteral("جاري استعادة النسخة الاحتياطية..."));
            applyDatabase(
                SqliteService::db(), plainPath,
                [&progress](double f) { progress.updateProgress(60 + int(f * 20), QStringLiteral("جاري استعادة النسخة الاحتياطية...")); },
                waitLimit);
            applied = true;
            if (fault)
                fault("applied");
            // Reopened, so nothing cached from the old contents is used again.
            SqliteService::close();
            Database &reopened = SqliteService::db();
            if (sqlvalue::integer(reopened.queryValue("PRAGMA user_version")) < 1
                || sqlvalue::integer(reopened.queryValue("SELECT count(*) FROM sqlite_master WHERE name = 'myadmin'")) != 1)
                throw BackupError(backup_texts::kBadDatabase);
            // Only the copy taken just now is kept: each one is as large as the database.
            removeOlderSafetyCopies(dbPath, safety);
            return Result::ok(true);
        } catch (const std::exception &e) {
            if (!applied) {
                // The copy is one transaction of the live file: it was undone as a whole.
                QFile::remove(safety);
                return Result::fail(trKey("backup_restore_not_applied").replace(QStringLiteral("{reason}"), errorText(e)));
            }
            const QString error = trKey("backup_restore_failed") + QStringLiteral(": ") + errorText(e);
            progress.updateProgress(80, QStringLiteral("فشلت الاستعادة، جاري التراجع..."));
            if (!hadFile)
                return Result::fail(error);
            try {
                putBackByFile(safety, dbPath);
                return Result::fail(error + QLatin1Char('\n') + trKey("backup_restore_put_back"));
            } catch (const std::exception &put) {
                console::line(QStringLiteral("❌ فشل التراجع: ") + errorText(put));
                return Result::fail(error + QLatin1Char('\n') + trKey("backup_rollback_failed") + QStringLiteral(": ") + safety);
            }
        }
    });
    Result result = co_await work;
    co_return result;
}

void BackupManager::removeOlderSafetyCopies(const QString &dbPath, const QString &keep)
{
    const QFileInfo db(dbPath);
    QFileInfoList copies = QDir(db.path()).entryInfoList({db.fileName() + QStringLiteral("_before_restore_*.backup")}, QDir::Files);
    // The newest by the time in its name, when none is named.
    QString newest = keep;
    if (newest.isEmpty()) {
        qint64 best = -1;
        for (const QFileInfo &c : copies) {
            const qint64 ms = c.fileName().section(QStringLiteral("_before_restore_"), 1).section(QLatin1Char('.'), 0, 0).toLongLong();
            if (ms > best) {
                best = ms;
                newest = c.filePath();
            }
        }
    }
    for (const QFileInfo &old : copies)
        if (old.filePath() != newest)
            QFile::remove(old.filePath());
}

void BackupManager::putBackByFile(const QString &safety, const QString &dbPath)
{
    // By file, not through the copy or the opening step that may just have failed.
    SqliteService::close();
    const QString part = dbPath + QStringLiteral(".restore.part");
    QFile::remove(part);
    if (!QFile::copy(safety, part)) {
        QFile::remove(part);
        throw BackupError(QStringLiteral("تعذر نسخ نسخة الأمان"));
    }
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    syncFile(part);
    // No transaction is open after the close: a journal left now is not the new file's.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(dbPath + QLatin1String(suffix));
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(dbPath).constData()) != 0) {
        QFile::remove(part);
        throw BackupError(QStringLiteral("تعذر إعادة ملف قاعدة البيانات"));
    }
    SqliteService::db();
}

QCoro::Task<Result> BackupManager::restoreWithRollback(QString path, QString password)
{
    if (lastRestoreTime && lastRestoreTime->secsTo(Clock::current().now()) < 120) {
        console::line(QStringLiteral("⏳ الانتظار %1 ثانية قبل استعادة جديدة").arg(120 - lastRestoreTime->secsTo(Clock::current().now())));
        { Result r_ = Result::fail(trKey("backup_wait_restore")); co_return r_; }
    }
    BackupBusyGuard busy(m_busy);
    if (!busy.owned())
        { Result r_ = Result::fail(trKey("backup_busy")); co_return r_; }
    auto &progress = BackupProgressService::instance();
    progress.startOperation(QStringLiteral("restore"));
    if (!QFileInfo(path).isFile())
        { Result r_ = Result::fail(trKey("backup_file_missing")); co_return r_; }
    try {
        progress.updateProgress(10, QStringLiteral("جاري التحقق من صحة النسخة..."));
        const DatabaseType mode = getCurrentDatabaseType();
        QTemporaryDir work(workFolder() + QStringLiteral("/op-XXXXXX"));
        if (!work.isValid())
            throw BackupError(QStringLiteral("تعذر إنشاء المجلد المؤقت"));
        const qint64 free = QStorageInfo(work.path()).bytesAvailable();
        const qint64 cap = mode == DatabaseType::mysql ? BackupSecurityService::kJsonLimit
                                                       : std::max<qint64>(0, free - 64LL * 1024 * 1024);
        const QString workPath = work.filePath(QStringLiteral("restore.plain"));
        if (BackupSecurityService::instance().needsPassword(path))
            progress.updateProgress(20, QStringLiteral("جاري فك تشفير النسخة..."));
        auto opening = offThread([&]() {
            return BackupSecurityService::instance().open(
                path, password, workPath, cap,
                [&](double f) { progress.updateProgress(20 + int(f * 10), QStringLiteral("جاري التحقق من صحة النسخة...")); },
                mode == DatabaseType::mysql ? backup_texts::kTooLarge : trKey("backup_restore_no_room"));
        });
        Outcome<BackupSecurityService::Opened> outcome = co_await opening;
        if (!outcome.value) {
            const QString text = outcome.error == backup_texts::kWrongPassword || outcome.error == backup_texts::kNeedsPassword
                ? outcome.error
                : trKey("backup_invalid") + QStringLiteral(": ") + outcome.error;
            progress.failOperation(text);
            { Result r_ = Result::fail(text); co_return r_; }
        }
        const BackupSecurityService::Opened opened = *outcome.value;
        if (opened.type != mode) {
            progress.failOperation(backup_texts::kWrongMode);
            { Result r_ = Result::fail(backup_texts::kWrongMode); co_return r_; }
        }
        Result result;
        if (mode == DatabaseType::sqlite) {
            result = co_await restoreLocal(opened.plainPath);
        } else {
            progress.updateProgress(40, QStringLiteral("جاري إنشاء نسخة احتياطية للحالة الحالية..."));
            const QString safety = work.filePath(QStringLiteral("safety.json"));
            const Result saved = co_await exportFromServer(safety);
            if (!saved.success) {
                const QString text = trKey("backup_safety_failed") + QStringLiteral(": ") + saved.error;
                progress.failOperation(text);
                { Result r_ = Result::fail(text); co_return r_; }
            }
            progress.updateProgress(60, QStringLiteral("جاري استعادة النسخة الاحتياطية..."));
            result = co_await importToServer(opened.plainPath);
            if (!result.success) {
                progress.updateProgress(80, QStringLiteral("فشلت الاستعادة، جاري التراجع..."));
                const Result back = co_await importToServer(safety);
                if (!back.success) {
                    const QString kept = backupDirectory() + QStringLiteral("/backup_mysql_%1.json").arg(nowMs());
                    QFile::copy(safety, kept);
                    result.error += QLatin1Char('\n') + trKey("backup_rollback_failed") + QStringLiteral(": ") + kept;
                }
            }
        }
        if (!result.success) {
            progress.failOperation(result.error.isEmpty() ? QStringLiteral("فشلت الاستعادة") : result.error);
            co_return result;
        }
        progress.completeOperation(QStringLiteral("تم استعادة النسخة الاحتياطية بنجاح"));
        lastRestoreTime = Clock::current().now();
        { Result r_ = Result::ok(true); co_return r_; }
    } catch (const std::exception &e) {
        progress.failOperation(errorText(e));
        { Result r_ = Result::fail(trKey("backup_restore_error") + QStringLiteral(": ") + errorText(e)); co_return r_; }
    }
}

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
            if (inflateInit2(&z, 31) != Z_OK)
                return std::nullopt;
            const QByteArray in = f.read(BackupSecurityService::kJsonLimit);
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            z.avail_in = uInt(in.size());
            int rc = Z_OK;
            while (rc == Z_OK && text.size() <= BackupSecurityService::kJsonLimit) {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                text.append(out.constData(), out.size() - int(z.avail_out));
            }
            inflateEnd(&z);
            if (rc != Z_STREAM_END)
                return std::nullopt;
        } else if (path.endsWith(QLatin1String(".json")) && f.size() <= BackupSecurityService::kJsonLimit) {
            text = f.readAll();
        } else {
            return std::nullopt;
        }
        const Json doc = Json::parse(text.toStdString(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object())
            return std::nullopt;
        BackupSummary summary;
        for (const auto &[name, value] : doc.items()) {
            if (!value.is_array())
                continue;
            summary.tables << QString::fromStdString(name);
            summary.totalRecords += qint64(value.size());
        }
        summary.version = meta && meta->contains("version") && (*meta)["version"].is_string()
            ? QString::fromStdString((*meta)["version"].get<std::string>())
            : QStringLiteral("غير معروف");
        summary.fileSize = text.size();
        summary.encrypted = meta && meta->value("encrypted", false) == true;
        summary.compressed = meta && meta->value("compressed", false) == true;
        return summary;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void BackupManager::deleteOldBackups(int keepCount, bool automaticOnly)
{
    try {
        QList<BackupInfo> list = getBackupsList();
        if (automaticOnly)
            list.removeIf([](const BackupInfo &b) { return !b.fileName.contains(QLatin1String("_auto")); });
        for (int i = keepCount; i < list.size(); ++i)
            deleteBackup(list[i].filePath);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في حذف النسخ القديمة: ") + errorText(e));
    }
}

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
            for (const BackupInfo &b : list)
                groups.emplace(keyOf(b.createdDate), b.filePath);
            int n = 0;
            for (const auto &[key, path] : groups) {
                if (n++ >= count)
                    break;
                kept.insert(path);
            }
        };
        keep([](const QDateTime &t) { return t.date().toJulianDay(); }, 7);
        keep([](const QDateTime &t) {
            const QDateTime start(QDate(t.date().year(), 1, 1), QTime(0, 0));
            const qint64 days = start.daysTo(t);
            const qint64 week = (days + 6) / 7;
            return qint64(t.date().year()) * 100 + week;
        }, 4);
        keep([](const QDateTime &t) { return qint64(t.date().year()) * 100 + t.date().month(); }, 12);
        int deleted = 0;
        for (const BackupInfo &b : list) {
            if (!kept.count(b.filePath) && deleteBackup(b.filePath))
                ++deleted;
        }
        console::line(QStringLiteral("🧹 تم حذف %1 نسخة والإبقاء على %2").arg(deleted).arg(kept.size()));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في سياسة الاحتفاظ: ") + errorText(e));
    }
}
