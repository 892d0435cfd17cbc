// The salaries report of LocalFinancialReportsData.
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

// What the salaries report shows of its period, before it is laid out.
struct SalaryFigures {
    // The totals start at zero, so a field that no reader sets shows 0 in the report.
    // previousTotal is the paid amount of the period before and feeds the growth rate; it is not
    // part of the other totals.
    double totalPaid = 0, totalNet = 0, totalBasic = 0, totalAllowances = 0, totalBonuses = 0, totalDeductions = 0,
           totalRemaining = 0, previousTotal = 0;
    qint64 records = 0, employees = 0;
    // The six lists are ready JSON arrays of rows. salariesBySql and salariesInOnePass must give
    // them the same keys and the same row order, because getSalariesReport moves them into the
    // answer without knowing which of the two filled them.
    Json salaryStatus, paymentMethods, topSalaries, departments, monthly, deductions;
};

// Paid salaries of a period, by the day of payment (a payment late on the last day still
// belongs to it).
const char *const kPaidIn = "es.payment_status = 'paid' AND es.payment_date >= ? AND es.payment_date < ?";

// The figures as separate statements: kept for a file holding an amount that is no number
// or a month, year or employee that is no whole number, which SQLite's own sums and
// comparisons are left to.
SalaryFigures salariesBySql(Database &db, const Period &p)
{
    // The two values for the two placeholders of kPaidIn. Each statement below, also the one by
    // created_at, has exactly one such pair, so the same parameters serve them until the last one,
    // which binds the previous period.
    const SqlParams period = days(p.from, p.to);
    const std::string paid = kPaidIn;
    SalaryFigures f;
    // SUM over no rows is null in SQLite, so COALESCE turns the sums of a period without paid
    // salaries into 0. The two COUNTs give 0 by themselves.
    const Json summary = firstRow(db,
        "SELECT COALESCE(SUM(es.paid_amount), 0) AS total_paid, COALESCE(SUM(es.net_salary), 0) AS total_net_salary, "
        "COALESCE(SUM(es.basic_salary), 0) AS total_basic, COALESCE(SUM(es.allowances), 0) AS total_allowances, "
        "COALESCE(SUM(es.bonuses), 0) AS total_bonuses, COALESCE(SUM(es.deductions), 0) AS total_deductions, "
        "COALESCE(SUM(es.remaining_balance), 0) AS total_remaining, COUNT(*) AS salary_records_count, "
        "COUNT(DISTINCT es.employee_id) AS employees_count FROM employee_salaries es WHERE " + paid,
        period);
    f.totalPaid = number(summary.value("total_paid", Json()));
    f.totalNet = number(summary.value("total_net_salary", Json()));
    f.totalBasic = number(summary.value("total_basic", Json()));
    f.totalAllowances = number(summary.value("total_allowances", Json()));
    f.totalBonuses = number(summary.value("total_bonuses", Json()));
    f.totalDeductions = number(summary.value("total_deductions", Json()));
    f.totalRemaining = number(summary.value("total_remaining", Json()));
    f.records = integer(summary.value("salary_records_count", Json()));
    f.employees = integer(summary.value("employees_count", Json()));

    // This list goes by the day of entry and takes each status, while the totals go by the day of
    // payment. A salary entered on 30 January and paid on 2 February counts here in January's
    // report and in the totals of February's, so the paid row here need not equal totalPaid.
    f.salaryStatus = rows(db,
        "SELECT payment_status, SUM(net_salary) AS status_total, COUNT(*) AS status_count FROM employee_salaries "
        "WHERE created_at >= ? AND created_at < ? GROUP BY payment_status",
        period);

    // GROUP BY puts null methods together in one group, so salaries without a method show as one
    // row with a null name.
    f.paymentMethods = rows(db,
        "SELECT es.payment_method, SUM(es.paid_amount) AS method_total, COUNT(*) AS method_count "
        "FROM employee_salaries es WHERE " + paid + " GROUP BY es.payment_method",
        period);

    // The inner join drops a salary whose employee has no row in employees, though the totals
    // above still count it. Descending order puts null net salaries last, so they enter the ten
    // when fewer than ten others exist.
    f.topSalaries = rows(db,
        "SELECT e.name_ar AS employee_name, e.department_name, e.position_name, es.net_salary, es.paid_amount, "
        "es.payment_date, es.salary_month, es.salary_year FROM employee_salaries es "
        "JOIN employees e ON e.id = es.employee_id WHERE " + paid + " ORDER BY es.net_salary DESC LIMIT 10",
        period);

    // AVG leaves null net salaries out of its sum and its divisor, whereas the count takes in such
    // rows. The one-pass reader needs a second counter for this.
    f.departments = rows(db,
        "SELECT e.department_name, SUM(es.paid_amount) AS department_total, COUNT(es.id) AS department_count, "
        "AVG(es.net_salary) AS department_average FROM employee_salaries es "
        "JOIN employees e ON e.id = es.employee_id WHERE " + paid
        + " GROUP BY e.department_name ORDER BY department_total DESC",
        period);

    // Grouped by the month the salary is for, not the month it was paid in: a January salary paid
    // in February shows in February's report under January.
    f.monthly = rows(db,
        "SELECT es.salary_year, es.salary_month, SUM(es.paid_amount) AS monthly_total, COUNT(*) AS monthly_count, "
        "COUNT(DISTINCT es.employee_id) AS employees_paid FROM employee_salaries es WHERE " + paid
        + " GROUP BY es.salary_year, es.salary_month ORDER BY es.salary_year, es.salary_month",
        period);

    // EXISTS, not a join: two paid rows for one month must not count an entry twice.
    f.deductions = rows(db,
        "SELECT dt.deduction_name_ar, SUM(de.deduction_amount) AS total_deduction, COUNT(*) AS deduction_count "
        "FROM employee_deduction_entries de JOIN employee_deduction_types dt ON dt.id = de.deduction_type_id "
        "WHERE EXISTS (SELECT 1 FROM employee_salaries es WHERE es.employee_id = de.employee_id "
        "AND es.salary_month = de.salary_month AND es.salary_year = de.salary_year AND " + paid + ") "
        "GROUP BY dt.deduction_name_ar ORDER BY total_deduction DESC",
        period);

    // The same paid condition over the previous period's days, so that both sides of the growth
    // rate are measured alike.
    f.previousTotal = number(db.queryValue(
        "SELECT COALESCE(SUM(es.paid_amount), 0) FROM employee_salaries es WHERE " + paid,
        days(p.previousFrom, p.previousTo)));
    return f;
}

