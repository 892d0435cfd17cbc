#pragma once

#include "controller/financial_reports/financial_reports_source.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// The report groups of the financial reports screen and the views inside them. Each view
// reads one report of the source afresh when built, shows above its figures whether they
// are not the chosen period's, and changes nothing; the groups add the reload buttons.
namespace report_views {

// Group 0: profit and loss, the revenue chart, expenses, sales, KPIs, quick statistics, purchases.
QWidget *basicGroup(FinancialReportsSource &source);
// Group 1: reload buttons, cash flow, inventory valuation, best sellers.
QWidget *advancedGroup(FinancialReportsSource &source);
// Group 2: reload buttons, customers, suppliers.
QWidget *partiesGroup(FinancialReportsSource &source);
// Group 3: reload buttons, returns, tax, employee performance.
QWidget *otherGroup(FinancialReportsSource &source);
// The body of a group by its index; an empty widget for any other index.
QWidget *group(FinancialReportsSource &source, int index);
// The same body as the parts of its column, each built when called (the screen builds
// them one per turn of the event loop); none for any other index.
using Part = std::function<QWidget *()>;
std::vector<Part> groupParts(FinancialReportsSource &source, int index);
inline constexpr int kGroupSpacing = 20;

QWidget *profitLossSummary(const FinancialReportsSource &source);
QWidget *revenueChart(const FinancialReportsSource &source);
QWidget *expensesBreakdown(const FinancialReportsSource &source);
QWidget *salesSection(const FinancialReportsSource &source);
QWidget *purchasesSection(const FinancialReportsSource &source);
QWidget *kpiCards(const FinancialReportsSource &source);
QWidget *quickStats(const FinancialReportsSource &source);
QWidget *cashFlowReport(const FinancialReportsSource &source);
QWidget *inventoryReport(const FinancialReportsSource &source);
QWidget *topSellingReport(FinancialReportsSource &source);
QWidget *customersReport(const FinancialReportsSource &source);
QWidget *suppliersReport(const FinancialReportsSource &source);
QWidget *returnsReport(const FinancialReportsSource &source);
QWidget *taxReport(const FinancialReportsSource &source);
QWidget *employeePerformanceReport(const FinancialReportsSource &source);

// A column of parts, the nulls left out.
QWidget *column(const std::vector<QWidget *> &parts, int spacing = 16);
// A row of reload buttons (label key, icon, report key), each reloading its report only.
QWidget *reloadButtons(FinancialReportsSource &source, const std::vector<std::vector<const char *>> &buttons);
// A view: the notice of its report above its figures.
QWidget *view(const FinancialReportsSource::Report &report, QWidget *content, bool periodless = false);
// Whether the report's read failed with no figures held: then it shows none at all.
bool unread(const FinancialReportsSource::Report &report);
// What stands, once, in place of the views of an unread report: its title and notice over
// the failure and Read again of the screen's status overlay, which reads it again.
QWidget *unreadReport(FinancialReportsSource &source, const QString &key);
inline constexpr int kUnreadHeight = 440;   // the failure's picture, its words and the button

} // namespace report_views
