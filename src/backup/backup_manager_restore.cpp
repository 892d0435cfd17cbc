// Putting a backup back, with a safety copy to return to when it fails.
#include "backup/backup_manager.h"
#include "backup/backup_manager_parts.h"

#include "backup/backup_progress_service.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_station.h"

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
#include <memory>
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

// What the station's settings store still keeps for a queue row (ZatcaStation): the
// kind of the document the row waits for, or nothing once the row was settled.
backup_einvoice::QueuedKind stationQueue()
{
    MyServices *services = MyServices::find();
    if (!services)
        return {};
    SettingsStore *store = &services->store();
    return [store](qint64 queueId) -> std::optional<QString> {
        const std::optional<Json> kept = ZatcaStation(*store).queuedDocument(queueId);
        if (!kept)
            return std::nullopt;
        Json kind = kept->value("kind", Json());
        if (!kind.is_number_integer()) {
            const Json facts = kept->value("facts", Json());
            kind = facts.is_object() ? facts.value("kind", Json()) : Json();
        }
        const bool creditNote = kind.is_number_integer() && kind.get<int>() == 381;
        return QString::fromLatin1(creditNote ? ZatcaDatabase::kCreditNoteKind : ZatcaDatabase::kInvoiceKind);
    };
}

// The settings store's copy of the chain (the counter and the previous hash) never
// stays behind the newest document of the restored record, so no counter is given
// twice; one ahead of it stays as it is.
void chainFollowsTheRecord(const backup_einvoice::Carried &carried)
{
    if (carried.newestCounter <= 0 || carried.newestHash.isEmpty())
        return;
    MyServices *services = MyServices::find();
    if (!services)
        return;
    ZatcaStation station(services->store());
    if (station.next().counter <= carried.newestCounter)
        station.advance(carried.newestCounter, carried.newestHash);
}

} // namespace

