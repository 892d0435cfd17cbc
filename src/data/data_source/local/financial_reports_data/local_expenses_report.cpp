// The expenses report of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace report_query;

namespace {

// What the expenses report shows of its period, before it is laid out.
struct ExpenseFigures {
    // average counts only the rows that have an amount, while count takes in the rows without one
    // too, so total / count may differ from average.
    double total = 0;
    qint64 count = 0;
    double average = 0;
    double previousTotal = 0;
    double monthlyAverage = 0;
    // An expense belongs here when its expense_invoice is neither NULL nor an empty text.
    qint64 withInvoicesCount = 0;
    double withInvoicesTotal = 0;
    // Each is an array of row objects, ready to be moved into the report.
    Json categories, daily, monthly, largest;
};

// The cast makes amounts stored as text add up and sort as numbers: as text "9" would come above
// "10". A NULL amount stays NULL, so SUM and AVG pass over it.
const char *const kExpenseAmount = "CAST(expense_amount AS REAL)";

// The figures as separate statements: kept for a file whose days or categories are no
// text, which the one read below does not compare as SQLite would.
ExpenseFigures expensesBySql(Database &db, const Period &p, const QString &yearBack)
{
    // Both ends are included, and the days are compared as text, which orders "yyyy-MM-dd" by
    // date.
    const SqlParams period{p.from, p.to};
    const std::string amount = kExpenseAmount;
    const std::string inPeriod = " FROM expenses WHERE expense_date BETWEEN ? AND ?";
    ExpenseFigures f;
    // COALESCE turns the NULL that SUM gives for an empty period into 0. AVG has no such cover and
    // gives NULL there.
    const Json summary = firstRow(db,
        "SELECT COALESCE(SUM(" + amount + "), 0) AS total_expenses, COUNT(*) AS expense_count, "
        "AVG(" + amount + ") AS average_expense" + inPeriod, period);
    f.total = number(summary.value("total_expenses", Json()));
    f.count = integer(summary.value("expense_count", Json()));
    f.average = number(summary.value("average_expense", Json()));

    // The period is bound twice because its dates occur twice: first in the inner sum that each
    // category is measured against, then in the outer filter. When that inner sum is 0, SQLite's
    // division gives NULL for the percentage.
    f.categories = rows(db,
        "SELECT expense_category, SUM(" + amount + ") AS category_total, COUNT(*) AS category_count, "
        "AVG(" + amount + ") AS category_average, "
        "ROUND(SUM(" + amount + ") * 100.0 / (SELECT SUM(" + amount + ")" + inPeriod + "), 2) AS percentage"
        + inPeriod + " GROUP BY expense_category ORDER BY category_total DESC",
        {p.from, p.to, p.from, p.to});

    // day_name is the number of the week day as text, "0" for Sunday to "6" for Saturday.
    f.daily = rows(db,
        "SELECT expense_date, strftime('%w', expense_date) AS day_name, SUM(" + amount + ") AS daily_total, "
        "COUNT(*) AS daily_count" + inPeriod + " GROUP BY expense_date ORDER BY expense_date",
        period);

    // month_name carries the same two digits as month, not a word. The grouping is by year and
    // month together, so March of two years makes two rows.
    f.monthly = rows(db,
        "SELECT strftime('%Y', expense_date) AS year, strftime('%m', expense_date) AS month, "
        "strftime('%m', expense_date) AS month_name, SUM(" + amount + ") AS monthly_total, COUNT(*) AS monthly_count"
        + inPeriod + " GROUP BY year, month ORDER BY year, month",
        period);

    f.largest = rows(db,
        "SELECT expense_title, expense_category, " + amount + " AS amount, expense_date, expense_description"
        + inPeriod + " ORDER BY " + amount + " DESC LIMIT 10",
        period);

    const Json withInvoices = firstRow(db,
        "SELECT COUNT(*) AS with_invoices_count, COALESCE(SUM(" + amount + "), 0) AS with_invoices_total"
        + inPeriod + " AND expense_invoice IS NOT NULL AND expense_invoice != ''",
        period);
    f.withInvoicesCount = integer(withInvoices.value("with_invoices_count", Json()));
    f.withInvoicesTotal = number(withInvoices.value("with_invoices_total", Json()));

    f.previousTotal = number(db.queryValue("SELECT COALESCE(SUM(" + amount + "), 0)" + inPeriod,
                                           {p.previousFrom, p.previousTo}));

    // Only the start is bounded, so days after the period's end are averaged as well. Months
    // without expenses have no group and do not pull the mean down: totals of 300 and 500 in two
    // months give 400.
    f.monthlyAverage = number(db.queryValue(
        "SELECT AVG(monthly_total) FROM (SELECT SUM(" + amount + ") AS monthly_total FROM expenses "
        "WHERE expense_date >= ? GROUP BY strftime('%Y', expense_date), strftime('%m', expense_date))",
        {yearBack}));
    return f;
}

// SQLite's strftime('%Y'), ('%m') and ('%w') of a stored day: worked out here for a plain
// "yyyy-MM-dd" day, asked of SQLite for anything else.
struct DayParts {
    // kind 2 marks a text key. A key left as constructed stands for SQL's NULL, which is what a
    // day SQLite cannot read gets.
    report_line_sums::SqlKey year, month;
    Json weekDay;
};

// Takes the stored text of one day. The plain case avoids a query, which matters because
// expensesInOnePass calls this for each new day it meets.
DayParts dayParts(Database &db, const std::string &day)
{
    using report_line_sums::SqlKey;
    // Indexes without a bounds check, so it may be called only after the length of 10 has been
    // tested; the order of the && chain below sees to that.
    const auto digit = [&day](int i) { return day[std::size_t(i)] >= '0' && day[std::size_t(i)] <= '9'; };
    if (day.size() == 10 && day[4] == '-' && day[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5)
        && digit(6) && digit(8) && digit(9)) {
        // The digit tests come first so that std::stoi has nothing to throw on.
        const QDate date(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2)));
        // A well-formed text may still name no real day, such as "2023-02-30". That one falls
        // through to SQLite, whose answer decides.
        if (date.isValid() && date.year() > 0) {
            DayParts parts;
            parts.year.kind = parts.month.kind = 2;
            parts.year.text = day.substr(0, 4);
            parts.month.text = day.substr(5, 2);
            // Qt counts Monday as 1 to Sunday as 7, SQLite Sunday as 0 to Saturday as 6. The
            // remainder joins the two: Sunday 2024-03-10 gives 7 % 7 = 0.
            parts.weekDay = std::to_string(date.dayOfWeek() % 7);
            return parts;
        }
    }
    // ?1 is named three times, so the one bound text serves all three columns.
    const SqlRow row = db.queryFirst("SELECT strftime('%Y', ?1) AS y, strftime('%m', ?1) AS m, strftime('%w', ?1) AS w",
                                     {QString::fromStdString(day)});
    const auto key = [](const Json &v) {
        SqlKey k;
        if (v.is_string()) {
            k.kind = 2;
            k.text = v.get<std::string>();
        }
        return k;
    };
    return DayParts{key(row.value("y", Json())), key(row.value("m", Json())), row.value("w", Json())};
}

