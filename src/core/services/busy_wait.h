#pragma once

#include <chrono>
#include <functional>

// How a connection waits when another program or window holds the database file: every
// statement, read or write, waits the same, as long as a person at the till would,
// trying again in short steps so that two tills saving at once take turns. The wait is
// a time kept by the clock, however long each step's sleep takes on a loaded machine.
namespace busy_wait {

constexpr int kLimitMs = 20000;
constexpr int kStepMs = 2;

// Sleeps one step; tests may pass the time without sleeping (nullptr: sleep again).
// While a pause is installed and no clock is, the wait's time is what the pauses were
// asked to pass.
using Pause = std::function<void(int milliseconds)>;
void install(Pause pause);

// The clock of the wait (tests play a loaded machine; nullptr: the steady clock).
using Now = std::function<std::chrono::steady_clock::time_point()>;
void installClock(Now now);

// SQLite's busy handler: 1 while the wait goes on, 0 once it is over.
int onBusy(void *unused, int attempt);

} // namespace busy_wait
