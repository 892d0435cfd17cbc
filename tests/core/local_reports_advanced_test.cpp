// Cash flow, top-selling items, customers, suppliers, returns and tax reports on one
// small March, and the inventory valuation on a small catalogue.
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_cart_controller/purchases_cart_backend.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "local_reports_fixture.h"
#include "support/cart_items.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

using namespace reports_fixture;

namespace {

// March 2025 and a little of February:
//
// customers   Ali (balance 150), Badr (0), Coco (−20), Dana (40)
// sales       S1 05 Mar Ali  1000 +150 = 1150 deferred/cash_payment  lines Tea 5×100, Cake 2×250
//             S2 10 Mar Badr  200 +30  =  230 cash/cash_payment      line  Tea 2×100
//             S4 12 Mar Ali   100 +15  =  115 cash/cash_payment      lines Tea 1×100 twice
//             S3 31 Mar 23:59 —  100 (no tax) cash/network_payment   line  Juice 4×25
//             Sold 20 Feb Ali 300 +45 = 345 cash/cash_payment        line  Cake 1×300
// payments    Ali on S1: 300 (6 Mar) and 200 (20 Mar); Ali on Sold: 100 (21 Feb)
// returns     R1 on S1  7 Mar 100 +15 % = 115 "تالف" cash            line Tea 1×100
//             R2 on S1  8 Mar 200 +15 % = 230 no reason, credit      lines Tea 1×100, Cake 1×100
//             R3 on Sold 15 Mar 40 +15 % = 46 "تالف" cash            line Cake 1×40
// suppliers   Nile Foods (balance 450, registered 2 Mar), Old Farm (0, 2024), Empty Co (0, Jan)
// purchases   PU1  3 Mar Nile 400 +60 = 460 cash     line Oil 4×100
//             PU2 25 Mar Nile 1000 +150 = 1150 deferred  line Rice 20×50
//             PU3 26 Mar —  50 (no tax) cash          line Salt
//             Pold 10 Feb Old Farm 200 +30 = 230 deferred
// paid        Nile on PU2: 600 (28 Mar), 100 (31 Mar 23:30)
// p. returns  PR1 on PU2 15 Mar 100 +15 % = 115 "منتهي" cash   line Rice 2×50
//             PR2 on PU2 31 Mar  50 +15 % = 57.5 "منتهي" bank  line Rice 1×50
// expenses    2 Mar 120.5, 31 Mar 79.5; 1 Apr 999
// salaries    paid out 31 Mar 23:59: 300; 28 Feb: 500
// closures    shifts started 27 Feb (opening 50), 28 Feb (75), 1 Mar (999)
struct March {
    qint64 ali = 0, tea = 0, cake = 0, juice = 0;
    qint64 s1 = 0, sOld = 0;
};

March seedMarch(TempDatabase &t)
{
    Database &db = t.db();
    Transaction batch(db);   // one commit for the whole fixture
    March m;
    m.ali = t.addCustomer("Ali", 150);
    const qint64 badr = t.addCustomer("Badr", 0);
    t.addCustomer("Coco", -20);
    t.addCustomer("Dana", 40);

    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    const qint64 sweets = t.addCategory("حلويات", "Sweets");
    m.tea = t.addItem(drinks, "شاي", "Tea");
    m.juice = t.addItem(drinks, "عصير", "Juice");
    m.cake = t.addItem(sweets, "كعك", "Cake");
    // Two add-ons of the tea share one Arabic name.
    t.addAddon(m.tea, "حليب", "Milk", 5);
    t.addAddon(m.tea, "حليب", "Milk, large", 5);
    t.addAddon(m.cake, "كريمة", "Cream", 20);

    m.s1 = addSale(db, {.at = "2025-03-05T10:00:00.000", .total = 1000, .tax = 150, .final = 1150, .method = "deferred",
                        .customerId = m.ali, .taxPercent = 15});
    const qint64 s2 = addSale(db, {.at = "2025-03-10T12:00:00.000", .total = 200, .tax = 30, .final = 230,
                                   .customerId = badr, .taxPercent = 15});
    const qint64 s3 = addSale(db, {.at = "2025-03-31T23:59:00.000", .total = 100, .final = 100, .kind = "network_payment"});
    const qint64 s4 = addSale(db, {.at = "2025-03-12T09:00:00.000", .total = 100, .tax = 15, .final = 115,
                                   .customerId = m.ali, .taxPercent = 15});
    m.sOld = addSale(db, {.at = "2025-02-20T10:00:00.000", .total = 300, .tax = 45, .final = 345, .customerId = m.ali,
                          .taxPercent = 15});
    const qint64 l1 = addSaleLine(db, m.s1, m.tea, "Tea", 5, 100, 500);
    const qint64 l2 = addSaleLine(db, m.s1, m.cake, "Cake", 2, 250, 500);
    const qint64 l3 = addSaleLine(db, s2, m.tea, "Tea", 2, 100, 200);
    addSaleLine(db, s3, m.juice, "Juice", 4, 25, 100);
    addSaleLine(db, s4, m.tea, "Tea", 1, 100, 100);
    addSaleLine(db, s4, m.tea, "Tea", 1, 100, 100);
    const qint64 l7 = addSaleLine(db, m.sOld, m.cake, "Cake", 1, 300, 300);
    addSaleAddon(db, l1, "حليب", 5, 2);
    addSaleAddon(db, l2, "كريمة", 20, 1);
    addSaleAddon(db, l3, "سكر", 1, 1);   // no such add-on of the tea any more

    addPayment(db, "customers_payments", "customer_id", m.ali, m.s1, 300, "2025-03-06 10:00:00");
    addPayment(db, "customers_payments", "customer_id", m.ali, m.s1, 200, "2025-03-20 09:00:00");
    addPayment(db, "customers_payments", "customer_id", m.ali, m.sOld, 100, "2025-02-21 10:00:00");

    const qint64 r1 = addSalesReturn(db, {.invoiceId = m.s1, .total = 100, .taxPercent = 15, .final = 115,
                                          .reason = text("تالف"), .refund = text("نقدي"), .at = "2025-03-07T11:00:00.000"});
    const qint64 r2 = addSalesReturn(db, {.invoiceId = m.s1, .total = 200, .taxPercent = 15, .final = 230,
                                          .refund = text("رصيد عميل"), .at = "2025-03-08T11:00:00.000"});
    const qint64 r3 = addSalesReturn(db, {.invoiceId = m.sOld, .total = 40, .taxPercent = 15, .final = 46,
                                          .reason = text("تالف"), .refund = text("نقدي"), .at = "2025-03-15T09:00:00.000"});
    addReturnLine(db, "returns_sales_invoice_details", r1, l1, "Tea", 1, 100, 100);
    addReturnLine(db, "returns_sales_invoice_details", r2, l1, "Tea", 1, 100, 100);
    addReturnLine(db, "returns_sales_invoice_details", r2, l2, "Cake", 1, 100, 100);
    addReturnLine(db, "returns_sales_invoice_details", r3, l7, "Cake", 1, 40, 40);

    const qint64 nile = t.addSupplier("Nile Foods", 450);
    const qint64 oldFarm = t.addSupplier("Old Farm", 0);
    const qint64 emptyCo = t.addSupplier("Empty Co", 0);
    db.execute("UPDATE supplier SET date = '2025-03-02 10:00:00' WHERE id = ?", {nile});
    db.execute("UPDATE supplier SET date = '2024-06-01 10:00:00' WHERE id = ?", {oldFarm});
    db.execute("UPDATE supplier SET date = '2025-01-01 10:00:00' WHERE id = ?", {emptyCo});

    const qint64 pu1 = addPurchase(db, {.at = "2025-03-03T08:00:00.000", .total = 400, .tax = 60, .final = 460,
                                        .supplierId = nile, .taxPercent = 15});
    const qint64 pu2 = addPurchase(db, {.at = "2025-03-25T10:00:00.000", .total = 1000, .tax = 150, .final = 1150,
                                        .method = "deferred", .supplierId = nile, .taxPercent = 15});
    const qint64 pu3 = addPurchase(db, {.at = "2025-03-26T10:00:00.000", .total = 50, .final = 50});
    const qint64 puOld = addPurchase(db, {.at = "2025-02-10T10:00:00.000", .total = 200, .tax = 30, .final = 230,
                                          .method = "deferred", .supplierId = oldFarm, .taxPercent = 15});
    addPurchaseLine(db, pu1, 11, "Oil", 4, 100, 400);
    const qint64 rice = addPurchaseLine(db, pu2, 12, "Rice", 20, 50, 1000);
    addPurchaseLine(db, pu3, 13, "Salt", 1, 50, 50);
    addPurchaseLine(db, puOld, 14, "Beans", 10, 20, 200);
    addPayment(db, "supplier_payments", "supplier_id", nile, pu2, 600, "2025-03-28 12:00:00");
    addPayment(db, "supplier_payments", "supplier_id", nile, pu2, 100, "2025-03-31 23:30:00");
    const qint64 pr1 = addPurchaseReturn(db, {.invoiceId = pu2, .total = 100, .taxPercent = 15, .final = 115,
                                              .reason = text("منتهي"), .refund = text("نقدي"), .at = "2025-03-15T16:00:00.000"});
    const qint64 pr2 = addPurchaseReturn(db, {.invoiceId = pu2, .total = 50, .taxPercent = 15, .final = 57.5,
                                              .reason = text("منتهي"), .refund = text("تحويل بنكي"), .at = "2025-03-31T20:00:00.000"});
    addReturnLine(db, "returns_purchases_invoice_details", pr1, rice, "Rice", 2, 50, 100);
    addReturnLine(db, "returns_purchases_invoice_details", pr2, rice, "Rice", 1, 50, 50);

    addExpense(db, "2025-03-02", "120.5", "rent");
    addExpense(db, "2025-03-31", "79.5", "power");
    addExpense(db, "2025-04-01", "999", "rent");

    const qint64 salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .basicSalary = 800});
    const qint64 salary = addSalary(db, {.employeeId = salem, .month = 3, .year = 2025, .basic = 800, .net = 800});
    db.insertRow("employee_salary_payment_history", Json{{"salary_id", salary}, {"payment_amount", 300},
                                                         {"payment_date", "2025-03-31T23:59:00.000"}});
    db.insertRow("employee_salary_payment_history", Json{{"salary_id", salary}, {"payment_amount", 500},
                                                         {"payment_date", "2025-02-28T10:00:00.000"}});

    addClosure(db, {.userId = 1, .shiftStart = "2025-02-27T08:00:00.000", .createdAt = "2025-02-27T22:00:00.000", .openingBalance = 50});
    addClosure(db, {.userId = 1, .shiftStart = "2025-02-28T08:00:00.000", .createdAt = "2025-02-28T22:00:00.000", .openingBalance = 75});
    addClosure(db, {.userId = 1, .shiftStart = "2025-03-01T08:00:00.000", .createdAt = "2025-03-01T22:00:00.000", .openingBalance = 999});
    batch.commit();
    return m;
}

