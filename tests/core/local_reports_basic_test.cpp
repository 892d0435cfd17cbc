// Profit and loss, sales, purchases, expenses and salaries reports on one small December.
#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "local_reports_fixture.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

using namespace reports_fixture;

namespace {

// December 2024 (1 to 31, a Sunday to a Tuesday), its neighbours, and what falls where:
//
// sales         S1 01 09:15 Ali   400 +60 tax        = 460 cash/cash_payment
//               S2 01 14:30 —     200 +30 tax −10    = 220 cash/network_payment
//               S3 15 14:05 Ali   100 +15 tax        = 115 cash/cash_payment
//               S4 31 23:59 Badr  180 +27 tax −2     = 205 deferred/cash_payment
//               Nov 20: 500 (previous window 31 Oct – 30 Nov); 1 Jan: 999 (after)
// sales return  on S1, 20 Dec: 100
// purchases     5 Dec 260 +40 = 300 cash; 31 Dec 180 +20 = 200 deferred (both Nile)
// expenses      10 Dec rent 60 (invoice INV-1), 10 Dec rent 15 (no invoice),
//               31 Dec power 25 (empty invoice); 15 Nov 50; 1 Jan 2025 500
// salaries      Salem 120 paid 15 Dec; Noura 80 paid 31 Dec at 23:59;
//               Salem November partly paid 50 on 2 Dec; Noura 100 paid 30 Nov
struct December {
    // Ids of the seeded rows, 0 until seedDecember fills them in. The sales and purchases tests
    // need them because customer and supplier ids appear in the expected rows.
    qint64 ali = 0, badr = 0, nile = 0, salem = 0, noura = 0;
};

// Fills the database with the rows tabled above and returns the ids. Six tests share these rows,
// so changing one amount or date moves sums in several of them: another sale in December, for
// instance, alters the profit and loss figures and the sales totals, averages and shares.
December seedDecember(Database &db, TempDatabase &t)
{
    Transaction batch(db);   // one commit for the whole fixture
    December d;
    d.ali = t.addCustomer("Ali");
    d.badr = t.addCustomer("Badr");
    d.nile = t.addSupplier("Nile");

    // In each December sale, final is total plus tax minus discount, here 400 + 60 = 460. The id
    // is kept because the sale lines and the return below refer to it.
    const qint64 s1 = addSale(db, {.at = "2024-12-01T09:15:00.000", .total = 400, .tax = 60, .final = 460, .customerId = d.ali});
    // No customer is given, so this sale counts in the totals but gives no entry in the customer
    // ranking. It is also the one network payment, which makes a payment pair of its own.
    const qint64 s2 = addSale(db, {.at = "2024-12-01T14:30:00.000", .total = 200, .tax = 30, .discount = 10, .final = 220,
                                   .kind = "network_payment"});
    const qint64 s3 = addSale(db, {.at = "2024-12-15T14:05:00.000", .total = 100, .tax = 15, .final = 115, .customerId = d.ali});
    // One minute before midnight on the last day. A period end compared as the bare date
    // 2024-12-31 would drop this sale and leave 795 instead of 1000.
    const qint64 s4 = addSale(db, {.at = "2024-12-31T23:59:00.000", .total = 180, .tax = 27, .discount = 2, .final = 205,
                                   .method = "deferred", .customerId = d.badr});
    addSale(db, {.at = "2024-11-20T10:00:00.000", .total = 500, .final = 500});
    // The first instant after December. An upper bound that included the next midnight would let
    // the 999 in, so together with S4 this row pins the end of the period from both sides.
    addSale(db, {.at = "2025-01-01T00:00:00.000", .total = 999, .final = 999});
    // Quantity times price gives the line total, and the lines of an invoice add up to its total
    // before tax: 2 × 100 + 1 × 200 = 400 for S1.
    addSaleLine(db, s1, 1, "Tea", 2, 100, 200);
    addSaleLine(db, s1, 2, "Cake", 1, 200, 200);
    // Cake is sold on a second invoice, so its expected invoice_count is 2 and its revenue 400.
    addSaleLine(db, s2, 2, "Cake", 1, 200, 200);
    addSaleLine(db, s3, 1, "Tea", 1, 100, 100);
    addSaleLine(db, s4, 3, "Juice", 3, 60, 180);
    // 80 plus 25 % is the 100 that profit and loss deducts. The sales report still expects the
    // full 1000, so there a return does not lower the sales figures.
    addSalesReturn(db, {.invoiceId = s1, .total = 80, .taxPercent = 25, .final = 100, .refund = text("نقدي"),
                        .at = "2024-12-20T10:00:00.000"});

    const qint64 p1 = addPurchase(db, {.at = "2024-12-05T08:00:00.000", .total = 260, .tax = 40, .final = 300, .supplierId = d.nile});
    // Bought on the last day and deferred: it must count in full although it is not a cash
    // purchase, and it gives the purchases report its second payment method.
    const qint64 p2 = addPurchase(db, {.at = "2024-12-31T18:00:00.000", .total = 180, .tax = 20, .final = 200,
                                       .method = "deferred", .supplierId = d.nile});
    // As with the sales, the lines match the totals before tax: 10 × 26 = 260 and 6 × 30 = 180.
    // Flour therefore ranks ahead of Sugar.
    addPurchaseLine(db, p1, 7, "Flour", 10, 26, 260);
    addPurchaseLine(db, p2, 8, "Sugar", 6, 30, 180);

    // The three December expenses cover the three states of the invoice field: a number, null and
    // an empty text. Just the first may count as having an invoice.
    addExpense(db, "2024-12-10", "60", "rent", text("INV-1"), "December rent");
    addExpense(db, "2024-12-10", "15", "rent", nullptr, "Key copy");
    addExpense(db, "2024-12-31", "25", "power", text(""), "Power bill");
    // Lies in the previous window of the expenses report, where it is the base of the growth: (100
    // − 50) / 50 × 100 = 100.
    addExpense(db, "2024-11-15", "50", "rent");
    // Outside December, so it must stay out of the period's total, yet it does enter the monthly
    // average, which looks beyond the period.
    addExpense(db, "2025-01-01", "500", "rent");

    // The department and position texts come back unchanged in the salaries report, as
    // department_name and position_name, so the expected JSON there must repeat them exactly.
    d.salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text("المبيعات والتسويق"),
                               .position = text("بائع"), .basicSalary = 100});
    d.noura = addEmployee(db, {.code = "EMP-2", .nameAr = "نورة", .department = text("الشؤون المالية"),
                               .position = text("محاسب"), .basicSalary = 100});
    // Every payment is a row of the payment history, as the payroll writes it.
    const auto paid = [&db](qint64 salary, double amount, const char *at) {
        // Ties the payment to its salary row through salary_id. Profit and loss expects the part
        // payment of 50 as well, which the salaries report leaves out of total_paid; that is how
        // the two reach 250 and 200 from the same rows.
        db.insertRow("employee_salary_payment_history",
                     Json{{"salary_id", salary}, {"payment_amount", amount}, {"payment_date", at}, {"created_at", at}});
    };
    // addSalary runs first, as an argument, and its id becomes the salary_id of the payment. Net
    // is basic + allowances + bonuses − deductions: 100 + 20 + 10 − 10 = 120.
    paid(addSalary(db, {.employeeId = d.salem, .month = 12, .year = 2024, .basic = 100, .allowances = 20, .bonuses = 10,
                        .deductions = 10, .net = 120, .status = "paid", .paymentDate = text("2024-12-15T10:00:00.000"),
                        .paid = 120, .createdAt = "2024-12-01T08:00:00.000"}),
         120, "2024-12-15T10:00:00.000");
    // Net 100 − 20 = 80, paid in the last minute of the month. The method is set to cash here, so
    // the report has two payment methods to group.
    paid(addSalary(db, {.employeeId = d.noura, .month = 12, .year = 2024, .basic = 100, .deductions = 20, .net = 80,
                        .status = "paid", .paymentDate = text("2024-12-31T23:59:00.000"), .paid = 80, .method = "cash",
                        .createdAt = "2024-12-31T23:00:00.000"}),
         80, "2024-12-31T23:59:00.000");
    // Has a history payment on 2 Dec but no payment date on the salary row itself. The salaries
    // report shows it under salary_status with its net 100, not the 50 paid, and keeps it out of
    // total_paid.
    paid(addSalary(db, {.employeeId = d.salem, .month = 11, .year = 2024, .basic = 100, .net = 100, .status = "partially_paid",
                        .paid = 50, .remaining = 50, .createdAt = "2024-12-02T09:00:00.000"}),
         50, "2024-12-02T09:00:00.000");
    // Paid on the last day of the previous window, so it forms the whole previous_period_total of
    // 100 in the salaries report. In profit and loss it counts when no period is given.
    paid(addSalary(db, {.employeeId = d.noura, .month = 11, .year = 2024, .basic = 100, .net = 100, .status = "paid",
                        .paymentDate = text("2024-11-30T12:00:00.000"), .paid = 100, .createdAt = "2024-11-01T08:00:00.000"}),
         100, "2024-11-30T12:00:00.000");

    // The deductions analysis shows the Arabic name, so deduction_name_ar is what the expected
    // rows must match.
    const qint64 absence = db.insertRow("employee_deduction_types", Json{{"deduction_name_ar", "غياب"}, {"deduction_name_en", "Absence"}});
    const qint64 late = db.insertRow("employee_deduction_types", Json{{"deduction_name_ar", "تأخير"}, {"deduction_name_en", "Late"}});
    // An entry belongs to a salary through employee, month and year, not through a salary id. The
    // year is fixed at 2024, so this helper cannot seed deductions for another year.
    const auto deduction = [&db](qint64 employee, qint64 type, double amount, int month) {
        db.insertRow("employee_deduction_entries", Json{{"employee_id", employee}, {"deduction_type_id", type},
                                                        {"deduction_amount", amount}, {"salary_month", month},
                                                        {"salary_year", 2024}});
    };
    // These two entries repeat the deductions already set on the December salary rows, 10 and 20.
    // Keep both in step: the total of 30 and the analysis would otherwise disagree.
    deduction(d.salem, absence, 10, 12);
    deduction(d.noura, late, 20, 12);
    deduction(d.salem, absence, 5, 11);   // November was not paid: not in the analysis
    batch.commit();
    return d;
}

} // namespace

