/*
 * Fetches the financial reports of Online mode. Each public method picks an endpoint and passes
 * its filters to report, which builds the form, posts it and turns the reply into one Json for the
 * caller. The filter keys are therefore spelled in one place, and a change to them reaches every
 * report.
 */
#include "data/data_source/remote/financial_reports_data/online_financial_reports_data.h"

#include "core/constant/link_api.h"

// Builds the form from the filters that are set. Branch 3 with a limit of 10 and no dates gives
// {"limit": "10", "branch_id": "3"}: numbers travel as text, and an unset filter is left out
// altogether.
QCoro::Task<Json> OnlineFinancialReportsData::report(Endpoint endpoint, BranchId branchId, Date fromDate,
                                                     Date toDate, std::optional<qint64> limit)
{
    Json form = Json::object();
    if (fromDate)
        form["from_date"] = fromDate->toStdString();
    if (toDate)
        form["to_date"] = toDate->toStdString();
    // The test is for presence, not value, so a limit of 0 is still sent, as "0".
    if (limit)
        form["limit"] = std::to_string(*limit);
    if (branchId)
        form["branch_id"] = std::to_string(*branchId);
    // replyOrFailure takes the pending request and yields Json for a failure too, so callers have
    // no RequestResult to unpack.
    return replyOrFailure(post(endpoint, std::move(form)));
}

QCoro::Task<Json> OnlineFinancialReportsData::getSalesReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::salesReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getPurchasesReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::purchasesReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getExpensesReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::expensesReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getSalariesReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::salariesReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getEmployeePerformanceReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::employeePerformanceReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getProfitLossReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::profitLossReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getTaxReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::taxReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getReturnsReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::returnsReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getSuppliersReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::suppliersReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getCustomersReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::customersReport, branchId, std::move(fromDate), std::move(toDate));
}

QCoro::Task<Json> OnlineFinancialReportsData::getCashFlowReport(BranchId branchId, Date fromDate, Date toDate)
{
    return report(&AppLink::cashFlowReport, branchId, std::move(fromDate), std::move(toDate));
}

// The one report that passes a limit; the others leave it unset, so their forms carry no "limit"
// key.
QCoro::Task<Json> OnlineFinancialReportsData::getTopSellingItemsReport(BranchId branchId, Date fromDate, Date toDate,
                                                                       qint64 limit)
{
    return report(&AppLink::topSellingItemsReport, branchId, std::move(fromDate), std::move(toDate), limit);
}

QCoro::Task<Json> OnlineFinancialReportsData::getInventoryValuationReport(BranchId branchId)
{
    // Both dates are passed unset, so the form holds branch_id at most and is empty without a
    // branch.
    return report(&AppLink::inventoryValuationReport, branchId, {}, {});
}
