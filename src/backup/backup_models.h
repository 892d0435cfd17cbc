#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The kind of store a backup holds: the Local SQLite file or the server's data.
enum class DatabaseType { sqlite, mysql };

QString databaseTypeName(DatabaseType type);   // "sqlite" or "mysql"

// The outcome of every backup, restore, export and import. A success carries data,
// a failure its error text.
struct Result {
    QVariant data;
    QString error;
    bool success = false;
    // A failure worth another attempt (network trouble, a busy database).
    bool transient = false;

    static Result ok(QVariant data) { return Result{std::move(data), {}, true, false}; }
    static Result fail(QString error, bool transient = false) { return Result{{}, std::move(error), false, transient}; }
};

struct ValidationResult {
    QStringList errors;
    QStringList warnings;
    bool isValid() const { return errors.isEmpty(); }
};

// "1023 B", "1.50 KB", "1.00 MB".
QString formatBackupSize(qint64 bytes);

struct BackupInfo {
    QString fileName;
    QString filePath;
    qint64 fileSize = 0;
    QDateTime createdDate;
    DatabaseType type = DatabaseType::sqlite;

    QString formattedSize() const { return formatBackupSize(fileSize); }
    QString formattedDate() const;   // 9/3/2025 14:05
};

struct BackupStatistics {
    qint64 totalBackups = 0;
    qint64 totalSize = 0;
    qint64 encryptedCount = 0;
    qint64 compressedCount = 0;
    qint64 sqliteCount = 0;
    qint64 mysqlCount = 0;
    std::optional<QDateTime> oldestBackup;
    std::optional<QDateTime> newestBackup;

    QString totalSizeFormatted() const { return formatBackupSize(totalSize); }
};

struct BackupSummary {
    qint64 totalRecords = 0;
    QStringList tables;
    QString version;
    qint64 fileSize = 0;
    bool encrypted = false;
    bool compressed = false;

    QString fileSizeFormatted() const { return formatBackupSize(fileSize); }
};

// One step of a running backup or restore, as the progress dialog shows it.
struct BackupProgress {
    QString operation;   // "backup" or "restore"
    int current = 0;     // percent
    QDateTime startTime;
    bool isCompleted = false;
    bool isFailed = false;
    QString message;

    double progress() const;
    QString progressPercentage() const;
    QString statusMessage() const;
    qint64 elapsedSeconds() const;
    QString elapsedTimeText() const;
    std::optional<qint64> estimatedTimeRemaining() const;   // seconds
    QString estimatedTimeRemainingText() const;
};

Q_DECLARE_METATYPE(BackupProgress)
