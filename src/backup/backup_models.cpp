/*
 * Turns raw sizes, dates and progress values into the texts shown to the user. The time estimates
 * build on each other: progress() gives a fraction, elapsedSeconds() reads the clock, and
 * estimatedTimeRemaining() combines them for its text form. Nothing is cached, so two calls a
 * moment apart can differ.
 */
#include "backup/backup_models.h"

#include "platform/clock.h"

#include <algorithm>

QString databaseTypeName(DatabaseType type)
{
    return type == DatabaseType::mysql ? QStringLiteral("mysql") : QStringLiteral("sqlite");
}

// The unit is chosen before rounding, so 1048575 bytes still shows as "1024.00 KB".
QString formatBackupSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

QString BackupInfo::formattedDate() const
{
    const QDate d = createdDate.date();
    const QTime t = createdDate.time();
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

// The clamp keeps a percent outside 0 to 100 from giving a negative remaining time.
double BackupProgress::progress() const
{
    return std::clamp(current / 100.0, 0.0, 1.0);
}

QString BackupProgress::progressPercentage() const
{
    return QString::number(qRound(progress() * 100)) + QLatin1Char('%');
}

QString BackupProgress::statusMessage() const
{
    // An explicit message wins over both flags, and failure wins over completion.
    if (!message.isEmpty())
        return message;
    if (isFailed)
        return QStringLiteral("فشلت العملية");
    if (isCompleted)
        return QStringLiteral("اكتملت العملية");
    return QStringLiteral("جاري العمل...");
}

qint64 BackupProgress::elapsedSeconds() const
{
    return std::max<qint64>(0, startTime.secsTo(Clock::current().now()));
}

QString BackupProgress::elapsedTimeText() const
{
    const qint64 secs = elapsedSeconds();
    if (secs < 60)
        return QString::number(secs) + QStringLiteral(" ثانية");
    const qint64 minutes = secs / 60;
    // Whole hours only, rounded down: 7199 seconds are 119 minutes and show as 1 hour.
    if (minutes > 59)
        return QString::number(minutes / 60) + QStringLiteral(" ساعة");
    return QString::number(minutes) + QStringLiteral(" دقيقة");
}

std::optional<qint64> BackupProgress::estimatedTimeRemaining() const
{
    const double p = progress();
    if (p <= 0)
        return std::nullopt;
    const qint64 elapsed = elapsedSeconds();
    // Assumes a steady pace: 30 seconds at 25 percent gives 30 / 0.25 - 30 = 90 seconds left. Zero
    // progress has returned above, which avoids the division by zero.
    return qint64(elapsed / p - elapsed);
}

QString BackupProgress::estimatedTimeRemainingText() const
{
    const auto remaining = estimatedTimeRemaining();
    if (!remaining)
        return QStringLiteral("جاري الحساب...");
    if (*remaining < 60)
        return QStringLiteral("أقل من دقيقة");
    const qint64 minutes = *remaining / 60;
    if (minutes > 59)
        return QString::number(minutes / 60) + QStringLiteral(" ساعة متبقية");
    return QString::number(minutes) + QStringLiteral(" دقيقة متبقية");
}