// A column's value read once, its text in place.
struct Value {
    // One of SQLite's type codes. It tells which of the two members below holds the value: num for
    // integers and floats, text for text and blobs, neither for null.
    int type = SQLITE_NULL;
    double num = 0;
    // A view into SQLite's own buffer, valid until the statement steps on or the column is
    // converted. Whoever keeps the text beyond the current row must copy it, as Groups::at does
    // for a new key.
    std::string_view text;

    static Value of(sqlite3_stmt *row, int column)
    {
        Value v;
        v.type = sqlite3_column_type(row, column);
        // Integers and floats both land in num, so 1 and 1.0 compare equal, as they do in SQLite's
        // grouping.
        if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) {
            v.num = sqlite3_column_double(row, column);
        } else if (v.type != SQLITE_NULL) {
            // Reading as a blob hands over the stored bytes, and the length is asked for
            // afterwards because it belongs to that form. SQLite gives a null pointer for a blob
            // of no length, hence the empty literal in its place.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_blob(row, column));
            v.text = std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(row, column)));
        }
        return v;
    }
    // A text column's value within [from, next), as SQLite compares text with text
    // (a null or a blob never is).
    bool within(const std::string &from, const std::string &next) const
    {
        // The view compares bytes as unsigned values, which matches SQLite's default text order.
        // With from 2024-01-01 and next 2024-02-01, the text "2024-01-31 18:00" is within and
        // "2024-02-01" is not.
        return type == SQLITE_TEXT && text >= from && text < next;
    }
};

