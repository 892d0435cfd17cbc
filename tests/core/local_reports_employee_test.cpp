// The employee performance report on a small staff over 15 January – 10 March 2025.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "local_reports_fixture.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

using namespace reports_fixture;

namespace {

// The department decides how the report treats an employee: with the same fixed commission of 10,
// Khaled in sales earns on his closed sales and Noura in finance earns nothing. The expected rows
// repeat these names in full, so a change here must be made there too.
const char *const kSales = "المبيعات والتسويق";
const char *const kFinance = "الشؤون المالية";

// Staff (active unless said):
//   Salem  sales,   seller,     3000, commission 2.5 %
//   Noura  finance, accountant, 5000, commission fixed 10 (not in sales: earns none)
//   Khaled sales,   seller,     2000, commission fixed 10
//   Layla  HR,      coordinator 4000
//   Omar   no department or position, 1000
//   Rana   sales,   seller,     1000, nothing in the period
//   Huda   sales, inactive, with a sale of 1000: nowhere in the report
// Sales of the period: Salem 400 (closed), 600 (closed), 200 (10 Mar 23:59, open);
//   Khaled 100, 50, 30 (all closed); Noura 70 (open). Salem's 999 of 14 Jan is outside.
// Closures: Noura 28 Feb (difference 0; 500 cash + 100 network, returns 20) and 1 Mar
//   (difference −5; 300 cash); Salem 10 Feb (difference 0; 1000 cash).
// Handled returns: Salem one (11 Feb).
// Salaries: Salem Jan (paid 3000), Feb (pending, 3000 left), Apr (outside);
//   Noura Mar (paid 5000), Dec 2024 (outside).
struct Staff {
    qint64 salem = 0, noura = 0, khaled = 0, layla = 0, omar = 0, rana = 0, huda = 0;
};

// Adds the employees first, because the commissions, sales, closures, returns and salaries that
// follow refer to their ids. The expected figures in the period test are worked out from these
// rows by hand, so changing one amount usually alters several sections of the report.
Staff seedStaff(Database &db)
{
    Transaction batch(db);   // one commit for the whole fixture
    Staff s;
    s.salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text(kSales), .position = text("بائع"),
                               .basicSalary = 3000});
    s.noura = addEmployee(db, {.code = "EMP-2", .nameAr = "نورة", .department = text(kFinance), .position = text("محاسب"),
                               .basicSalary = 5000});
    s.khaled = addEmployee(db, {.code = "EMP-3", .nameAr = "خالد", .department = text(kSales), .position = text("بائع"),
                                .basicSalary = 2000});
    s.layla = addEmployee(db, {.code = "EMP-4", .nameAr = "ليلى", .department = text("الموارد البشرية"),
                               .position = text("منسق"), .basicSalary = 4000});
    // Without a department or position Omar belongs to no department or position group, yet he
    // still counts as an active employee and his 1000 enters the mean basic salary.
    s.omar = addEmployee(db, {.code = "EMP-5", .nameAr = "عمر", .basicSalary = 1000});
    s.rana = addEmployee(db, {.code = "EMP-7", .nameAr = "رنا", .department = text(kSales), .position = text("بائع"),
                              .basicSalary = 1000});
    // Huda's figures are large so that a leak shows: with her the mean basic salary would be 25000
    // / 7 = 3571.43 instead of 2666.67, and the company's sales 2450 instead of 1450.
    s.huda = addEmployee(db, {.code = "EMP-6", .nameAr = "هدى", .department = text(kSales), .position = text("بائع"),
                              .basicSalary = 9000, .status = "inactive"});
    addCommission(db, s.salem, 2.5, "percentage");
    addCommission(db, s.noura, 10, "fixed");
    addCommission(db, s.khaled, 10, "fixed");
    // The rate of 50 must have no effect: Rana is reported with commission type "none", and the
    // number of employees with a commission stays at 3.
    addCommission(db, s.rana, 50, "fixed", 0);   // switched off

    // The closure is passed as Json so that nullptr can stand for an open sale. Open sales count
    // as sales but earn no commission: Salem's open 200 is part of his 1200 and not of the 1000
    // his 2.5 % is taken from.
    const auto sale = [&db](qint64 user, const char *at, double amount, Json closure) {
        return addSale(db, {.at = at, .total = amount, .final = amount, .userId = user, .closureId = closure});
    };
    sale(s.salem, "2025-01-20T10:00:00.000", 400, 1);
    // The id is kept for the return that Salem handles the next day.
    const qint64 a2 = sale(s.salem, "2025-02-10T10:00:00.000", 600, 1);
    sale(s.salem, "2025-03-10T23:59:00.000", 200, nullptr);
    // One minute before the period opens, and already closed, so counting it by mistake would
    // spoil two figures: Salem's sales would be 2199, and his commission 2.5 % of 1999 instead of
    // 25.
    sale(s.salem, "2025-01-14T23:59:00.000", 999, 1);
    // The closure id marks a sale as closed; whose closure it is plays no part. None of the
    // closures added below belongs to Khaled, and he is still paid for all three of these sales
    // while his closure count stays 0.
    sale(s.khaled, "2025-02-01T10:00:00.000", 100, 2);
    sale(s.khaled, "2025-02-02T10:00:00.000", 50, 2);
    sale(s.khaled, "2025-02-03T10:00:00.000", 30, 2);
    sale(s.noura, "2025-02-05T10:00:00.000", 70, nullptr);
    sale(s.huda, "2025-02-05T11:00:00.000", 1000, 3);

    // Noura has two closures and one sale. A query that joined the two tables before summing would
    // count her 70 twice, which the activity section checks.
    addClosure(db, {.userId = s.noura, .shiftStart = "2025-02-28T08:00:00.000", .createdAt = "2025-02-28T22:00:00.000",
                    .cashSales = 500, .networkSales = 100, .returns = 20, .cashDifference = 0});
    addClosure(db, {.userId = s.noura, .shiftStart = "2025-03-01T08:00:00.000", .createdAt = "2025-03-01T22:00:00.000",
                    .cashSales = 300, .cashDifference = -5});
    addClosure(db, {.userId = s.salem, .shiftStart = "2025-02-10T08:00:00.000", .createdAt = "2025-02-10T22:00:00.000",
                    .cashSales = 1000, .cashDifference = 0});
    // The refund of 60 shows up as a return handled by Salem and is not taken off his sales, which
    // stay at 1200.
    addSalesReturn(db, {.invoiceId = a2, .total = 60, .final = 60, .at = "2025-02-11T10:00:00.000", .userId = s.salem});

    // Salaries are placed by month and year, not by day: January counts in full although the
    // period opens on the 15th.
    addSalary(db, {.employeeId = s.salem, .month = 1, .year = 2025, .basic = 3000, .net = 3000, .status = "paid",
                   .paymentDate = text("2025-01-31T10:00:00.000"), .paid = 3000});
    // No status is given, and the report counts the row as pending. It adds to the number of
    // records and to the remaining balance, but not to the amount paid.
    addSalary(db, {.employeeId = s.salem, .month = 2, .year = 2025, .basic = 3000, .net = 3000, .remaining = 3000});
    // April 2025 is the month just after the last one counted, and Noura's December 2024 the one
    // just before the first, so the pair tests both ends, one of them across a change of year.
    addSalary(db, {.employeeId = s.salem, .month = 4, .year = 2025, .basic = 3000, .net = 3000, .status = "paid", .paid = 3000});
    // Paid on 31 March, after the period closes on the 10th, and still counted: the salary's month
    // decides, not its payment date.
    addSalary(db, {.employeeId = s.noura, .month = 3, .year = 2025, .basic = 5000, .net = 5000, .status = "paid",
                   .paymentDate = text("2025-03-31T10:00:00.000"), .paid = 5000});
    addSalary(db, {.employeeId = s.noura, .month = 12, .year = 2024, .basic = 5000, .net = 5000, .status = "paid", .paid = 5000});
    batch.commit();
    return s;
}

} // namespace

