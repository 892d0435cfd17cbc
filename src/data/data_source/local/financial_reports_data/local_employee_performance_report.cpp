// The employee performance report of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace report_query;

namespace {

// Departments with rules of their own, by their stored Arabic names.
#define SALES_DEPT "'المبيعات والتسويق'"
// The single quotes belong to the macro, so it pastes into the SQL texts as a finished string
// literal through the compiler's joining of adjacent literals. A const char pointer could not be
// joined that way, and the macro is no use for comparing with a plain C++ string, since the quotes
// would take part.
#define FINANCE_DEPT "'الشؤون المالية'"

// The period's sales summed per seller, read once (two parameters: the period); the
// statements below take these rows as a table of their own ("per_user") instead of
// reading every sale of the period again.
const char *const kPerUserSums =
    "SELECT user_id, COUNT(*) AS sales_count, SUM(final_amount) AS sales_amount, "
    "ROUND(AVG(final_amount), 2) AS average_amount, MAX(final_amount) AS highest, MIN(final_amount) AS lowest, "
    "SUM(CASE WHEN closure_id IS NOT NULL THEN final_amount ELSE 0 END) AS closed_amount, "
    "COUNT(CASE WHEN closure_id IS NOT NULL THEN 1 END) AS closed_count "
    "FROM sales_invoices WHERE created_at >= ? AND created_at < ? GROUP BY user_id";

// The commission actually earned on the period's closed sales, summed sale by sale in
// the order SQLite's join gives them: commission rows by employee, each seller's sales
// by time. Percentage commissions are the sale's amount × rate / 100, fixed ones the
// rate per sale; only active employees of the sales department earn any.
const char *const kActualCommissions =
    "(SELECT COALESCE(SUM(CASE WHEN cm.type = 'percentage' THEN si.final_amount * cm.rate / 100.0 "
    "  WHEN cm.type = 'fixed' THEN cm.rate ELSE 0 END), 0) FROM active a "
    "  JOIN commission cm ON cm.employee_id = a.id JOIN sales_invoices si ON si.user_id = a.id "
    "  WHERE a.department_name = " SALES_DEPT " AND si.closure_id IS NOT NULL "
    "  AND si.created_at >= ? AND si.created_at < ?)";

// The period's sales read once, row by row: the per-seller sums of kPerUserSums and the
// commissions of kActualCommissions, as SQLite's own grouping and sums give them. Sales
// are read by time, which is the order both statements add them up in.
struct SellerPass {
    // Its rows must carry the same eight column names in both ways of filling it, because
    // perUserTable fetches the values by name.
    Json perUser;               // the rows of kPerUserSums
    // When it is empty, the statistics statement embeds kActualCommissions instead and binds the
    // period a second time for it.
    std::optional<Json> commissions;   // nothing: an amount that is no number, left to SQL
};

// Walks the sales once, keeping running sums per seller, then turns these into rows and applies
// the commission rows to the closed amounts kept in memory. The range is half-open: `from` is
// included, `next` is not. A text or blob amount abandons the whole walk in favour of
// kPerUserSums.
SellerPass readSellers(Database &db, const QString &from, const QString &next)
{
    using namespace report_line_sums;
    // The running state of one GROUP BY user_id group, holding what the eight columns of
    // kPerUserSums need and the closed amounts for the commission step.
    struct Seller {
        // `count` takes every sale, like COUNT(*), while `amounts` takes just those whose amount
        // is not NULL, like the divisor of AVG. For amounts 10, NULL and 20 they are 3 and 2, and
        // the average is 30 / 2 = 15.
        qint64 count = 0, closedCount = 0, amounts = 0;
        SqlSum amount, closedAmount;
        Cell highest, lowest;
        // A closed sale with a NULL amount is kept here too, since a fixed commission is still
        // added for it.
        std::vector<Cell> closed;   // the closed sales' amounts, in order
    };
    // The walk holds a pointer to a mapped value while it adds further sellers. That relies on
    // std::map never moving its elements; a hash table with open addressing or a sorted vector
    // would leave the pointer dangling.
    std::map<SqlKey, Seller> sellers;
    bool plain = true;
    {
        // The id breaks ties between sales of the same moment, so floating-point sums are added up
        // in a repeatable order. The enclosing braces end this reader before the later statements
        // run.
        LineReader sales(db, "SELECT user_id, final_amount, closure_id IS NOT NULL FROM sales_invoices "
                             "WHERE created_at >= ? AND created_at < ? ORDER BY created_at, id", from, next);
        SqlKey lastKey;
        Seller *seller = nullptr;
        while (sales.next()) {
            sqlite3_stmt *row = sales.row();
            // Neighbouring sales by the same user skip building a key and searching the map. The
            // null check covers the first row, when lastKey holds nothing read from a row yet.
            if (!seller || !sameValue(lastKey, row, 0)) {
                lastKey = SqlKey::of(row, 0);
                seller = &sellers[lastKey];
            }
            Cell amount;
            amount.read(row, 1);
            // SQLite has its own rules for turning text and blobs into numbers and for ranking
            // them in MAX and MIN. Rather than imitate these, the walk stops and its partial sums
            // are dropped.
            if (amount.type == SQLITE_TEXT || amount.type == SQLITE_BLOB) {
                plain = false;
                break;
            }
            const bool closed = sqlite3_column_int(row, 2) != 0;
            ++seller->count;
            seller->amount.add(amount);
            // A NULL amount has already been counted as a sale, but it must not touch the extremes
            // or the divisor of the average.
            if (amount.type != SQLITE_NULL) {
                // Integers and reals are compared as doubles, but the cell itself is stored, so
                // the highest and lowest keep their integer or real type.
                const double v = amount.type == SQLITE_INTEGER ? double(amount.integer) : amount.real;
                const auto valueOf = [](const Cell &c) { return c.type == SQLITE_INTEGER ? double(c.integer) : c.real; };
                // MAX and MIN keep the first of equal values.
                if (seller->amounts == 0 || v > valueOf(seller->highest))
                    seller->highest = amount;
                if (seller->amounts == 0 || v < valueOf(seller->lowest))
                    seller->lowest = amount;
                ++seller->amounts;
            }
            // The closed sums stay beside the overall ones, so a sale without a closure still
            // shows in sales_count and sales_amount but earns no commission.
            if (closed) {
                ++seller->closedCount;
                seller->closedAmount.add(amount);
                seller->closed.push_back(amount);
            } else {
                // The zero is a value to the sum, so a seller whose sales are all open gets 0 as
                // in the SQL text, where an empty sum would be NULL.
                seller->closedAmount.add(SQLITE_INTEGER, 0, 0);   // CASE … ELSE 0
            }
        }
    }
    SellerPass out;
    if (!plain) {
        // `commissions` is deliberately left empty on this path; the caller takes that as the sign
        // to let SQL compute the total as well.
        out.perUser = rows(db, kPerUserSums, {from, next});
        return out;
    }
    // Keeps whole amounts whole and reals real, so the value bound later in per_user has the type
    // the column had.
    const auto cellJson = [](const Cell &c) {
        if (c.type == SQLITE_NULL)
            return Json();
        return c.type == SQLITE_INTEGER ? Json(c.integer) : Json(c.real);
    };
    out.perUser = Json::array();
    // The map's order fixes the order of the rows, and with it the order of the parameters bound
    // by perUserTable, whatever order the sellers first appeared in.
    for (const auto &[key, seller] : sellers) {
        Json row = reportMap(8);
        row["user_id"] = key.json();
        row["sales_count"] = seller.count;
        row["sales_amount"] = seller.amount.value();
        // SQLite's AVG is its running sum over the count of values, and its ROUND is its own.
        row["average_amount"] = seller.amounts
            ? db.queryValue("SELECT ROUND(?, 2)", {seller.amount.inOrder / double(seller.amounts)}) : Json();
        // `amounts` is zero when all of a seller's sales have NULL amounts; the result is then
        // null, as MAX gives over nothing but NULLs, rather than an unset cell.
        row["highest"] = seller.amounts ? cellJson(seller.highest) : Json();
        row["lowest"] = seller.amounts ? cellJson(seller.lowest) : Json();
        row["closed_amount"] = seller.closedAmount.value();
        row["closed_count"] = seller.closedCount;
        out.perUser.push_back(std::move(row));
    }

    // Commission rows as the join meets them: by employee, equal rows once.
    std::set<qint64> salesStaff;
    // Loaded once so that the join with active sales staff becomes a set lookup per commission
    // row.
    for (const SqlRow &row : db.query("SELECT id FROM employees WHERE employee_status = 'active' "
                                      "AND department_name = " SALES_DEPT))
        salesStaff.insert(sqlvalue::integer(row["id"]));
    SqlSum total;
    // Does the work of SELECT DISTINCT in kCommission over the same three columns. Two rows of
    // employee 7 with rate 2 and type percentage count once, but rates 2 and 3 are different rows
    // and both are applied. The linear search keeps the order of reading and needs no ordering of
    // tuples.
    std::vector<std::tuple<SqlKey, SqlKey, SqlKey>> seen;
    LineReader commissions(db, "SELECT employee_id, allowance_amount, allowance_type FROM employee_allowances_data "
                               "WHERE allowance_id = 'sales_commission' AND is_active = 1 ORDER BY employee_id, id");
    while (commissions.next()) {
        sqlite3_stmt *row = commissions.row();
        const std::tuple<SqlKey, SqlKey, SqlKey> key{SqlKey::of(row, 0), SqlKey::of(row, 1), SqlKey::of(row, 2)};
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        // An employee id that does not yield a whole number cannot match an id in salesStaff, so
        // its row adds nothing.
        const std::optional<qint64> employee = std::get<0>(key).whole();
        if (!employee || !salesStaff.count(*employee))
            continue;
        // This hand-built key has to compare equal to what SqlKey::of made from the sale's
        // user_id. If the numeric representation in SqlKey changes, it must change here too, or
        // the lookup fails silently and the commission drops out of the total.
        SqlKey user;
        user.kind = 1;
        user.num = double(*employee);
        const auto found = sellers.find(user);
        // A commission row without sales in the period joins to nothing in SQL, so it adds nothing
        // here either.
        if (found == sellers.end())
            continue;
        Cell rate;
        rate.read(row, 1);
        const SqlKey &type = std::get<2>(key);
        const bool percentage = type.kind == 2 && type.text == "percentage";
        const bool fixed = type.kind == 2 && type.text == "fixed";
        // One step per joined pair of commission row and closed sale. For closed sales of 200 and
        // 300, a percentage rate of 5 adds 10 + 15 = 25, while a fixed rate of 5 adds 5 + 5 = 10.
        for (const Cell &amount : found->second.closed) {
            // The fixed and zero branches do not look at the amount, so they come before the NULL
            // check: a closed sale with a NULL amount still earns the fixed rate, as in the CASE
            // of the SQL text.
            if (!percentage) {
                if (fixed)
                    total.add(rate);
                else
                    total.add(SQLITE_INTEGER, 0, 0);
                continue;
            }
            // NULL times anything is NULL, and SUM passes over NULLs, so the pair is left out
            // rather than added as zero.
            if (amount.type == SQLITE_NULL || rate.type == SQLITE_NULL)
                continue;
            // amount × rate first (whole when both are), then / 100.0.
            double product = 0;
            // Two integers are multiplied as 64-bit integers, which is exact where doubles would
            // round beyond 2^53. On overflow the product is taken again in doubles, the way
            // SQLite's own multiplication falls back.
            if (amount.type == SQLITE_INTEGER && rate.type == SQLITE_INTEGER) {
                qint64 whole = 0;
                product = __builtin_mul_overflow(amount.integer, rate.integer, &whole)
                              ? double(amount.integer) * double(rate.integer) : double(whole);
            } else {
                product = (amount.type == SQLITE_INTEGER ? double(amount.integer) : amount.real)
                          * (rate.type == SQLITE_INTEGER ? double(rate.integer) : rate.real);
            }
            // Dividing by 100.0 makes the share real even for whole operands: 250 × 3 gives 750
            // and adds 7.5, not 7.
            total.add(SQLITE_FLOAT, 0, product / 100.0);
        }
    }
    // A sum that met no value becomes integer 0, matching the COALESCE in kActualCommissions. An
    // engaged zero also differs from an empty optional, which would send the caller to SQL.
    out.commissions = total.any ? total.value() : Json(qint64(0));
    return out;
}

// The per-seller rows as a common table, its values bound as parameters (appended to
// `params`, in the order the text names them).
std::string perUserTable(const Json &sums, SqlParams &params)
{
    // The order must match the column list of per_user below and the eight placeholders per row.
    // Swapping two names here would bind values under the wrong column without an SQL error.
    static const char *const columns[] = {"user_id", "sales_count", "sales_amount", "average_amount",
                                          "highest", "lowest", "closed_amount", "closed_count"};
    std::string sql = "per_user(user_id, sales_count, sales_amount, average_amount, highest, lowest, closed_amount, "
                      "closed_count) AS (";
    // A period without sales still needs a per_user table that the later joins can name. WHERE 0
    // gives it eight columns and no rows, and nothing is added to `params`.
    if (sums.empty())
        return sql + "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL WHERE 0)";
    bool first = true;
    // Each seller becomes one SELECT of eight placeholders, so three sellers add 24 parameters.
    // UNION ALL is used because the rows are already one per seller and need no duplicate removal.
    for (const Json &row : sums) {
        sql += first ? "SELECT ?, ?, ?, ?, ?, ?, ?, ?" : " UNION ALL SELECT ?, ?, ?, ?, ?, ?, ?, ?";
        first = false;
        for (const char *column : columns)
            params.push_back(row.value(column, Json()));
    }
    return sql + ")";
}

// An employee's sales of the period summed per seller.
const char *const kSalesPerUser = "emp_sales AS (SELECT * FROM per_user)";

// The period's sales counted and summed per seller: a department's or a position's
// figures add up its sellers'.
const char *const kPerSeller = "per_seller AS (SELECT user_id, sales_count AS n, sales_amount AS amount FROM per_user) ";

// The active sales-commission rows; equal rows count once.
const char *const kCommission =
    "commission AS (SELECT DISTINCT employee_id, allowance_amount AS rate, allowance_type AS type "
    "FROM employee_allowances_data WHERE allowance_id = 'sales_commission' AND is_active = 1)";

// Sales, closures and handled returns of the period, each counted per employee on its
// own before they meet (four parameters: the period twice).
const char *const kActivity =
    "emp_sales AS (SELECT user_id, sales_count AS n, sales_amount AS amount FROM per_user), "
    "emp_closures AS (SELECT user_id, COUNT(*) AS n FROM cashier_closures "
    "  WHERE created_at >= ? AND created_at < ? GROUP BY user_id), "
    "emp_returns AS (SELECT user_id, COUNT(*) AS n FROM returns_sales_invoices "
    "  WHERE created_at >= ? AND created_at < ? GROUP BY user_id), "
    "activity AS (SELECT e.id, e.name_ar AS employee_name, e.employee_code, e.department_name, e.position_name, "
    "  COALESCE(s.n, 0) AS sales_count, COALESCE(c.n, 0) AS closures_count, COALESCE(r.n, 0) AS returns_handled, "
    "  COALESCE(s.amount, 0) AS total_sales_amount FROM employees e "
    "  LEFT JOIN emp_sales s ON s.user_id = e.id LEFT JOIN emp_closures c ON c.user_id = e.id "
    "  LEFT JOIN emp_returns r ON r.user_id = e.id WHERE e.employee_status = 'active')";

// The commission on closed sales: a percentage of their amount or a fixed sum per sale,
// for employees of the sales department only.
std::string commissionOf(const std::string &closedAmount, const std::string &closedCount, bool rounded)
{
    // Multiplies before dividing, the same order of arithmetic as in the actual commission total.
    // The arguments are pasted in as SQL text, so each must be an expression that stands on its
    // own, such as a column or a COALESCE call.
    const std::string percentage = closedAmount + " * cm.rate / 100.0";
    // The statement using this must name the employees table `e` and left-join the commission
    // table as `cm`; an unmatched `cm` yields 0. With 1000 closed over 4 sales, a rate of 2.5
    // gives 25 as a percentage and 10 as a fixed sum. A closed amount that is NULL or not above
    // zero gives 0 for both types.
    return "CASE WHEN cm.employee_id IS NOT NULL AND e.department_name = " SALES_DEPT " AND " + closedAmount + " > 0 "
           "THEN CASE WHEN cm.type = 'percentage' THEN " + (rounded ? "ROUND(" + percentage + ", 2)" : percentage)
           + " WHEN cm.type = 'fixed' THEN cm.rate * " + closedCount + " ELSE 0 END ELSE 0 END";
}

} // namespace

