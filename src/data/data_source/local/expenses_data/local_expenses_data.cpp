/*
 * Turns an ExpensesFilter into one WHERE clause and runs the list, page, summary and category
 * reads on the expenses table. getPage and summaryOf share that clause, so a page and the totals
 * beside it count the same rows. Filter values travel as bound parameters, and paging values are
 * added after them.
 */
#include "data/data_source/local/expenses_data/local_expenses_data.h"

#include "core/services/sqlite_service.h"

#include <string>

namespace {

// The WHERE clause of a filter and its parameters.
std::string whereOf(const ExpensesFilter &f, SqlParams &params)
{
    // Each condition is appended with AND, so the clause starts from one that is true. Parameters
    // must be pushed in the order of their question marks.
    std::string where = " WHERE 1";
    if (f.category) {
        where += " AND COALESCE(expense_category, '') = ?";
        params.emplace_back(*f.category);
    }
    // date() of a text that is no day is NULL, which no comparison keeps.
    const char *day = "date(substr(expense_date, 1, 10))";
    if (f.from || f.to)
        where += std::string(" AND ") + day + " IS NOT NULL";
    if (f.from) {
        where += std::string(" AND ") + day + " >= ?";
        params.emplace_back(f.from->toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (f.to) {
        where += std::string(" AND ") + day + " <= ?";
        params.emplace_back(f.to->toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (!f.search.isEmpty()) {
        // Matches by instr, so % and _ are plain characters, and part of an id is enough: 12 finds
        // expense 112.
        const QString wanted = f.search.toLower();
        where += " AND (instr(lower(COALESCE(expense_title, '')), ?) > 0 OR instr(lower(COALESCE(expense_description, '')), ?) > 0"
                 " OR instr(CAST(id AS TEXT), ?) > 0)";
        params.emplace_back(wanted);
        params.emplace_back(wanted);
        params.emplace_back(wanted);
    }
    return where;
}

} // namespace

SqlRows LocalExpensesData::getData()
{
    return SqliteService::db().query("SELECT * FROM expenses ORDER BY expense_date DESC, id DESC");
}

SqlRows LocalExpensesData::getPage(const ExpensesFilter &filter, int limit, int offset)
{
    SqlParams params;
    std::string sql = "SELECT * FROM expenses" + whereOf(filter, params) + " ORDER BY expense_date DESC, id DESC";
    if (limit > 0) {
        sql += " LIMIT ? OFFSET ?";
        params.emplace_back(limit);
        params.emplace_back(qMax(0, offset));
    }
    return SqliteService::db().query(sql, params);
}

ExpensesSummary LocalExpensesData::summaryOf(const ExpensesFilter &filter)
{
    SqlParams params;
    // An amount that is no number counts as 0, as the list reads it.
    const SqlRow row = SqliteService::db().queryFirst(
        "SELECT COUNT(*) AS n, COALESCE(SUM(CAST(TRIM(expense_amount) AS REAL)), 0) AS total FROM expenses" + whereOf(filter, params),
        params);
    ExpensesSummary s;
    s.count = sqlvalue::integer(row["n"]);
    s.total = sqlvalue::number(row["total"]);
    return s;
}

QStringList LocalExpensesData::categories()
{
    QStringList out;
    // The key joins date and id padded to 20 digits, so on one day id 10 ranks above id 9, as in
    // the list's own order. An absent category shares the group of the empty one.
    for (const SqlRow &row : SqliteService::db().query(
             "SELECT COALESCE(expense_category, '') AS category, MAX(expense_date || char(1) || printf('%020d', id)) AS latest "
             "FROM expenses GROUP BY COALESCE(expense_category, '') ORDER BY latest DESC"))
        out << sqlvalue::text(row["category"]);
    return out;
}
