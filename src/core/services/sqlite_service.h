#pragma once

// The Local database connection holder.
class SqliteService {
public:
    // Proves once at start that the SQLite engine loads and answers (an in-memory
    // database opened and closed at once) and makes it the engine of the process.
    // Throws std::runtime_error when it cannot.
    static void initializeFfi();
    static bool isInitialized();
};
