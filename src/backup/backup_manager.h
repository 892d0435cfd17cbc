#pragma once

#include "backup/backup_einvoice_record.h"
#include "backup/backup_models.h"
#include "backup/backup_security_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Database;

// The backup engine: the backup folder and its files, plain and protected backups of
// the current mode's store (the Local database or the server's data), restores with a
// safety copy and rollback, and retention. One instance for the process.
class BackupManager {
public:
    static BackupManager &instance();

    // USERPROFILE/Documents/MorvithDB_Backups (else the desktop's documents folder),
    // created, checked for writing and given its README. Throws BackupError.
    QString backupDirectory();
    // The Local database file: the one the shared connection opens.
    QString databasePath() const;
    DatabaseType getCurrentDatabaseType() const;

    // Whole backups of this program only ("backup_" kind "_" ms ["_auto"] ending, with a
    // readable head), newest first by the time in their names.
    QList<BackupInfo> getBackupsList();

    struct NamedBackup {
        DatabaseType type = DatabaseType::sqlite;
        qint64 createdMs = 0;
        bool automatic = false;
        bool compressed = false;
        bool encrypted = false;
    };
    static std::optional<NamedBackup> parseBackupName(const QString &fileName);
    BackupStatistics getBackupStatistics();
    // Deletes the backup and its ".meta" description.
    bool deleteBackup(const QString &path);

    // A plain backup: a consistent snapshot of the Local database taken through SQLite's
    // backup facility on the database worker, or the server's dump in Online mode.
    // Automatic backups carry "_auto" in their name.
    QCoro::Task<Result> createBackup(bool automatic = false);

    // The backup of the screen: snapshot, optional gzip and password encryption in one
    // pass, ".meta", and with keepNewestTen (an administrator's backup) retention of the
    // newest 10; progress through BackupProgressService.
    QCoro::Task<Result> createEnhancedBackup(bool compress, bool encrypt, QString password, bool keepNewestTen = true);
    // The same, tried again (after 2 and 4 seconds) only on failures worth retrying.
    QCoro::Task<Result> createBackupWithRetry(bool compress, bool encrypt, QString password, bool keepNewestTen = true);

    // Checks the whole file first (format, password, fingerprint, content, mode), keeps
    // a safety copy of the current data, applies the backup in one step, reopens and
    // puts the safety copy back on any failure. No plain copy is left behind.
    // A Local backup is brought to this program's schema and given the e-invoicing
    // record of the file it replaces before it is applied, in the same one step
    // (backup_einvoice::carryInto): what was carried is lastRestoreCarried.
    QCoro::Task<Result> restoreWithRollback(QString path, QString password = {});

    // The Local part of a restore, on the calling thread (the database worker's job; a
    // test may run it in a process of its own): the backup at `plainPath` is copied to
    // `carriedPath` in the work folder, brought to this program's schema, given the
    // e-invoicing record of the live file (read from the safety copy taken under the
    // live connection's lock, so nothing lands in between) and applied in one
    // transaction of the live file. `carried` receives what was carried.
    Result restoreLocalNow(const QString &plainPath, const QString &carriedPath, backup_einvoice::Carried *carried);

    std::optional<BackupSummary> getBackupSummary(const QString &path);

    // Keeps the newest keepCount backups (only automatic ones when automaticOnly).
    void deleteOldBackups(int keepCount, bool automaticOnly = false);
    void applySmartRetentionPolicy();

    // Snapshot of an open database into a new file, in steps so other work can go on
    // between them. Throws BackupError.
    // withRecord closes it with its own size and SHA-256 (backups of the folder).
    static void snapshotDatabase(Database &db, const QString &target, const std::function<void(double)> &progress = {},
                                 bool withRecord = false);

    // Copies a checked backup database into a new private file and brings the copy to
    // this program's schema (the backup itself is never written). Throws (BackupError,
    // DatabaseError, or the refusal of a newer program's file).
    // Answers the copy's connection (used by nobody else).
    static std::unique_ptr<Database> copyUpToDate(const QString &from, const QString &target);

    // Copies a checked backup database over the live one in one transaction of the live
    // file: a crash half-way leaves the old contents at the next start. Throws BackupError.
    // Gives up with nothing changed when another program keeps the file busy past waitLimit.
    static void applyDatabase(Database &live, const QString &from, const std::function<void(double)> &progress = {},
                              std::chrono::milliseconds waitLimit = std::chrono::milliseconds(30000));

    // Removes what operations that never finished (a crash or a kill) left: their work
    // folders, so no plain copy of a protected backup outlives them, their half-written
    // ".part" files, and every copy taken before a restore but the newest. Only files of
    // the engine's own names are touched. Does nothing while busy.
    void removeLeftovers();

    // The notice of a restore that was never told (the program stopped between the
    // restore and its message), told once as a warning; for the start of the program.
    QCoro::Task<> tellUntoldRestore();
    // The restore notices up to that log row have been told (settings store).
    static void restoreNoticeTold(qint64 logId);
    // Shows a restore's notice over the window, whole: it names documents and sales by
    // their numbers, more than a snackbar's line holds.
    static void showRestoreNotice(const QString &text);
    static constexpr const char *kRestoreNoticeToldKey = "backup_restore_notice_told";

    bool isBusy() const { return m_busy; }
    std::optional<QDateTime> lastBackupTime;
    std::optional<QDateTime> lastRestoreTime;
    // What the last successful restore of a Local backup carried of the e-invoicing
    // record; none after any other restore.
    std::optional<backup_einvoice::Carried> lastRestoreCarried;

    // Waits between attempts (tests shorten them).
    std::chrono::milliseconds retryBaseDelay{1000};
    std::chrono::milliseconds exportTimeout{60000};
    std::chrono::milliseconds importTimeout{120000};
    // How long a restore waits for another program to let go of the database.
    std::chrono::milliseconds databaseWaitLimit{30000};
    // Tests make a step fail: called with "carried" once the backup's copy holds the
    // e-invoicing record (nothing applied yet), "applying" half-way through writing it
    // into the live file, and "applied" once it is in the live file.
    std::function<void(const char *step)> testFault;

private:
    BackupManager() = default;
    static bool looksWhole(const QString &path, const NamedBackup &named);
    static void putBackByFile(const QString &safety, const QString &dbPath);
    // Keeps only `keep` (or, when empty, the newest) of the copies taken before restores.
    static void removeOlderSafetyCopies(const QString &dbPath, const QString &keep);
    QCoro::Task<Result> exportFromServer(QString target);
    QCoro::Task<Result> importToServer(QString plainPath);
    QCoro::Task<Result> restoreLocal(QString plainPath, QString carriedPath);
    QString workFolder();
    static Result serverFailure(const QString &prefix, int status, const QByteArray &body);

    std::atomic<bool> m_busy{false};
};

// Marks the engine busy for one operation.
class BackupBusyGuard {
public:
    explicit BackupBusyGuard(std::atomic<bool> &flag) : m_flag(flag) { m_owned = !m_flag.exchange(true); }
    ~BackupBusyGuard()
    {
        if (m_owned)
            m_flag = false;
    }
    bool owned() const { return m_owned; }

private:
    std::atomic<bool> &m_flag;
    bool m_owned;
};
