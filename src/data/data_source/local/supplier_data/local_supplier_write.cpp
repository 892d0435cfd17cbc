/*
 * Forwards the supplier writes and the unpaid-invoice query to the shared party functions, adding
 * only the supplier table names; results and errors come back as those functions give them.
 */
#include "data/data_source/local/supplier_data/local_supplier_data.h"

#include "data/data_source/local/local_party_writes.h"

namespace {
// Every call below passes this list. The constructor holds a list of its own, so a renamed table
// must be changed in both.
constexpr PartyTables kSuppliers{"supplier", "purchases_invoices", "supplier_payments", "supplier_id"};
} // namespace

qint64 LocalSupplierData::addData(const Json &party)
{
    return local_party_writes::addData(kSuppliers, party);
}

qint64 LocalSupplierData::editData(const Json &party)
{
    return local_party_writes::editData(kSuppliers, party);
}

qint64 LocalSupplierData::deleteData(const SqlParam &partyId)
{
    return local_party_writes::deleteData(kSuppliers, partyId);
}

SqlRows LocalSupplierData::getUnpaidInvoices(const SqlParam &partyId)
{
    return local_party_writes::getUnpaidInvoices(kSuppliers, partyId);
}

Json LocalSupplierData::sendPayment(const Json &payment)
{
    return local_party_writes::sendPayment(kSuppliers, payment);
}
