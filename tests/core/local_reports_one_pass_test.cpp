// The sales report sums a period's invoices and lines in one read each, and "Update
// Report" shares the lines between the sales and the best-selling reports: the figures
// must stay what SQLite's own grouping gives, whatever the stamps look like, and a write
// between two reports must be seen by the second.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "local_reports_fixture.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

using namespace reports_fixture;

namespace {

// Stamps of every form a file may hold: with "T" or a space, without seconds or time, a
// fraction SQLite rounds up to the next day, time zones it moves to UTC, a day June lacks.
const char *const kStamps[] = {
    "2025-06-10T10:15:00", "2025-06-10 10:15", "2025-06-10", "2025-06-10T23:59:59.9996", "2025-06-10T23:59:59.9994",
    "2025-06-11T01:30:00+03:00", "2025-06-11T05:00:00Z", "2025-06-31T10:00:00", "2025-06-12T07:05:09.123456",
};

} // namespace

TEST(LocalReportsOnePass, DailyMonthlyAndHourlyRowsAreSqlitesGroupingForEveryStampForm)
{
    ClockAt clock("2025-06-20T12:00:00");
    TempDatabase t;
    Database &db = t.db();
    double amount = 1;
    for (const char *at : kStamps) {
        addSale(db, {.at = at, .total = amount, .final = amount, .customerId = t.addCustomer("C")});
        amount *= 2;
    }
    const Json report = LocalFinancialReportsData().getSalesReport("2025-06-01", "2025-06-30");
    const SqlParams june{"2025-06-01", "2025-07-01"};
    const struct {
        const char *key;
        const char *sql;
    } lists[] = {
        {"daily_sales", "SELECT DATE(created_at) AS sale_date, strftime('%w', created_at) AS day_number, SUM(final_amount) "
                        "AS daily_total, COUNT(*) AS daily_count, AVG(final_amount) AS daily_average FROM sales_invoices "
                        "WHERE created_at >= ? AND created_at < ? GROUP BY DATE(created_at) ORDER BY DATE(created_at)"},
        {"monthly_sales", "SELECT strftime('%Y', created_at) AS year, strftime('%m', created_at) AS month, "
                          "SUM(final_amount) AS monthly_total, COUNT(*) AS monthly_count FROM sales_invoices "
                          "WHERE created_at >= ? AND created_at < ? GROUP BY year, month ORDER BY year, month"},
        {"hourly_sales", "SELECT strftime('%H', created_at) AS hour, SUM(final_amount) AS hourly_total, COUNT(*) AS "
                         "hourly_count FROM sales_invoices WHERE created_at >= ? AND created_at < ? GROUP BY hour ORDER BY hour"},
    };
    for (const auto &list : lists) {
        Json expected = Json::array();
        for (SqlRow &row : db.query(list.sql, june))
            expected.push_back(std::move(row));
        EXPECT_EQ(report[list.key], expected) << list.key;
    }
    // The "+03:00" stamp of the 11th is the evening of the 10th in UTC, as SQLite reads it.
    EXPECT_EQ(report["invoice_count"], 9);
    EXPECT_EQ(report["daily_sales"][0]["sale_date"], "2025-06-10");
    EXPECT_EQ(report["daily_sales"][0]["daily_count"], 6);
}

