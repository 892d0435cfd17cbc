/*
 * Passes the customer writes, the unpaid invoices read and the payment on to local_party_writes,
 * together with the customers' table names.
 */
#include "data/data_source/local/customers_data/local_customers_data.h"

#include "data/data_source/local/local_party_writes.h"

namespace {
// Leaves out the fifth value that the LocalCustomersData constructor sets, so aggregate
// initialization gives that member its default here.
constexpr PartyTables kCustomers{"customers", "sales_invoices", "customers_payments", "customer_id"};
} // namespace

qint64 LocalCustomersData::addData(const Json &party)
{
    return local_party_writes::addData(kCustomers, party);
}

qint64 LocalCustomersData::editData(const Json &party)
{
    return local_party_writes::editData(kCustomers, party);
}

qint64 LocalCustomersData::deleteData(const SqlParam &partyId)
{
    return local_party_writes::deleteData(kCustomers, partyId);
}

SqlRows LocalCustomersData::getUnpaidInvoices(const SqlParam &partyId)
{
    return local_party_writes::getUnpaidInvoices(kCustomers, partyId);
}

Json LocalCustomersData::sendPayment(const Json &payment)
{
    return local_party_writes::sendPayment(kCustomers, payment);
}
