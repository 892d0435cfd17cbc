/*
 * Runs the warehouse list queries, each as one SELECT on the shared SqliteService database,
 * outside a transaction.
 */
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalWarehouseData::getTransactions()
{
    return SqliteService::db().query("SELECT * FROM warehouse_transactions ORDER BY date DESC, created_at DESC");
}

SqlRows LocalWarehouseData::getItems()
{
    // The LEFT JOIN keeps an item whose category row is gone; its category fields are then null.
    return SqliteService::db().query(
        "SELECT wi.*, wc.name_ar AS category_name_ar, wc.name_en AS category_name_en, wc.prefix AS category_prefix, "
        "wc.color AS category_color FROM warehouse_items wi LEFT JOIN warehouse_categories wc ON wi.category_id = wc.id "
        "ORDER BY wi.created_at DESC");
}

SqlRows LocalWarehouseData::getCategories()
{
    return SqliteService::db().query("SELECT * FROM warehouse_categories WHERE is_active = 1 ORDER BY sort_order ASC, name_ar ASC");
}
