#pragma once

#include "core/services/busy_wait.h"

// For a test's life, a wait for a busy database file passes without sleeping: the
// whole wait is tried, at no cost of time.
class BusyWaitPasses {
public:
    BusyWaitPasses() { busy_wait::install([](int) {}); }
    ~BusyWaitPasses() { busy_wait::install(nullptr); }
    BusyWaitPasses(const BusyWaitPasses &) = delete;
    BusyWaitPasses &operator=(const BusyWaitPasses &) = delete;
};
