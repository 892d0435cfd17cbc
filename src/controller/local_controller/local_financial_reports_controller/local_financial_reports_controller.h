#pragma once

#include "controller/financial_reports/financial_reports_controller.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

// The state behind the Local financial reports (FinancialReportsControllerBase), its
// figures read from the shop's own database.
class LocalFinancialReportsController : public FinancialReportsControllerBase {
    Q_OBJECT
public:
    using FinancialReportsControllerBase::FinancialReportsControllerBase;
};

class LocalFinancialReportsControllerImp : public LocalFinancialReportsController {
    Q_OBJECT
public:
    explicit LocalFinancialReportsControllerImp(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    QCoro::Task<> loadAllReports() override;
    QCoro::Task<> loadAdvancedReports() override;
    // "Update Report": the five basic reports, then the eight advanced ones.
    QCoro::Task<> loadCompleteReports() override;
    // One report by its key (also "salaries").
    QCoro::Task<> loadReport(QString reportKey) override;

    QCoro::Task<> getProfitLossReport() { return loadReport(QStringLiteral("profit_loss")); }
    QCoro::Task<> getSalesReport() { return loadReport(QStringLiteral("sales")); }
    QCoro::Task<> getPurchasesReport() { return loadReport(QStringLiteral("purchases")); }
    QCoro::Task<> getExpensesReport() { return loadReport(QStringLiteral("expenses")); }
    QCoro::Task<> getSalariesReport() { return loadReport(QStringLiteral("salaries")); }
    QCoro::Task<> getCashFlowReport() { return loadReport(QStringLiteral("cash_flow")); }
    QCoro::Task<> getInventoryValuationReport() { return loadReport(QStringLiteral("inventory")); }
    QCoro::Task<> getTopSellingItemsReport() { return loadReport(QStringLiteral("top_selling")); }
    QCoro::Task<> getCustomersReport() { return loadReport(QStringLiteral("customers")); }
    QCoro::Task<> getSuppliersReport() { return loadReport(QStringLiteral("suppliers")); }
    QCoro::Task<> getReturnsReport() { return loadReport(QStringLiteral("returns")); }
    QCoro::Task<> getTaxReport() { return loadReport(QStringLiteral("tax")); }
    QCoro::Task<> getEmployeePerformanceReport() { return loadReport(QStringLiteral("employee_performance")); }

protected:
    QCoro::Task<std::optional<PrintCompany>> companyForPrint() override;
};
