#pragma once

// Statements prepared once on a raw handle, for the bare side of a save bench: any
// failure ends the bench, since a figure over failed writes means nothing.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class BareStatements {
protected:
    explicit BareStatements(sqlite3 *handle) : m_h(handle) {}

    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_h, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare statement failed to prepare: %s\n%s\n", sqlite3_errmsg(m_h), sql);
            std::exit(1);
        }
        return s;
    }
    static void text(sqlite3_stmt *s, int i, const std::string &v)
    {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    }
    void done(sqlite3_stmt *s)
    {
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "bare sale failed: %s\n", sqlite3_errmsg(m_h));
            std::exit(1);
        }
        sqlite3_reset(s);
    }
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare sale failed at %s: %s\n", sql, sqlite3_errmsg(m_h));
            std::exit(1);
        }
    }
    sqlite3_int64 lastRow() const { return sqlite3_last_insert_rowid(m_h); }

    sqlite3 *m_h;
};
