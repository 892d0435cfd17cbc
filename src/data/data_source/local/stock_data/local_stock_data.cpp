#include "data/data_source/local/stock_data/local_stock_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalStockData::getData()
{
    return SqliteService::db().query(
        "SELECT s.id, 0 AS branch_id, s.items_id, s.unit_name, s.quantity, s.last_updated, s.last_purchase_price, "
        "NULL AS branch_name_ar, NULL AS branch_name_en, i.name_ar AS item_name_ar, i.name_en AS item_name_en, "
        "i.barcode AS barcode, i.categories_id AS items_categories_id, c.id AS categories_id, "
        "c.name_ar AS categories_name_ar, c.name_en AS categories_name_en, "
        "COALESCE(u.unit_price, (SELECT pd.unit_price FROM purchases_invoice_details pd "
        "WHERE CAST(pd.product_id AS INTEGER) = s.items_id AND pd.unit = s.unit_name ORDER BY pd.id DESC LIMIT 1), 0) "
        "AS unit_price "
        "FROM stock s "
        "LEFT JOIN items i ON i.id = s.items_id "
        "LEFT JOIN categories c ON c.id = i.categories_id "
        "LEFT JOIN items_units u ON u.items_id = i.id AND u.unit_name_ar = s.unit_name "
        "ORDER BY s.last_updated DESC, i.name_ar ASC");
}

SqlRows LocalStockData::getAdjustmentsHistory(qint64 stockId)
{
    return SqliteService::db().query(
        "SELECT sa.*, i.name_ar AS item_name_ar, i.name_en AS item_name_en, i.barcode AS barcode "
        "FROM stock_adjustments sa LEFT JOIN stock s ON s.id = sa.stock_id LEFT JOIN items i ON i.id = s.items_id "
        "WHERE sa.stock_id = ? ORDER BY sa.created_at DESC LIMIT ?",
        {stockId, 50});
}
