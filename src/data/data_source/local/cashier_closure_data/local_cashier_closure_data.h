#pragma once

#include "core/services/database.h"

#include <QString>

#include <optional>

// The local data source of cashier shifts: the open shift's summary, the closing that
// claims the shift's sales and sales returns, and the read of one closing. Its
// operations raise errors (OperationError with a translated text) instead of answering
// error maps.
//
// A shift belongs to one user and runs from the end of his last closing (the first one:
// from his oldest unclaimed document) to now; it counts his sales and sales returns that no closing has
// claimed yet (closure_id null, 0 or empty), created_at compared as text, both ends
// included.
class LocalCashierClosureData {
public:
    // The open shift of the user (the cash part of a card-and-cash sale counts as cash
    // sales, its remainder as network sales): {"cash_sales", "network_sales", "deferred_sales",
    // "exchange_sales", "cash_returns", "exchange_returns", "total_returns" (each
    // {"total", "count"}), "last_closure_balance", "current_cash_balance", "period_info"}.
    // Throws OperationError(text 693 + the cause); reads only.
    Json getCashierSummaryByUser(const QString &userId);

    // Closes the shift of data["user_id"] ("cashier_name", "opening_balance" and
    // "actual_cash" as numbers or numeric texts, optional "notes") in one transaction:
    // writes the cashier_closures row and stamps its id on exactly the documents it
    // summed. Answers the new closure's id. Throws OperationError(text 694 + the cause)
    // with nothing written when any step fails, the sums included.
    qint64 closeCashierAccount(const Json &data);

    // {"closure_info": the cashier_closures row}. Throws OperationError(text 699 + the
    // cause); a missing row's cause is text 698.
    Json getClosureDetails(qint64 closureId);

    // The sums of the user's unclaimed documents of the period, keyed for the closure row
    // ("total_cash_sales", ..., "deferred_sales_count"). Never throws: a failed query
    // gives every key 0 and a console line.
    static Json _calculateSalesData(Database &executor, const QString &userId, const QString &start, const QString &end);
    // The same sums; throws the query's error (the closing must not write zeros for a
    // shift it could not sum).
    static Json _querySalesData(Database &executor, const QString &userId, const QString &start, const QString &end);
    // The same sums keyed for the summary ("cash_sales_total", ...). Never throws.
    static Json _calculateCurrentSalesData(Database &executor, const QString &userId, const QString &start,
                                           const QString &end);

    // Where a user's first shift starts: his oldest unclaimed sale or sales return up to
    // end, or end itself when he has none.
    static QString _firstShiftStart(Database &executor, const QString &userId, const QString &end);
    // The latest shift_end_date of the user's closings, or nothing.
    static std::optional<QString> _getLastEndDate(Transaction &txn, const QString &userId);
    // Stamps closureId on the user's unclaimed sales and sales returns of the period.
    static void _updateInvoicesWithClosureId(Transaction &txn, const QString &userId, const QString &start,
                                             const QString &end, qint64 closureId);

    // Null 0; a number itself; a numeric text its value; anything else 0.
    static double safeToDouble(const Json &value);
    // Null 0; a number truncated towards zero; a whole-number text its value; else 0.
    static qint64 safeToInt(const Json &value);
    // "yyyy-MM-dd" (year unpadded) of an ISO-8601 date-time; other texts unchanged.
    static QString _formatDate(const QString &text);
};
