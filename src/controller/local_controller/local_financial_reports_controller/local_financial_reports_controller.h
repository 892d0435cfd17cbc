#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The state behind the Local financial reports: the period, one map per report with
// its own status and the period it was loaded for, the print-busy flag and the
// report-group tabs.
class LocalFinancialReportsController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
};

class LocalFinancialReportsControllerImp : public LocalFinancialReportsController {
    Q_OBJECT
public:
    explicit LocalFinancialReportsControllerImp(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    // The outcome of the load that finished last.
    StatusRequest statusRequest = StatusRequest::none;
    Json profitLossData = Json::object();
    Json salesData = Json::object();
    Json purchasesData = Json::object();
    Json expensesData = Json::object();
    Json salariesData = Json::object();
    Json cashFlowData = Json::object();
    Json inventoryData = Json::object();
    Json topSellingData = Json::object();
    Json customersData = Json::object();
    Json suppliersData = Json::object();
    Json returnsData = Json::object();
    Json taxData = Json::object();
    Json employeePerformanceData = Json::object();
    QDate startDate;
    QDate endDate;
    QString selectedPeriod = QStringLiteral("month");
    int topItemsLimit = 20;
    bool isPrinting = false;
    QStringList reportTabs;
    int currentTabIndex = 0;

    // Each report's own state, so that one failure is not hidden by a later success and
    // figures are never shown or printed under a period they were not loaded for.
    struct Loaded {
        StatusRequest status = StatusRequest::none;
        QDate from, to;   // the period of the figures held; invalid before the first success
    };
    // By report key ("profit_loss" ... "employee_performance", and "salaries").
    Loaded loaded(const QString &reportKey) const;
    // Whether the map of the key holds figures of the current period.
    bool isCurrent(const QString &reportKey) const;
    // The map of the key; nullptr for an unknown key.
    const Json *reportData(const QString &reportKey) const;

    void clearAllData();
    void setPeriod(const QString &name);
    void setCustomDateRange(const QDate &start, const QDate &end);
    void changeTab(int index);
    void setTopItemsLimit(int limit);

    QCoro::Task<> loadAllReports();
    QCoro::Task<> loadAdvancedReports();
    // "Update Report": the five basic reports, then the eight advanced ones.
    QCoro::Task<> loadCompleteReports();
    // One report by its key (also "salaries").
    QCoro::Task<> loadReport(QString reportKey);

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

    // Prints the report as an A4 PDF by the print settings. A report not loaded for the
    // current period is loaded first; one that cannot be is not printed.
    QCoro::Task<> printFinancialReport(QString reportType);

private:
    Json *mapOf(const QString &reportKey);
    std::map<QString, Loaded> m_loaded;
};
