#pragma once

#include "core/services/database.h"

#include <QString>

// The writes that customers and suppliers share; they differ only in their tables.
struct PartyTables {
    const char *party;      // "customers" or "supplier"
    const char *invoices;   // "sales_invoices" or "purchases_invoices"
    const char *payments;   // "customers_payments" or "supplier_payments"
    const char *partyKey;   // "customer_id" or "supplier_id", in the invoice and payment tables
    const char *returns;    // "returns_sales_invoices" or "returns_purchases_invoices"
};

// Which parties a list reads: a page of them, by name (or id) and balance.
struct PartyQuery {
    QString text;            // matched literally inside the name, ignoring ASCII case; empty: all
    bool matchId = false;    // the text may also match inside the id
    QString balance = QStringLiteral("all");   // "all", "positive" (above 0), "negative", "zero"
    int limit = 100;
    int offset = 0;
};

// What deleteParty answers.
enum class PartyDelete { Deleted, NotFound, InUse };

namespace local_party_writes {

qint64 addData(const PartyTables &t, const Json &party);
qint64 editData(const PartyTables &t, const Json &party);
qint64 deleteData(const PartyTables &t, const SqlParam &partyId);
// Deletes the party only while it owes nothing, is owed nothing and no invoice names it.
PartyDelete deleteParty(const PartyTables &t, const SqlParam &partyId);
// One page of parties in id order, and how many match in all.
SqlRows getPage(const PartyTables &t, const PartyQuery &q);
qint64 countOf(const PartyTables &t, const PartyQuery &q);
// The whole match, for a printout (the same order as the pages).
SqlRows getAll(const PartyTables &t, const PartyQuery &q);
// The party's credit invoices with an amount still open: id, final_amount, paid,
// remaining (final_amount − paid − returns, above 0 once rounded to cents). Every return
// of a credit invoice already came off the balance, so it is no longer payable.
SqlRows getUnpaidInvoices(const PartyTables &t, const SqlParam &partyId);
// The payment row and the balance in one transaction. An amount that is not a finite
// number above 0 is refused with text 301, one above the invoice's remaining amount (in
// cents) with text 302; an invoice that is not the party's open credit invoice, or a
// party that is gone, writes nothing. {"status": "success"|"error", "message"}.
Json sendPayment(const PartyTables &t, const Json &payment);

} // namespace local_party_writes
