#pragma once

#include "data/model/read_rules.h"

#include <vector>

// A selling unit of an item: its names, its price text and its own stock count.
struct ItemUnit {
    QString unitNameAr;
    QString unitNameEn;
    QString unitPrice;  // empty for a missing or zero price
    QString quantity;

    static ItemUnit fromJson(const Json &map);
};

// An add-on offered for an item.
struct ItemAddons {
    QString addonsNameAr;
    QString addonsNameEn;
    QString addonsPrice;
    QString quantity;

    static ItemAddons fromJson(const Json &map);
};

// An item of the catalogue with its category, branch, barcode, units and add-ons. Local
// rows carry the same keys (items_ and categories_ prefixes).
struct ItemsModel {
    QString itemsId;
    OptText itemsNameAr;
    OptText itemsNameEn;
    OptText itemsDescriptionAr;
    OptText itemsDescriptionEn;
    OptText itemsImage;
    QString itemsCategoriesId;
    QString categoriesId;
    OptText categoriesNameAr;
    OptText categoriesNameEn;
    QString branchId;
    OptText branchesNameAr;
    OptText branchesNameEn;
    OptText branchesLocationAr;
    OptText branchesLocationEn;
    OptText branchesDate;
    std::vector<ItemUnit> units;
    std::vector<ItemAddons> addons;
    OptText itemsBarcode;

    // A bad unit or add-on list is logged and left empty; the item is still made.
    static ItemsModel fromJson(const Json &map);
    Json toJson() const;

    // The item's category, whichever key carried it: the sales lists send
    // "items_categories_id", the catalogue "categories_id". Empty when neither did.
    QString categoryId() const;
};
