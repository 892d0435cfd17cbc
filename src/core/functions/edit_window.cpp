/*
 * Turns a stored creation stamp and the current time into wall-clock readings and compares their
 * distance with 24 hours. Both readings are labelled UTC, so a daylight-saving change between them
 * neither adds nor removes an hour.
 */
#include "core/functions/edit_window.h"

#include "core/functions/local_time.h"
#include "platform/clock.h"

#include <optional>

namespace edit_window {

namespace {

constexpr qint64 kWindowMs = 24LL * 60 * 60 * 1000;

QDateTime wallClock(const QDateTime &at)
{
    // The instant is converted to local time first; its date and time are then relabelled as UTC
    // without shifting them again.
    const QDateTime l = at.toLocalTime();
    return QDateTime(l.date(), l.time(), Qt::UTC);
}

std::optional<QDateTime> wallClockOf(const QString &createdAt)
{
    const auto parts = local_time::splitStamp(createdAt);
    if (!parts)
        return std::nullopt;
    if (parts->zone.isEmpty())
        return QDateTime(parts->date, parts->time, Qt::UTC);
    int offsetSecs = 0;
    if (parts->zone != QLatin1String("Z")) {
        // Without the colon the hours are at 1-2 and the minutes at 3-4: "+05:30" becomes "+0530",
        // and (5 * 60 + 30) * 60 gives 19800 seconds.
        const QString digits = QString(parts->zone).remove(QLatin1Char(':'));
        offsetSecs = (digits.mid(1, 2).toInt() * 60 + digits.mid(3, 2).toInt()) * 60;
        if (digits.startsWith(QLatin1Char('-')))
            offsetSecs = -offsetSecs;
    }
    return wallClock(QDateTime(parts->date, parts->time, Qt::OffsetFromUTC, offsetSecs));
}

} // namespace

Verdict verdictAt(const QString &createdAt, const QDateTime &now)
{
    const auto at = wallClockOf(createdAt);
    if (!at)
        return Verdict::Unreadable;
    return at->msecsTo(wallClock(now)) >= kWindowMs ? Verdict::Past : Verdict::Open;
}

Verdict verdict(const QString &createdAt)
{
    return verdictAt(createdAt, Clock::current().now());
}

QString reason(Verdict v)
{
    switch (v) {
    case Verdict::Open: return {};
    case Verdict::Past: return QStringLiteral("more than 24 hours have passed");
    case Verdict::Unreadable: return QStringLiteral("its creation time cannot be read");
    case Verdict::Missing: return QStringLiteral("it was not found");
    case Verdict::DatabaseError: return QStringLiteral("its creation time could not be read from the database");
    }
    return {};
}

} // namespace edit_window
