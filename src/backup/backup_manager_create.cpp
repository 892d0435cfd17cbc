// Making backups: the plain copy, the enhanced (compressed, sealed) one, and its retry.
#include "backup/backup_manager.h"
#include "backup/backup_manager_parts.h"

#include "backup/backup_progress_service.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/services/database_fault.h"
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
using namespace backup_manager_parts;

namespace {

// Why the copy of the database failed, in the screen's language alone: the cause is
// already the user's words (a full disk, a file in use), so the lead is too.
Result copyFailure(const std::exception &e)
{
    // The second argument marks the failure as worth retrying only when the database was locked.
    // createBackupWithRetry reads it as transient, so a full disk, for example, is reported at
    // once.
    return Result::fail(trKey("backup_create_error") + QStringLiteral(": ") + errorText(e),
                        database_fault::of(e) == DatabaseFault::Locked);
}

} // namespace

// Unlike the enhanced backup, this one reports no progress, leaves lastBackupTime alone and
// applies no retention. Without a key the result of the copy step is the answer, and no ".meta" is
// written.
QCoro::Task<Result> BackupManager::createBackup(bool automatic)
{
    const QString suffix = automatic ? QStringLiteral("_auto") : QString();
    auto &security = BackupSecurityService::instance();
    try {
        // With a backup password set, automatic backups are sealed with its key.
        std::optional<BackupSecurityService::SealKey> key;
        if (automatic && security.isPasswordProtected()) {
            // Without a key the backup still goes ahead, plain, with only the console told. From
            // here on the presence of key, not the password setting, decides between the sealed
            // and the plain path.
            key = security.automaticKey();
            if (!key)
                console::line(QStringLiteral("⚠️ automatic backup left unprotected: type the backup password once to protect them"));
        }
        // Read once, so the extension, the source of the data and the "db_type" of the description
        // agree even if the mode changes during an await.
        const DatabaseType type = getCurrentDatabaseType();
        const QString ext = type == DatabaseType::mysql ? QStringLiteral(".json") : QStringLiteral(".db");
        // An automatic Local backup ends in "_auto.db", and in "_auto.db.encrypted" once sealed.
        // This name pattern is what the backup list recognises, so both must change together.
        const QString target = backupDirectory() + QStringLiteral("/backup_%1_%2%3%4").arg(databaseTypeName(type)).arg(nowMs()).arg(suffix, ext);
        // The temporary folder belongs to the coroutine's frame and is removed with its plain copy
        // on every way out, exceptions included. It stays empty when there is nothing to seal.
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
            // The closing size and SHA-256 record goes only on a file that stays in the backup
            // folder as it is, not on the intermediate one that gets sealed.
            const bool stamp = !key;
            // Runs on the database worker, so the path and the flag are copied in, and exceptions
            // are turned into a Result before they can leave the job.
            auto snapshot = SqliteService::run([plain, stamp]() -> Result {
                try {
                    snapshotDatabase(SqliteService::db(), plain, {}, stamp);
                    return Result::ok(plain);
                } catch (const std::exception &e) {
                    return copyFailure(e);
                }
            });
            made = co_await snapshot;
        }
        if (!made.success || !key)
            co_return made;
        const QString sealedPath = target + QStringLiteral(".encrypted");
        // The lambda borrows plain, sealedPath and key by reference, so this function must not
        // return before the await below has ended.
        auto sealing = offThread([&]() { return security.seal(plain, sealedPath, false, key); });
        Outcome<BackupSecurityService::Sealed> sealedOutcome = co_await sealing;
        if (!sealedOutcome.value)
            { Result r_ = Result::fail(trKey("backup_create_error") + QStringLiteral(": ") + sealedOutcome.error); co_return r_; }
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
        { Result r_ = Result::fail(trKey("backup_create_error") + QStringLiteral(": ") + errorText(e)); co_return r_; }
    }
}

