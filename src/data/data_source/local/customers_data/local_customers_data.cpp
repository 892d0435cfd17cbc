/*
 * Hands LocalPartyData the table and column names that make it work on customers.
 */
#include "data/data_source/local/customers_data/local_customers_data.h"

LocalCustomersData::LocalCustomersData()
    : LocalPartyData(PartyTables{"customers", "sales_invoices", "customers_payments", "customer_id", "returns_sales_invoices"})
{
}