Result BackupManager::restoreLocalNow(const QString &plainPath, const QString &carriedPath, backup_einvoice::Carried *carried)
{
    auto &progress = BackupProgressService::instance();
    const QString dbPath = databasePath();
    const QString safety = dbPath + QStringLiteral("_before_restore_%1.backup").arg(nowMs());
    const std::chrono::milliseconds waitLimit = databaseWaitLimit;
    const std::function<void(const char *)> fault = testFault;
    const bool hadFile = QFileInfo::exists(dbPath);
    Database *opened = nullptr;
    try {
        opened = &SqliteService::db();
    } catch (const std::exception &e) {
        return Result::fail(trKey("backup_restore_not_applied").replace(QStringLiteral("{reason}"), errorText(e)));
    }
    Database &live = *opened;
    // From the safety copy until the backup is in the live file nothing else is written
    // to it: the e-invoicing record carried over is the one replaced.
    std::unique_lock<std::recursive_mutex> hold(live.mutex());
    try {
        if (hadFile)
            snapshotDatabase(live, safety);
    } catch (const std::exception &e) {
        return Result::fail(trKey("backup_safety_failed") + QStringLiteral(": ") + errorText(e));
    }
    bool applied = false;
    try {
        progress.updateProgress(60, QStringLiteral("جاري استعادة النسخة الاحتياطية..."));
        try {
            // The backup's copy at this program's schema, given the record of the file
            // it replaces: a kill or a failure up to here leaves the live file untouched.
            std::unique_ptr<Database> copy = copyUpToDate(plainPath, carriedPath);
            const backup_einvoice::Carried record = backup_einvoice::carryInto(*copy, hadFile ? safety : QString(), stationQueue());
            if (carried)
                *carried = record;
            // What the backup's history told before is not told again on this station.
            restoreNoticeTold(record.earlierNoticeLogId);
        } catch (const BackupError &) {
            throw;
        } catch (const DatabaseOpenError &e) {
            console::line(QStringLiteral("❌ ") + errorText(e));
            throw BackupError(e.fault() == DatabaseFault::Newer ? QString(backup_texts::kNewerDatabase)
                                                                : database_fault::userText(e));
        } catch (const std::exception &e) {
            // SQLite's words are for the console; the user is told the fault's own.
            console::line(QStringLiteral("❌ ") + errorText(e));
            throw BackupError(database_fault::userText(e));
        }
        if (fault)
            fault("carried");
        bool halfWay = false;
        applyDatabase(
            live, carriedPath,
            [&](double f) {
                progress.updateProgress(60 + int(f * 20), QStringLiteral("جاري استعادة النسخة الاحتياطية..."));
                if (fault && !halfWay && f > 0 && f < 1) {
                    halfWay = true;
                    fault("applying");
                }
            },
            waitLimit);
        applied = true;
        hold.unlock();
        QFile::remove(carriedPath);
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
        if (carried) {
            try {
                chainFollowsTheRecord(*carried);
            } catch (const std::exception &e) {
                console::line(QStringLiteral("⚠️ ") + errorText(e));
            }
        }
        return Result::ok(true);
    } catch (const std::exception &e) {
        if (hold.owns_lock())
            hold.unlock();
        QFile::remove(carriedPath);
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
}

QCoro::Task<Result> BackupManager::restoreLocal(QString plainPath, QString carriedPath)
{
    auto &progress = BackupProgressService::instance();
    progress.updateProgress(40, QStringLiteral("جاري إنشاء نسخة احتياطية للحالة الحالية..."));
    auto carried = std::make_shared<backup_einvoice::Carried>();
    auto work = SqliteService::run([this, plainPath, carriedPath, carried]() -> Result {
        return restoreLocalNow(plainPath, carriedPath, carried.get());
    });
    Result result = co_await work;
    if (result.success)
        lastRestoreCarried = *carried;
    co_return result;
}

void BackupManager::restoreNoticeTold(qint64 logId)
{
    MyServices *services = MyServices::find();
    if (!services || logId <= 0)
        return;
    SettingsStore &store = services->store();
    if (logId > store.integer(QString::fromLatin1(kRestoreNoticeToldKey), 0))
        store.setInt(QString::fromLatin1(kRestoreNoticeToldKey), logId);
}

void BackupManager::showRestoreNotice(const QString &text)
{
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->notice(CustomDefaultDialogs::kWarning, trKey("123"), text, trKey("1762"));
}

QCoro::Task<> BackupManager::tellUntoldRestore()
{
    MyServices *services = MyServices::find();
    // Only a file a restore could have written; none is made for this.
    if (!services || !QFileInfo::exists(databasePath()))
        co_return;
    const qint64 told = services->store().integer(QString::fromLatin1(kRestoreNoticeToldKey), 0);
    auto reading = SqliteService::run([told]() -> std::optional<backup_einvoice::Untold> {
        try {
            return backup_einvoice::untoldNotice(SqliteService::db(), told);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + errorText(e));
            return std::nullopt;
        }
    });
    const std::optional<backup_einvoice::Untold> untold = co_await reading;
    if (!untold)
        co_return;
    restoreNoticeTold(untold->logId);
    showRestoreNotice(untold->text);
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
    lastRestoreCarried.reset();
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
        // Unpacking needs room for the plain file and no more: later steps that meet a
        // full disk say so themselves.
        const qint64 cap = mode == DatabaseType::mysql ? BackupSecurityService::kJsonLimit : std::max<qint64>(0, free);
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
            // Only a fault of the file makes the backup not valid: a password, or a disk
            // without room for it, says nothing of the backup itself.
            const bool notTheFile = outcome.error == backup_texts::kWrongPassword
                || outcome.error == backup_texts::kNeedsPassword || outcome.error == backup_texts::kWrongPasswordOrNotBackup
                || outcome.error == trKey("backup_restore_no_room") || outcome.error == trKey("backup_disk_full");
            const QString text = notTheFile ? outcome.error : trKey("backup_invalid") + QStringLiteral(": ") + outcome.error;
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
            result = co_await restoreLocal(opened.plainPath, work.filePath(QStringLiteral("restore.carried")));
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