Json dataOf(const Json &answer)
{
    EXPECT_EQ(answer.value("status", Json()), "success") << answer.dump();
    return answer.value("data", Json::object());
}

} // namespace

TEST(LocalReportsAdvanced, ParseDateAcceptsTwoFormsAndFallsBackToToday)
{
    ClockAt clock("2025-06-09T15:00:00");
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"5/1/2025", "2025-01-05"},  {"05/01/2025", "2025-01-05"}, {"31/3/2025", "2025-03-31"},
        {"2025-01-05", "2025-01-05"}, {"letters", "2025-06-09"},   {"", "2025-06-09"},
        {"31/2/2025", "2025-06-09"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalFinancialReportsData::parseDate(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(LocalReportsAdvanced, CashFlowOfMarch)
{
    TempDatabase t;
    seedMarch(t);
    const Json d = dataOf(LocalFinancialReportsData().getCashFlowReport("2025-03-01", "2025-03-31"));
    // In: cash_payment sales S1 1150 + S2 230 + S4 115 = 1495 (S3 is network); customer
    // payments 300 + 200 = 500; minus cash refunds R1 115 + R3 46 = 161 → 1834.
    // Out: cash purchases 460 + 50 = 510; supplier payments 600 + 100 = 700; expenses
    // 120.5 + 79.5 = 200; salaries 300 (31 Mar 23:59) → 1710. Net 124.
    // Opening: the cash brought forward from February, the same flows before 1 Mar: the
    // cash sale of 20 Feb 345 + Ali's payment 100 − the salary of 28 Feb 500 = −55
    // (the shifts' opening floats do not count) → closing −55 + 124 = 69.
    expectRow(d, R"({"period":{"from_date":"2025-03-01","to_date":"2025-03-31"},
        "cash_inflows":[{"flow_type":"sales","description":"النقد من المبيعات","amount":1495.0},
                        {"flow_type":"customer_payments","description":"مدفوعات العملاء","amount":500.0}],
        "cash_outflows":[{"flow_type":"purchases","description":"النقد للمشتريات","amount":510.0},
                         {"flow_type":"supplier_payments","description":"مدفوعات الموردين","amount":700.0},
                         {"flow_type":"expenses","description":"المصروفات","amount":200.0},
                         {"flow_type":"salaries","description":"الرواتب","amount":300.0}],
        "total_inflows":1834.0,"total_outflows":1710.0,"net_cash_flow":124.0,"opening_balance":-55.0,
        "closing_balance":69.0,"cash_returns":161.0})");
    // April opens where March closed.
    EXPECT_EQ(dataOf(LocalFinancialReportsData().getCashFlowReport("2025-04-01", "2025-04-30"))["opening_balance"].dump(), "69.0");
}

TEST(LocalReportsAdvanced, CashFlowOfAnEmptyDatabase)
{
    TempDatabase t;
    const Json d = dataOf(LocalFinancialReportsData().getCashFlowReport("2025-03-01", "2025-03-31"));
    EXPECT_EQ(d["cash_inflows"].size(), 2u);
    EXPECT_EQ(d["cash_outflows"].size(), 4u);
    for (const char *key : {"total_inflows", "total_outflows", "net_cash_flow", "opening_balance", "closing_balance", "cash_returns"})
        EXPECT_EQ(d[key].dump(), "0.0") << key;
    EXPECT_EQ(d["cash_outflows"][3]["amount"].dump(), "0.0");
}

TEST(LocalReportsAdvanced, CustomersReportCountsTwoPaymentsAndTwoReturnsOnOneInvoiceOnce)
{
    TempDatabase t;
    const March m = seedMarch(t);
    const Json d = dataOf(LocalFinancialReportsData().getCustomersReport(
        QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))));
    expectRow(d["period"], R"({"from_date":"2025-03-01","to_date":"2025-03-31"})");

    // Ali: S1 1150 + S4 115 = 1265 over 2 invoices; payments 300 + 200 = 500; returns of
    // those invoices in March R1 115 + R2 230 = 345 (R3 is on February's invoice).
    // Joined in one go, S1 × 2 payments × 2 returns would have made 4600, 1000 and 690.
    ASSERT_EQ(d["customers_report"].size(), 4u);
    expectRow(d["customers_report"][0], (R"({"customer_id":)" + std::to_string(m.ali) + R"(,"customer_name":"Ali",
        "phone":"","email":"","address":"","current_balance":150.0,"total_invoices":2,"total_purchases":1265.0,
        "total_payments":500.0,"last_purchase_date":"2025-03-12T09:00:00.000","total_returns":2,"total_return_amount":345.0})").c_str());
    EXPECT_EQ(d["customers_report"][1]["customer_name"], "Badr");
    EXPECT_EQ(d["customers_report"][1]["total_purchases"].dump(), "230.0");
    // A customer without activity: zero totals and no last purchase.
    const Json &idle = d["customers_report"][2];
    EXPECT_EQ(idle["total_invoices"], 0);
    EXPECT_EQ(idle["total_purchases"], 0);
    EXPECT_TRUE(idle["last_purchase_date"].is_null());

    ASSERT_EQ(d["top_by_revenue"].size(), 2u);
    expectRow(d["top_by_revenue"][0], R"({"customer_name":"Ali","phone":"","total_revenue":1265.0,"invoices_count":2,
        "average_invoice_amount":632.5})");
    ASSERT_EQ(d["top_by_frequency"].size(), 2u);
    expectRow(d["top_by_frequency"][1], R"({"customer_name":"Badr","phone":"","invoices_count":1,"total_revenue":230.0,
        "average_invoice_amount":230.0})");

    // All time, positive balances only: Ali (S1, S4, February's: one of them deferred, 1150), Dana.
    ASSERT_EQ(d["customers_with_balances"].size(), 2u);
    expectRow(d["customers_with_balances"][0], R"({"customer_name":"Ali","phone":"","outstanding_balance":150.0,
        "deferred_invoices_count":1,"total_deferred_amount":1150.0})");
    expectRow(d["customers_with_balances"][1], R"({"customer_name":"Dana","phone":"","outstanding_balance":40.0,
        "deferred_invoices_count":0,"total_deferred_amount":0})");

    // All 4 customers count, as the suppliers report counts every supplier, though only 2
    // bought in March (Ali, Badr); 3 invoices with a customer (1150 + 230 + 115 = 1495,
    // mean 498.33…); balances 150 + 0 − 20 + 40 = 170, each customer once (Ali's two
    // invoices would make 320).
    const Json &stats = d["general_stats"];
    EXPECT_EQ(stats["total_active_customers"], 4);
    EXPECT_EQ(stats["total_invoices"], 3);
    EXPECT_EQ(stats["total_revenue"].dump(), "1495.0");
    EXPECT_NEAR(stats["average_invoice_value"].get<double>(), 1495.0 / 3, 1e-9);
    EXPECT_EQ(stats["total_outstanding_balance"].dump(), "170.0");
}