TEST(LocalReportsEmployees, PerformanceOverAPeriod)
{
    TempDatabase t;
    seedStaff(t.db());
    // The two dates are written in different forms on purpose. The first must be read as 15
    // January, which keeps the sale of the 14th out and that of the 20th in, while the answer's
    // period repeats both texts just as they were given.
    const Json answer = LocalFinancialReportsData().getEmployeePerformanceReport("15/1/2025", "2025-03-10");
    ASSERT_EQ(answer["status"], "success") << answer.dump();
    // A reference into answer, which must therefore stay alive and unchanged for the rest of the
    // test.
    const Json &d = answer["data"];
    expectRow(d["period"], R"({"from_date":"15/1/2025","to_date":"2025-03-10"})");

    // Salem: 400 + 600 + 200 = 1200 over 3 (mean 400); closed 400 + 600 = 1000 → 2.5 % = 25.
    // Khaled: 100 + 50 + 30 = 180, all closed → 3 × 10 = 30. Noura: 70, finance → 0.
    expectRow(d["sales_performance"], R"([
        {"employee_name":"سالم","employee_code":"EMP-1","position_name":"بائع","department_name":"المبيعات والتسويق",
         "total_sales":3,"total_sales_amount":1200.0,"average_sale_amount":400.0,"highest_sale":600.0,"lowest_sale":200.0,
         "commission_rate":2.5,"commission_type":"percentage","calculated_commission":25.0,"closed_sales_amount":1000.0,
         "closed_sales_count":2,"performance_rating":"ضعيف","commission_status":"لديه عمولة 2.5%"},
        {"employee_name":"خالد","employee_code":"EMP-3","position_name":"بائع","department_name":"المبيعات والتسويق",
         "total_sales":3,"total_sales_amount":180.0,"average_sale_amount":60.0,"highest_sale":100.0,"lowest_sale":30.0,
         "commission_rate":10.0,"commission_type":"fixed","calculated_commission":30.0,"closed_sales_amount":180.0,
         "closed_sales_count":3,"performance_rating":"ضعيف","commission_status":"لديه عمولة 10.0  ثابت"},
        {"employee_name":"نورة","employee_code":"EMP-2","position_name":"محاسب","department_name":"الشؤون المالية",
         "total_sales":1,"total_sales_amount":70.0,"average_sale_amount":70.0,"highest_sale":70.0,"lowest_sale":70.0,
         "commission_rate":10.0,"commission_type":"fixed","calculated_commission":0,"closed_sales_amount":0,
         "closed_sales_count":0,"performance_rating":"ضعيف","commission_status":"لديه عمولة 10.0  ثابت"}])");

    // Salem: one closure, exact → 100 %; Noura: 2 closures, one exact → 50 %, handled
    // 500 + 100 + 300 = 900, returns 20, mean difference −2.5.
    expectRow(d["closure_performance"], R"([
        {"employee_name":"سالم","employee_code":"EMP-1","department_name":"المبيعات والتسويق","total_closures":1,
         "total_handled_sales":1000.0,"total_handled_returns":0.0,"average_cash_difference":0.0,"perfect_closures":1,
         "accuracy_percentage":100.0,"accuracy_rating":"ممتاز"},
        {"employee_name":"نورة","employee_code":"EMP-2","department_name":"الشؤون المالية","total_closures":2,
         "total_handled_sales":900.0,"total_handled_returns":20.0,"average_cash_difference":-2.5,"perfect_closures":1,
         "accuracy_percentage":50.0,"accuracy_rating":"يحتاج تحسين"}])");

    // Salary months January to March: Salem's Jan (paid) and Feb (pending); Noura's Mar.
    // Noura's department sorts first. Salem expects 3000 + 25 = 3025.
    expectRow(d["salary_performance"], R"([
        {"employee_name":"نورة","employee_code":"EMP-2","department_name":"الشؤون المالية","position_name":"محاسب",
         "basic_salary":5000.0,"average_monthly_salary":5000.0,"total_paid_amount":5000.0,"salary_records_count":1,
         "paid_salaries":1,"pending_salaries":0,"total_remaining_balance":0.0,"employee_sales_amount":70.0,
         "employee_sales_count":1,"commission_rate":10.0,"commission_type":"fixed","calculated_commission":0,
         "total_expected_income":5000.0,"commission_status":"لديه عمولة"},
        {"employee_name":"سالم","employee_code":"EMP-1","department_name":"المبيعات والتسويق","position_name":"بائع",
         "basic_salary":3000.0,"average_monthly_salary":3000.0,"total_paid_amount":3000.0,"salary_records_count":2,
         "paid_salaries":1,"pending_salaries":1,"total_remaining_balance":3000.0,"employee_sales_amount":1200.0,
         "employee_sales_count":3,"commission_rate":2.5,"commission_type":"percentage","calculated_commission":25.0,
         "total_expected_income":3025.0,"commission_status":"لديه عمولة"}])");

    // Sales department: Salem, Khaled, Rana; 6 sales, 1380 (mean 230); salaries 3000 + 2000 +
    // 1000 = 6000, each once (counted per sale it would be 15000 + 1000); ratio 1380/6000 =
    // 0.23 → "ضعيف"; 2 sellers → 690 each. Finance: 70 / 5000 = 0.01 → "قسم دعم".
    // HR: no sales, null ratio.
    expectRow(d["department_performance"], R"([
        {"department_name":"المبيعات والتسويق","employees_count":3,"total_department_sales":6,"total_department_revenue":1380.0,
         "average_sale_per_transaction":230.0,"total_department_salaries":6000.0,"revenue_to_salary_ratio":0.23,
         "active_sales_employees":2,"revenue_per_active_employee":690.0,"department_rating":"ضعيف"},
        {"department_name":"الشؤون المالية","employees_count":1,"total_department_sales":1,"total_department_revenue":70.0,
         "average_sale_per_transaction":70.0,"total_department_salaries":5000.0,"revenue_to_salary_ratio":0.01,
         "active_sales_employees":1,"revenue_per_active_employee":70.0,"department_rating":"قسم دعم"},
        {"department_name":"الموارد البشرية","employees_count":1,"total_department_sales":0,"total_department_revenue":null,
         "average_sale_per_transaction":null,"total_department_salaries":4000.0,"revenue_to_salary_ratio":null,
         "active_sales_employees":0,"revenue_per_active_employee":0,"department_rating":"قسم دعم"}])");

    // Sellers: 3 employees, 6 sales, 1380; mean salary (3000 + 2000 + 1000)/3 = 2000, each
    // employee once; 460 revenue and 6/3 = 2 sales per employee. Omar has no position.
    const Json &positions = d["position_performance"];
    // Three groups and not four, since Omar's missing position makes none. The size is asserted
    // because reading past the end of a const Json array is undefined.
    ASSERT_EQ(positions.size(), 3u);
    // Averaging the salary over joined rows would count Salem and Khaled three times each and Rana
    // once: (9000 + 6000 + 1000) / 7 = 2285.71 instead of 2000.
    expectRow(positions[0], R"({"position_name":"بائع","department_name":"المبيعات والتسويق","employees_count":3,
        "total_position_sales":6,"total_position_revenue":1380.0,"average_sale_per_transaction":230.0,
        "average_position_salary":2000.0,"revenue_per_employee":460.0,"sales_per_employee":2.0})");
    // With no sales to sum, the revenue and the mean sale are null, while the two figures per
    // employee are 0. The expected row keeps that difference.
    expectRow(positions[2], R"({"position_name":"منسق","department_name":"الموارد البشرية","employees_count":1,
        "total_position_sales":0,"total_position_revenue":null,"average_sale_per_transaction":null,
        "average_position_salary":4000.0,"revenue_per_employee":0,"sales_per_employee":0.0})");

    // Salem: 3 sales, 1 closure, 1 return → 3·3 + 2·1 + 1 = 12. Khaled: 3 sales → 9.
    // Noura (finance): 2 closures, 1 sale → 3·2 + 2·1 = 8, amount 70 (not 70 per closure).
    const Json &active = d["most_active_employees"];
    // Omar, Layla and Rana have no sale, closure or return in the period, so they are left out of
    // this list and not shown with a score of 0.
    ASSERT_EQ(active.size(), 3u);
    // The total score is the plain count of actions, 3 + 1 + 1 = 5, next to the weighted one.
    expectRow(active[0], R"({"employee_name":"سالم","employee_code":"EMP-1","department_name":"المبيعات والتسويق",
        "position_name":"بائع","sales_count":3,"closures_count":1,"returns_handled":1,"weighted_activity_score":12,
        "total_activity_score":5,"total_sales_amount":1200.0,"activity_level":"نشاط ضعيف"})");
    // Khaled and Noura both have a plain count of 3, so their places come from the weighted score,
    // 9 against 8.
    EXPECT_EQ(active[1]["employee_name"], "خالد");
    EXPECT_EQ(active[1]["weighted_activity_score"], 9);
    expectRow(active[2], R"({"employee_name":"نورة","employee_code":"EMP-2","department_name":"الشؤون المالية",
        "position_name":"محاسب","sales_count":1,"closures_count":2,"returns_handled":0,"weighted_activity_score":8,
        "total_activity_score":3,"total_sales_amount":70.0,"activity_level":"نشاط ضعيف"})");

    // Every active employee, by department (none first), then sales amount.
    const Json &all = d["employees_by_activity"];
    ASSERT_EQ(all.size(), 6u);
    std::vector<std::string> order;
    for (const Json &row : all)
        order.push_back(row["employee_code"]);
    // The Arabic names sort by character: finance, then sales, then human resources. Within sales
    // the amounts fall from Salem's 1200 through Khaled's 180 to Rana, who sold nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"EMP-5", "EMP-2", "EMP-1", "EMP-3", "EMP-7", "EMP-4"}));
    // An employee without a department is put in the support category. His sales amount is 0 here,
    // whereas a department without sales shows null.
    expectRow(all[0], R"({"employee_name":"عمر","employee_code":"EMP-5","department_name":null,"position_name":null,
        "employee_category":"موظف في قسم دعم","sales_count":0,"closures_count":0,"returns_count":0,"total_sales_amount":0,
        "commission_rate":0,"commission_type":"none"})");
    EXPECT_EQ(all[1]["employee_category"], "موظف مالي نشط");
    EXPECT_EQ(all[2]["employee_category"], "موظف مبيعات نشط");
    // Index 4 is Rana, in the order checked above: in the sales department, but with nothing sold
    // in the period.
    EXPECT_EQ(all[4]["employee_category"], "موظف مبيعات غير نشط");
    EXPECT_EQ(all[4]["commission_type"], "none");   // Rana's commission is switched off

    // Inactive here means without activity in the period, not the status of the employee: Rana is
    // listed, and Huda, whose status is inactive, is not.
    EXPECT_EQ(d["inactive_sales_employees"].size(), 1u);
    EXPECT_EQ(d["inactive_sales_employees"][0]["employee_code"], "EMP-7");
    EXPECT_EQ(d["inactive_finance_employees"], Json::array());
    // Omar comes first and Layla second. The statistics below count just 1 support employee,
    // because that figure needs a department, while this list takes in Omar as well.
    ASSERT_EQ(d["support_department_employees"].size(), 2u);
    EXPECT_EQ(d["support_department_employees"][1]["employee_code"], "EMP-4");

    // 6 active; 3 sold, 2 closed; 3 departments, 3 positions; mean basic 16000/6 = 2666.67;
    // 4 in sales or finance, 1 in support (Omar has none); sales 1200 + 180 + 70 = 1450
    // (Huda's 1000 is not an active employee's); commissions: Salem 400·2.5 % + 600·2.5 % = 25,
    // Khaled 3 × 10 = 30 → 55.
    expectRow(d["employee_statistics"], R"({"total_active_employees":6,"employees_with_sales":3,"employees_with_closures":2,
        "total_departments":3,"total_positions":3,"average_basic_salary":2666.67,"sales_finance_employees":4,
        "support_department_employees":1,"total_company_sales":1450.0,"total_actual_commissions":55.0,
        "employees_with_commission":3})");
    // The two active, two inactive and one support count split the staff without overlap: 2 + 1 +
    // 1 + 0 + 2 = 6 active employees.
    expectRow(d["performance_summary"], R"({"total_active_employees":6,"active_sales_employees":2,"active_finance_employees":1,
        "inactive_sales_employees_count":1,"inactive_finance_employees_count":0,"support_employees_count":2,
        "employees_with_commission":3,"total_actual_commissions":55.0})");
}

