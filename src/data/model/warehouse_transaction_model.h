#pragma once

#include "data/model/read_rules.h"

#include <vector>

// A line of a warehouse voucher.
struct TransactionItemModel {
    QString itemId;
    QString itemCode;
    QString itemNameAr;
    QString itemNameEn;
    double quantity = 0;

    static TransactionItemModel fromJson(const Json &map);
    Json toJson() const;
};

// An in or out voucher of the warehouse.
struct WarehouseTransactionModel {
    OptText id;
    QString type = QStringLiteral("in");  // "in" or "out"
    QString invoiceNumber;                 // the voucher number
    QDateTime date;                        // the time of reading when the row has none
    OptText branchId;
    OptText branchNameAr;
    OptText branchNameEn;
    std::vector<TransactionItemModel> items;
    OptText notes;
    OptText createdBy;
    OptDateTime createdAt;

    // "items" may also come as JSON text (HTML-escaped or not); a bad text is logged and
    // gives no lines.
    static WarehouseTransactionModel fromJson(const Json &map);
    // "items" is written as one compact JSON text.
    Json toJson() const;
};