TEST(LocalReportsAdvanced, CustomersAndSuppliersDefaultPeriods)
{
    TempDatabase t;
    ClockAt clock("2024-02-17T15:30:00");
    LocalFinancialReportsData reports;
    // 17 February of a leap year: customers up to today, suppliers to the month's end.
    expectRow(dataOf(reports.getCustomersReport({}, {}))["period"], R"({"from_date":"2024-02-01","to_date":"2024-02-17"})");
    expectRow(dataOf(reports.getSuppliersReport({}, {}))["period"], R"({"from_date":"2024-02-01","to_date":"2024-02-29"})");
    // Empty tables: counts 0; the customers' sums default to 0, the suppliers' stay null.
    expectRow(dataOf(reports.getCustomersReport({}, {}))["general_stats"], R"({"total_active_customers":0,"total_invoices":0,
        "total_revenue":0,"average_invoice_value":0,"total_outstanding_balance":0})");
    expectRow(dataOf(reports.getSuppliersReport({}, {}))["general_stats"], R"({"total_active_suppliers":0,"total_invoices":0,
        "total_purchases":null,"average_invoice_value":null,"total_outstanding_balance":null})");
}

TEST(LocalReportsAdvanced, SuppliersReportOfMarch)
{
    TempDatabase t;
    seedMarch(t);
    const Json d = dataOf(LocalFinancialReportsData().getSuppliersReport(
        QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(0, 0))));

    // Nile: PU1 460 + PU2 1150 = 1610; paid 600 + 100 = 700; returns on PU2 115 + 57.5 = 172.5.
    ASSERT_EQ(d["suppliers_report"].size(), 3u);
    const Json &nile = d["suppliers_report"][0];
    EXPECT_EQ(nile["supplier_name"], "Nile Foods");
    EXPECT_EQ(nile["total_invoices"], 2);
    EXPECT_EQ(nile["total_purchases"].dump(), "1610.0");
    EXPECT_EQ(nile["total_payments"].dump(), "700.0");
    EXPECT_EQ(nile["last_purchase_date"], "2025-03-25T10:00:00.000");
    EXPECT_EQ(nile["total_returns"], 2);
    EXPECT_EQ(nile["total_return_amount"].dump(), "172.5");
    EXPECT_TRUE(d["suppliers_report"][1]["last_purchase_date"].is_null());   // Old Farm bought in February

    ASSERT_EQ(d["top_by_purchases"].size(), 1u);   // PU3 has no supplier
    expectRow(d["top_by_purchases"][0], R"({"supplier_name":"Nile Foods","phone":"","total_purchases":1610.0,
        "invoices_count":2,"average_invoice_amount":805.0})");
    EXPECT_EQ(d["top_by_frequency"].size(), 1u);
    expectRow(d["suppliers_with_balances"], R"([{"supplier_name":"Nile Foods","phone":"","outstanding_balance":450.0,
        "deferred_invoices_count":1,"total_deferred_amount":1150.0}])");
    // Deferred PU2 1150 before cash PU1 460; PU3 (no supplier) left out.
    expectRow(d["payment_method_analysis"], R"([
        {"selected_payment_method":"deferred","unique_suppliers":1,"invoices_count":1,"total_amount":1150.0},
        {"selected_payment_method":"cash","unique_suppliers":1,"invoices_count":1,"total_amount":460.0}])");
    // Registered 2 Mar: Nile only, with all its purchases.
    expectRow(d["new_suppliers"], R"([{"supplier_name":"Nile Foods","phone":"","email":"","registration_date":"2025-03-02",
        "purchases_count":2,"total_purchased":1610.0}])");
    expectRow(d["top_products_by_supplier"], R"([
        {"supplier_name":"Nile Foods","product_name":"Rice","total_quantity":20.0,"total_amount":1000.0,"average_unit_price":50.0},
        {"supplier_name":"Nile Foods","product_name":"Oil","total_quantity":4.0,"total_amount":400.0,"average_unit_price":100.0}])");
    // 3 suppliers, 2 invoices of 1610 (805 each); balances 450 + 0 + 0, Nile's once.
    expectRow(d["general_stats"], R"({"total_active_suppliers":3,"total_invoices":2,"total_purchases":1610.0,
        "average_invoice_value":805.0,"total_outstanding_balance":450.0})");
}