// Checks the whole profit and loss map for December, then the same report without a period and for
// a period with no rows.
TEST(LocalReportsBasic, ProfitAndLossOfDecemberCountsTheLastDayToTheMinute)
{
    // The report object is handed no database, yet it reads the rows seeded here, so the
    // TempDatabase must exist before a report is asked for and outlive the last one.
    TempDatabase t;
    seedDecember(t.db(), t);
    LocalFinancialReportsData reports;

    // Sales and purchases enter with tax included. tax_collected is a separate figure, 60 + 30 +
    // 15 + 27 = 132, and is not taken off the net revenue of 900.
    const Json r = reports.getProfitLossReport("2024-12-01", "2024-12-31");
    // sales 460+220+115+205 = 1000; returns 100; purchases 300+200 = 500;
    // expenses 60+15+25 = 100; salaries paid out 120 + 80 (31 Dec 23:59) + the partial 50
    // of November's salary paid 2 Dec = 250.
    // net revenue 1000−100 = 900; costs 500+100+250 = 850; profit 50; margin 50/900×100.
    expectRow(r, R"({"total_sales":1000.0,"total_purchases":500.0,"total_expenses":100.0,"total_salaries":250.0,
        "total_returns":100.0,"net_revenue":900.0,"total_costs":850.0,"net_profit":50.0,"profit_margin":5.555555555555555,
        "tax_collected":132.0,"sales_count":4,"purchases_count":2,"expenses_count":3,"salary_payments_count":3,
        "returns_count":1,"from_date":"2024-12-01","to_date":"2024-12-31","total_purchase_returns":0.0,
        "purchase_returns_count":0})");
    // 50/900 has no exact binary value, so the margin is also compared with its formula, within a
    // small tolerance.
    EXPECT_NEAR(r["profit_margin"].get<double>(), 50.0 / 900.0 * 100.0, 1e-12);

    // Without a period every payment counts: sales 1000 + 500 + 999; salaries 250 + 100.
    const Json all = reports.getProfitLossReport();
    EXPECT_DOUBLE_EQ(all["total_sales"].get<double>(), 2499);
    EXPECT_DOUBLE_EQ(all["total_salaries"].get<double>(), 350);
    // The three December payments plus Noura's of 30 Nov.
    EXPECT_EQ(all["salary_payments_count"], 4);
    // A period that was not given is echoed as an empty text, not as null or a missing key.
    EXPECT_EQ(all["from_date"], "");

    // An empty period: every figure 0, margin 0.
    const Json none = reports.getProfitLossReport("2030-01-01", "2030-01-31");
    // The dumped text is compared because the JSON library treats 0 and 0.0 as equal. Amounts must
    // stay floating point even when nothing was found; counts, as below, are plain integers.
    for (const char *key : {"total_sales", "total_returns", "net_revenue", "net_profit", "profit_margin", "tax_collected"})
        EXPECT_EQ(none[key].dump(), "0.0") << key;
    EXPECT_EQ(none["sales_count"], 0);
}

