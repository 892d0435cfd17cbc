#pragma once

#include "core/services/database_thread.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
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