TEST(LocalReportsAdvanced, ReturnsReportOfMarch)
{
    TempDatabase t;
    const March m = seedMarch(t);
    const Json d = dataOf(LocalFinancialReportsData().getReturnsReport("2025-03-01", "2025-03-31"));

    ASSERT_EQ(d["sales_returns"].size(), 3u);   // newest first: R3, R2, R1
    expectRow(d["sales_returns"][0], (R"({"return_id":3,"original_invoice_id":)" + std::to_string(m.sOld)
                                      + R"(,"customer_name":"Ali","total_return_amount":40.0,"final_return_amount":46.0,
        "return_reason":"تالف","refund_method":"نقدي","return_date":"2025-03-15","returned_items_count":1})").c_str());
    EXPECT_EQ(d["sales_returns"][1]["returned_items_count"], 2);
    EXPECT_TRUE(d["sales_returns"][1]["return_reason"].is_null());
    ASSERT_EQ(d["purchase_returns"].size(), 2u);
    EXPECT_EQ(d["purchase_returns"][0]["supplier_name"], "Nile Foods");
    EXPECT_EQ(d["purchase_returns"][0]["final_return_amount"].dump(), "57.5");

    // Sales: 115 + 230 + 46 = 391 over 3; purchases: 115 + 57.5 = 172.5 over 2 (86.25).
    ASSERT_EQ(d["returns_summary"].size(), 2u);
    EXPECT_EQ(d["returns_summary"][0]["return_type_name"], "مرتجعات المبيعات");
    EXPECT_EQ(d["returns_summary"][0]["total_returns"], 3);
    EXPECT_EQ(d["returns_summary"][0]["total_amount"].dump(), "391.0");
    expectRow(d["returns_summary"][1], R"({"return_type":"purchase_returns","return_type_name":"مرتجعات المشتريات",
        "total_returns":2,"total_amount":172.5,"average_return_amount":86.25})");

    // Tea 1 + 1 = 2 for 200 in R1 and R2; Cake 1 + 1 = 2 for 100 + 40 = 140 in R2 and R3 (mean price 70).
    expectRow(d["most_returned_sales_products"], R"([
        {"product_name":"Tea","total_returned_quantity":2.0,"total_return_amount":200.0,"return_frequency":2,"average_unit_price":100.0},
        {"product_name":"Cake","total_returned_quantity":2.0,"total_return_amount":140.0,"return_frequency":2,"average_unit_price":70.0}])");
    expectRow(d["most_returned_purchase_products"], R"([
        {"product_name":"Rice","total_returned_quantity":3.0,"total_return_amount":150.0,"return_frequency":2,"average_unit_price":50.0}])");

    // Reasons: R2 has none ("غير محدد", 230); "تالف" R1 + R3 = 161; purchases "منتهي" 172.5.
    expectRow(d["return_reasons_analysis"], R"([
        {"return_reason":"غير محدد","frequency":1,"total_amount":230.0,"source_type":"sales"},
        {"return_reason":"تالف","frequency":2,"total_amount":161.0,"source_type":"sales"},
        {"return_reason":"منتهي","frequency":2,"total_amount":172.5,"source_type":"purchases"}])");
    expectRow(d["refund_methods_analysis"], R"([
        {"refund_method":"رصيد عميل","frequency":1,"total_amount":230.0,"source_type":"sales"},
        {"refund_method":"نقدي","frequency":2,"total_amount":161.0,"source_type":"sales"},
        {"refund_method":"تحويل بنكي","frequency":1,"total_amount":57.5,"source_type":"purchases"},
        {"refund_method":"نقدي","frequency":1,"total_amount":115.0,"source_type":"purchases"}])");

    // 15 Mar has one of each kind: two rows.
    const Json &byDate = d["returns_by_date"];
    ASSERT_EQ(byDate.size(), 5u);
    EXPECT_EQ(byDate[2]["return_date"], "2025-03-15");
    EXPECT_EQ(byDate[3]["return_date"], "2025-03-15");
    EXPECT_DOUBLE_EQ(byDate[2]["sales_returns_amount"].get<double>() + byDate[3]["sales_returns_amount"].get<double>(), 46);
    expectRow(byDate[4], R"({"return_date":"2025-03-31","sales_returns_count":0,"sales_returns_amount":0,
        "purchase_returns_count":1,"purchase_returns_amount":57.5})");

    // March's invoices S1..S4: 1150 + 230 + 100 + 115 = 1595, each once although S1 has two
    // returns; their March returns R1 + R2 = 345 (R3 is on February's invoice).
    // Rate 2 × 100 / 4 = 50; amount 345 × 100 / 1595 = 21.63.
    expectRow(d["return_rate_analysis"], R"({"total_sales_invoices":4,"total_sales_amount":1595.0,"total_returns":2,
        "total_return_amount":345.0,"return_rate_percentage":50.0,"return_amount_percentage":21.63})");
}

