/*
 * Turns a past moment into a short age for display, or into a date once it is a week old. Both
 * functions count whole minutes, hours and days by integer division and share one helper for the
 * wording.
 */
#include "zatca_settings/zatca_time_texts.h"

#include "platform/translator.h"
#include "zatca_settings/zatca_settings.h"

namespace zatca_time_texts {

namespace {

QString since(qint64 count, const char *unitKey)
{
    return trKey("1624") + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + trKey(unitKey);
}

} // namespace

QString syncAge(const QDateTime &lastSync, const QDateTime &now)
{
    // A sync time ahead of `now` counts as zero minutes. Division drops the remainder, so 150
    // minutes show as 2 hours.
    const qint64 minutes = qMax<qint64>(0, lastSync.secsTo(now) / 60);
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 60)
        return since(minutes, "1625");
    if (hours < 24)
        return since(hours, "1626");
    if (days > 6)
        return lastSync.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    return since(days, "1028");
}

QString logDate(const QString &createdAt, bool present, const QDateTime &now)
{
    if (!present)
        return trKey("457");
    const std::optional<QDateTime> at = ZatcaSettings::parseIso(createdAt);
    // Unreadable text is shown unchanged, so the log row still displays what was stored.
    if (!at)
        return createdAt;
    const qint64 minutes = at->secsTo(now) / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    // Also catches times ahead of `now`, whose difference is negative.
    if (minutes < 1)
        return trKey("1642");
    if (minutes < 60)
        return since(minutes, "1625");
    if (hours < 24)
        return since(hours, "1626");
    if (days < 7)
        return since(days, "1028");
    return at->toLocalTime().toString(QStringLiteral("yyyy-MM-dd H:mm"));
}

} // namespace zatca_time_texts