// The rating follows the number of sales, not their amount: in the period test Salem sold for 1200
// in 3 sales and still gets the lowest label. Each sale here is worth 1, and the labels change at
// 5, 15, 30 and 50 sales.
TEST(LocalReportsEmployees, RatingsTakeTheHigherLabelAtEachThreshold)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 seller = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text(kSales), .basicSalary = 100});
    // The pairs 4 and 5, 14 and 15, and 49 and 50 stand on either side of a threshold; 30 is
    // tested at the threshold itself.
    const struct {
        int sales;
        const char *label;
    } cases[] = {{4, "ضعيف"}, {5, "مقبول"}, {14, "مقبول"}, {15, "جيد"}, {30, "جيد جداً"}, {49, "جيد جداً"}, {50, "ممتاز"}};
    // Carried over from case to case, so each one adds just the missing sales: 4, then 1, 9, 1,
    // 15, 19 and 1. The cases must stay in rising order, because a smaller number after a larger
    // one would remove nothing.
    int made = 0;
    for (const auto &c : cases) {
        for (; made < c.sales; ++made)
            addSale(db, {.at = "2025-05-05T10:00:00.000", .total = 1, .final = 1, .userId = seller});
        // Copied and not bound by reference, since the answer it is taken from is gone at the end
        // of the statement.
        const Json d = LocalFinancialReportsData().getEmployeePerformanceReport("2025-05-01", "2025-05-31")["data"];
        EXPECT_EQ(d["sales_performance"][0]["performance_rating"], c.label) << c.sales;
    }
}