TEST(LocalReportsAdvanced, ReturnsReportOfAPeriodWithoutReturns)
{
    TempDatabase t;
    Database &db = t.db();
    addSale(db, {.at = "2025-05-02T10:00:00.000", .total = 10, .final = 10});
    const Json d = dataOf(LocalFinancialReportsData().getReturnsReport("2025-05-01", "2025-05-31"));
    EXPECT_EQ(d["sales_returns"], Json::array());
    expectRow(d["returns_summary"][0], R"({"return_type":"sales_returns","return_type_name":"مرتجعات المبيعات",
        "total_returns":0,"total_amount":null,"average_return_amount":null})");
    EXPECT_EQ(d["return_reasons_analysis"], Json::array());
    expectRow(d["return_rate_analysis"], R"({"total_sales_invoices":1,"total_sales_amount":10.0,"total_returns":0,
        "total_return_amount":null,"return_rate_percentage":0.0,"return_amount_percentage":null})");
}

TEST(LocalReportsAdvanced, TaxReportOfMarchTakesReturnsTaxBeforeTax)
{
    TempDatabase t;
    seedMarch(t);
    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("1/3/2025", "31/3/2025"));
    expectRow(d["period"], R"({"from_date":"1/3/2025","to_date":"31/3/2025"})");
    // Output: S1 150 + S2 30 + S4 15 = 195 (S3 carries no tax); input: PU1 60 + PU2 150 = 210.
    // Returns give their tax back: sales R1..R3 (100 + 200 + 40) × 15 % = 51, purchases
    // PR1, PR2 (100 + 50) × 15 % = 22.5; owed (195 − 51) − (210 − 22.5) = −43.5.
    expectRow(d["net_tax_calculation"], R"({"total_output_tax":195.0,"total_input_tax":210.0,"net_tax_payable":-43.5,
        "sales_returns_tax":51.0,"purchase_returns_tax":22.5})");
    expectRow(d["tax_summary"], R"json([
        {"tax_type":"sales_tax","tax_description":"ضرائب المبيعات (مستحقة)","transactions_count":3,"total_before_tax":1300.0,
         "total_tax_amount":195.0,"total_after_tax":1495.0,"average_tax_rate":15.0},
        {"tax_type":"purchases_tax","tax_description":"ضرائب المشتريات (قابلة للاسترداد)","transactions_count":2,
         "total_before_tax":1400.0,"total_tax_amount":210.0,"total_after_tax":1610.0,"average_tax_rate":15.0}])json");
    EXPECT_EQ(d["sales_tax_details"], Json::array());
    EXPECT_EQ(d["purchases_tax_details"], Json::array());
    // Returns R1..R3 after tax 115 + 230 + 46 = 391; their tax on the amounts before tax:
    // (100 + 200 + 40) × 15 % = 51 (not 391 × 15 % = 58.65).
    expectRow(d["returns_tax"], R"([{"total_returns":391.0,"total_returns_tax":51.0,"total_returns_count":3}])");
}

