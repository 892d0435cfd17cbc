#include "core/services/sqlite_service.h"

#include "platform/console.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {
std::atomic<bool> g_initialized{false};
}

void SqliteService::initializeFfi()
{
    if (sqlite3_initialize() != SQLITE_OK)
        throw std::runtime_error("SQLite library could not be initialised");
    sqlite3 *probe = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = probe ? sqlite3_errmsg(probe) : sqlite3_errstr(rc);
        sqlite3_close(probe);
        throw std::runtime_error("SQLite in-memory database could not be opened: " + message);
    }
    sqlite3_close(probe);
    g_initialized = true;
    console::line(QStringLiteral("✅ SQLite FFI initialized for desktop"));
}

bool SqliteService::isInitialized()
{
    return g_initialized;
}
