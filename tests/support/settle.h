#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

#include <QApplication>
#include <QTest>

#include <functional>

namespace screen_test {

// Lets queued work and repaints run, as a user's pause would.
inline void settle(int rounds = 8)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// Waits until `done` holds, at most `ms` milliseconds.
inline void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 10)
        QTest::qWait(10);
}

} // namespace screen_test