// A return gives back the VAT it carried, as its credit note states it, and none for a
// sale that carried no tax.
TEST(LocalReportsAdvanced, TaxReportTakesTheVatTheReturnsCarried)
{
    TempDatabase t;
    Database &db = t.db();
    // 100 + 15 % tax − 10 % discount on 115 = 103.5; 200 + 30 = 230; 50 without tax.
    const qint64 discounted = addSale(db, {.at = "2025-04-02T10:00:00.000", .total = 100, .tax = 15, .discount = 11.5,
                                           .final = 103.5, .taxPercent = 15});
    const qint64 full = addSale(db, {.at = "2025-04-02T11:00:00.000", .total = 200, .tax = 30, .final = 230, .taxPercent = 15});
    const qint64 untaxed = addSale(db, {.at = "2025-04-02T12:00:00.000", .total = 50, .final = 50, .taxPercent = 15});
    addSalesReturn(db, {.invoiceId = discounted, .total = 100, .taxPercent = 15, .final = 103.5, .at = "2025-04-03T10:00:00.000"});
    addSalesReturn(db, {.invoiceId = full, .total = 40, .taxPercent = 15, .final = 46, .at = "2025-04-03T11:00:00.000"});
    addSalesReturn(db, {.invoiceId = untaxed, .total = 50, .taxPercent = 15, .final = 50, .at = "2025-04-03T12:00:00.000"});
    const qint64 bought = addPurchase(db, {.at = "2025-04-01T08:00:00.000", .total = 400, .tax = 60, .discount = 46,
                                           .final = 414, .taxPercent = 15});
    addPurchaseReturn(db, {.invoiceId = bought, .total = 100, .taxPercent = 15, .final = 103.5, .at = "2025-04-04T10:00:00.000"});

    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("2025-04-01", "2025-04-30"));
    // Sales returns: the discounted sale back whole gives back the 15.00 of VAT it charged,
    // as its credit note states; 46 × 15 / 115 = 6.00, none on the untaxed sale: 21.00 (not
    // 190 × 15 % = 28.50, nor 199.5 × 15 % = 29.93). Purchase return 13.50. The purchase
    // paid 414 × 15 / 115 = 54 of VAT. Owed (45 − 21) − (54 − 13.5) = −16.5.
    const Json &net = d["net_tax_calculation"];
    EXPECT_NEAR(net["sales_returns_tax"].get<double>(), 21, 1e-9);
    EXPECT_NEAR(net["purchase_returns_tax"].get<double>(), 13.5, 1e-9);
    EXPECT_NEAR(net["net_tax_payable"].get<double>(), -16.5, 1e-9);
    EXPECT_NEAR(d["returns_tax"][0]["total_returns_tax"].get<double>(), 21, 1e-9);
    EXPECT_NEAR(d["returns_tax"][0]["total_returns"].get<double>(), 199.5, 1e-9);
}

// A sales return gives back the VAT its paper and credit note state, not that of its net
// worked out again: a sale returned whole takes back its VAT to the cent.
TEST(LocalReportsAdvanced, TheReturnsVatIsWhatTheirCreditNotesState)
{
    TempDatabase t;
    Database &db = t.db();
    // 1.00 at 100 % with 0.5 % off: 1.99, VAT 0.99 (1.00 taxable); 1.99 at 100 % would be
    // 1.00 of VAT (0.995), a cent more than the sale charged.
    const qint64 sale = addSale(db, {.at = "2025-07-02T10:00:00.000", .total = 1, .tax = 0.99, .final = 1.99,
                                     .taxPercent = 100});
    addSalesReturn(db, {.invoiceId = sale, .total = 1, .taxPercent = 100, .final = 1.99, .at = "2025-07-02T11:00:00.000"});
    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("2025-07-01", "2025-07-31"));
    const Json &net = d["net_tax_calculation"];
    EXPECT_EQ(money_round::text(net["total_output_tax"].get<double>()), "0.99");
    EXPECT_EQ(money_round::text(net["sales_returns_tax"].get<double>()), "0.99");
    EXPECT_EQ(money_round::text(d["returns_tax"][0]["total_returns_tax"].get<double>()), "0.99");
    EXPECT_EQ(money_round::text(net["net_tax_payable"].get<double>()), "0.00");
}

// A return stored without a VAT rate gives back no VAT, whatever its invoice charged: its
// paper and credit note state none.
TEST(LocalReportsAdvanced, AReturnStoredWithoutAVatRateGivesBackNone)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 sale = addSale(db, {.at = "2025-08-02T10:00:00.000", .total = 100, .tax = 15, .final = 115, .taxPercent = 15});
    const qint64 bought = addPurchase(db, {.at = "2025-08-01T08:00:00.000", .total = 100, .tax = 15, .final = 115,
                                           .taxPercent = 15});
    for (const Json &rate : {Json(0), Json("")}) {
        db.insertRow("returns_sales_invoices", Json{{"original_invoice_id", sale}, {"total_return_amount", 50},
                                                    {"tax_return_percent", rate}, {"final_return_amount", 57.5},
                                                    {"created_at", "2025-08-03T10:00:00.000"}});
        db.insertRow("returns_purchases_invoices", Json{{"original_invoice_id", bought}, {"total_return_amount", 50},
                                                        {"tax_return_percent", rate}, {"final_return_amount", 57.5},
                                                        {"created_at", "2025-08-03T11:00:00.000"}});
    }
    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("2025-08-01", "2025-08-31"));
    const Json &net = d["net_tax_calculation"];
    EXPECT_EQ(money_round::text(net["sales_returns_tax"].get<double>()), "0.00");
    EXPECT_EQ(money_round::text(net["purchase_returns_tax"].get<double>()), "0.00");
    EXPECT_EQ(money_round::text(d["returns_tax"][0]["total_returns_tax"].get<double>()), "0.00");
    EXPECT_EQ(d["returns_tax"][0]["total_returns_count"], 2);
}

