#include "data/data_source/local/customers_data/local_customers_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalCustomersData::getData()
{
    return SqliteService::db().query("SELECT * FROM customers ORDER BY id");
}
