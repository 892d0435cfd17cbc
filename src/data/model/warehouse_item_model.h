#pragma once

#include "data/model/read_rules.h"

// A raw material of the separate warehouse, coded by its category's prefix.
struct WarehouseItemModel {
    OptText id;
    OptText branchId;
    QString code;
    QString nameAr;
    QString nameEn;
    OptText categoryId;
    OptText categoryNameAr;  // read, not written
    OptText categoryNameEn;  // read, not written
    double currentStock = 0;
    OptDateTime createdAt;
    OptDateTime updatedAt;

    static WarehouseItemModel fromJson(const Json &map);
    Json toJson() const;
};