TEST(LocalReportsBasic, ProfitMarginIsZeroWhenReturnsEatTheSales)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 sale = addSale(db, {.at = "2025-02-10T10:00:00.000", .total = 50, .final = 50});
    // Returns the full amount a day later but within the same February, so sales and returns
    // cancel inside one period.
    addSalesReturn(db, {.invoiceId = sale, .total = 50, .final = 50, .at = "2025-02-11T10:00:00.000"});
    const Json r = LocalFinancialReportsData().getProfitLossReport("2025-02-01", "2025-02-28");
    // 50 − 50 = 0 net revenue, so no margin (not a division by zero).
    EXPECT_DOUBLE_EQ(r["net_revenue"].get<double>(), 0);
    // There are no purchases, expenses or salaries in this database, so the profit equals the net
    // revenue.
    EXPECT_DOUBLE_EQ(r["net_profit"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(r["profit_margin"].get<double>(), 0);
}

// Checks the totals, the comparison with the previous window, and each grouped list of the sales
// report.
TEST(LocalReportsBasic, SalesReportOfDecember)
{
    TempDatabase t;
    const December d = seedDecember(t.db(), t);
    const Json r = LocalFinancialReportsData().getSalesReport("2024-12-01", "2024-12-31");
    // Stops here on a failure answer. The result is const, and reading a missing key of a const
    // JSON object is undefined, so going on could crash instead of showing the message.
    ASSERT_FALSE(r.contains("error")) << r.dump();

    // subtotal 400+200+100+180 = 880; tax 132; discount 10+2 = 12; average 1000/4 = 250.
    // Previous window 31 Oct – 30 Nov holds the 500 of 20 Nov: growth (1000−500)/500×100 = 100.
    EXPECT_EQ(r["total_amount"].dump(), "1000.0");
    EXPECT_EQ(r["subtotal"].dump(), "880.0");
    EXPECT_EQ(r["total_tax"].dump(), "132.0");
    EXPECT_EQ(r["total_discount"].dump(), "12.0");
    EXPECT_EQ(r["invoice_count"].dump(), "4");
    EXPECT_EQ(r["average_invoice_value"].dump(), "250.0");
    EXPECT_EQ(r["growth_rate"].dump(), "100.0");
    EXPECT_EQ(r["current_period_total"].dump(), "1000.0");
    EXPECT_EQ(r["previous_period_total"].dump(), "500.0");
    // Both end days count: 1 to 31 December is 31 days. The previous window has the same length
    // and ends the day before, which is why it starts on 31 October and not on 1 November.
    EXPECT_EQ(r["period_days"], 31);

    // Pairs: cash/cash_payment S1+S3 = 575 (2 of 4 = 50 %), cash/network S2 220 (25 %),
    // deferred/cash_payment S4 205 (25 %).
    ASSERT_EQ(r["payment_methods"].size(), 3u);
    // The percentage is the share of invoices, not of money: 2 of 4 gives 50, whereas 575 of 1000
    // would give 57.5.
    expectRow(r["payment_methods"][0], R"({"selected_payment_method":"cash","selected_network_or_cash_payment":"cash_payment",
        "amount":575.0,"count":2,"percentage":50.0})");
    expectRow(r["payment_methods"][1], R"({"selected_payment_method":"cash","selected_network_or_cash_payment":"network_payment",
        "amount":220.0,"count":1,"percentage":25.0})");
    expectRow(r["payment_methods"][2], R"({"selected_payment_method":"deferred","selected_network_or_cash_payment":"cash_payment",
        "amount":205.0,"count":1,"percentage":25.0})");

    // Ali: 460 + 115 = 575 over 2 invoices (287.5 each); Badr 205.
    ASSERT_EQ(r["top_customers"].size(), 2u);
    // The id is expected as a text, hence the quotes placed around the number.
    expectRow(r["top_customers"][0], (R"({"customer_id":")" + std::to_string(d.ali)
                                      + R"(","customer_name":"Ali","total_spent":575.0,"invoice_count":2,"average_invoice":287.5})").c_str());
    EXPECT_EQ(r["top_customers"][1]["customer_name"], "Badr");

    // Cake 200+200 = 400 (2 invoices), Tea 200+100 = 300 (qty 3), Juice 180.
    ASSERT_EQ(r["top_products"].size(), 3u);
    // Ranked by revenue, not quantity: Cake with 2 pieces comes before Tea with 3. The average
    // price is revenue by quantity, 400 / 2 = 200.
    expectRow(r["top_products"][0], R"({"product_name":"Cake","total_quantity":2.0,"total_revenue":400.0,"average_price":200.0,"invoice_count":2})");
    expectRow(r["top_products"][1], R"({"product_name":"Tea","total_quantity":3.0,"total_revenue":300.0,"average_price":100.0,"invoice_count":2})");
    EXPECT_EQ(r["top_products"][2]["product_name"], "Juice");

    // 1 Dec (Sunday "0"): 460+220 = 680 over 2; 15 Dec (Sunday): 115; 31 Dec (Tuesday "2"): 205 at 23:59.
    ASSERT_EQ(r["daily_sales"].size(), 3u);
    // Days come in ascending order and without gaps filled in: three entries for the three days
    // with sales. The weekday is a text counted from Sunday as 0.
    expectRow(r["daily_sales"][0], R"({"sale_date":"2024-12-01","day_number":"0","daily_total":680.0,"daily_count":2,"daily_average":340.0})");
    expectRow(r["daily_sales"][2], R"({"sale_date":"2024-12-31","day_number":"2","daily_total":205.0,"daily_count":1,"daily_average":205.0})");
    ASSERT_EQ(r["monthly_sales"].size(), 1u);
    expectRow(r["monthly_sales"][0], R"({"year":"2024","month":"12","monthly_total":1000.0,"monthly_count":4})");
    // Hours 09: 460; 14: 220+115 = 335; 23: 205.
    ASSERT_EQ(r["hourly_sales"].size(), 3u);
    // Hours are grouped over the whole period, so 14:30 on 1 December and 14:05 on 15 December
    // fall into one entry.
    expectRow(r["hourly_sales"][1], R"({"hour":"14","hourly_total":335.0,"hourly_count":2})");
    EXPECT_EQ(r["hourly_sales"][2]["hour"], "23");
}

