#include "core/services/busy_wait.h"
#include "core/services/database.h"
#include "core/services/local_schema.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Two first starts on one new file while a third program holds a write lock on it: both
// find the file new, both wait for it; the one that gets it second finds it built and
// leaves it be. The file ends with its schema once and one administrator.
TEST(LocalDbFirstStart, TwoFirstStartsRacingOnANewFileBuildItOnce)
{
    TempDatabase env;
    const QString file = env.folder() + QStringLiteral("/racing.db");
    sqlite3 *third = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &third), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(third, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The third program lets go once both starts are waiting for the file.
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> waiting;
    bool released = false;
    busy_wait::install([&](int) {
        {
            std::unique_lock lock(mutex);
            if (!released) {
                waiting.insert(std::this_thread::get_id());
                if (waiting.size() == 2) {
                    sqlite3_exec(third, "ROLLBACK", nullptr, nullptr, nullptr);
                    released = true;
                    changed.notify_all();
                } else {
                    changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    std::string errors[2];
    auto start = [&](int i) {
        try {
            auto db = Database::open(file);
            local_schema::bringUpToDate(*db);
        } catch (const std::exception &e) {
            errors[i] = e.what();
        }
    };
    std::thread first(start, 0), second(start, 1);
    first.join();
    second.join();
    busy_wait::install(nullptr);
    sqlite3_close(third);

    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_TRUE(released);
    auto db = Database::open(file);
    EXPECT_EQ(sqlvalue::integer(db->queryValue("PRAGMA user_version")), local_schema::kVersion);
    EXPECT_EQ(sqlvalue::integer(db->queryValue("SELECT COUNT(*) FROM myadmin")), 1);
}
