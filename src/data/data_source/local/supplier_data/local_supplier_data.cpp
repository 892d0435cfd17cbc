/*
 * Points the shared party base class at the supplier and purchase tables.
 */
#include "data/data_source/local/supplier_data/local_supplier_data.h"

LocalSupplierData::LocalSupplierData()
    : LocalPartyData(PartyTables{"supplier", "purchases_invoices", "supplier_payments", "supplier_id", "returns_purchases_invoices"})
{
}
