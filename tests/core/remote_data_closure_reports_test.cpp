/*
 * Checks the forms posted by the cashier closure calls and the financial report calls. The closure
 * test passes ready maps, while the report test builds a table of calls: a loop adds two rows per
 * entry of periodReports, then the reports with other arguments and the edge cases are appended.
 * One checkCalls run at the end executes that table, so the data object must live until then.
 */
#include "data/data_source/remote/cashier_closure_data/online_cashier_closure_data.h"
#include "data/data_source/remote/financial_reports_data/online_financial_reports_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

using ClosureAndReportsData = RemoteDataTest;

TEST_F(ClosureAndReportsData, CashierClosurePostsTheCallersForms)
{
    OnlineCashierClosureData closure(crud);
    checkCalls({
        {"getCashierSummaryByUser", [&] { return closure.getCashierSummaryByUser(map(R"({"user_id":"4","branch_id":"2"})")); },
         "/cashier_closure/get_cashier_summary_by_user.php", "user_id=4&branch_id=2"},
        {"getClosuresHistory",
         [&] {
             // The line break falls between two JSON tokens, so it is plain whitespace and does
             // not reach the form. Filters given as empty text are still posted, as in
             // cashier_name= and to_date=.
             return closure.getClosuresHistory(map(R"({"branch_id":"2","user_id":"4","user_type":"admin","cashier_name":"",
                 "id":"","from_date":"2025-01-01","to_date":""})"));
         },
         "/cashier_closure/get_closures_history.php",
         "branch_id=2&user_id=4&user_type=admin&cashier_name=&id=&from_date=2025-01-01&to_date="},
    });
}

TEST_F(ClosureAndReportsData, ReportsPostOnlyTheFiltersGivenAndAnswerAFailureMap)
{
    OnlineFinancialReportsData reports(crud);
    using Report = QCoro::Task<Json> (OnlineFinancialReportsData::*)(OnlineFinancialReportsData::BranchId,
                                                                      OnlineFinancialReportsData::Date,
                                                                      OnlineFinancialReportsData::Date);
    // One pointer type covers these reports because they share a signature. Top selling takes an
    // extra limit and inventory valuation takes just a branch, so their rows are written by hand
    // below.
    const std::vector<std::pair<Report, QString>> periodReports = {
        {&OnlineFinancialReportsData::getSalesReport, "/reports/sales_report.php"},
        {&OnlineFinancialReportsData::getPurchasesReport, "/reports/purchases_report.php"},
        {&OnlineFinancialReportsData::getExpensesReport, "/reports/expenses_report.php"},
        {&OnlineFinancialReportsData::getSalariesReport, "/reports/salaries_report.php"},
        {&OnlineFinancialReportsData::getEmployeePerformanceReport, "/reports/employee_performance_report.php"},
        {&OnlineFinancialReportsData::getProfitLossReport, "/reports/profit_loss_report.php"},
        {&OnlineFinancialReportsData::getTaxReport, "/reports/tax_report.php"},
        {&OnlineFinancialReportsData::getReturnsReport, "/reports/returns_report.php"},
        {&OnlineFinancialReportsData::getSuppliersReport, "/reports/suppliers_report.php"},
        {&OnlineFinancialReportsData::getCustomersReport, "/reports/customers_report.php"},
        {&OnlineFinancialReportsData::getCashFlowReport, "/reports/cash_flow_report.php"},
    };
    std::vector<RemoteCall> calls;
    for (const auto &[report, path] : periodReports) {
        // The path splits at its slashes into an empty text, reports and sales_report.php, so the
        // section from field 2 on is the file name, which labels the row.
        const std::string name = path.section('/', 2).toStdString();
        // The capture report = report copies the member pointer into the lambda, which runs after
        // the loop has ended; reports is held by reference. The branch is the first argument but
        // the last field of the form.
        calls.push_back({name + " for branch 3 in January",
                         [&, report = report] { return asResult((reports.*report)(3, "2025-01-01", "2025-01-31")); },
                         path, "from_date=2025-01-01&to_date=2025-01-31&branch_id=3"});
        // Empty braces mean no filter, and the field is then left out altogether.
        calls.push_back({name + " for all branches, no period",
                         [&, report = report] { return asResult((reports.*report)({}, {}, {})); }, path, ""});
    }
    const QString topSelling = "/reports/top_selling_items_report.php";
    const QString valuation = "/reports/inventory_valuation_report.php";
    // An absent filter and an empty one differ: {} drops the field, while branch 0 and empty dates
    // are posted as from_date=&to_date=&branch_id=0. The limit of 20 is posted even with no
    // filter, and otherwise sits between the dates and the branch.
    calls.insert(calls.end(), {
        {"sales report from a date only", [&] { return asResult(reports.getSalesReport({}, "2025-01-01", {})); },
         "/reports/sales_report.php", "from_date=2025-01-01"},
        {"sales report with empty dates", [&] { return asResult(reports.getSalesReport(0, "", "")); },
         "/reports/sales_report.php", "from_date=&to_date=&branch_id=0"},
        {"top selling for branch 3 in January", [&] { return asResult(reports.getTopSellingItemsReport(3, "2025-01-01", "2025-01-31", 20)); },
         topSelling, "from_date=2025-01-01&to_date=2025-01-31&limit=20&branch_id=3"},
        {"top selling, no filter", [&] { return asResult(reports.getTopSellingItemsReport({}, {}, {}, 20)); }, topSelling,
         "limit=20"},
        {"inventory valuation for branch 2", [&] { return asResult(reports.getInventoryValuationReport(2)); }, valuation,
         "branch_id=2"},
        {"inventory valuation, all branches", [&] { return asResult(reports.getInventoryValuationReport()); }, valuation, ""},
    });
    checkCalls(calls, FailureAnswer::failureMap);
}

} // namespace
