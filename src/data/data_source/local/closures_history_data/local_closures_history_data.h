#pragma once

#include "core/services/database.h"

#include <QString>

// The local data source of the closures history screen: past shift closings with their
// cashier's user name, filtered, with column totals, and one closing's details. Answers
// result maps and throws nothing.
class LocalClosuresHistoryData {
public:
    // Each filter applies only when it is a non-empty text: cashier name (contains),
    // closing number (the id contains it), first and last closing date ("yyyy-MM-dd",
    // compared with the date of shift_end_date, both included) and user id. Rows newest
    // closing first. {"status": "success", "data": [rows with "user_name"], "totals": ...}
    // or {"status": "error", "message", "data": [], "totals": {}}.
    Json getClosuresHistory(const QString &cashierName, const QString &closureNumber, const QString &startDate,
                            const QString &endDate, const QString &userId);

    // {"status": "success", "closure_info": row}; {"status": "error", "message": ...}
    // when there is no such closing or the read fails.
    Json getClosureDetails(qint64 closureId);

    // The sums over the rows of total_cash_sales, total_network_sales,
    // total_deferred_sales, total_returns, expected_cash, actual_cash and cash_difference
    // (null 0, numeric texts as numbers, other texts 0).
    static Json _calculateTotals(const SqlRows &rows);
};