TEST(LocalReportsOnePass, SharedLinesGiveTheSameFiguresAndSeeAWriteBetweenReports)
{
    ClockAt clock("2025-06-20T12:00:00");
    TempDatabase t;
    Database &db = t.db();
    const qint64 tea = t.addItem(t.addCategory(), "شاي", "Tea");
    const qint64 cake = t.addItem(t.addCategory(), "كعك", "Cake");
    db.insertRow("items_addons", Json{{"items_id", tea}, {"addons_name_ar", "سكر"}, {"addons_name_en", "Sugar"}, {"addons_price", 1}, {"quantity", 5}});
    const qint64 first = addSale(db, {.at = "2025-06-02T09:00:00", .total = 30, .final = 30});
    addSaleAddon(db, addSaleLine(db, first, tea, "شاي", 2, 10, 20), "سكر", 1, 2);
    addSaleLine(db, first, cake, "كعك", 1, 10, 10);
    // The same name under a second id is summed once per name in the sales report and
    // apart in the best-selling report.
    const qint64 second = addSale(db, {.at = "2025-06-03T09:00:00", .total = 15, .final = 15});
    addSaleLine(db, second, cake + 100, "شاي", 1, 15, 15);
    addSaleLine(db, second, tea, "شاي", 1, 10, 10);

    LocalFinancialReportsData reports;
    const Json salesAlone = reports.getSalesReport("2025-06-01", "2025-06-30");
    const Json topAlone = reports.getTopSellingItemsReport("2025-06-01", 10, "2025-06-30");
    EXPECT_EQ(salesAlone["top_products"][0]["product_name"], "شاي");
    EXPECT_EQ(salesAlone["top_products"][0]["total_revenue"], 45.0);
    EXPECT_EQ(salesAlone["top_products"][0]["invoice_count"], 2);
    EXPECT_EQ(topAlone["data"]["top_with_addons"][0]["addon_quantity"], 2.0);
    EXPECT_EQ(topAlone["data"]["summary"]["unique_products"], 3);

    const report_line_sums::SharedReads sharing;
    EXPECT_EQ(reports.getSalesReport("2025-06-01", "2025-06-30"), salesAlone);
    EXPECT_EQ(reports.getTopSellingItemsReport("2025-06-01", 10, "2025-06-30"), topAlone);
    // A sale saved between the two reports is in the second one.
    addSaleLine(db, addSale(db, {.at = "2025-06-04T09:00:00", .total = 99, .final = 99}), cake, "كعك", 9, 11, 99);
    const Json after = reports.getTopSellingItemsReport("2025-06-01", 10, "2025-06-30");
    EXPECT_EQ(after["data"]["top_by_revenue"][0]["product_name"], "كعك");
    EXPECT_EQ(after["data"]["top_by_revenue"][0]["total_revenue"], 109.0);
}

TEST(LocalReportsOnePass, CustomerSumsAddUpAsSqliteForInvoicesOfOneTime)
{
    ClockAt clock("2025-06-20T12:00:00");
    TempDatabase t;
    Database &db = t.db();
    // Three invoices of one time, saved largest first: the party index holds them by
    // amount, the period's grouping adds them in the order they were saved, and
    // 0.3 + 0.2 + 0.1 is not 0.1 + 0.2 + 0.3 in binary.
    const qint64 ali = t.addCustomer("Ali");
    const qint64 sara = t.addCustomer("Sara");
    for (const double amount : {0.3, 0.2, 0.1})
        addSale(db, {.at = "2025-06-05T10:00:00.000", .total = amount, .final = amount, .method = "deferred", .customerId = ali});
    addSale(db, {.at = "2025-06-04T10:00:00.000", .total = 0.7, .final = 0.7, .customerId = sara});
    addSale(db, {.at = "2025-06-06T10:00:00.000", .total = 0.1, .final = 0.1, .customerId = sara});

    const Json d = LocalFinancialReportsData().getCustomersReport(QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
                                                                  QDateTime(QDate(2025, 6, 30), QTime(0, 0)))["data"];
    const SqlParams june{"2025-06-01", "2025-07-01"};
    for (const Json &row : d["customers_report"]) {
        // The period's invoices by time, as its grouping reads them.
        const SqlRow expected = db.queryFirst(
            "SELECT COUNT(*) AS n, SUM(final_amount) AS amount, MAX(created_at) AS last FROM (SELECT final_amount, "
            "created_at FROM sales_invoices WHERE created_at >= ? AND created_at < ? AND customer_id = CAST(? AS TEXT) "
            "ORDER BY created_at, id)",
            {june[0], june[1], row["customer_id"]});
        EXPECT_EQ(row["total_invoices"], expected["n"]);
        EXPECT_EQ(row["total_purchases"].dump(), expected["amount"].dump());
        EXPECT_EQ(row["last_purchase_date"], expected["last"]);
    }
    ASSERT_EQ(d["customers_report"][1]["customer_id"], ali);
    EXPECT_EQ(d["customers_report"][1]["total_purchases"].dump(), "0.6");
    // The totals go customer by customer through the party index.
    SqlRow totals = db.queryFirst(
        "SELECT COUNT(si.id) AS total_invoices, COALESCE(SUM(si.final_amount), 0) AS total_revenue, "
        "COALESCE(AVG(si.final_amount), 0) AS average_invoice_value FROM customers c LEFT JOIN sales_invoices si "
        "ON si.customer_id = CAST(c.id AS TEXT) AND si.created_at >= ? AND si.created_at < ?",
        june);
    for (const char *key : {"total_invoices", "total_revenue", "average_invoice_value"})
        EXPECT_EQ(d["general_stats"][key].dump(), totals[key].dump()) << key;
}

