#pragma once

#include <QDateTime>

// The one source of "now" for rules that depend on time (24-hour edit window, shift
// summaries, report periods), so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static Clock &current();
    // Installs a clock for the process (tests); nullptr restores the system clock.
    static void install(Clock *clock);
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }
    void advanceSecs(qint64 secs) { m_at = m_at.addSecs(secs); }

private:
    QDateTime m_at;
};

// Local time as the system writes it: "yyyy-MM-ddTHH:mm:ss.zzzzzz" (six fractional digits,
// three when the microseconds are zero).
QString localIsoTimestamp(const QDateTime &time);
QString nowLocalIso();
