/*
 * Turns query results and period texts into the JSON and dates that reports are built from. Rows
 * are read into JSON, numbers are taken out of it and rounded, and the finished data or the
 * exception that stopped it is wrapped as the answer. A compared period fills in missing days from
 * the clock's current month, parses both ends and derives the comparison window from their length.
 * These functions keep no state of their own between calls.
 */
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include "core/functions/money.h"
#include "platform/clock.h"

#include <stdexcept>

namespace report_query {

Json rows(Database &db, std::string_view sql, const SqlParams &params)
{
    SqlRows read = db.query(sql, params);
    Json list = Json::array();
    list.get_ref<Json::array_t &>().reserve(read.size());
    for (SqlRow &row : read)
        list.push_back(std::move(row));
    return list;
}

Json firstRow(Database &db, std::string_view sql, const SqlParams &params)
{
    SqlRow row = db.queryFirst(sql, params);
    // A statement without rows gives null here; the empty object lets callers look up members
    // without testing for null first.
    return row.is_null() ? Json::object() : row;
}

Json reportMap(std::size_t members)
{
    Json map = Json::object();
    map.get_ref<Json::object_t &>().reserve(members);
    return map;
}

double number(const Json &value)
{
    return sqlvalue::number(value, 0);
}

qint64 integer(const Json &value)
{
    return sqlvalue::integer(value, 0);
}

double round2(double value)
{
    return money_round::cents(value);
}

double growthRate(double current, double previous)
{
    // 150 against 100 gives 50. A previous total of zero or below gives 0, which avoids dividing
    // by zero and a rate whose sign is turned round by a negative base.
    return previous > 0 ? (current - previous) / previous * 100 : 0.0;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate requireDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw std::runtime_error("Invalid date format: " + text.toStdString());
    return date;
}

QDate today()
{
    return Clock::current().now().date();
}

QDate firstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate lastOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

QString dayAfter(const QString &day)
{
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? dateText(date.addDays(1)) : day;
}

SqlParams days(const QString &from, const QString &to)
{
    return {from, dayAfter(to)};
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

Period comparedPeriod(const QString &fromDate, const QString &toDate)
{
    const QDate day = today();
    Period p;
    // Each end is defaulted on its own, so a given start can be paired with the last day of the
    // current month.
    p.from = fromDate.isEmpty() ? dateText(firstOfMonth(day)) : fromDate;
    p.to = toDate.isEmpty() ? dateText(lastOfMonth(day)) : toDate;
    const QDate first = requireDate(p.from);
    const QDate last = requireDate(p.to);
    // daysTo counts the steps between the dates, so 1 added makes both ends count: 2024-03-01 to
    // 2024-03-31 is 30 steps and 31 days.
    p.days = first.daysTo(last) + 1;
    // Moving both ends back by the full length makes the earlier window end on the day before the
    // first: those 31 days of March are compared with 2024-01-30 to 2024-02-29.
    p.previousFrom = dateText(first.addDays(-p.days));
    p.previousTo = dateText(last.addDays(-p.days));
    return p;
}

void putPeriodTotals(Json &report, const Period &p, double total, double previousTotal)
{
    report["current_period_total"] = total;
    report["previous_period_total"] = previousTotal;
    report["from_date"] = p.from.toStdString();
    report["to_date"] = p.to.toStdString();
    report["period_days"] = p.days;
}

Json errorMap(const std::string &text)
{
    return Json{{"error", text}};
}

Json success(Json data)
{
    return Json{{"status", "success"}, {"data", std::move(data)}};
}

Json failure(const char *prefix, const std::exception &e)
{
    return Json{{"status", "failure"}, {"message", std::string(prefix) + e.what()}};
}

Json periodMap(const QString &from, const QString &to)
{
    return Json{{"from_date", from.toStdString()}, {"to_date", to.toStdString()}};
}

} // namespace report_query
