#pragma once

#include "core/services/database.h"

#include <QString>

// What the stock list shows: the rows matching a literal text (item names, barcode or
// unit, any case), optionally only the low ones, a page at a time.
struct StockQuery {
    QString text;
    bool lowStockOnly = false;
    double lowThreshold = 5;   // "low" is a quantity at or below this
    int limit = -1;            // all rows when negative
    int offset = 0;
};

// The four figures of the stock list over every row matching a query.
struct StockFigures {
    qint64 totalItems = 0;      // distinct items
    qint64 totalEntries = 0;    // rows
    qint64 lowStockCount = 0;   // above 0 and at most the threshold
    qint64 outOfStockCount = 0; // exactly 0
};

// The local data source of the stock list. Reads catch nothing: a database error
// reaches the caller as DatabaseError (or the opening error).
class LocalStockData {
public:
    // Every stock row shaped like the Online stock record: id, branch_id (0), items_id,
    // unit_name, quantity, last_updated, last_purchase_price, branch_name_ar/en (null),
    // item_name_ar, item_name_en, barcode, items_categories_id, categories_id,
    // categories_name_ar, categories_name_en, unit_price (the item's unit of that name in
    // either language, else the newest purchase line of the item and unit, else 0), and
    // that unit's unit_name_ar and unit_name_en when the item has one of that name.
    // Latest update first, then by the item's Arabic name.
    SqlRows getData();
    // The rows of getData() that match the query, in the same order, one page.
    SqlRows getPage(const StockQuery &query);
    StockFigures figuresOf(const StockQuery &query);
    // The 50 newest stock_adjustments rows of the stock row, with the item's names and
    // barcode and the name of the user who made it ("user_name", null when unknown).
    SqlRows getAdjustmentsHistory(qint64 stockId);

    // A counted quantity for one stock row, in one transaction: the row takes the new
    // quantity, the item unit of the same name moves by the same difference (never below
    // 0), and one stock_adjustments row logs it with the reason, notes and user (empty:
    // none). A count below 0 or not a number is refused with nothing written.
    // {"status": "success"|"error", "message": text}; never throws.
    Json updateStockQuantity(qint64 stockId, double newQuantity, const QString &reason, const QString &notes,
                             const QString &userId);
};