TEST(LocalReportsEmployees, NoActiveEmployees)
{
    TempDatabase t;
    // One inactive employee instead of an empty table, so the test also shows that the status
    // keeps a person out of every list and count.
    addEmployee(t.db(), {.code = "EMP-9", .nameAr = "قديم", .status = "inactive"});
    const Json d = LocalFinancialReportsData().getEmployeePerformanceReport("2025-05-01", "2025-05-31")["data"];
    // Each list must be there as an empty array, not as null, so a reader can loop over it without
    // a special case.
    for (const char *key : {"sales_performance", "closure_performance", "salary_performance", "department_performance",
                            "position_performance", "most_active_employees", "employees_by_activity",
                            "inactive_sales_employees", "inactive_finance_employees", "support_department_employees"})
        EXPECT_EQ(d[key], Json::array()) << key;
    // The mean basic salary is null, since there is nothing to average; the counts and sums are 0.
    expectRow(d["employee_statistics"], R"({"total_active_employees":0,"employees_with_sales":0,"employees_with_closures":0,
        "total_departments":0,"total_positions":0,"average_basic_salary":null,"sales_finance_employees":0,
        "support_department_employees":0,"total_company_sales":0,"total_actual_commissions":0,"employees_with_commission":0})");
    expectRow(d["performance_summary"], R"({"total_active_employees":0,"active_sales_employees":0,"active_finance_employees":0,
        "inactive_sales_employees_count":0,"inactive_finance_employees_count":0,"support_employees_count":0,
        "employees_with_commission":0,"total_actual_commissions":0})");
}

