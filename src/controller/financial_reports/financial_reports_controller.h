#pragma once

#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// What the financial reports screen reads and calls in either mode: the period, one map
// per report with its own status and the period (and branch) it was loaded for, the
// print-busy flag and the report-group tabs. Where the figures come from and whose name
// heads the printout is each mode's own.
class FinancialReportsControllerBase : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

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
    // figures are never shown or printed under a period or branch they were not loaded for.
    struct Loaded {
        StatusRequest status = StatusRequest::none;
        QDate from, to;   // the period of the figures held; invalid before the first success
        QString scope;    // the branch of the figures held ("all" for every branch; empty in Local mode)
        bool held = false;  // a successful answer is held
        QString message;    // why the last load failed; empty otherwise
    };
    // By report key ("profit_loss" ... "employee_performance", and "salaries").
    Loaded loaded(const QString &reportKey) const;
    // Whether the map of the key holds figures of the current period and branch.
    bool isCurrent(const QString &reportKey) const;
    // The map of the key; nullptr for an unknown key.
    const Json *reportData(const QString &reportKey) const;
    // The branch that a load started now would be for; empty in Local mode.
    virtual QString currentScope() const { return {}; }

    void clearAllData();
    void setPeriod(const QString &name);
    void setCustomDateRange(const QDate &start, const QDate &end);
    void changeTab(int index);
    void setTopItemsLimit(int limit);

    // The basic reports one after another: profit and loss, sales, purchases, expenses
    // and salaries.
    QCoro::Task<> loadAllReports();
    // Cash flow, inventory, top-selling items, customers, suppliers, returns, tax and
    // employee performance.
    QCoro::Task<> loadAdvancedReports();
    // "Update Report": the basic reports, then the advanced ones.
    QCoro::Task<> loadCompleteReports();
    // One report by its key (also "salaries"), as the mode reads it.
    virtual QCoro::Task<> loadReport(QString reportKey) = 0;

    // Each report by name.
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
    // current period and branch is loaded first; one that cannot be is not printed.
    QCoro::Task<> printFinancialReport(QString reportType);

protected:
    struct PrintCompany {
        QString name;   // in the interface language; may be empty
        QImage logo;    // null: the application's own logo
    };
    // The company at the head of every page; nothing when the print cannot go on.
    virtual QCoro::Task<std::optional<PrintCompany>> companyForPrint() = 0;
    // The branch line of the page header; empty: none.
    virtual QString branchLabel() const { return {}; }
    // The map as the report body reads it.
    virtual Json printable(const QString &reportKey, const Json &map) const;
    // Held while "Update Report" runs: what the mode's loads may share meanwhile.
    virtual std::shared_ptr<void> shareReads() { return nullptr; }
    // How the console names a load sequence ("loadAllReports" ...) at its start and end.
    virtual QString loadNote(const char *sequence, bool starting) const;

    Json *mapOf(const QString &reportKey);
    // Records the outcome of a load of the key started for this period and branch.
    void settle(const QString &reportKey, StatusRequest outcome, const QDate &from, const QDate &to,
                const QString &scope = {}, const QString &message = {});
    std::map<QString, Loaded> m_loaded;
};
