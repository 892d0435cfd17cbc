#include "core/functions/local_time.h"

#include "platform/clock.h"

#include <QRegularExpression>

namespace local_time {

namespace {
QDateTime naive(const QDateTime &local)
{
    const QDateTime l = local.toLocalTime();
    return QDateTime(l.date(), l.time(), Qt::UTC);
}
} // namespace

std::optional<StampParts> splitStamp(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?(Z|[+-]\d{2}:?\d{2})?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    if (m.hasCaptured(7))
        ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return StampParts{date, time, m.captured(8)};
}

std::optional<QDateTime> parseStored(const QString &text)
{
    const auto parts = splitStamp(text);
    if (!parts)
        return std::nullopt;
    if (parts->zone.isEmpty())
        return QDateTime(parts->date, parts->time, Qt::UTC);
    if (parts->zone == QLatin1String("Z"))
        return naive(QDateTime(parts->date, parts->time, Qt::UTC));
    return std::nullopt; // stored times carry no offset
}

QDateTime wallClockNow()
{
    return naive(Clock::current().now());
}

std::optional<qint64> msSince(const QString &stored)
{
    const auto at = parseStored(stored);
    if (!at)
        return std::nullopt;
    return at->msecsTo(wallClockNow());
}

QString shown(const QString &stored, bool dateOnly)
{
    const auto at = parseStored(stored);
    if (!at)
        return stored;
    return at->toString(dateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace local_time
