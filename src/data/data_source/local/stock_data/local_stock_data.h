#pragma once

#include "core/services/database.h"

#include <QString>

// The local data source of the stock list. Reads catch nothing: a database error
// reaches the caller as DatabaseError (or the opening error).
class LocalStockData {
public:
    // Every stock row shaped like the Online stock record: id, branch_id (0), items_id,
    // unit_name, quantity, last_updated, last_purchase_price, branch_name_ar/en (null),
    // item_name_ar, item_name_en, barcode, items_categories_id, categories_id,
    // categories_name_ar, categories_name_en, unit_price (the unit of that Arabic name,
    // else the newest purchase line of the item and unit, else 0). Latest update first,
    // then by the item's Arabic name.
    SqlRows getData();
    // The 50 newest stock_adjustments rows of the stock row, with the item's names and
    // barcode.
    SqlRows getAdjustmentsHistory(qint64 stockId);

    // A counted quantity for one stock row, in one transaction: the row takes the new
    // quantity, the item unit of the same name moves by the same difference (never below
    // 0), and one stock_adjustments row logs it with the reason, notes and user (empty:
    // none). {"status": "success"|"error", "message": text}; never throws.
    Json updateStockQuantity(qint64 stockId, double newQuantity, const QString &reason, const QString &notes,
                             const QString &userId);
};
