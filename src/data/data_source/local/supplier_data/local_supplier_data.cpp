#include "data/data_source/local/supplier_data/local_supplier_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalSupplierData::getData()
{
    return SqliteService::db().query("SELECT * FROM supplier ORDER BY id");
}