namespace {

Json sqlRows(Database &db, const std::string &sql, const SqlParams &params)
{
    Json list = Json::array();
    for (SqlRow &row : db.query(sql, params))
        list.push_back(std::move(row));
    return list;
}

} // namespace

TEST(LocalReportsOnePass, ExpensesAreSqlitesSumsAndGroupsForOddDaysAndAmounts)
{
    TempDatabase t;
    Database &db = t.db();
    // Amounts whose sum depends on the order they are added in, texts SQLite reads as a
    // number, a prefix or nothing, equal amounts, and days of every form a file may hold:
    // a time after the day, a day June lacks, a day without its zero.
    const struct {
        const char *day, *amount, *category;
    } expenses[] = {
        {"2025-06-03", "0.1", "rent"},     {"2025-06-03", "1e16", "power"},   {"2025-06-03", "0.2", "rent"},
        {"2025-06-04", "-1e16", "power"},  {"2025-06-04", "0.3", "rent"},     {"2025-06-05", "12abc", "food"},
        {"2025-06-05", "abc", "food"},     {"2025-06-05", " 7.5 ", "food"},   {"2025-06-10 08:00", "99.5", "rent"},
        {"2025-06-31", "99.5", "power"},   {"2025-06-2", "99.5", "food"},     {"2025-06-20", "99.5", "rent"},
        {"2025-05-15", "0.7", "rent"},     {"2025-05-16", "1e-3", "power"},   {"2024-07-15", "3.3", "rent"},
        {"2025-09-01", "1.1", "power"},
    };
    for (const auto &e : expenses)
        addExpense(db, e.day, e.amount, e.category, text("INV"));

    const Json r = LocalFinancialReportsData().getExpensesReport("2025-06-01", "2025-07-01");
    ASSERT_FALSE(r.contains("error")) << r.dump();
    const SqlParams period{"2025-06-01", "2025-07-01"};
    const std::string amount = "CAST(expense_amount AS REAL)";
    const std::string in = " FROM expenses WHERE expense_date BETWEEN ? AND ?";
    const struct {
        const char *key;
        std::string sql;
        SqlParams params;
    } lists[] = {
        {"categories", "SELECT expense_category, SUM(" + amount + ") AS category_total, COUNT(*) AS category_count, AVG("
             + amount + ") AS category_average, ROUND(SUM(" + amount + ") * 100.0 / (SELECT SUM(" + amount + ")" + in
             + "), 2) AS percentage" + in + " GROUP BY expense_category ORDER BY category_total DESC",
         {"2025-06-01", "2025-07-01", "2025-06-01", "2025-07-01"}},
        {"daily_expenses", "SELECT expense_date, strftime('%w', expense_date) AS day_name, SUM(" + amount
             + ") AS daily_total, COUNT(*) AS daily_count" + in + " GROUP BY expense_date ORDER BY expense_date", period},
        {"monthly_expenses", "SELECT strftime('%Y', expense_date) AS year, strftime('%m', expense_date) AS month, "
             "strftime('%m', expense_date) AS month_name, SUM(" + amount + ") AS monthly_total, COUNT(*) AS monthly_count"
             + in + " GROUP BY year, month ORDER BY year, month", period},
        {"largest_expenses", "SELECT expense_title, expense_category, " + amount + " AS amount, expense_date, "
             "expense_description" + in + " ORDER BY " + amount + " DESC LIMIT 10", period},
    };
    for (const auto &list : lists)
        EXPECT_EQ(r[list.key].dump(), sqlRows(db, list.sql, list.params).dump()) << list.key;
    EXPECT_EQ(r["total_expenses"], db.queryValue("SELECT SUM(" + amount + ")" + in, period));
    EXPECT_EQ(r["average_expense"], db.queryValue("SELECT AVG(" + amount + ")" + in, period));
    EXPECT_EQ(r["previous_period_total"], db.queryValue("SELECT SUM(" + amount + ")" + in, {"2025-05-01", "2025-05-31"}));
    EXPECT_EQ(r["monthly_average"], db.queryValue("SELECT AVG(t) FROM (SELECT SUM(" + amount + ") AS t FROM expenses "
                                                  "WHERE expense_date >= '2024-07-01' GROUP BY strftime('%Y', expense_date), "
                                                  "strftime('%m', expense_date))"));
    // The day without its zero is no day to SQLite: a month of its own, first.
    EXPECT_EQ(r["monthly_expenses"][0]["year"], nullptr);
    EXPECT_EQ(r["monthly_expenses"][0]["monthly_count"], 1);
}