// A sale's or purchase's VAT is that of its net after the discount: each row's amount
// before tax is the taxable base, so before tax + tax = after tax, and a purchase returned
// whole gives back the VAT it paid.
TEST(LocalReportsAdvanced, TheSalesTaxRowAddsUpUnderADiscount)
{
    TempDatabase t;
    Database &db = t.db();
    // 12 × 50.39 at 64.45 % off: 604.68 of lines, 389.71 off, 32.24 of VAT, 247.21.
    addSale(db, {.at = "2025-05-02T10:00:00.000", .total = 604.68, .tax = 32.24, .discount = 389.71, .final = 247.21,
                 .taxPercent = 15});
    addSale(db, {.at = "2025-05-02T11:00:00.000", .total = 100, .tax = 13.5, .discount = 10, .final = 103.5, .taxPercent = 15});
    addSale(db, {.at = "2025-05-02T12:00:00.000", .total = 200, .tax = 30, .final = 230, .taxPercent = 15});
    const qint64 bought = addPurchase(db, {.at = "2025-05-01T08:00:00.000", .total = 400, .tax = 60, .discount = 46,
                                           .final = 414, .taxPercent = 15});
    addPurchaseReturn(db, {.invoiceId = bought, .total = 400, .taxPercent = 15, .final = 414, .at = "2025-05-04T10:00:00.000"});

    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("2025-05-01", "2025-05-31"));
    const Json &sales = d["tax_summary"][0];
    // 214.97 + 90 + 200 = 504.97 taxable, 75.74 of VAT, 580.71 charged.
    EXPECT_EQ(money_round::text(sales["total_before_tax"].get<double>()), "504.97");
    EXPECT_EQ(money_round::text(sales["total_tax_amount"].get<double>()), "75.74");
    EXPECT_EQ(money_round::text(sales["total_after_tax"].get<double>()), "580.71");
    // 400 with 60 of VAT, 10 % of 460 off: 414 paid, 54 of it VAT on 360.
    const Json &purchases = d["tax_summary"][1];
    EXPECT_EQ(money_round::text(purchases["total_before_tax"].get<double>()), "360.00");
    EXPECT_EQ(money_round::text(purchases["total_tax_amount"].get<double>()), "54.00");
    EXPECT_EQ(money_round::text(purchases["total_after_tax"].get<double>()), "414.00");
    EXPECT_EQ(money_round::text(d["net_tax_calculation"]["total_input_tax"].get<double>()), "54.00");
    EXPECT_EQ(money_round::text(d["net_tax_calculation"]["purchase_returns_tax"].get<double>()), "54.00");
}

// Discounted purchases saved by the purchase screen's own code, each in the cents it
// prints; the purchases row adds each one's cents as its invoice prints them, so the row
// adds up as printed and its total is what the purchases carry.
TEST(LocalReportsAdvanced, ThePurchasesTaxRowAddsUpOverManyDiscountedPurchases)
{
    TempDatabase t;
    ClockAt clock("2025-06-10T10:00:00");
    const qint64 item = t.addItem(t.addCategory(), "شاي", "Tea", "111");
    const struct {
        double price;
        const char *tax, *discount;
    } bought[] = {{400, "15", "10"},     {1905.72, "15", "33.33"}, {2890.117, "15", "12.5"}, {1918.34, "15", "0"},
                  {2197.53, "15", "12.5"}, {838.39, "15", "0.5"},   {165.998, "15", "10"},   {364.515, "15", "33.33"},
                  {625.89, "15", "0"},   {4566.19, "15", "12.5"},  {1589.68, "15", "0.5"},  {730.39, "5", "0"}};
    for (const auto &b : bought) {
        PurchaseSnapshot p;
        p.lines.emplace_back(cartItem(item, "شاي", "Tea"), 1, b.price, std::nullopt);
        p.taxPercentText = QString::fromLatin1(b.tax);
        p.discountPercentText = QString::fromLatin1(b.discount);
        LocalPurchasesInvoiceData::createPurchaseInvoice(LocalPurchasesCartBackend::purchaseInvoice(p, QStringLiteral("1")));
    }
    ASSERT_EQ(t.count("purchases_invoices"), 12);
    qint64 carried = 0;
    for (const SqlRow &row : t.db().query("SELECT final_amount FROM purchases_invoices"))
        carried += invoice_totals::centsOf(sqlvalue::number(row.at("final_amount")));

    const Json d = dataOf(LocalFinancialReportsData().getTaxReport("2025-06-01", "2025-06-30"));
    const Json &purchases = d["tax_summary"][1];
    ASSERT_EQ(purchases["tax_type"], "purchases_tax");
    EXPECT_EQ(purchases["transactions_count"], 12);
    const auto printed = [&purchases](const char *key) { return money_round::text(purchases[key].get<double>()); };
    EXPECT_EQ(printed("total_before_tax"), "16160.62");
    EXPECT_EQ(printed("total_tax_amount"), "2351.06");
    EXPECT_EQ(printed("total_after_tax"), "18511.68");
    EXPECT_EQ(invoice_totals::centsOf(purchases["total_after_tax"].get<double>()), carried);
    EXPECT_EQ(printed("total_tax_amount"), money_round::text(d["net_tax_calculation"]["total_input_tax"].get<double>()));
}

TEST(LocalReportsAdvanced, TopSellingItemsOfMarch)
{
    TempDatabase t;
    seedMarch(t);
    LocalFinancialReportsData reports;
    const Json d = dataOf(reports.getTopSellingItemsReport("2025-03-01", 10, "2025-03-31"));
    expectRow(d["period"], R"({"from_date":"2025-03-01","to_date":"2025-03-31","limit":10})");
    // Lines of March: Tea 5+2+1+1 = 9 for 900 in S1, S2, S4; Cake 2 for 500; Juice 4 for 100.
    // 15 units, 1500; mean unit price (100+250+100+25+100+100)/6 = 112.5.
    expectRow(d["summary"], R"({"unique_products":3,"total_quantity":15.0,"total_revenue":1500.0,"average_unit_price":112.5})");
    expectRow(d["top_by_quantity"], R"([{"product_name":"Tea","total_quantity":9.0},{"product_name":"Juice","total_quantity":4.0},
        {"product_name":"Cake","total_quantity":2.0}])");
    expectRow(d["top_by_revenue"], R"([{"product_name":"Tea","total_revenue":900.0},{"product_name":"Cake","total_revenue":500.0},
        {"product_name":"Juice","total_revenue":100.0}])");
    // S4 holds two tea lines: still three invoices.
    expectRow(d["top_by_frequency"][0], R"({"product_name":"Tea","frequency":3})");
    expectRow(d["top_categories"], R"([{"category_name":"مشروبات","category_revenue":1000.0},
        {"category_name":"حلويات","category_revenue":500.0}])");
    // Cream 1 × 20; milk 2 × 5 once, though two tea add-ons share its name; sugar is no
    // longer an add-on of the tea.
    expectRow(d["top_with_addons"], R"([
        {"product_name":"Cake","addon_name":"كريمة","addon_quantity":1.0,"addon_revenue":20.0},
        {"product_name":"Tea","addon_name":"حليب","addon_quantity":2.0,"addon_revenue":10.0}])");

    const Json one = dataOf(reports.getTopSellingItemsReport("2025-03-01", 1, "2025-03-31"));
    for (const char *key : {"top_by_quantity", "top_by_revenue", "top_by_frequency", "top_categories", "top_with_addons"})
        EXPECT_EQ(one[key].size(), 1u) << key;

    const Json empty = dataOf(reports.getTopSellingItemsReport("2030-01-01", 10, "2030-01-31"));
    expectRow(empty["summary"], R"({"unique_products":0,"total_quantity":null,"total_revenue":null,"average_unit_price":null})");
    EXPECT_EQ(empty["top_by_revenue"], Json::array());
}

