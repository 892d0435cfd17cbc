/*
 * Lists past closings under optional filters, adds up the listed rows, and reads a single closing
 * by its id. Both reads answer a status map and turn an exception into an error map with a
 * translated text. The totals are computed in memory from the rows just read, so they always cover
 * the filtered list and not the whole table.
 */
#include "data/data_source/local/closures_history_data/local_closures_history_data.h"

#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"
#include "data/data_source/local/local_fields.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <exception>
#include <string>
#include <utility>

namespace {

// Totals key → summed column.
const std::pair<const char *, const char *> kTotals[] = {
    {"total_cash_sales", "total_cash_sales"},   {"total_network_sales", "total_network_sales"},
    {"total_deferred_sales", "total_deferred_sales"}, {"total_returns", "total_returns"},
    {"total_expected_cash", "expected_cash"},   {"total_actual_cash", "actual_cash"},
    {"total_cash_difference", "cash_difference"}};

// A missing, null or non-numeric cell counts as 0, so one odd row doesn't stop the totals. A
// numeric text such as " 12.5 " counts as 12.5.
double cellValue(const Json &row, const char *column)
{
    const auto it = row.find(column);
    if (it == row.end() || it->is_null())
        return 0.0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

QString describe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// A failure as the user is told it: what was being done, then why, in the screen's language.
std::string failureText(const QString &what, const std::exception &e)
{
    return (what + database_fault::userText(e)).toStdString();
}

} // namespace

Json LocalClosuresHistoryData::getClosuresHistory(const QString &cashierName, const QString &closureNumber,
                                                  const QString &startDate, const QString &endDate, const QString &userId)
{
    try {
        // The LEFT JOIN keeps closings whose user has no myadmin row, with a null user_name. WHERE
        // 1 = 1 lets each filter below append its own AND, whichever of them are set.
        std::string sql = "SELECT cc.*, m.name AS user_name FROM cashier_closures cc LEFT JOIN myadmin m ON cc.user_id = m.id "
                          "WHERE 1 = 1";
        // Values are bound by position, so each filter adds its clause and its value together, in
        // the same order.
        SqlParams params;
        if (!userId.isEmpty()) {
            sql += " AND cc.user_id = ?";
            params.emplace_back(userId);
        }
        if (!cashierName.isEmpty()) {
            sql += " AND cc.cashier_name LIKE ? ESCAPE '\\'";
            params.emplace_back(local_fields::likeContains(cashierName));
        }
        if (!closureNumber.isEmpty()) {
            sql += " AND cc.id LIKE ? ESCAPE '\\'";
            params.emplace_back(local_fields::likeContains(closureNumber));
        }
        // Whole days as a range on the stored text, so an index can serve it; both the
        // "T" and the space form of a time fall inside when their day does.
        if (!startDate.isEmpty()) {
            sql += " AND cc.shift_end_date >= ?";
            params.emplace_back(startDate);
        }
        if (!endDate.isEmpty()) {
            // For an end date of 2024-03-05 the bound is the following day, so a shift ended at
            // 2024-03-05T23:59:59 is included. A <= on the date itself would drop it, because a
            // longer text sorts after its own prefix.
            sql += " AND cc.shift_end_date < ?";
            params.emplace_back(report_query::dayAfter(endDate));
        }
        sql += " ORDER BY cc.shift_end_date DESC, cc.id DESC";

        const SqlRows rows = SqliteService::db().query(sql, params);
        Json totals = _calculateTotals(rows);
        Json data = Json::array();
        for (const SqlRow &row : rows)
            data.push_back(row);
        return Json{{"status", "success"}, {"data", std::move(data)}, {"totals", std::move(totals)}};
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in getClosuresHistory: ") + describe(e));
        return Json{{"status", "error"},
                    {"message", failureText(trKey("closures_read_error"), e)},
                    {"data", Json::array()},
                    {"totals", Json::object()}};
    }
}

Json LocalClosuresHistoryData::getClosureDetails(qint64 closureId)
{
    try {
        SqlRow row = SqliteService::db().queryFirst("SELECT * FROM cashier_closures WHERE id = ?", {closureId});
        // A missing row is an ordinary answer here: it is returned, not thrown, so nothing is
        // logged.
        if (row.is_null())
            return Json{{"status", "error"}, {"message", trKey("698").toStdString()}};
        return Json{{"status", "success"}, {"closure_info", std::move(row)}};
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in getClosureDetails: ") + describe(e));
        return Json{{"status", "error"},
                    {"message", failureText(trKey("699") + QStringLiteral(": "), e)}};
    }
}

// Without rows each key is still present with 0.0, whereas a failed read answers an empty totals
// object.
Json LocalClosuresHistoryData::_calculateTotals(const SqlRows &rows)
{
    Json totals = Json::object();
    for (const auto &[key, column] : kTotals) {
        double sum = 0.0;
        for (const SqlRow &row : rows)
            sum += cellValue(row, column);
        totals[key] = sum;
    }
    return totals;
}