// SQLite can hold text in a numeric column. The report must then agree with SUM, AVG, MIN and MAX
// as SQLite works them out, not fail and not drop the row.
TEST(LocalReportsEmployees, AnAmountThatIsNoNumberIsSummedAsSqliteSumsIt)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text(kSales),
                                          .position = text("بائع"), .basicSalary = 3000});
    addCommission(db, salem, 2.5, "percentage");
    // The closure id has no row in the closures table in this test; being set is enough for the
    // sale to count as closed and earn commission.
    addSale(db, {.at = "2025-02-10T10:00:00.000", .total = 400, .final = 400, .userId = salem, .closureId = 1});
    const qint64 odd = addSale(db, {.at = "2025-02-11T10:00:00.000", .userId = salem, .closureId = 1});
    // Written by a direct UPDATE after the insert. SQLite leaves "n/a" as text, because it cannot
    // be turned into a number.
    db.execute("UPDATE sales_invoices SET final_amount = 'n/a' WHERE id = ?", {odd});
    const Json d = LocalFinancialReportsData().getEmployeePerformanceReport("2025-02-01", "2025-02-28")["data"];
    // Text ranks above every number and adds nothing.
    expectRow(d["sales_performance"][0], R"({"employee_name":"سالم","employee_code":"EMP-1","position_name":"بائع",
        "department_name":"المبيعات والتسويق","total_sales":2,"total_sales_amount":400.0,"average_sale_amount":200.0,
        "highest_sale":"n/a","lowest_sale":400.0,"commission_rate":2.5,"commission_type":"percentage",
        "calculated_commission":10.0,"closed_sales_amount":400.0,"closed_sales_count":2,"performance_rating":"ضعيف",
        "commission_status":"لديه عمولة 2.5%"})");
    // The company's commission treats the text in the same way: 2.5 % of 400 is 10, and the odd
    // sale adds nothing although it is closed.
    EXPECT_EQ(d["employee_statistics"]["total_actual_commissions"], 10.0);
}
