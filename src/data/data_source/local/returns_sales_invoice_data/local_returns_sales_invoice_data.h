#pragma once

#include "data/data_source/remote/return_form.h"
#include "platform/json.h"

#include <QString>

// Local returns of goods a customer brings back from a sales invoice: at most one return per
// invoice, written with its lines, stock movements, unit quantities and balance effect in
// one transaction. Every operation answers a result map and throws nothing:
// {"status": "success", ...} or {"status": "error", "message": ...}.
class LocalReturnsSalesInvoiceData {
public:
    // {"status": "success", "invoice", "items" (each with "addons"), "can_return": true,
    // "has_previous_return": false}; an invoice that already has a return answers an
    // error with "has_previous_return" true.
    Json searchInvoice(const QString &invoiceId);
    // {"status": "success", "message": text 493, "return_invoice_id": the new id as text,
    // "created_at", "stored_in_file": the file's opening (einvoice_saves::file())}.
    // A line that is not of the original invoice, or whose quantity is not above 0 or is
    // more than may still be returned, refuses the whole return.
    Json processReturn(const ReturnForm &form, const QString &userId);
    // {"status": "success", "data": [returns newest first], "statistics": {"total_returns",
    // "total_amount", "today_returns" (by the local date)}}.
    Json getReturnsList();
    // The returns a query keeps, a page at a time (see local_returns::getReturnsPage).
    Json getReturnsPage(const Json &query);
    // {"status": "success", "return_info": header, "return_details": [lines]}.
    Json getReturnDetails(const QString &returnId);
};
