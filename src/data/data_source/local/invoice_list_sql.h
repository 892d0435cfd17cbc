#pragma once

#include "core/services/database.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// What the filtered list of an invoices screen keeps, read from the file a page at a time.
struct InvoiceListFilter {
    std::optional<qint64> number;     // only this invoice
    std::optional<QString> party;     // the customer's or supplier's name as the list shows it
    std::optional<QString> payment;   // the stored payment method
    // Whether an invoice's stored creation time (none when NULL) passes the date filters;
    // unset: every invoice does.
    std::function<bool(const std::optional<QString> &createdAt)> keepsDate;
    // A wider day range ("yyyy-MM-dd", both kept) that every invoice keepsDate keeps lies
    // in when its time starts with a day of month 01 to 12, so most invoices are passed
    // over unread.
    std::optional<QString> firstDay;
    std::optional<QString> lastDay;
};

// Where a page of the list starts: newest first below `below` (0: from the newest), or
// oldest first above `above` when oldestFirst; `limit` rows at most (0: all of them).
struct InvoiceListPage {
    qint64 below = 0;
    qint64 above = 0;
    bool oldestFirst = false;
    int limit = 0;
};

namespace invoice_list_sql {

// `select` reads the rows ("SELECT ... FROM table alias LEFT JOIN ..."), `alias` names the
// invoice table in it and `party` the expression of the party's name.
SqlRows page(Database &db, std::string_view select, std::string_view alias, std::string_view party,
             const InvoiceListFilter &filter, const InvoiceListPage &at);
// How many invoices the list has: `table` is the invoice table and `join` the join of
// `select` that brings the party's name (read only when the party is filtered).
qint64 count(Database &db, std::string_view table, std::string_view join, std::string_view alias, std::string_view party,
             const InvoiceListFilter &filter);

} // namespace invoice_list_sql