// The few groups of a list (statuses, methods, departments), found without building a key
// for every row; in SQLite's grouping order once sorted.
template <class T>
struct Groups {
    // In order of first appearance until sorted() is called. Adding a group may move the entries,
    // so a pointer from at() holds only until the next call that adds one; the reader below uses
    // each pointer within the same row.
    std::vector<std::pair<report_line_sums::SqlKey, T>> list;

    // The value's group; nothing for a blob, which the lists here leave to SQLite.
    T *at(const Value &v)
    {
        // The null pointer makes the caller give up the whole pass, after which the separate SQL
        // statements do the grouping.
        if (v.type == SQLITE_BLOB)
            return nullptr;
        // 0 for null, 1 for a number, 2 for text: rising in the order SQLite sorts these types.
        const int kind = v.type == SQLITE_NULL ? 0 : v.type == SQLITE_TEXT ? 2 : 1;
        // A plain walk over the groups. Null matches null here, as GROUP BY has it, although the
        // two are not equal in an SQL comparison. Numbers match by value, text by its bytes.
        for (auto &[key, group] : list) {
            if (key.kind == kind && (kind == 0 || (kind == 1 ? key.num == v.num : key.text == v.text)))
                return &group;
        }
        // First sight of this value: the key takes its own copy of the text, because the view it
        // came from ends with the row.
        report_line_sums::SqlKey key;
        key.kind = kind;
        key.num = v.num;
        key.text = std::string(v.text);
        list.emplace_back(std::move(key), T());
        return &list.back().second;
    }
    std::vector<std::pair<report_line_sums::SqlKey, T>> &sorted()
    {
        // Sorts the list itself, so pointers taken from at() before this call may point at another
        // group afterwards. It is called once the reading is over.
        std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return list;
    }
};

