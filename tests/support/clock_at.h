#pragma once

#include "platform/clock.h"

#include <QDateTime>

// The process's clock held at a moment for a test's lifetime; `set` moves it.
class ClockAt {
public:
    explicit ClockAt(const QDateTime &at) : m_clock(at) { Clock::install(&m_clock); }
    ~ClockAt() { Clock::install(nullptr); }
    ClockAt(const ClockAt &) = delete;
    ClockAt &operator=(const ClockAt &) = delete;
    void set(const QDateTime &at) { m_clock.set(at); }

private:
    FixedClock m_clock;
};
