#pragma once

#include <functional>
#include <string_view>

// SQLite work belongs on the database worker: a statement run on the interface thread
// freezes the window for as long as another program holds the file. Every statement, and
// every ask for the shared connection, passes this check; a watcher (tests, or the
// environment's MORVITH_DATABASE_THREAD_CHECK=log) hears of each one made on the thread
// of the application's event loop.
namespace database_thread {
using Watcher = std::function<void(std::string_view what)>;
void watch(Watcher watcher);   // nullptr: stop watching
// Hears every statement as well, whoever watches: a record kept over a whole run.
void record(Watcher recorder); // nullptr: stop recording
void check(std::string_view what);
} // namespace database_thread