// Reads the sales once through readSellers, feeds those sums to the statements as per_user, and
// gathers each result under its own key. The closure statement alone works without per_user. The
// activity list is afterwards split in C++ into the inactive and support lists and the summary
// counts.
Json LocalFinancialReportsData::getEmployeePerformanceReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const QString from = parseDate(startDate);
        const QString to = parseDate(endDate);
        // Comparing with the day after the last one takes in sales at any hour of the last day:
        // for a period ending on the 31st, a sale at 23:59 that day is still below `next`.
        const QString next = dayAfter(to);
        const SqlParams period{from, next};
        const SellerPass pass = readSellers(db, from, next);
        // A reference into `pass`, which the lambda below captures in turn, so `pass` has to stay
        // alive and unchanged until the last statement is built.
        const Json &sums = pass.perUser;
        // Each statement starts with the per-seller table; its own parameters follow.
        const auto withSums = [&sums](const std::string &rest, SqlParams tail, std::string &sql) {
            SqlParams params;
            // Placeholders are bound by position. The per_user table opens the statement, so its
            // values must come first and the statement's own parameters after them; `sql` is
            // overwritten on each call and paired with the returned list.
            sql = "WITH " + perUserTable(sums, params) + ", " + rest;
            params.insert(params.end(), tail.begin(), tail.end());
            return params;
        };
        std::string sql;

        // The inner join with emp_sales leaves out employees without sales in the period, while
        // the left join keeps sellers without a commission at rate 0. The rating goes by number of
        // sales, first match winning: 32 sales miss the limit of 50 and take the second grade.
        SqlParams params = withSums(std::string(kSalesPerUser) + ", " + kCommission + " "
            "SELECT e.name_ar AS employee_name, e.employee_code, e.position_name, e.department_name, "
            "s.sales_count AS total_sales, s.sales_amount AS total_sales_amount, s.average_amount AS average_sale_amount, "
            "s.highest AS highest_sale, s.lowest AS lowest_sale, COALESCE(cm.rate, 0) AS commission_rate, "
            "COALESCE(cm.type, 'fixed') AS commission_type, "
            + commissionOf("s.closed_amount", "s.closed_count", true) + " AS calculated_commission, "
            "s.closed_amount AS closed_sales_amount, s.closed_count AS closed_sales_count, "
            "CASE WHEN s.sales_count >= 50 THEN 'ممتاز' WHEN s.sales_count >= 30 THEN 'جيد جداً' "
            "WHEN s.sales_count >= 15 THEN 'جيد' WHEN s.sales_count >= 5 THEN 'مقبول' ELSE 'ضعيف' END AS performance_rating, "
            "CASE WHEN cm.employee_id IS NOT NULL THEN 'لديه عمولة ' || cm.rate || "
            "CASE WHEN cm.type = 'percentage' THEN '%' ELSE '  ثابت' END ELSE 'بدون عمولة' END AS commission_status "
            "FROM employees e JOIN emp_sales s ON s.user_id = e.id LEFT JOIN commission cm ON cm.employee_id = e.id "
            "WHERE e.employee_status = 'active' ORDER BY total_sales_amount DESC",
            {}, sql);
        Json salesPerformance = rows(db, sql, params);

        // Accuracy is the share of closures whose cash difference is exactly zero: 19 of 20 gives
        // 95.0 and the top rating. A NULL difference counts among the closures but not among the
        // perfect ones. The inner SELECT exists so that the rating can refer to
        // accuracy_percentage by name.
        Json closurePerformance = rows(db,
            "SELECT *, CASE WHEN accuracy_percentage >= 95 THEN 'ممتاز' WHEN accuracy_percentage >= 90 THEN 'جيد جداً' "
            "WHEN accuracy_percentage >= 80 THEN 'جيد' WHEN accuracy_percentage >= 70 THEN 'مقبول' ELSE 'يحتاج تحسين' END "
            "AS accuracy_rating FROM ("
            "SELECT e.name_ar AS employee_name, e.employee_code, e.department_name, COUNT(cc.id) AS total_closures, "
            "SUM(cc.total_cash_sales + cc.total_network_sales) AS total_handled_sales, "
            "SUM(cc.total_returns) AS total_handled_returns, AVG(cc.cash_difference) AS average_cash_difference, "
            "COUNT(CASE WHEN cc.cash_difference = 0 THEN 1 END) AS perfect_closures, "
            "ROUND(COUNT(CASE WHEN cc.cash_difference = 0 THEN 1 END) * 100.0 / COUNT(cc.id), 2) AS accuracy_percentage "
            "FROM employees e JOIN cashier_closures cc ON cc.user_id = e.id "
            "WHERE e.employee_status = 'active' AND cc.created_at >= ? AND cc.created_at < ? "
            "GROUP BY e.id, e.name_ar, e.employee_code, e.department_name HAVING COUNT(cc.id) > 0) "
            "ORDER BY accuracy_percentage DESC, total_handled_sales DESC",
            period);

        // Salary months: year × 100 + month of each salary row against those of the two days.
        params = withSums(std::string(kSalesPerUser) + ", " + kCommission + " "
            "SELECT employee_name, employee_code, department_name, position_name, basic_salary, average_monthly_salary, "
            "total_paid_amount, salary_records_count, paid_salaries, pending_salaries, total_remaining_balance, "
            "employee_sales_amount, employee_sales_count, commission_rate, commission_type, calculated_commission, "
            "ROUND(basic_salary + exact_commission, 2) AS total_expected_income, commission_status FROM ("
            "SELECT e.name_ar AS employee_name, e.employee_code, e.department_name, e.position_name, e.basic_salary, "
            "AVG(es.net_salary) AS average_monthly_salary, SUM(es.paid_amount) AS total_paid_amount, "
            "COUNT(es.id) AS salary_records_count, COUNT(CASE WHEN es.payment_status = 'paid' THEN 1 END) AS paid_salaries, "
            "COUNT(CASE WHEN es.payment_status = 'pending' THEN 1 END) AS pending_salaries, "
            "SUM(es.remaining_balance) AS total_remaining_balance, COALESCE(MAX(s.sales_amount), 0) AS employee_sales_amount, "
            "COALESCE(MAX(s.sales_count), 0) AS employee_sales_count, COALESCE(cm.rate, 0) AS commission_rate, "
            "COALESCE(cm.type, 'fixed') AS commission_type, "
            + commissionOf("COALESCE(MAX(s.closed_amount), 0)", "COALESCE(MAX(s.closed_count), 0)", true)
            + " AS calculated_commission, "
            + commissionOf("COALESCE(MAX(s.closed_amount), 0)", "COALESCE(MAX(s.closed_count), 0)", false)
            + " AS exact_commission, "
            "CASE WHEN cm.employee_id IS NOT NULL THEN 'لديه عمولة' ELSE 'بدون عمولة' END AS commission_status "
            "FROM employees e JOIN employee_salaries es ON es.employee_id = e.id "
            "LEFT JOIN emp_sales s ON s.user_id = e.id LEFT JOIN commission cm ON cm.employee_id = e.id "
            "WHERE e.employee_status = 'active' AND es.salary_year * 100 + es.salary_month BETWEEN "
            "CAST(strftime('%Y', ?) AS INTEGER) * 100 + CAST(strftime('%m', ?) AS INTEGER) AND "
            "CAST(strftime('%Y', ?) AS INTEGER) * 100 + CAST(strftime('%m', ?) AS INTEGER) "
            "GROUP BY e.id, e.name_ar, e.employee_code, e.department_name, e.position_name, e.basic_salary, "
            "cm.employee_id, cm.rate, cm.type) "
            "ORDER BY department_name, total_expected_income DESC",
            {from, from, to, to}, sql);
        // The seller's one row repeats for each salary month, hence MAX over its figures: three
        // months beside sales of 900 must give 900, where SUM would give 2700. Expected income
        // uses the unrounded commission so that rounding happens once. Each date is bound twice,
        // for its year and its month; month 11 of 2023 becomes 202311, below 202402, so a period
        // may cross the new year.
        Json salaryPerformance = rows(db, sql, params);

        // A department's salaries are its active employees' basic salaries, each once.
        params = withSums(std::string(kPerSeller) + "SELECT department_name, employees_count, total_department_sales, total_department_revenue, "
            "average_sale_per_transaction, total_department_salaries, revenue_to_salary_ratio, active_sales_employees, "
            "revenue_per_active_employee, CASE "
            "WHEN department_name = " SALES_DEPT " THEN CASE WHEN revenue_to_salary_ratio >= 5 THEN 'ممتاز' "
            "  WHEN revenue_to_salary_ratio >= 3 THEN 'جيد جداً' WHEN revenue_to_salary_ratio >= 2 THEN 'جيد' "
            "  WHEN revenue_to_salary_ratio >= 1 THEN 'مقبول' ELSE 'ضعيف' END "
            "WHEN department_name = " FINANCE_DEPT " THEN CASE WHEN revenue_to_salary_ratio >= 3 THEN 'ممتاز' "
            "  WHEN revenue_to_salary_ratio >= 2 THEN 'جيد جداً' WHEN revenue_to_salary_ratio >= 1.5 THEN 'جيد' "
            "  WHEN revenue_to_salary_ratio >= 1 THEN 'مقبول' ELSE 'قسم دعم' END "
            "ELSE 'قسم دعم' END AS department_rating FROM ("
            "SELECT *, CASE WHEN total_department_revenue IS NULL OR total_department_salaries IS NULL "
            "  OR total_department_salaries = 0 THEN NULL "
            "  ELSE ROUND(total_department_revenue / total_department_salaries, 2) END AS revenue_to_salary_ratio, "
            "CASE WHEN active_sales_employees > 0 THEN ROUND(total_department_revenue / active_sales_employees, 2) ELSE 0 END "
            "  AS revenue_per_active_employee FROM ("
            "SELECT e.department_name, COUNT(DISTINCT e.id) AS employees_count, COALESCE(SUM(s.n), 0) AS total_department_sales, "
            "SUM(s.amount) AS total_department_revenue, SUM(s.amount) / SUM(s.n) AS average_sale_per_transaction, "
            "(SELECT SUM(d.basic_salary) FROM employees d WHERE d.employee_status = 'active' "
            "  AND d.department_name = e.department_name) AS total_department_salaries, "
            "COUNT(s.user_id) AS active_sales_employees FROM employees e "
            "LEFT JOIN per_seller s ON s.user_id = e.id "
            "WHERE e.employee_status = 'active' AND e.department_name IS NOT NULL GROUP BY e.department_name)) "
            "ORDER BY total_department_revenue DESC",
            {}, sql);
        // COUNT(s.user_id) skips employees the left join found no sales for, which makes it the
        // number of active sellers. A missing or zero salary total leaves the ratio NULL, and a
        // NULL ratio fails each comparison and lands in ELSE. Revenue of 30000 on salaries of
        // 10000 is a ratio of 3: the second grade for sales, the top one for finance.
        Json departmentPerformance = rows(db, sql, params);

        // A position's average salary over its employees, each once.
        params = withSums(std::string(kPerSeller) + "SELECT position_name, department_name, employees_count, total_position_sales, total_position_revenue, "
            "average_sale_per_transaction, average_position_salary, "
            "COALESCE(ROUND(total_position_revenue / employees_count, 2), 0) AS revenue_per_employee, "
            "COALESCE(ROUND(total_position_sales / employees_count, 2), 0) AS sales_per_employee FROM ("
            "SELECT e.position_name, e.department_name, COUNT(DISTINCT e.id) AS employees_count, "
            "COALESCE(SUM(s.n), 0) AS total_position_sales, SUM(s.amount) AS total_position_revenue, "
            "ROUND(SUM(s.amount) / SUM(s.n), 2) AS average_sale_per_transaction, "
            "(SELECT AVG(p.basic_salary) FROM employees p WHERE p.employee_status = 'active' "
            "  AND p.position_name = e.position_name AND p.department_name IS e.department_name) AS average_position_salary "
            "FROM employees e LEFT JOIN per_seller s ON s.user_id = e.id "
            "WHERE e.employee_status = 'active' AND e.position_name IS NOT NULL "
            "GROUP BY e.position_name, e.department_name) ORDER BY total_position_revenue DESC",
            {}, sql);
        // Groups are pairs of position and department, so the same title in two departments gives
        // two rows. The salary subquery compares departments with IS because `=` is never true for
        // NULL, which would leave positions without a department with no average.
        Json positionPerformance = rows(db, sql, params);

        // Within kActivity the closures take the first pair and the returns the second; its sales
        // come from per_user and need none.
        const SqlParams twoPeriods{from, next, from, next};
        params = withSums(std::string(kActivity) + " "
            "SELECT employee_name, employee_code, department_name, position_name, sales_count, closures_count, "
            "returns_handled, CASE WHEN department_name = " SALES_DEPT " THEN 3 * sales_count + 2 * returns_handled + closures_count "
            "WHEN department_name = " FINANCE_DEPT " THEN 3 * closures_count + 2 * sales_count + returns_handled "
            "ELSE sales_count + closures_count + returns_handled END AS weighted_activity_score, "
            "sales_count + closures_count + returns_handled AS total_activity_score, total_sales_amount, "
            "CASE WHEN sales_count + closures_count + returns_handled >= 100 THEN 'نشاط استثنائي' "
            "WHEN sales_count + closures_count + returns_handled >= 50 THEN 'نشاط عالي' "
            "WHEN sales_count + closures_count + returns_handled >= 20 THEN 'نشاط جيد' "
            "WHEN sales_count + closures_count + returns_handled >= 10 THEN 'نشاط مقبول' ELSE 'نشاط ضعيف' END AS activity_level "
            "FROM activity WHERE sales_count + closures_count + returns_handled > 0 "
            "ORDER BY weighted_activity_score DESC, total_sales_amount DESC LIMIT 15",
            twoPeriods, sql);
        // Ranking uses the department's weights, while the activity level uses the plain total.
        // With 10 sales, 2 returns and 1 closure, a sales employee scores 30 + 4 + 1 = 35 and a
        // finance one 3 + 20 + 2 = 25, yet both total 13 and get the same level.
        Json mostActive = rows(db, sql, params);

        params = withSums(std::string(kActivity) + ", " + kCommission + " "
            "SELECT a.employee_name, a.employee_code, a.department_name, a.position_name, CASE "
            "WHEN a.department_name = " SALES_DEPT " THEN CASE WHEN a.sales_count > 0 OR a.returns_handled > 0 "
            "  THEN 'موظف مبيعات نشط' ELSE 'موظف مبيعات غير نشط' END "
            "WHEN a.department_name = " FINANCE_DEPT " THEN CASE WHEN a.closures_count > 0 OR a.sales_count > 0 "
            "  THEN 'موظف مالي نشط' ELSE 'موظف مالي غير نشط' END "
            "ELSE 'موظف في قسم دعم' END AS employee_category, a.sales_count, a.closures_count, "
            "a.returns_handled AS returns_count, a.total_sales_amount, COALESCE(cm.rate, 0) AS commission_rate, "
            "COALESCE(cm.type, 'none') AS commission_type FROM activity a LEFT JOIN commission cm ON cm.employee_id = a.id "
            "ORDER BY a.department_name, a.total_sales_amount DESC",
            twoPeriods, sql);
        // Unlike the previous list this one keeps active employees with no activity at all,
        // because the inactive and support lists are drawn from it.
        Json byActivity = rows(db, sql, params);

        // Every figure over the active employees, each sale, closure and employee once.
        params = withSums("active AS (SELECT * FROM employees WHERE employee_status = 'active'), "
            "emp_sales AS (SELECT user_id, sales_amount AS amount FROM per_user), "
            "emp_closures AS (SELECT DISTINCT user_id FROM cashier_closures WHERE created_at >= ? AND created_at < ?), "
            + std::string(kCommission) + " "
            "SELECT (SELECT COUNT(*) FROM active) AS total_active_employees, "
            "(SELECT COUNT(*) FROM active a JOIN emp_sales s ON s.user_id = a.id) AS employees_with_sales, "
            "(SELECT COUNT(*) FROM active a JOIN emp_closures c ON c.user_id = a.id) AS employees_with_closures, "
            "(SELECT COUNT(DISTINCT department_name) FROM active) AS total_departments, "
            "(SELECT COUNT(DISTINCT position_name) FROM active) AS total_positions, "
            "(SELECT ROUND(AVG(basic_salary), 2) FROM active) AS average_basic_salary, "
            "(SELECT COUNT(*) FROM active WHERE department_name IN (" SALES_DEPT ", " FINANCE_DEPT ")) "
            "  AS sales_finance_employees, "
            "(SELECT COUNT(*) FROM active WHERE department_name IS NOT NULL "
            "  AND department_name NOT IN (" SALES_DEPT ", " FINANCE_DEPT ")) AS support_department_employees, "
            "(SELECT COALESCE(SUM(s.amount), 0) FROM active a JOIN emp_sales s ON s.user_id = a.id) AS total_company_sales, "
            + (pass.commissions ? std::string("?") : std::string(kActualCommissions)) + " AS total_actual_commissions, "
            "(SELECT COUNT(DISTINCT cm.employee_id) FROM active a JOIN commission cm ON cm.employee_id = a.id) "
            "  AS employees_with_commission",
            pass.commissions ? SqlParams{from, next, *pass.commissions} : twoPeriods, sql);
        // The closures' period comes first in the text, then either one placeholder for the
        // precomputed commission or the two of kActualCommissions. The parameter list therefore
        // has three or four entries, and both conditionals on pass.commissions must agree. That
        // subquery also relies on the names `active` and `commission` defined in this WITH clause.
        Json statistics = firstRow(db, sql, params);

        Json inactiveSales = Json::array();
        Json inactiveFinance = Json::array();
        Json support = Json::array();
        qint64 activeSales = 0;
        qint64 activeFinance = 0;
        qint64 withCommission = 0;
        for (const Json &row : byActivity) {
            // These texts have to equal the category literals in the statement that filled
            // byActivity. Changing a label in one place alone would make its employees fall
            // through the chain uncounted.
            const QString category = sqlvalue::text(row.value("employee_category", Json()));
            if (category == QStringLiteral("موظف مبيعات غير نشط"))
                inactiveSales.push_back(row);
            else if (category == QStringLiteral("موظف مالي غير نشط"))
                inactiveFinance.push_back(row);
            else if (category == QStringLiteral("موظف في قسم دعم"))
                support.push_back(row);
            else if (category == QStringLiteral("موظف مبيعات نشط"))
                ++activeSales;
            else if (category == QStringLiteral("موظف مالي نشط"))
                ++activeFinance;
            // Employees without a commission row carry rate 0 from the COALESCE, so the test is on
            // a positive rate rather than on presence.
            if (number(row.value("commission_rate", Json())) > 0)
                ++withCommission;
        }

        Json summary = Json::object();
        // The sizes are taken here while the lists are still filled; further down they are moved
        // into `data`.
        summary["total_active_employees"] = qint64(byActivity.size());
        summary["active_sales_employees"] = activeSales;
        summary["active_finance_employees"] = activeFinance;
        summary["inactive_sales_employees_count"] = qint64(inactiveSales.size());
        summary["inactive_finance_employees_count"] = qint64(inactiveFinance.size());
        summary["support_employees_count"] = qint64(support.size());
        summary["employees_with_commission"] = withCommission;
        // Has to be read before `statistics` is moved into the result, or the default 0 could take
        // the place of the real total.
        summary["total_actual_commissions"] = statistics.value("total_actual_commissions", Json(0));

        Json data = reportMap();
        // Echoes the caller's own date texts, not the parsed `from` and `to`, so the end date
        // shown is the inclusive one.
        data["period"] = Json{{"from_date", startDate.toStdString()}, {"to_date", endDate.toStdString()}};
        // From here on the local lists are moved rather than copied, so nothing after this point
        // may read them.
        data["employee_statistics"] = std::move(statistics);
        data["sales_performance"] = std::move(salesPerformance);
        data["closure_performance"] = std::move(closurePerformance);
        data["salary_performance"] = std::move(salaryPerformance);
        data["department_performance"] = std::move(departmentPerformance);
        data["position_performance"] = std::move(positionPerformance);
        data["most_active_employees"] = std::move(mostActive);
        data["employees_by_activity"] = std::move(byActivity);
        data["inactive_sales_employees"] = std::move(inactiveSales);
        data["inactive_finance_employees"] = std::move(inactiveFinance);
        data["support_department_employees"] = std::move(support);
        data["performance_summary"] = std::move(summary);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        // A standard exception from date parsing, from a query or from building the JSON ends up
        // here. The partly built results are discarded, so a caller gets either the full report or
        // a failure message, never a mixture.
        return Json{{"status", "failure"}, {"message", "خطأ في استرداد تقرير أداء الموظفين: " + std::string(e.what())}};
    }
}