QCoro::Task<Result> BackupManager::createEnhancedBackup(bool compress, bool encrypt, QString password, bool keepNewestTen)
{
    // The wait counts from the last success: 120 seconds after it, the call is refused with 180
    // still to go. The test comes before the busy flag and the progress, so a refusal disturbs
    // neither.
    if (lastBackupTime && lastBackupTime->secsTo(Clock::current().now()) < 300) {
        console::line(QStringLiteral("⏳ الانتظار %1 ثانية قبل نسخة جديدة").arg(300 - lastBackupTime->secsTo(Clock::current().now())));
        { Result r_ = Result::fail(trKey("backup_wait_backup")); co_return r_; }
    }
    // Held in the coroutine's frame, so the flag stays set across the awaits and is released at
    // every co_return. A call that finds it already set does not own it and leaves it set for the
    // running operation.
    BackupBusyGuard busy(m_busy);
    if (!busy.owned())
        { Result r_ = Result::fail(trKey("backup_busy")); co_return r_; }
    auto &progress = BackupProgressService::instance();
    auto &security = BackupSecurityService::instance();
    // The path, the name and the description all follow protect rather than encrypt, so they tell
    // what was really done to the file.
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
                    // The snapshot fills the range from 10 to 40: a fraction of 0.5 shows 25, and
                    // the end meets the 40 set after the copy.
                    snapshotDatabase(
                        SqliteService::db(), plain,
                        [&progress](double f) { progress.updateProgress(10 + int(f * 30), QStringLiteral("جاري إنشاء النسخة الاحتياطية...")); },
                        stamp);
                    return Result::ok(plain);
                } catch (const std::exception &e) {
                    return copyFailure(e);
                }
            });
            made = co_await snapshot;
        }
        // The copy's own Result is passed on unchanged, so its transient mark reaches
        // createBackupWithRetry.
        if (!made.success) {
            progress.failOperation(made.error.isEmpty() ? QStringLiteral("فشل إنشاء النسخة") : made.error);
            co_return made;
        }
        progress.updateProgress(40, QStringLiteral("جاري التحقق من سلامة البيانات..."));
        Json meta = Json::object();
        QString finalPath = base;
        if (compress || protect) {
            // The endings follow the order of the work, compression first and encryption last, as
            // in ".db.gz.encrypted".
            finalPath = base + (compress ? QStringLiteral(".gz") : QString()) + (protect ? QStringLiteral(".encrypted") : QString());
            progress.updateProgress(60, QStringLiteral("جاري حفظ معلومات النسخة..."));
            const QString step = protect ? QStringLiteral("جاري تشفير النسخة...") : QStringLiteral("جاري ضغط الملف...");
            // Sealing adds up to 9 to this start: 85 to 94 when protected, 70 to 79 when only
            // compressed. Both stay below the 95 of the clean-up, so the bar never runs backwards.
            const int from = protect ? 85 : 70;
            progress.updateProgress(from, step);
            auto sealing = offThread([&]() {
                return security.seal(plain, finalPath, compress, protect ? password : QString(),
                                     [&](double f) { progress.updateProgress(from + int(f * 9), step); });
            });
            Outcome<BackupSecurityService::Sealed> sealedOutcome = co_await sealing;
            // A failed sealing throws BackupError here, and the catch below closes the progress
            // operation.
            const BackupSecurityService::Sealed sealed = sealedOutcome.take();
            meta["hash"] = sealed.sha256.toStdString();
            meta["version"] = appVersion().toStdString();
            meta["size"] = sealed.size;
        } else {
            // The plain file is already complete in the backup folder, so the hash covers its
            // closing record too. It is read on a pool thread because the file can be large.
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
        // Runs after the new backup and its description are written, so the new one counts among
        // the ten kept.
        if (keepNewestTen) {
            progress.updateProgress(95, QStringLiteral("جاري تنظيف النسخ القديمة..."));
            deleteOldBackups(10);
        }
        progress.completeOperation(QStringLiteral("تم إنشاء النسخة الاحتياطية بنجاح"));
        // Set on success only. A failed attempt must not start the 300 second wait, or the retries
        // would be refused.
        lastBackupTime = Clock::current().now();
        { Result r_ = Result::ok(finalPath); co_return r_; }
    } catch (const std::exception &e) {
        // The progress shows the bare cause, while the returned Result puts the general lead
        // before it.
        const QString text = errorText(e);
        progress.failOperation(text);
        { Result r_ = Result::fail(trKey("backup_create_error") + QStringLiteral(": ") + text); co_return r_; }
    }
}

QCoro::Task<Result> BackupManager::createBackupWithRetry(bool compress, bool encrypt, QString password, bool keepNewestTen)
{
    Result last;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        last = co_await createEnhancedBackup(compress, encrypt, password, keepNewestTen);
        // Success and lasting failures both end the loop at once; only a transient failure goes on
        // to another attempt.
        if (last.success || !last.transient)
            co_return last;
        if (attempt < 3) {
            QTimer timer;
            timer.setSingleShot(true);
            // With the base delay of 1000 ms the shift gives 2 seconds after the first attempt and
            // 4 after the second. The third is followed by no wait.
            timer.start(retryBaseDelay * (1 << attempt));
            // Awaiting the timer suspends the coroutine without blocking the thread. The busy flag
            // is free meanwhile, so another operation may start between attempts.
            co_await timer;
        }
    }
    { Result r_ = Result::fail(QStringLiteral("فشل بعد 3 محاولات: ") + last.error); co_return r_; }
}