// The salaries paid in the period or the one before it and those entered in the period,
// read once in the order the statements above meet them (by entry, each with its
// employee), then the deductions of the months paid; each figure summed in that order.
std::optional<SalaryFigures> salariesInOnePass(Database &db, const Period &p)
{
    using namespace report_line_sums;
    struct Count {
        // The sum and the number of rows are kept apart because a row with a null amount still
        // counts, as COUNT(*) has it.
        SqlSum sum;
        qint64 count = 0;
    };
    struct Department {
        SqlSum paid, net;
        // count is the number of salaries, nets the number of those with a net salary. The second
        // one is the divisor of the average.
        qint64 count = 0, nets = 0;
    };
    struct Month {
        SqlSum paid;
        qint64 count = 0;
        DistinctIds employees;
    };
    // A candidate of the ten highest, kept as read; made a row only if it stays.
    struct Top {
        Cell net;
        // An empty optional stands for null and stays apart from an empty text, so the row later
        // shows null for one and "" for the other.
        std::optional<std::string> texts[4];   // name, department, position, payment date (text columns)
        Cell paid, month, year;
    };
    SqlSum paid, net, basic, allowances, bonuses, deductions, remaining, previous;
    qint64 records = 0;
    DistinctIds employees;
    Groups<Count> statuses, methods, byName;
    Groups<Department> departments;
    // Keyed by year and then month, so walking the map gives the order the monthly statement asks
    // for, with no sort afterwards.
    std::map<std::pair<qint64, qint64>, Month> months;
    // Filled by the salary rows, then sorted and searched by the deduction rows. A month paid
    // twice stands here twice, which changes nothing, since it is asked only whether a month is
    // present.
    std::vector<std::tuple<qint64, qint64, qint64>> paidMonths;   // employee, month, year
    std::vector<Top> top;
    const auto valueOf = [](const Cell &c) { return c.type == SQLITE_INTEGER ? double(c.integer) : c.real; };
    // A strict order with null below everything: 5000 is above null, null is not above 5000, and
    // two equal salaries are not above each other. The binary search for a place in the top list
    // relies on that.
    const auto above = [&valueOf](const Cell &a, const Cell &b) {   // a before b in ORDER BY … DESC
        if (b.type == SQLITE_NULL)
            return a.type != SQLITE_NULL;
        return a.type != SQLITE_NULL && valueOf(a) > valueOf(b);
    };
    {
        // The statement picks the salaries (by entry, as the join meets them), then every
        // deduction entry (the last column tells them apart); which lists a salary counts in
        // is told here, and a deduction counts once the months paid are all known.
        LineReader read(db,
            "SELECT es.payment_status, es.payment_date, es.created_at, e.id IS NOT NULL, es.paid_amount, es.net_salary, "
            "es.basic_salary, es.allowances, es.bonuses, es.deductions, es.remaining_balance, es.employee_id, "
            "es.salary_month, es.salary_year, es.payment_method, e.department_name, e.name_ar, e.position_name, 0 "
            "FROM employee_salaries es LEFT JOIN employees e ON e.id = es.employee_id "
            "WHERE es.payment_status = 'paid' AND (es.payment_date >= ?1 AND es.payment_date < ?2 "
            "OR es.payment_date >= ?3 AND es.payment_date < ?4) OR es.created_at >= ?1 AND es.created_at < ?2 "
            "UNION ALL SELECT de.employee_id, de.salary_month, de.salary_year, dt.deduction_name_ar, de.deduction_amount, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1 "
            "FROM employee_deduction_entries de JOIN employee_deduction_types dt ON dt.id = de.deduction_type_id");
        // SQLITE_STATIC tells SQLite not to copy the text, so these strings must stay in place and
        // unchanged while rows are read. The same four texts decide below which period a row
        // belongs to, which keeps the statement and the checks in step.
        const std::string bounds[] = {p.from.toStdString(), dayAfter(p.to).toStdString(), p.previousFrom.toStdString(),
                                      dayAfter(p.previousTo).toStdString()};
        // SQLite numbers its parameters from 1, hence i + 1. The binding has to come before the
        // first read.next().
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(read.row(), i + 1, bounds[i].data(), int(bounds[i].size()), SQLITE_STATIC);
        // Null and numbers pass. SQLite has conversion rules of its own for text and blobs in a
        // SUM, so a row holding one ends this pass.
        const auto summable = [](const Cell &c) { return c.type != SQLITE_TEXT && c.type != SQLITE_BLOB; };
        bool deductionsStarted = false;
        // The loop counts on each salary row coming before the first deduction row, because
        // paidMonths must be complete by then. Any return of nullopt drops all local sums, so no
        // half-read figures reach the report.
        while (read.next()) {
            sqlite3_stmt *row = read.row();
            // Column 18 is the constant 0 on salary rows and 1 on deduction rows. The columns
            // before it mean different things on the two kinds, so it has to be tested first.
            if (sqlite3_column_int(row, 18) != 0) {
                // The deductions entered for an employee's month paid in the period, by name.
                if (paidMonths.empty())
                    break;
                // Sorted once, at the first deduction row. Nothing is added to paidMonths after
                // that, so it stays in order for the binary search.
                if (!deductionsStarted) {
                    std::sort(paidMonths.begin(), paidMonths.end());
                    deductionsStarted = true;
                }
                // Employee, month and year, in the order of the tuples in paidMonths. A key part
                // of another type, null included, hands the whole report to SQLite, which has its
                // own rules for comparing mixed types.
                Cell key[3];
                for (int i = 0; i < 3; ++i) {
                    key[i].read(row, i);
                    if (key[i].type != SQLITE_INTEGER)
                        return std::nullopt;
                }
                // With (7, 3, 2024) among the paid months, an entry for employee 7 and March 2024
                // counts once, however many salaries were paid for that month; one for April 2024
                // is passed over.
                if (!std::binary_search(paidMonths.begin(), paidMonths.end(),
                                        std::make_tuple(key[0].integer, key[1].integer, key[2].integer)))
                    continue;
                Cell amount;
                amount.read(row, 4);
                // The group may be made before the amount has been checked. That does no harm,
                // because a refused amount gives up the whole pass and the group with it.
                Count *entry = byName.at(Value::of(row, 3));
                if (amount.type == SQLITE_TEXT || amount.type == SQLITE_BLOB || !entry)
                    return std::nullopt;
                entry->sum.add(amount);
                ++entry->count;
                continue;
            }
            const Value status = Value::of(row, 0);
            const Value paidOn = Value::of(row, 1);
            // The type is tested too, so a number or a null in the status column does not count as
            // paid.
            const bool paidRow = status.type == SQLITE_TEXT && status.text == "paid";
            // The three tests are independent and a row can meet more than one. A salary entered
            // and paid within the period counts both in the status list and in the totals.
            const bool inPeriod = paidRow && paidOn.within(bounds[0], bounds[1]);
            const bool inPrevious = paidRow && paidOn.within(bounds[2], bounds[3]);
            const bool entered = Value::of(row, 2).within(bounds[0], bounds[1]);
            // paid, net, basic, allowances, bonuses, deductions, remaining; employee, month, year
            Cell cells[10];
            // A row outside the period needs just the first two cells: the paid amount for the
            // previous total and the net salary for the status list. The other eight stay unread.
            const int columns = inPeriod ? 10 : 2;
            for (int i = 0; i < columns; ++i)
                cells[i].read(row, i + 4);
            const Cell &paidAmount = cells[0], &netSalary = cells[1];
            if (entered) {
                // Grouped under whatever status the row holds, paid or not, and by its net salary
                // rather than the paid amount, as in the status statement.
                Count *group = statuses.at(status);
                if (!summable(netSalary) || !group)
                    return std::nullopt;
                group->sum.add(netSalary);
                ++group->count;
            }
            if (inPrevious) {
                if (!summable(paidAmount))
                    return std::nullopt;
                previous.add(paidAmount);
            }
            if (!inPeriod)
                continue;
            // The first seven cells are the amounts, the last three the keys. The seven are
            // checked together before one of them is added to the period's sums.
            for (int i = 0; i < 7; ++i) {
                if (!summable(cells[i]))
                    return std::nullopt;
            }
            // This refuses null as well as text and fractions. What follows uses the three values
            // as plain integers for the distinct count, the month key and the deduction lookup.
            if (cells[7].type != SQLITE_INTEGER || cells[8].type != SQLITE_INTEGER || cells[9].type != SQLITE_INTEGER)
                return std::nullopt;
            const qint64 employee = cells[7].integer, month = cells[8].integer, year = cells[9].integer;
            paid.add(paidAmount);
            net.add(netSalary);
            basic.add(cells[2]);
            allowances.add(cells[3]);
            bonuses.add(cells[4]);
            deductions.add(cells[5]);
            remaining.add(cells[6]);
            // records counts rows and employees counts people: two months paid to one employee
            // give 2 records and 1 employee.
            ++records;
            employees.add(employee);
            Count *method = methods.at(Value::of(row, 14));
            if (!method)
                return std::nullopt;
            method->sum.add(paidAmount);
            ++method->count;
            // Made on first use. References into a std::map stay valid when other months are
            // added.
            Month &m = months[{year, month}];
            m.paid.add(paidAmount);
            ++m.count;
            m.employees.add(employee);
            // Noted before the check for a missing employee, because the deductions statement
            // looks at employee_salaries alone and does not ask whether the employee exists.
            paidMonths.emplace_back(employee, month, year);
            if (sqlite3_column_int(row, 3) == 0)   // no such employee: out of the joined lists
                continue;
            Department *d = departments.at(Value::of(row, 15));
            if (!d)
                return std::nullopt;
            d->paid.add(paidAmount);
            d->net.add(netSalary);
            ++d->count;
            // Three salaries with net amounts 6000, null and 4000 leave count at 3 and nets at 2.
            if (netSalary.type != SQLITE_NULL)
                ++d->nets;
            // The ten highest so far; an equal salary goes after those read before it.
            if (top.size() < 10 || above(netSalary, top.back().net)) {
                // Finds the place after all equal salaries: with 9000, 7000 and 5000 in the list,
                // a second 7000 goes between the first 7000 and the 5000. The list thus stays
                // sorted and its last entry is the one to beat.
                auto at = std::upper_bound(top.begin(), top.end(), netSalary,
                                           [&above](const Cell &a, const Top &t) { return above(a, t.net); });
                Top entry{netSalary, {}, paidAmount, cells[8], cells[9]};
                // The column numbers follow the order of Top::texts: name, department, position,
                // payment date. A change to the SELECT list has to be carried over here.
                const int textColumns[4] = {16, 15, 17, 1};
                for (int i = 0; i < 4; ++i) {
                    // The text is asked for before its length, since that call may convert the
                    // value and the length must be that of the result. A null column leaves the
                    // optional empty.
                    if (const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, textColumns[i])))
                        entry.texts[i].emplace(text, std::size_t(sqlite3_column_bytes(row, textColumns[i])));
                }
                top.insert(at, std::move(entry));
                // The new entry goes in first and the lowest then drops out, so the list briefly
                // holds eleven.
                if (top.size() > 10)
                    top.pop_back();
            }
        }
    }

    // Groups in their names' order, then the highest total first.
    const auto highestFirst = [](auto &groups, auto total) {
        // Pointers to the entries, so no group is copied. The list they point into must stay
        // unchanged while the order is in use.
        std::vector<typename std::remove_reference_t<decltype(groups)>::value_type *> order;
        for (auto &entry : groups)
            order.push_back(&entry);
        // A stable sort keeps groups with equal totals in the order of their names, which is the
        // order the caller passes them in.
        std::stable_sort(order.begin(), order.end(), [&total](const auto *a, const auto *b) {
            // A group without a sum goes last, as null does in descending order: it is below each
            // group that has one, and two such groups count as equal.
            const SqlSum &x = total(a->second), &y = total(b->second);
            if (!y.any)
                return x.any;
            return x.any && x.number() > y.number();
        });
        return order;
    };

    SalaryFigures f;
    f.totalPaid = paid.number();
    f.totalNet = net.number();
    f.totalBasic = basic.number();
    f.totalAllowances = allowances.number();
    f.totalBonuses = bonuses.number();
    f.totalDeductions = deductions.number();
    f.totalRemaining = remaining.number();
    f.previousTotal = previous.number();
    f.records = records;
    f.employees = employees.count();

    // Set to an array up front, so that a period without rows gives an empty list and not null.
    // The other lists below do the same.
    f.salaryStatus = Json::array();
    for (const auto &[key, status] : statuses.sorted()) {
        Json row = reportMap(3);
        row["payment_status"] = key.json();
        row["status_total"] = status.sum.value();
        row["status_count"] = status.count;
        f.salaryStatus.push_back(std::move(row));
    }
    f.paymentMethods = Json::array();
    for (const auto &[key, method] : methods.sorted()) {
        Json row = reportMap(3);
        row["payment_method"] = key.json();
        row["method_total"] = method.sum.value();
        row["method_count"] = method.count;
        f.paymentMethods.push_back(std::move(row));
    }
    f.topSalaries = Json::array();
    // Keeps whole numbers whole and null as null, so the row shows the value as it was read.
    const auto cellJson = [](const Cell &c) {
        if (c.type == SQLITE_NULL)
            return Json();
        return c.type == SQLITE_INTEGER ? Json(c.integer) : Json(c.real);
    };
    for (const Top &entry : top) {
        // A default Json is null, so a text that was null in the database remains null in the row.
        Json texts[4];
        for (int i = 0; i < 4; ++i) {
            if (entry.texts[i])
                texts[i] = *entry.texts[i];
        }
        Json row = reportMap(8);
        row["employee_name"] = std::move(texts[0]);
        row["department_name"] = std::move(texts[1]);
        row["position_name"] = std::move(texts[2]);
        row["net_salary"] = cellJson(entry.net);
        row["paid_amount"] = cellJson(entry.paid);
        row["payment_date"] = std::move(texts[3]);
        row["salary_month"] = cellJson(entry.month);
        row["salary_year"] = cellJson(entry.year);
        f.topSalaries.push_back(std::move(row));
    }
    f.departments = Json::array();
    // sorted() must run first: it gives the name order that highestFirst keeps among equal totals.
    for (const auto *entry : highestFirst(departments.sorted(), [](const Department &d) -> const SqlSum & { return d.paid; })) {
        const Department &d = entry->second;
        Json row = reportMap(4);
        row["department_name"] = entry->first.json();
        row["department_total"] = d.paid.value();
        row["department_count"] = d.count;
        // Divided by the salaries that have a net amount, not by all of them. With none the
        // average is null, as AVG gives it, and there is no division by zero.
        row["department_average"] = d.nets ? Json(d.net.inOrder / double(d.nets)) : Json();
        f.departments.push_back(std::move(row));
    }
    f.monthly = Json::array();
    for (auto &[key, m] : months) {
        Json row = reportMap(5);
        row["salary_year"] = key.first;
        row["salary_month"] = key.second;
        row["monthly_total"] = m.paid.value();
        row["monthly_count"] = m.count;
        row["employees_paid"] = m.employees.count();
        f.monthly.push_back(std::move(row));
    }
    f.deductions = Json::array();
    // Deductions are ranked like the departments: by name first, then the highest total, with
    // equal totals left in name order.
    for (const auto *entry : highestFirst(byName.sorted(), [](const Count &c) -> const SqlSum & { return c.sum; })) {
        Json row = reportMap(3);
        row["deduction_name_ar"] = entry->first.json();
        row["total_deduction"] = entry->second.sum.value();
        row["deduction_count"] = entry->second.count;
        f.deductions.push_back(std::move(row));
    }
    return f;
}

} // namespace

