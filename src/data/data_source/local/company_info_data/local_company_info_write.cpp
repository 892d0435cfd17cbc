/*
 * Inserts and updates company_info rows straight from the caller's map.
 */
#include "data/data_source/local/company_info_data/local_company_info_data.h"

#include "core/services/sqlite_service.h"

qint64 LocalCompanyInfoData::addData(const Json &company)
{
    return SqliteService::db().insertRow("company_info", company);
}

qint64 LocalCompanyInfoData::editData(const Json &company)
{
    // A map without "id" binds null, and id = NULL matches no row, so nothing changes.
    const auto id = company.find("id");
    return SqliteService::db().updateRows("company_info", company, "id = ?", {id == company.end() ? Json(nullptr) : *id});
}
