#include "data/data_source/local/financial_reports_data/report_line_sums.h"

namespace report_line_sums {

LineReader::LineReader(Database &db, const char *sql, const QString &from, const QString &next)
    : m_db(db), m_hold(db.mutex())
{
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db.handle());
        sqlite3_finalize(m_stmt);
        throw DatabaseError(error);
    }
    const QByteArray a = from.toUtf8(), b = next.toUtf8();
    sqlite3_bind_text(m_stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_stmt, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

LineReader::~LineReader()
{
    sqlite3_finalize(m_stmt);
}

bool LineReader::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError(sqlite3_errmsg(m_db.handle()));
}

} // namespace report_line_sums
