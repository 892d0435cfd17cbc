#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

// The report queries of Local mode: one read-only operation per financial report, each
// a fixed series of SQL aggregates on the shared connection (no transaction), answering
// one map whose keys, column aliases and value kinds the report screens and PDFs read by
// name. Every call is synchronous; the report controller runs it on the database worker
// (SqliteService::run) so the interface thread stays free.
//
// Periods are "yyyy-MM-dd" texts, both days included. A time-stamped row belongs to the
// period by the date part of its stamp, so a row stamped at 23:59 of the last day counts.
// Sums never multiply through joins: each child table is aggregated on its own before it
// meets its parent.
class LocalFinancialReportsData {
public:
    // Five basic reports. The first four answer the report map itself, or {"error": text};
    // the salaries report answers {"status": "success", "data": map} or
    // {"status": "failure", "message": text}. None throws, not even when the database
    // cannot be opened.

    // Missing (empty) first or last day: every row counts.
    Json getProfitLossReport(const QString &fromDate = {}, const QString &toDate = {});
    // Missing days default to the first and the last day of the current month.
    Json getSalesReport(const QString &fromDate = {}, const QString &toDate = {});
    Json getPurchasesReport(const QString &fromDate = {}, const QString &toDate = {});
    Json getExpensesReport(const QString &fromDate = {}, const QString &toDate = {});
    // Both days required.
    Json getSalariesReport(const QString &fromDate, const QString &toDate);

    // Eight advanced reports: {"status": "success", "data": map} or {"status": "failure",
    // "message": the report's Arabic prefix and the error's text}. A failure to open the
    // database is not turned into a map: it reaches the caller as the exception.
    Json getCashFlowReport(const QString &startDate, const QString &endDate);
    Json getInventoryValuationReport();
    // A null (or empty) start is the first day of the current month, a null end today.
    Json getTopSellingItemsReport(const QString &startDate, int limit, const QString &endDate);
    // An invalid start is the first day of the current month; an invalid end is now
    // (customers) or the last day of the current month (suppliers). Only the date part
    // of each is used.
    Json getCustomersReport(const QDateTime &start, const QDateTime &end);
    Json getSuppliersReport(const QDateTime &start, const QDateTime &end);
    Json getReturnsReport(const QString &startDate, const QString &endDate);
    // Both dates pass through parseDate(); "period" keeps the texts as received.
    Json getTaxReport(const QString &startDate, const QString &endDate);
    Json getEmployeePerformanceReport(const QString &startDate, const QString &endDate);

    // "d/M/yyyy" or "yyyy-MM-dd" in, "yyyy-MM-dd" out; today's local date for anything
    // else. Never fails.
    static QString parseDate(const QString &text);
};
