#pragma once

#include "platform/json.h"

#include <QString>

template <class Invoice>
struct WholeInvoiceList;

namespace online_invoice_lines {

// The server may send the numbers of an invoice's lines and of their add-ons as text
// ("4", "22.25"): they are read as numbers, and a text that is no number counts as
// missing. Everything else of the invoice is left as sent.
Json withLineNumbers(Json invoice);

// The invoices of a list's successful reply, into `answer`, their lines' numbers read as
// above. A row that cannot be read fails the whole read: a list short of an invoice would
// let a sale or a purchase of unknown outcome go as never stored.
template <class Invoice>
void takeRows(const Json &reply, WholeInvoiceList<Invoice> &answer, const QString &listName);

} // namespace online_invoice_lines