TEST(LocalReportsOnePass, SalariesAreSqlitesSumsAndAnAmountThatIsNoNumberIsLeftToSqlite)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text("A"), .basicSalary = 1});
    const qint64 noura = addEmployee(db, {.code = "EMP-2", .nameAr = "نورة", .department = text("B"), .basicSalary = 1});
    const double amounts[] = {0.1, 1e16, 0.2, -1e16, 0.3, 0.7};
    int month = 1;
    for (const double a : amounts) {
        addSalary(db, {.employeeId = month % 2 ? salem : noura, .month = month, .year = 2025, .basic = a, .net = a,
                       .status = "paid", .paymentDate = text("2025-06-10T10:00:00.000"), .paid = a,
                       .createdAt = "2025-06-10T10:00:00.000"});
        ++month;
    }
    const SqlParams june{"2025-06-01", "2025-07-01"};
    const std::string paid = " FROM employee_salaries es JOIN employees e ON e.id = es.employee_id WHERE "
                             "es.payment_status = 'paid' AND es.payment_date >= ? AND es.payment_date < ?";
    const auto expectSqlites = [&] {
        const Json d = LocalFinancialReportsData().getSalariesReport("2025-06-01", "2025-06-30")["data"];
        EXPECT_EQ(d["total_paid"].dump(), Json(sqlvalue::number(db.queryValue("SELECT SUM(es.paid_amount)" + paid, june))).dump());
        EXPECT_EQ(d["departments"].dump(),
                  sqlRows(db, "SELECT e.department_name, SUM(es.paid_amount) AS department_total, COUNT(es.id) AS "
                              "department_count, AVG(es.net_salary) AS department_average" + paid
                              + " GROUP BY e.department_name ORDER BY department_total DESC", june).dump());
        EXPECT_EQ(d["top_salaries"].dump(),
                  sqlRows(db, "SELECT e.name_ar AS employee_name, e.department_name, e.position_name, es.net_salary, "
                              "es.paid_amount, es.payment_date, es.salary_month, es.salary_year" + paid
                              + " ORDER BY es.net_salary DESC LIMIT 10", june).dump());
        EXPECT_EQ(d["salary_status"].dump(),
                  sqlRows(db, "SELECT payment_status, SUM(net_salary) AS status_total, COUNT(*) AS status_count FROM "
                              "employee_salaries WHERE created_at >= ? AND created_at < ? GROUP BY payment_status", june).dump());
        return d;
    };
    expectSqlites();
    // Text in an amount column: SQLite adds it as what its digits read, and ranks it above
    // every number.
    db.execute("UPDATE employee_salaries SET paid_amount = '5 SAR', net_salary = 'n/a' WHERE salary_month = 2");
    const Json d = expectSqlites();
    EXPECT_EQ(d["top_salaries"][0]["net_salary"], "n/a");
}
