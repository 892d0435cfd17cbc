#pragma once

#include <functional>

// How a connection waits when another program or window holds the database file: every
// statement, read or write, waits the same, as long as a person at the till would,
// trying again in short even steps so that two tills saving at once take turns.
namespace busy_wait {

constexpr int kLimitMs = 20000;
constexpr int kStepMs = 2;

// Sleeps one step; tests may pass the time without sleeping (nullptr: sleep again).
using Pause = std::function<void(int milliseconds)>;
void install(Pause pause);

// SQLite's busy handler: 1 while the wait goes on, 0 once it is over.
int onBusy(void *unused, int attempt);

} // namespace busy_wait
