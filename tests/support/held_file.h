#pragma once

#include "core/services/busy_wait.h"
#include "core/services/database_thread.h"
#include "core/services/sqlite_service.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// Another program (a backup tool, a second window) holding the station's file with a
// write under way; it lets go after `holdFor`, or when told to.
class HeldFileAWhile {
public:
    HeldFileAWhile(const QString &file, std::optional<std::chrono::milliseconds> holdFor)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(m_db);
        if (holdFor)
            m_letGo = std::thread([this, ms = *holdFor] {
                std::this_thread::sleep_for(ms);
                release();
            });
    }
    ~HeldFileAWhile()
    {
        if (m_letGo.joinable())
            m_letGo.join();
        release();
        sqlite3_close(m_db);
    }
    void release()
    {
        if (!m_released.exchange(true))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db = nullptr;
    std::thread m_letGo;
    std::atomic<bool> m_released{false};
};

// The SQLite statements the interface thread runs while this lives.
class InterfaceStatements {
public:
    InterfaceStatements()
    {
        database_thread::watch([this](std::string_view what) {
            m_seen << QString::fromUtf8(what.data(), qsizetype(what.size())).simplified().left(100);
        });
    }
    ~InterfaceStatements() { database_thread::watch(nullptr); }
    const QStringList &seen() const { return m_seen; }
    std::string text() const { return m_seen.join(QLatin1Char('\n')).toStdString(); }

private:
    QStringList m_seen;
};


// Another program takes the file the moment this program's next write commits (past
// `commitsToPass` earlier ones), and holds it until released: what follows that write
// finds the file held.
class HeldFromTheNextCommit {
public:
    explicit HeldFromTheNextCommit(const QString &file, int commitsToPass = 0) : m_file(file), m_toPass(commitsToPass)
    {
        SqliteService::workerPool().waitForDone();
        m_db = SqliteService::db().handle();
        sqlite3_commit_hook(m_db, &HeldFromTheNextCommit::committed, this);
    }
    ~HeldFromTheNextCommit() { release(); }
    bool held() const { return m_held.load(); }
    void release()
    {
        SqliteService::workerPool().waitForDone();
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        m_holder.reset();
    }

private:
    // On the database worker, as the write commits: the hold is the worker's next task.
    static int committed(void *me)
    {
        auto *self = static_cast<HeldFromTheNextCommit *>(me);
        if (self->m_toPass-- > 0)
            return 0;
        if (!self->m_queued.exchange(true))
            SqliteService::workerPool().start([self] {
                self->m_holder = std::make_unique<HeldFileAWhile>(self->m_file, std::nullopt);
                self->m_held = true;
            });
        return 0;
    }

    QString m_file;
    sqlite3 *m_db = nullptr;
    std::atomic<int> m_toPass;
    std::atomic<bool> m_queued{false};
    std::atomic<bool> m_held{false};
    std::unique_ptr<HeldFileAWhile> m_holder;
};

// This program's wait for a held file stopped `at` into it, as a person looks at the
// screen then: the time up to there passes at once, and the rest of every wait at once
// when let go. Let go, and its reads over, before it goes.
class WaitStoppedAt {
public:
    explicit WaitStoppedAt(std::chrono::milliseconds at) : m_state(std::make_shared<State>())
    {
        m_state->at = at.count();
        busy_wait::install([state = m_state](int ms) {
            state->waited += ms;
            if (state->waited < state->at || state->stopped.exchange(true))
                return;
            state->reached = true;
            while (!state->letGo)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ~WaitStoppedAt()
    {
        letGo();
        busy_wait::install(nullptr);
    }
    bool reached() const { return m_state->reached; }
    void letGo() { m_state->letGo = true; }

private:
    struct State {
        long long at = 0;
        std::atomic<long long> waited{0};
        std::atomic<bool> stopped{false};
        std::atomic<bool> reached{false};
        std::atomic<bool> letGo{false};
    };
    std::shared_ptr<State> m_state;
};