// With no dates the report takes the whole calendar month of the current day, including the days
// still to come.
TEST(LocalReportsBasic, SalesReportWithoutDatesCoversTheCurrentMonth)
{
    TempDatabase t;
    // Fixes the current time, so the expected dates do not depend on the day the test runs. A day
    // in mid-month shows that the range runs to the 28th and does not stop at today.
    ClockAt clock("2025-02-10T12:00:00");
    Database &db = t.db();
    // 28 Feb counts; the window before (4 to 31 Jan) has nothing, 1 Jan is outside it.
    addSale(db, {.at = "2025-02-28T23:59:00.000", .total = 50, .final = 50});
    // The previous window is the 28 days before 1 February, not the calendar month of January. If
    // it were the month, this 999 would be counted as previous sales.
    addSale(db, {.at = "2025-01-01T10:00:00.000", .total = 999, .final = 999});

    const Json r = LocalFinancialReportsData().getSalesReport();
    EXPECT_EQ(r["from_date"], "2025-02-01");
    EXPECT_EQ(r["to_date"], "2025-02-28");
    EXPECT_EQ(r["period_days"], 28);
    EXPECT_DOUBLE_EQ(r["total_amount"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(r["previous_period_total"].get<double>(), 0);
    EXPECT_EQ(r["growth_rate"].dump(), "0.0");   // no previous sales: 0, not infinity
}

// The purchases report mirrors the sales report in its sums and growth but names its lists
// differently; a caller reading the sales keys would find nothing.
TEST(LocalReportsBasic, PurchasesReportUsesItsOwnKeys)
{
    TempDatabase t;
    const December d = seedDecember(t.db(), t);
    const Json r = LocalFinancialReportsData().getPurchasesReport("2024-12-01", "2024-12-31");
    ASSERT_FALSE(r.contains("error")) << r.dump();

    // 300 + 200 = 500, subtotal 260+180 = 440, tax 60; no purchases in the previous window.
    EXPECT_EQ(r["total_amount"].dump(), "500.0");
    EXPECT_EQ(r["subtotal"].dump(), "440.0");
    EXPECT_EQ(r["total_tax"].dump(), "60.0");
    EXPECT_EQ(r["average_invoice_value"].dump(), "250.0");
    // The November sale must not leak into this comparison: without purchases in the previous
    // window the growth is 0.
    EXPECT_EQ(r["growth_rate"].dump(), "0.0");
    ASSERT_EQ(r["payment_methods"].size(), 2u);
    // Unlike the sales report, this groups by payment method alone. The share is again by count: 1
    // of 2 is 50, although 300 of 500 would be 60.
    expectRow(r["payment_methods"][0], R"({"selected_payment_method":"cash","amount":300.0,"count":1,"percentage":50.0})");
    ASSERT_EQ(r["top_supplier"].size(), 1u);
    // The key is singular but holds a list, with the supplier's id as a text.
    expectRow(r["top_supplier"][0], (R"({"supplier_id":")" + std::to_string(d.nile)
                                     + R"(","supplier_name":"Nile","total_spent":500.0,"invoice_count":2,"average_invoice":250.0})").c_str());
    EXPECT_EQ(r["top_products"][0]["product_name"], "Flour");
    ASSERT_EQ(r["daily_purchases"].size(), 2u);
    EXPECT_EQ(r["daily_purchases"][1]["purchase_date"], "2024-12-31");
    EXPECT_EQ(r["monthly_purchases"].size(), 1u);
    // The purchases were made at 08:00 and 18:00, so each has its own hour.
    EXPECT_EQ(r["hourly_purchases"].size(), 2u);
    EXPECT_FALSE(r.contains("top_customers"));
    EXPECT_FALSE(r.contains("daily_sales"));
}

// Covers the expense totals, the invoice share and the grouped lists. Its growth and monthly
// average use different ranges, both reaching outside December.
TEST(LocalReportsBasic, ExpensesReportOfDecember)
{
    TempDatabase t;
    seedDecember(t.db(), t);
    const Json r = LocalFinancialReportsData().getExpensesReport("2024-12-01", "2024-12-31");
    ASSERT_FALSE(r.contains("error")) << r.dump();

    // 60 + 15 + 25 = 100 over 3; previous window (31 Oct – 30 Nov) 50: growth 100.
    // Months from 31 Dec 2023 on: Nov 50, Dec 100, Jan 500 → average 650/3.
    // With an invoice: only the 60 (null and empty texts are not invoices) → 1 of 3.
    EXPECT_EQ(r["total_expenses"].dump(), "100.0");
    EXPECT_EQ(r["expense_count"].dump(), "3");
    EXPECT_NEAR(r["average_expense"].get<double>(), 100.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(r["growth_rate"].get<double>(), 100);
    // The sum is divided by the months that have expenses, here three, and not by twelve. January
    // counts although it lies after the end of the period.
    EXPECT_NEAR(r["monthly_average"].get<double>(), 650.0 / 3, 1e-9);
    EXPECT_EQ(r["with_invoices_count"].dump(), "1");
    EXPECT_EQ(r["with_invoices_total"].dump(), "60.0");
    EXPECT_NEAR(r["invoices_percentage"].get<double>(), 100.0 / 3, 1e-9);
    EXPECT_EQ(r["previous_period_total"].dump(), "50.0");

    // rent 60+15 = 75 (75 %, mean 37.5), power 25 (25 %).
    ASSERT_EQ(r["categories"].size(), 2u);
    // Here the percentage is a share of the money: 75 of 100. By count, rent would have 2 of 3.
    expectRow(r["categories"][0], R"({"expense_category":"rent","category_total":75.0,"category_count":2,
        "category_average":37.5,"percentage":75.0})");
    expectRow(r["categories"][1], R"({"expense_category":"power","category_total":25.0,"category_count":1,
        "category_average":25.0,"percentage":25.0})");
    // 10 Dec (Tuesday) 75 over 2; 31 Dec (Tuesday) 25, the last day included.
    ASSERT_EQ(r["daily_expenses"].size(), 2u);
    // day_name holds the weekday number as a text, not a name; month_name in the next check
    // likewise holds the number.
    expectRow(r["daily_expenses"][1], R"({"expense_date":"2024-12-31","day_name":"2","daily_total":25.0,"daily_count":1})");
    expectRow(r["monthly_expenses"][0], R"({"year":"2024","month":"12","month_name":"12","monthly_total":100.0,"monthly_count":3})");
    ASSERT_EQ(r["largest_expenses"].size(), 3u);
    // Ordered by amount across categories: 60, 25, 15. The last one is checked below.
    expectRow(r["largest_expenses"][0], R"({"expense_title":"December rent","expense_category":"rent","amount":60.0,
        "expense_date":"2024-12-10","expense_description":"-"})");
    EXPECT_EQ(r["largest_expenses"][2]["amount"].dump(), "15.0");
}

