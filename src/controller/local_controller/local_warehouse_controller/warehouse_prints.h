#pragma once

#include "data/functions/document_company.h"
#include "data/model/warehouse_item_model.h"
#include "data/model/warehouse_transaction_model.h"
#include "platform/pdf_document.h"

#include <QColor>
#include <QDateTime>

#include <vector>

// The warehouse's two A4 documents: one voucher, and the inventory of the listed items
// under the figures of the whole warehouse.
namespace warehouse_prints {

// With a warehouse name (Online), a line naming the voucher's warehouse.
pdf::Document voucherDocument(const WarehouseTransactionModel &voucher, const QDate &today, const QString &warehouse = {});

struct Inventory {
    std::vector<WarehouseItemModel> items;
    int totalItems = 0;
    int totalCategories = 0;
    int lowStockCount = 0;
    int outOfStockCount = 0;
    QDateTime printedAt;
    document_company::Header company;
};
pdf::Document inventoryDocument(const Inventory &inventory);

// Red at 0 and below, orange up to 10, green above.
QColor balanceColour(double stock);

} // namespace warehouse_prints
