#pragma once

#include "core/services/database.h"

#include <QString>

// The one routine through which every invoice-driven stock movement of Local mode goes.
class LocalStockFunctions {
public:
    // Moves the stock row of the item and unit by `change` (negative takes stock out)
    // inside the caller's open transaction and logs the movement in stock_adjustments.
    // `unitName` trimmed, blank or null means "default"; `userId` empty means none.
    // Answers true when the row and its log were written, false when the movement was
    // refused or failed; never throws. The caller must roll back on false.
    static bool updateStock(Transaction &txn, const QString &itemId, const QString &unitName, const QString &type,
                            const QString &userId, const QString &notes, double change, double unitPrice = 0);

private:
    static double _getFallbackQuantity(Transaction &txn, const QString &itemId, const QString &unitName);
    static void _updateStockRecord(Transaction &txn, qint64 stockId, const QString &type, double newQuantity,
                                   double unitPrice);
    static bool _logStockAdjustment(Transaction &txn, qint64 stockId, const QString &type, const QString &userId,
                                    const QString &notes, double oldQuantity, double newQuantity, double difference);
    static qint64 insertStockRow(Transaction &txn, const QString &itemId, const QString &unitName, double quantity,
                                 double unitPrice);
};
