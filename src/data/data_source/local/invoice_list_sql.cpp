/*
 * Builds and runs the statements that list and count invoices under one set of filters. Both share
 * the same WHERE builder, so a count covers the same invoices as the list read without page
 * bounds. Filter values travel as bound parameters, while the date filter is a C++ callable that
 * SQLite calls back through a function registered for the length of one query. The connection's
 * mutex is held around registration, query and removal.
 */
#include "data/data_source/local/invoice_list_sql.h"


#include <sqlite3.h>

#include <mutex>
#include <string>

namespace {

constexpr const char *kDateFunction = "invoice_list_keeps_date";

// The date filters run as the list's own C++ rule inside the statement, so the file is
// narrowed the same way a list in memory was, odd and missing dates included.
void keepsDate(sqlite3_context *context, int, sqlite3_value **values)
{
    // The pointer given at registration comes back here, so the filter that owns the callable must
    // outlive the statement.
    const auto *rule = static_cast<const std::function<bool(const std::optional<QString> &)> *>(sqlite3_user_data(context));
    std::optional<QString> created;
    if (sqlite3_value_type(values[0]) != SQLITE_NULL)
        created = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(values[0])), sqlite3_value_bytes(values[0]));
    sqlite3_result_int(context, (*rule)(created) ? 1 : 0);
}

// The date rule registered on the connection for one statement.
class DateRule {
public:
    DateRule(Database &db, const InvoiceListFilter &filter) : m_db(db)
    {
        // SQLite receives the address of the filter's own callable and no destructor for it;
        // ownership stays with the filter.
        if (filter.keepsDate)
            sqlite3_create_function_v2(m_db.handle(), kDateFunction, 1, SQLITE_UTF8, const_cast<void *>(static_cast<const void *>(&filter.keepsDate)),
                                       &keepsDate, nullptr, nullptr, nullptr);
    }
    // Registering the name with null callbacks deletes the function, so no pointer to the filter
    // is left on the connection once the query is done.
    ~DateRule() { sqlite3_create_function_v2(m_db.handle(), kDateFunction, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr); }
    DateRule(const DateRule &) = delete;
    DateRule &operator=(const DateRule &) = delete;

private:
    Database &m_db;
};

// Each condition and its values are appended together, because the placeholders are bound by
// position: a new condition must push its parameters in the order its question marks appear.
std::string whereOf(std::string_view alias, std::string_view party, const InvoiceListFilter &filter, const InvoiceListPage *at,
                    SqlParams &params)
{
    std::string where;
    const std::string a(alias);
    auto add = [&where](const std::string &condition) {
        where += where.empty() ? " WHERE " : " AND ";
        where += condition;
    };
    if (filter.number) {
        add(a + ".id = ?");
        params.push_back(*filter.number);
    }
    if (filter.party) {
        // A missing name compares as empty text, so filtering by an empty name finds invoices
        // without a party; a bare NULL would never equal it.
        add("COALESCE(" + std::string(party) + ", '') = ?");
        params.push_back(*filter.party);
    }
    if (filter.payment) {
        add(a + ".selected_payment_method = ?");
        params.push_back(*filter.payment);
    }
    if (filter.keepsDate && (filter.firstDay || filter.lastDay)) {
        // Times that start with a plain day are judged by it first; any other writing is
        // left to the date rule.
        std::string day;
        if (filter.firstDay) {
            day += "substr(" + a + ".created_at, 1, 10) >= ?";
            params.push_back(*filter.firstDay);
        }
        if (filter.lastDay) {
            day += std::string(day.empty() ? "" : " AND ") + "substr(" + a + ".created_at, 1, 10) <= ?";
            params.push_back(*filter.lastDay);
        }
        const std::string plainDay = "(" + a + ".created_at GLOB '[0-9][0-9][0-9][0-9]-0[1-9]-[0-3][0-9]*' OR " + a
                                     + ".created_at GLOB '[0-9][0-9][0-9][0-9]-1[0-2]-[0-3][0-9]*')";
        // With a first day of 2024-03-05, "2024-03-04T10:00:00" is a plain day below the range and
        // is dropped whatever the rule says. "4/3/2024" fits neither pattern, so its text order
        // against the range is ignored and the rule decides.
        add("((" + day + ") OR NOT " + plainDay + ")");
    }
    // The function is named under the same condition that registers it; naming it unregistered
    // would make SQLite refuse the statement.
    if (filter.keepsDate)
        add(std::string(kDateFunction) + "(" + a + ".created_at)");
    // The bound is strict, so passing the last id of one page starts the next just past it, and
    // invoices added meanwhile do not shift the pages as an offset would.
    if (at && at->below > 0) {
        add(a + ".id < ?");
        params.push_back(at->below);
    }
    if (at && at->above > 0) {
        add(a + ".id > ?");
        params.push_back(at->above);
    }
    return where;
}

} // namespace

namespace invoice_list_sql {

SqlRows page(Database &db, std::string_view select, std::string_view alias, std::string_view party,
             const InvoiceListFilter &filter, const InvoiceListPage &at)
{
    SqlParams params;
    std::string sql = std::string(select) + whereOf(alias, party, filter, &at, params) + " ORDER BY " + std::string(alias)
                      + (at.oldestFirst ? ".id ASC" : ".id DESC");
    if (at.limit > 0) {
        sql += " LIMIT ?";
        params.push_back(at.limit);
    }
    // The lock comes before the rule and so is released after the rule's removal. The function
    // name is shared by the whole connection, and another thread could otherwise replace or delete
    // the rule while this query runs.
    std::lock_guard lock(db.mutex());
    DateRule rule(db, filter);
    return db.query(sql, params);
}

qint64 count(Database &db, std::string_view table, std::string_view join, std::string_view alias, std::string_view party,
             const InvoiceListFilter &filter)
{
    SqlParams params;
    std::string sql = "SELECT COUNT(*) FROM " + std::string(table) + " " + std::string(alias);
    // The party expression enters the WHERE clause under this same test, so the join is there
    // whenever the clause needs it.
    if (filter.party)
        sql += " " + std::string(join);
    sql += whereOf(alias, party, filter, nullptr, params);
    std::lock_guard lock(db.mutex());
    DateRule rule(db, filter);
    return sqlvalue::integer(db.queryValue(sql, params));
}

} // namespace invoice_list_sql