TEST(LocalReportsAdvanced, TopSellingItemsWithoutDatesRunFromTheFirstOfTheMonthToToday)
{
    TempDatabase t;
    seedMarch(t);
    ClockAt clock("2025-03-07T18:00:00");
    const Json d = dataOf(LocalFinancialReportsData().getTopSellingItemsReport({}, 20, {}));
    expectRow(d["period"], R"({"from_date":"2025-03-01","to_date":"2025-03-07","limit":20})");
    // Only S1 (5 Mar): tea 5 and cake 2.
    EXPECT_EQ(d["summary"]["unique_products"], 2);
    EXPECT_EQ(d["summary"]["total_quantity"].dump(), "7.0");
}

TEST(LocalReportsAdvanced, InventoryValuation)
{
    TempDatabase t;
    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    const qint64 sweets = t.addCategory("حلويات", "Sweets");
    const qint64 tea = t.addItem(drinks, "شاي", "Tea", "111");
    const qint64 juice = t.addItem(drinks, "عصير", "Juice", "222");
    const qint64 cake = t.addItem(sweets, "كعك", "Cake", "333");
    t.addItem(sweets, "فارغ", "Empty", "444");   // no units at all
    t.addUnit(tea, "كوب", "Cup", 10, 0);         // out of stock
    t.addUnit(tea, "علبة", "Box", 50, 10);       // low: 500
    t.addUnit(cake, "قطعة", "Piece", 20, 51);    // high: 1020
    t.addUnit(cake, "صندوق", "Crate", 100, 50);  // medium: 5000
    t.addUnit(juice, "زجاجة", "Bottle", 5, -3);  // negative: only in the levels, as low (−15)
    const qint64 milk = t.addAddon(tea, "حليب", "Milk", 2);
    const qint64 cream = t.addAddon(cake, "كريمة", "Cream", 3);
    Database &db = t.db();
    db.execute("UPDATE items_addons SET quantity = 11 WHERE id = ?", {milk});   // 22
    db.execute("UPDATE items_addons SET quantity = 0 WHERE id = ?", {cream});

    const Json d = dataOf(LocalFinancialReportsData().getInventoryValuationReport());
    // Units 5000 + 1020 + 500 = 6520 (3 rows), add-ons 22 (1 row).
    expectRow(d["summary"], R"({"total_inventory_value":6520.0,"total_addons_value":22.0,"grand_total_value":6542.0,
        "total_items_count":3,"total_addons_count":1})");
    ASSERT_EQ(d["inventory_details"].size(), 3u);
    expectRow(d["inventory_details"][0], (R"({"id":)" + std::to_string(cake) + R"(,"product_name":"كعك","barcode":"333",
        "category_name":"حلويات","unit_name_ar":"صندوق","current_quantity":50,"unit_cost":100.0,"total_value":5000.0,
        "product_name_en":"Cake","category_name_en":"Sweets"})").c_str());
    expectRow(d["addons_details"], (R"([{"id":)" + std::to_string(milk) + R"(,"product_name":"شاي","addon_name":"حليب",
        "current_quantity":11,"unit_cost":2.0,"total_value":22.0}])").c_str());
    // Sweets: two stocked units (51 + 50 = 101, 6020); drinks: one (10, 500).
    expectRow(d["category_breakdown"], R"([{"category_name":"حلويات","category_name_en":"Sweets","items_count":2,"total_quantity":101,
        "category_value":6020.0},{"category_name":"مشروبات","category_name_en":"Drinks","items_count":1,"total_quantity":10,"category_value":500.0}])");
    expectRow(d["branch_breakdown"], R"([{"items_count":3,"total_quantity":111,"branch_value":6520.0}])");
    // Medium 5000; high 1020; low 10 × 50 + (−3) × 5 = 485 over two units; out 0.
    expectRow(d["stock_analysis"], R"([{"stock_level":"مخزون متوسط","items_count":1,"level_value":5000.0},
        {"stock_level":"مخزون مرتفع","items_count":1,"level_value":1020.0},
        {"stock_level":"مخزون منخفض","items_count":2,"level_value":485.0},
        {"stock_level":"نفاد المخزون","items_count":1,"level_value":0.0}])");
    ASSERT_EQ(d["top_valuable_items"].size(), 3u);
    expectRow(d["top_valuable_items"][2], R"({"product_name":"شاي","product_name_en":"Tea","category_name":"مشروبات",
        "category_name_en":"Drinks","quantity":10,"unit_price":50.0,"total_value":500.0})");
}

TEST(LocalReportsAdvanced, InventoryValuationOfAnEmptyCatalogue)
{
    TempDatabase t;
    const Json d = dataOf(LocalFinancialReportsData().getInventoryValuationReport());
    expectRow(d["summary"], R"({"total_inventory_value":0.0,"total_addons_value":0.0,"grand_total_value":0.0,
        "total_items_count":0,"total_addons_count":0})");
    expectRow(d["branch_breakdown"], R"([{"items_count":0,"total_quantity":0,"branch_value":0}])");
    EXPECT_EQ(d["inventory_details"], Json::array());
    EXPECT_EQ(d["stock_analysis"], Json::array());
}
