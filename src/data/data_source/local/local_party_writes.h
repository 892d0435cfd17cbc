#pragma once

#include "core/services/database.h"

// The writes that customers and suppliers share; they differ only in their tables.
struct PartyTables {
    const char *party;      // "customers" or "supplier"
    const char *invoices;   // "sales_invoices" or "purchases_invoices"
    const char *payments;   // "customers_payments" or "supplier_payments"
    const char *partyKey;   // "customer_id" or "supplier_id", in the invoice and payment tables
};

namespace local_party_writes {

qint64 addData(const PartyTables &t, const Json &party);
qint64 editData(const PartyTables &t, const Json &party);
qint64 deleteData(const PartyTables &t, const SqlParam &partyId);
// The party's credit invoices with an amount still open: id, final_amount, paid,
// remaining (final_amount − paid > 0).
SqlRows getUnpaidInvoices(const PartyTables &t, const SqlParam &partyId);
// The payment row and the balance in one transaction. An amount that is not a finite
// number above 0 is refused with text 301. {"status": "success"|"error", "message"}.
Json sendPayment(const PartyTables &t, const Json &payment);

} // namespace local_party_writes
