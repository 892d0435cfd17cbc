#pragma once

#include "platform/json.h"

namespace online_invoice_lines {

// The server may send the numbers of an invoice's lines and of their add-ons as text
// ("4", "22.25"): they are read as numbers, and a text that is no number counts as
// missing. Everything else of the invoice is left as sent.
Json withLineNumbers(Json invoice);

} // namespace online_invoice_lines
