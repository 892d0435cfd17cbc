#pragma once

#include "core/services/database.h"
#include "platform/console.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The holder of the Local database connection. It has no state of its own: every data
// source may make one, and all share the one process-wide connection.
class SqliteService {
public:
    // Proves once at start that the SQLite engine loads and answers (an in-memory
    // database opened and closed at once) and makes it the engine of the process.
    // Throws std::runtime_error when it cannot.
    static void initializeFfi();
    static bool isInitialized();

    // The one shared connection. The first call opens "MorvithDB/local_vantrel.db" under
    // paths::localAppData() (folder 0700, file 0600), creating the schema and the first
    // administrator when the file is new; later calls answer the same connection.
    // Throws (DatabaseError or std::runtime_error) when the file cannot be opened or
    // created, when initializeFfi() has not run, or when the file belongs to a newer
    // version of the program; nothing is kept then and the next call tries again.
    static Database &db();

    // Runs fn() on the one database worker thread (for callers that keep the interface
    // thread free; a controller can co_await the future with QCoro).
    template <class F>
    static auto run(F &&fn)
    {
        return QtConcurrent::run(&workerPool(), std::forward<F>(fn));
    }
    static QThreadPool &workerPool();

    // run() for a read or write whose failure the caller shows its own way: the error goes
    // to the console and the answer is none.
    template <class F>
    static auto runOrNothing(F fn)
    {
        using Result = std::invoke_result_t<F &>;
        return run([fn = std::move(fn)]() mutable -> std::optional<Result> {
            try {
                return fn();
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
    }

    // Closes the shared connection (waiting for a running transaction); the next db()
    // opens the file again, at the path the environment names then. Used by tests and
    // by a restore that replaces the file.
    static void close();

    static QString databaseFolder();   // paths::localAppData()/MorvithDB
    static QString databasePath();     // databaseFolder()/local_vantrel.db

    // Settings key of the first administrator's password, read when a new file is
    // created. No built-in value: without it the file starts with no user, and the
    // Local sign-in asks for the password (see LocalManagersData).
    static constexpr const char *kInitialAdminPasswordKey = "initial_admin_password";

    // Inserts the first administrator ("admin", "مدير النظام", type admin, every
    // permission) with the salted hash of the password; answers its id.
    static qint64 insertFirstAdministrator(Database &db, const QString &password);

    // Brings a file of an older version (0 is new and empty) to this program's version in
    // the caller's transaction: creates the schema of a new file, then every later step
    // in order. Negative versions are only marked.
    static void upgrade(Database &db, qint64 fromVersion);

private:
    static std::unique_ptr<Database> _initDB();
    static void _onCreate(Database &db, int version);
    static void _createIndexes(Database &db, const std::vector<const char *> &statements);
};