// Compares the complete data map, so a key added to or dropped from the salaries report needs a
// change here too.
TEST(LocalReportsBasic, SalariesReportCountsAPaymentAtTheLastMinute)
{
    TempDatabase t;
    seedDecember(t.db(), t);
    const Json r = LocalFinancialReportsData().getSalariesReport("2024-12-01", "2024-12-31");
    // This report wraps its result in status and data, where the others put their figures at the
    // top level and signal failure with an error key.
    ASSERT_EQ(r["status"], "success") << r.dump();
    // A reference into r, so r has to stay alive while d is used.
    const Json &d = r["data"];

    // Paid in December: Salem 120 (basic 100, allowances 20, bonuses 10, deductions 10) and
    // Noura 80 (basic 100, deductions 20) paid 31 Dec 23:59. Previous window: Noura's 100
    // of 30 Nov → growth 100. Percentages of the basic 200: 20→10, 30→15, 10→5.
    expectRow(d, R"({"total_paid":200.0,"total_net_salary":200.0,"total_basic":200.0,"total_allowances":20.0,
        "total_bonuses":10.0,"total_deductions":30.0,"total_remaining":0.0,"salary_records_count":2,"employees_count":2,
        "average_salary":100.0,"growth_rate":100.0,"allowances_percentage":10.0,"deductions_percentage":15.0,
        "bonuses_percentage":5.0,
        "salary_status":[{"payment_status":"paid","status_total":200.0,"status_count":2},
                         {"payment_status":"partially_paid","status_total":100.0,"status_count":1}],
        "payment_methods":[{"payment_method":"bank_transfer","method_total":120.0,"method_count":1},
                           {"payment_method":"cash","method_total":80.0,"method_count":1}],
        "top_salaries":[{"employee_name":"سالم","department_name":"المبيعات والتسويق","position_name":"بائع","net_salary":120.0,
                         "paid_amount":120.0,"payment_date":"2024-12-15T10:00:00.000","salary_month":12,"salary_year":2024},
                        {"employee_name":"نورة","department_name":"الشؤون المالية","position_name":"محاسب","net_salary":80.0,
                         "paid_amount":80.0,"payment_date":"2024-12-31T23:59:00.000","salary_month":12,"salary_year":2024}],
        "departments":[{"department_name":"المبيعات والتسويق","department_total":120.0,"department_count":1,"department_average":120.0},
                       {"department_name":"الشؤون المالية","department_total":80.0,"department_count":1,"department_average":80.0}],
        "monthly_salaries":[{"salary_year":2024,"salary_month":12,"monthly_total":200.0,"monthly_count":2,"employees_paid":2}],
        "deductions_analysis":[{"deduction_name_ar":"تأخير","total_deduction":20.0,"deduction_count":1},
                               {"deduction_name_ar":"غياب","total_deduction":10.0,"deduction_count":1}],
        "current_period_total":200.0,"previous_period_total":100.0,"from_date":"2024-12-01","to_date":"2024-12-31",
        "period_days":31})");
}

