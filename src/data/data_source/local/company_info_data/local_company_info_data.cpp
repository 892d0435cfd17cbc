/*
 * Reads every company_info row through the SqliteService database, lowest id first.
 */
#include "data/data_source/local/company_info_data/local_company_info_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalCompanyInfoData::getData()
{
    return SqliteService::db().query("SELECT * FROM company_info ORDER BY id");
}
