#pragma once

#include "data/data_source/remote/remote_data_source.h"

#include <optional>

// The financial reports of Online mode. Each builds its form from the filters given
// (a filter not given is left out) and always answers a map: a failed request becomes
// {"status": "failure"}.
class OnlineFinancialReportsData : public RemoteDataSource {
public:
    using BranchId = std::optional<qint64>;  // none: all branches
    using Date = std::optional<QString>;     // "yyyy-MM-dd"; none: no bound

    explicit OnlineFinancialReportsData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<Json> getSalesReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getPurchasesReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getExpensesReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getSalariesReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getEmployeePerformanceReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getProfitLossReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getTaxReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getReturnsReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getSuppliersReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getCustomersReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getCashFlowReport(BranchId branchId = {}, Date fromDate = {}, Date toDate = {});
    QCoro::Task<Json> getTopSellingItemsReport(BranchId branchId, Date fromDate, Date toDate, qint64 limit);
    // No period: stock is valued as it stands.
    QCoro::Task<Json> getInventoryValuationReport(BranchId branchId = {});

private:
    QCoro::Task<Json> report(Endpoint endpoint, BranchId branchId, Date fromDate, Date toDate,
                             std::optional<qint64> limit = {});
};
