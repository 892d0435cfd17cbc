#pragma once

#include "data/data_source/remote/return_form.h"
#include "platform/json.h"

#include <QString>

// What tells a sales return from a purchase return; the four operations are otherwise
// the same code for both sides.
struct LocalReturnsSide {
    const char *invoices;          // the original invoices' table
    const char *invoiceDetails;    // their lines
    const char *returns;           // return headers
    const char *returnDetails;     // return lines
    const char *partyTable;        // whose balance a refund to the account changes
    const char *partyColumn;       // the invoice column naming that party
    const char *stockMovement;     // movement type of the stock log
    double stockDirection;         // +1: goods come back in; -1: goods go out
    const char *stockNotePrefix;   // stock-log note, before "<invoice id> - <product name>"
    bool sales;                    // user and closure columns, add-ons, item names on lines
    // Translation keys of the messages.
    const char *notFoundKey;
    const char *alreadyReturnedSearchKey;
    const char *alreadyReturnedProcessKey;

    static const LocalReturnsSide &salesSide();
    static const LocalReturnsSide &purchasesSide();
};

// The operations of both local returns data sources. Each answers a result map
// ({"status": "success", ...} or {"status": "error", "message": ...}) and throws nothing.
namespace local_returns {

Json searchInvoice(const LocalReturnsSide &side, const QString &invoiceId);
// userId is written on the sales header (ignored for purchases); the stock log names
// the signed-in user of the settings.
Json processReturn(const LocalReturnsSide &side, const ReturnForm &form, const QString &userId);
Json getReturnsList(const LocalReturnsSide &side);
// The returns a query keeps, newest first, as getReturnsList() has them: {"status":
// "success", "data": [page], "statistics": {"total_returns", "total_amount",
// "today_returns" of all it keeps, "all_returns" of the whole table}}. The query's keys
// (each may be left out): "since" (a local time "yyyy-MM-dd HH:mm:ss"; returns after it,
// one whose time cannot be read in none), "refund" (the refund method), "search" (a text
// of the original invoice number), "midnight" (the local time today starts), "limit" (below
// 1: all), "offset", "statistics" (false: the page alone).
Json getReturnsPage(const LocalReturnsSide &side, const Json &query);
Json getReturnDetails(const LocalReturnsSide &side, const QString &returnId);

} // namespace local_returns
