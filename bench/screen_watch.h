#pragma once

// What a user waits for on a screen, seen from outside: a heartbeat on the interface
// thread whose longest gap is the longest stall, the rows its lists show, and the
// process's resident memory.
#include "core/services/sqlite_service.h"
#include "widget/general/custom_data_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>

namespace screen_watch {

// Resident memory of the process in MB.
inline double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A 2 ms timer on the interface thread: any gap between two beats well above that is
// time the thread could not answer the user.
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            if (now - m_last >= 100'000'000)
                ++m_stalls;
            if (std::getenv("SCREEN_WATCH_GAPS") && now - m_last >= 30'000'000)
                std::fprintf(stderr, "  gap %.1f ms ending at %.1f ms\n", double(now - m_last) / 1e6, double(now) / 1e6);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_stalls = 0;
        m_timer.start();
    }
    // The longest gap so far, counting the one still open.
    double longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }
    void stop() { m_timer.stop(); }
    // Gaps of 100 ms or more.
    int stalls() const { return m_stalls; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
    int m_stalls = 0;
};

// The most rows any list of the widget holds (item views and tables of widgets).
inline int shownRows(QWidget *root)
{
    int rows = 0;
    if (!root)
        return 0;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>())
        if (view->model())
            rows = std::max(rows, view->model()->rowCount());
    for (CustomDataTable *table : root->findChildren<CustomDataTable *>())
        rows = std::max(rows, table->rowCount());
    return rows;
}

// One turn of the event loop as the running program has it: the events, then what was let
// go with deleteLater(). Outside an event loop processEvents() never deletes what the
// bench's own calls let go, so the screens the router closed would stay, follow every
// switch of language and hold their memory. maxMs < 0: every event waiting.
inline void turn(int maxMs = -1)
{
    if (maxMs < 0)
        QApplication::processEvents();
    else
        QApplication::processEvents(QEventLoop::AllEvents, maxMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Result {
    double openMs = 0;         // the screen's construction, before the event loop runs again
    double firstRowsMs = -1;   // until a list first showed rows (-1: none did)
    double settledMs = 0;      // until the database worker had been idle `quietMs`
    double longestStallMs = 0;   // after the construction
    int stalls = 0;              // gaps of 100 ms or more after it
    int rows = 0;
    double residentMb = 0;
};

// The goal of every screen: nothing holds the interface thread 100 ms or more, neither
// building the screen nor anything after it.
inline bool missesGoal(const Result &r)
{
    return r.openMs >= 100 || r.longestStallMs >= 100 || r.stalls > 0;
}

// Runs open(), then the event loop until the database worker has had nothing to do for
// quietMs (its last read counted as the end), watching the interface thread all along.
inline Result watch(const std::function<QWidget *()> &open, const std::function<QWidget *()> &current, int quietMs = 300,
                    int limitMs = 600000)
{
    Result r;
    Heartbeat beat;
    QElapsedTimer clock;
    clock.start();
    open();
    r.openMs = double(clock.nsecsElapsed()) / 1e6;
    beat.start();
    qint64 idleSince = -1;
    while (clock.elapsed() < limitMs) {
        turn(5);
        QWidget *page = current();
        if (r.firstRowsMs < 0 && shownRows(page) > 0)
            r.firstRowsMs = double(clock.nsecsElapsed()) / 1e6;
        const bool idle = SqliteService::workerPool().activeThreadCount() == 0;
        if (!idle)
            idleSince = -1;
        else if (idleSince < 0)
            idleSince = clock.elapsed();
        if (idleSince >= 0 && clock.elapsed() - idleSince >= quietMs)
            break;
    }
    r.settledMs = double(idleSince >= 0 ? idleSince : clock.elapsed());
    turn();
    r.longestStallMs = beat.longestMs();
    r.stalls = beat.stalls();
    beat.stop();
    r.rows = shownRows(current());
    r.residentMb = residentMb();
    return r;
}

} // namespace screen_watch
