#pragma once

// Header only: waits for the station to have nothing under way.

#include "core/class/requests_under_way.h"
#include "core/services/sqlite_service.h"

#include <QTest>

namespace station_test {

// Waits, within `ms`, until no request of the station is on its way and no job on the
// database worker, a few turns of the event loop in a row: every answer has come back and
// been taken in. False when it never got so quiet.
[[nodiscard]] inline bool quiet(int ms = 15000)
{
    int calm = 0;
    return QTest::qWaitFor(
        [&calm] {
            calm = requestsUnderWay() == 0 && SqliteService::workerPool().activeThreadCount() == 0 ? calm + 1 : 0;
            return calm >= 3;
        },
        ms);
}

} // namespace station_test