// Tries the single read first and falls back to the separate statements, then adds the figures
// derived from the totals. An std::exception thrown on the way comes back as a "failure" answer
// with its message.
Json LocalFinancialReportsData::getSalariesReport(const QString &fromDate, const QString &toDate)
{
    try {
        // Thrown inside the try, so a missing date reaches the caller as a failure answer and not
        // as an exception.
        if (fromDate.isEmpty() || toDate.isEmpty())
            throw std::runtime_error("the first and the last day of the period are required");
        Database &db = SqliteService::db();
        const Period p = comparedPeriod(fromDate, toDate);
        // An empty result means a value was met that the pass leaves to SQLite. salariesBySql then
        // reads everything afresh and takes nothing over from the first attempt.
        std::optional<SalaryFigures> read = salariesInOnePass(db, p);
        SalaryFigures f = read ? std::move(*read) : salariesBySql(db, p);

        // A part as a percentage of the basic salaries: 3000 of allowances on 20000 basic give 15.
        // Without a positive basic total the share is 0, which also avoids dividing by zero.
        const auto share = [&f](double part) { return f.totalBasic > 0 ? part * 100 / f.totalBasic : 0.0; };
        Json data = reportMap();
        data["total_paid"] = f.totalPaid;
        data["total_net_salary"] = f.totalNet;
        data["total_basic"] = f.totalBasic;
        data["total_allowances"] = f.totalAllowances;
        data["total_bonuses"] = f.totalBonuses;
        data["total_deductions"] = f.totalDeductions;
        data["total_remaining"] = f.totalRemaining;
        data["salary_records_count"] = f.records;
        data["employees_count"] = f.employees;
        // Per employee, not per salary record: 12000 paid to 2 employees in 3 records give 6000.
        // It is 0 when nobody was paid.
        data["average_salary"] = f.employees >= 1 ? f.totalPaid / double(f.employees) : 0.0;
        data["growth_rate"] = growthRate(f.totalPaid, f.previousTotal);
        data["allowances_percentage"] = share(f.totalAllowances);
        data["deductions_percentage"] = share(f.totalDeductions);
        data["bonuses_percentage"] = share(f.totalBonuses);
        // From here on the lists are moved out of f and must not be read from it again. The totals
        // are plain numbers and remain usable for putPeriodTotals.
        data["salary_status"] = std::move(f.salaryStatus);
        data["payment_methods"] = std::move(f.paymentMethods);
        data["top_salaries"] = std::move(f.topSalaries);
        data["departments"] = std::move(f.departments);
        data["monthly_salaries"] = std::move(f.monthly);
        data["deductions_analysis"] = std::move(f.deductions);
        putPeriodTotals(data, p, f.totalPaid, f.previousTotal);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return Json{{"status", "failure"}, {"message", "Error generating salaries report: " + std::string(e.what())}};
    }
}
