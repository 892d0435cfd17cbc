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

// Waits up to `ms` for `done`, letting the event loop run meanwhile.
inline void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

// The first visible top-level `Dialog`, waited for up to `ms`; nothing when none shows.
template <class Dialog>
Dialog *waitForShown(int ms = 3000)
{
    Dialog *shown = nullptr;
    waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
                shown = d;
        return shown != nullptr;
    }, ms);
    return shown;
}

} // namespace screen_test