// The SQL's ORDER BY … DESC: nothing lowest, equal values keep their order.
struct SumsHighestFirst {
    // Two sums without any amount compare as equal, and one without is below every sum that has
    // some, even a negative one. This keeps the strict ordering that std::stable_sort requires.
    bool operator()(const report_line_sums::SqlSum &a, const report_line_sums::SqlSum &b) const
    {
        if (!b.any)
            return a.any;
        return a.any && a.number() > b.number();
    }
};

// The period, the period before it and the months back to `yearBack` read once, by day
// and entry as the statements above meet them, each figure summed in that order.
std::optional<ExpenseFigures> expensesInOnePass(Database &db, const Period &p, const QString &yearBack)
{
    using namespace report_line_sums;
    const std::string from = p.from.toStdString(), to = p.to.toStdString();
    const std::string previousFrom = p.previousFrom.toStdString(), previousTo = p.previousTo.toStdString();
    const std::string back = yearBack.toStdString();
    // The read has to start at the earlier of the two, because a long period can have a previous
    // period that begins before the twelve months do. The texts compare as dates do.
    const std::string lowest = std::min(back, previousFrom);

    // Keeps COUNT(*) and AVG's divisor apart: count grows with each row, values only with rows
    // whose amount is not NULL. Amounts 10, NULL and 20 give count 3 and a mean of 30 / 2 = 15.
    struct Group {
        SqlSum sum;
        qint64 count = 0, values = 0;
        void add(const Cell &amount)
        {
            sum.add(amount);
            ++count;
            if (amount.type != SQLITE_NULL)
                ++values;
        }
    };
    struct Largest {
        Cell amount;
        Json row;
    };
    SqlSum total, previous, withInvoices, unusedTotal;
    qint64 count = 0, values = 0, withInvoicesCount = 0;
    // The map's key order takes the place of the sorted groups of GROUP BY, and later settles ties
    // between equal totals.
    std::map<SqlKey, Group> categories;
    // A vector is enough here: rows arrive sorted by day, so the days are appended in order and
    // one day's rows lie together.
    std::vector<std::pair<std::string, std::pair<Json, Group>>> daily;
    std::map<std::pair<SqlKey, SqlKey>, Group> monthly, yearMonths;
    std::vector<Largest> largest;
    const auto above = [](const Cell &a, const Cell &b) {   // a before b in ORDER BY amount DESC
        if (b.type == SQLITE_NULL)
            return a.type != SQLITE_NULL;
        return a.type != SQLITE_NULL && a.real > b.real;
    };
    {
        // The order by day is relied on twice below: to work out a day's parts once per run of
        // rows, and to add to the last daily entry.
        LineReader read(db, "SELECT expense_date, expense_category, CAST(expense_amount AS REAL), "
                            "expense_invoice IS NOT NULL AND expense_invoice != '', expense_title, expense_description "
                            "FROM expenses WHERE expense_date >= ? ORDER BY expense_date, id");
        // The bound must be set before the first next(). SQLITE_TRANSIENT has SQLite take its own
        // copy of the text.
        sqlite3_bind_text(read.row(), 1, lowest.data(), int(lowest.size()), SQLITE_TRANSIENT);
        std::string day;
        DayParts parts;
        bool first = true;
        while (read.next()) {
            sqlite3_stmt *row = read.row();
            const int categoryType = sqlite3_column_type(row, 1);
            // Gives up on the whole pass, dropping what was summed so far; getExpensesReport then
            // runs expensesBySql instead.
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || categoryType == SQLITE_BLOB)
                return std::nullopt;
            // The text is fetched before its byte count, so that the count belongs to that text.
            // The pointer holds only until the next step, hence the copy into day.
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
            const std::size_t size = std::size_t(sqlite3_column_bytes(row, 0));
            if (first || day.size() != size || day.compare(0, size, text, size) != 0) {
                day.assign(text, size);
                parts = dayParts(db, day);
                first = false;
            }
            Cell amount;
            amount.read(row, 2);
            if (amount.type == SQLITE_INTEGER) {   // a cast to REAL gives none, but stay exact
                amount.type = SQLITE_FLOAT;
                amount.real = double(amount.integer);
            }
            // One row can count in several places. These two wider sums must be fed before the
            // period test below skips the row: with a period in March, a February expense still
            // belongs to the monthly average.
            if (day >= back)
                yearMonths[{parts.year, parts.month}].add(amount);
            if (day >= previousFrom && day <= previousTo)
                previous.add(amount);
            if (day < from || day > to)
                continue;
            total.add(amount);
            ++count;
            if (amount.type != SQLITE_NULL)
                ++values;
            if (sqlite3_column_int(row, 3) != 0) {
                ++withInvoicesCount;
                withInvoices.add(amount);
            }
            categories[SqlKey::of(row, 1)].add(amount);
            // A new entry starts when the day differs from the last one, and it takes the week day
            // from the parts just worked out.
            if (daily.empty() || daily.back().first != day)
                daily.push_back({day, {parts.weekDay, Group()}});
            daily.back().second.second.add(amount);
            monthly[{parts.year, parts.month}].add(amount);
            // The ten largest so far; an equal amount goes after those read before it.
            if (largest.size() < 10 || above(amount, largest.back().amount)) {
                // Finds the first entry that the new amount is strictly above. With 90, 50, 50, 20
                // kept, another 50 goes in before the 20.
                auto at = std::upper_bound(largest.begin(), largest.end(), amount,
                                           [&above](const Cell &a, const Largest &l) { return above(a, l.amount); });
                Json entry = reportMap(5);
                entry["expense_title"] = columnJson(row, 4);
                entry["expense_category"] = columnJson(row, 1);
                entry["amount"] = amount.type == SQLITE_NULL ? Json() : Json(amount.real);
                entry["expense_date"] = columnJson(row, 0);
                entry["expense_description"] = columnJson(row, 5);
                largest.insert(at, Largest{amount, std::move(entry)});
                // The list may reach eleven for a moment; the lowest then drops out.
                if (largest.size() > 10)
                    largest.pop_back();
            }
        }
    }
    // Null for a group whose amounts are all NULL, as AVG gives, rather than a division by zero.
    const auto average = [](const Group &g) { return g.values ? Json(g.sum.inOrder / double(g.values)) : Json(); };

    ExpenseFigures f;
    f.total = total.number();
    f.count = count;
    f.average = values ? total.inOrder / double(values) : 0.0;
    f.previousTotal = previous.number();
    f.withInvoicesCount = withInvoicesCount;
    f.withInvoicesTotal = withInvoices.number();

    // Categories by name, then the highest total first.
    std::vector<std::pair<const SqlKey *, const Group *>> byTotal;
    // Pointers into categories are sorted instead of copies. They hold because the map is not
    // changed after this.
    for (const auto &[key, group] : categories)
        byTotal.push_back({&key, &group});
    std::stable_sort(byTotal.begin(), byTotal.end(),
                     [](const auto &a, const auto &b) { return SumsHighestFirst()(a.second->sum, b.second->sum); });
    f.categories = Json::array();
    for (const auto &[key, group] : byTotal) {
        Json share;
        // The share stays null where the SQL gives NULL: a category without amounts, or a period
        // total of 0. Otherwise 50 out of 400 gives 12.5.
        if (group->sum.any && total.any && total.inOrder != 0) {
            const double ratio = group->sum.inOrder * 100.0 / total.inOrder;
            if (!std::isnan(ratio))
                share = db.queryValue("SELECT ROUND(?, 2)", {ratio});   // SQLite's rounding, not printf's
        }
        Json row = reportMap(5);
        row["expense_category"] = key->json();
        row["category_total"] = group->sum.value();
        row["category_count"] = group->count;
        row["category_average"] = average(*group);
        row["percentage"] = std::move(share);
        f.categories.push_back(std::move(row));
    }

    f.daily = Json::array();
    for (const auto &[day, entry] : daily) {
        Json row = reportMap(4);
        row["expense_date"] = day;
        row["day_name"] = entry.first;
        row["daily_total"] = entry.second.sum.value();
        row["daily_count"] = entry.second.count;
        f.daily.push_back(std::move(row));
    }

    // The pair key sorts by year and then month, as the statement's ORDER BY does.
    f.monthly = Json::array();
    for (const auto &[key, group] : monthly) {
        Json row = reportMap(5);
        row["year"] = key.first.json();
        row["month"] = key.second.json();
        row["month_name"] = key.second.json();
        row["monthly_total"] = group.sum.value();
        row["monthly_count"] = group.count;
        f.monthly.push_back(std::move(row));
    }

    f.largest = Json::array();
    for (Largest &entry : largest)
        f.largest.push_back(std::move(entry.row));

    // AVG of the months' totals, in the months' order.
    SqlSum months;
    qint64 monthCount = 0;
    // A month whose amounts are all NULL has a NULL total, and AVG leaves it out of both the sum
    // and the divisor.
    for (const auto &[key, group] : yearMonths) {
        if (!group.sum.any)
            continue;
        // Each month enters as one value, whatever its number of expenses.
        months.add(SQLITE_FLOAT, 0, group.sum.number());
        ++monthCount;
    }
    f.monthlyAverage = monthCount ? months.inOrder / double(monthCount) : 0.0;
    return f;
}

} // namespace

