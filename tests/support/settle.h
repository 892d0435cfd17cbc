#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

#include <QApplication>
#include <QTest>

namespace screen_test {

// Lets queued work and repaints run, as a user's pause would.
inline void settle(int rounds = 8)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace screen_test
