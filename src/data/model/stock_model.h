#pragma once

#include "data/model/read_rules.h"

// A stock row: an item's quantity in one unit at one branch (branch 0 in Local mode).
struct StockModel {
    qint64 id = 0;
    qint64 branchId = 0;
    qint64 itemsId = 0;
    QString unitName;
    // The item's unit of that name in both languages, when the source knows it.
    OptText unitNameAr;
    OptText unitNameEn;
    double quantity = 0;
    QDateTime lastUpdated;  // the time of reading when the row has none
    OptText branchNameAr;
    OptText branchNameEn;
    OptText itemNameAr;
    OptText itemNameEn;
    OptText barcode;
    OptReal unitPrice;

    static StockModel fromJson(const Json &map);
    Json toJson() const;
};
