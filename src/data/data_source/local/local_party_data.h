#pragma once

#include "core/services/database.h"
#include "data/data_source/local/local_party_writes.h"

// What the customers and suppliers data sources share: the same reads and writes over
// their own tables. Reads catch nothing: a database error reaches the caller as
// DatabaseError (or the opening error).
class LocalPartyData {
public:
    // Every row of the party table, in table order.
    SqlRows getData();

    // Record writes: every key of the map is a column of the table (others are refused);
    // the balance is never part of them.
    qint64 addData(const Json &party);             // new row id
    qint64 editData(const Json &party);            // rows changed; the row is the map's "id"
    qint64 deleteData(const SqlParam &partyId);    // rows deleted; its payments go with it
    // The screens' delete: refused while the party has a balance or invoices.
    PartyDelete deleteParty(const SqlParam &partyId);
    SqlRows getPage(const PartyQuery &query);
    qint64 countOf(const PartyQuery &query);
    SqlRows getAll(const PartyQuery &query);
    // Credit invoices with an amount still open: id, final_amount, paid, remaining.
    SqlRows getUnpaidInvoices(const SqlParam &partyId);
    // A payment against one invoice ({party key, "invoice_id", "paid_amount" (number or
    // its text), "payment_method" ("cash" or "bank"), "notes"}): the payment row and the
    // lower balance in one transaction. An amount that is not a finite number above 0 is
    // refused (text 301). {"status": "success"|"error", "message": text}; never throws.
    Json sendPayment(const Json &payment);

protected:
    explicit LocalPartyData(const PartyTables &tables) : m_tables(tables) {}

private:
    PartyTables m_tables;
};
