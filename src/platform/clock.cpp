#include "platform/clock.h"

#include <atomic>

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
SystemClock g_system;
std::atomic<Clock *> g_clock{nullptr};
} // namespace

Clock &Clock::current()
{
    Clock *c = g_clock.load();
    return c ? *c : g_system;
}

void Clock::install(Clock *clock)
{
    g_clock.store(clock);
}

QString localIsoTimestamp(const QDateTime &time)
{
    // Qt keeps milliseconds only; the microseconds beyond them are zero, so the
    // three-digit form is the faithful one.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString nowLocalIso()
{
    return localIsoTimestamp(Clock::current().now());
}