// The seeded rows are present but far from the periods asked for, so the zeros come from the date
// filter and not from an empty database. The divisions have nothing to divide by and must still
// give 0.
TEST(LocalReportsBasic, EmptyPeriodsGiveZerosAndEmptyLists)
{
    TempDatabase t;
    seedDecember(t.db(), t);
    LocalFinancialReportsData reports;

    const Json sales = reports.getSalesReport("2030-03-01", "2030-03-31");
    EXPECT_EQ(sales["total_amount"].dump(), "0.0");
    EXPECT_EQ(sales["invoice_count"].dump(), "0");
    EXPECT_EQ(sales["average_invoice_value"].dump(), "0.0");
    EXPECT_EQ(sales["growth_rate"].dump(), "0.0");
    // Lists must be empty arrays rather than null or absent, so a caller can loop over them
    // without a check.
    for (const char *key : {"payment_methods", "top_customers", "top_products", "daily_sales", "monthly_sales", "hourly_sales"})
        EXPECT_EQ(sales[key], Json::array()) << key;

    const Json expenses = reports.getExpensesReport("2030-03-01", "2030-03-31");
    EXPECT_EQ(expenses["total_expenses"].dump(), "0.0");
    EXPECT_EQ(expenses["average_expense"].dump(), "0.0");
    EXPECT_EQ(expenses["invoices_percentage"].dump(), "0.0");
    // The range of the monthly average is wider than the period, but it starts a year before its
    // end, in March 2029, and so still misses the seeded expenses.
    EXPECT_EQ(expenses["monthly_average"].dump(), "0.0");
    EXPECT_EQ(expenses["categories"], Json::array());

    // Copies the data part out, because the full answer is a temporary that is gone after this
    // line.
    const Json salaries = reports.getSalariesReport("2030-03-01", "2030-03-31")["data"];
    for (const char *key : {"total_paid", "average_salary", "growth_rate", "allowances_percentage", "deductions_percentage",
                            "bonuses_percentage"})
        EXPECT_EQ(salaries[key].dump(), "0.0") << key;
    EXPECT_EQ(salaries["employees_count"], 0);
    EXPECT_EQ(salaries["salary_status"], Json::array());
    EXPECT_EQ(salaries["deductions_analysis"], Json::array());
}

