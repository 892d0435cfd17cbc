#pragma once

#include "core/services/database.h"

#include <QDate>
#include <QString>

#include <exception>

// Small pieces shared by the report queries of LocalFinancialReportsData.
namespace report_query {

// Every row of the statement, as a JSON list of row maps.
Json rows(Database &db, std::string_view sql, const SqlParams &params = {});
// The first row, or an empty map when the statement yields none.
Json firstRow(Database &db, std::string_view sql, const SqlParams &params = {});

// A value read as a decimal number; null, missing or unreadable give 0.
double number(const Json &value);
// A value read as a whole number; null, missing or unreadable give 0.
qint64 integer(const Json &value);
// Rounds to two decimals the way the reports print them ("%.2f" read back).
double round2(double value);
// (current − previous) / previous × 100 when previous is above 0, else 0.
double growthRate(double current, double previous);

QString dateText(const QDate &date);   // "yyyy-MM-dd"
// A "yyyy-MM-dd" text as a date; throws std::runtime_error when it is not one.
QDate requireDate(const QString &text);
QDate today();
QDate firstOfMonth(const QDate &day);
QDate lastOfMonth(const QDate &day);

QString errorText(const std::exception &e);

} // namespace report_query
