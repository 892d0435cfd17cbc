/*
 * Reads the whole categories table, ordered by id, from the shared database.
 */
#include "data/data_source/local/categories_data/local_categories_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalCategoriesData::getData()
{
    return SqliteService::db().query("SELECT * FROM categories ORDER BY id");
}