// Bad dates and a database that will not open must come back as maps the caller can read, each in
// the shape its own report uses.
TEST(LocalReportsBasic, FailuresAnswerTheirErrorMaps)
{
    TempDatabase t;
    LocalFinancialReportsData reports;

    // An empty start together with a given end is refused, which differs from passing no dates at
    // all to the sales report.
    const Json salaries = reports.getSalariesReport("", "2024-12-31");
    EXPECT_EQ(salaries["status"], "failure");
    EXPECT_TRUE(salaries["message"].get<std::string>().starts_with("Error generating salaries report: "));

    // Dates have to be year-month-day. A day-first text gives an error, not an empty report that
    // could be taken for a month without sales.
    const Json sales = reports.getSalesReport("31/12/2024", "2024-12-31");
    ASSERT_TRUE(sales.contains("error"));
    EXPECT_TRUE(sales["error"].get<std::string>().starts_with("Error generating sales report: "));
    EXPECT_TRUE(reports.getPurchasesReport("x", "y")["error"].get<std::string>().starts_with("Error generating purchases report: "));
    // One unreadable date is enough, even when the other is valid.
    EXPECT_TRUE(reports.getExpensesReport("2024-12-01", "y").contains("error"));

    // A database that cannot be opened is an answer too, never an exception.
    t.db().execute("PRAGMA user_version = 999");
    // The version is stored in the database file, so it survives the close. Closing afterwards
    // makes the next report open the file again and meet the 999; with the connection left open,
    // nothing would be reopened.
    SqliteService::close();
    const Json pl = reports.getProfitLossReport("2024-12-01", "2024-12-31");
    // The error is the sole key: no zero figures stand beside it that could be mistaken for those
    // of an empty period.
    EXPECT_EQ(pl.size(), 1u);
    EXPECT_TRUE(pl.contains("error"));
}
