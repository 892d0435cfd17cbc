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

// An empty map with room for a report's members: an ordered map that grows copies what it
// already holds (its pairs keep a const key), and a report's lists hold thousands of rows.
Json reportMap(std::size_t members = 32);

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

// The days from..to, both included, are read as `col >= from AND col < dayAfter(to)`,
// which an index on the column serves (DATE(col) BETWEEN cannot); a time stored as
// "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss" falls inside exactly when its day does.
QString dayAfter(const QString &day);              // text that is no "yyyy-MM-dd" day: as given
SqlParams days(const QString &from, const QString &to);   // {from, dayAfter(to)}

QString errorText(const std::exception &e);

// A period with its comparison window: the same number of days just before it.
struct Period {
    QString from;
    QString to;
    qint64 days = 0;
    QString previousFrom;
    QString previousTo;
};
// Missing days default to the first and the last day of the current month; throws
// std::runtime_error for a day that is no "yyyy-MM-dd".
Period comparedPeriod(const QString &fromDate, const QString &toDate);
// The period and both totals, the way every compared report ends.
void putPeriodTotals(Json &report, const Period &p, double total, double previousTotal);
// {"error": text}, the answer of a basic report that failed.
Json errorMap(const std::string &text);

// The answers of an advanced report: {"status": "success", "data": data}, or
// {"status": "failure", "message": prefix and the error's text}.
Json success(Json data);
Json failure(const char *prefix, const std::exception &e);
// {"from_date": from, "to_date": to}
Json periodMap(const QString &from, const QString &to);

} // namespace report_query
