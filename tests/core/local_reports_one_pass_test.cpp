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
