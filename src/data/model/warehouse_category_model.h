#pragma once

#include "data/model/read_rules.h"

// A category of the warehouse; its prefix begins the codes of its items.
struct WarehouseCategoryModel {
    OptText id;
    OptText branchId;
    QString nameAr;
    QString nameEn;
    QString prefix;
    OptText color;  // the colour as a text
    OptText icon;   // the icon's name
    bool isActive = false;
    qint64 sortOrder = 0;  // place in the category lists

    static WarehouseCategoryModel fromJson(const Json &map);
    // "is_active" as the whole number 1 or 0.
    Json toJson() const;
};