Json LocalFinancialReportsData::getExpensesReport(const QString &fromDate, const QString &toDate)
{
    try {
        Database &db = SqliteService::db();
        const Period p = comparedPeriod(fromDate, toDate);
        // addMonths keeps to the length of the month it lands in: 2024-02-29 becomes 2023-02-28.
        const QString yearBack = dateText(requireDate(p.to).addMonths(-12));
        std::optional<ExpenseFigures> read = expensesInOnePass(db, p, yearBack);
        // Only an empty result leads to the separate statements. An exception from the pass skips
        // them and goes to the catch below.
        ExpenseFigures f = read ? std::move(*read) : expensesBySql(db, p, yearBack);

        Json report = reportMap();
        report["total_expenses"] = f.total;
        report["expense_count"] = f.count;
        report["average_expense"] = f.average;
        report["growth_rate"] = growthRate(f.total, f.previousTotal);
        report["monthly_average"] = f.monthlyAverage;
        report["with_invoices_count"] = f.withInvoicesCount;
        report["with_invoices_total"] = f.withInvoicesTotal;
        // Measured by number of expenses, not by amount, and not rounded: 3 of 12 gives 25. The
        // test keeps an empty period from dividing by zero.
        report["invoices_percentage"] = f.count >= 1 ? double(f.withInvoicesCount) / double(f.count) * 100 : 0.0;
        report["categories"] = std::move(f.categories);
        report["daily_expenses"] = std::move(f.daily);
        report["monthly_expenses"] = std::move(f.monthly);
        report["largest_expenses"] = std::move(f.largest);
        putPeriodTotals(report, p, f.total, f.previousTotal);
        return report;
    } catch (const std::exception &e) {
        // The caller gets a failure as a report-shaped value instead of an exception.
        return errorMap(e.what());
    }
}
