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

std::optional<QDateTime> parseStored(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?(Z)?$)"));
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
    if (m.hasCaptured(8))
        return naive(QDateTime(date, time, Qt::UTC));
    return QDateTime(date, time, Qt::UTC);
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

} // namespace local_time
