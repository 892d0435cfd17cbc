#pragma once

#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"

// One line of the purchase cart panel. A purchase line is drawn as a sales line without
// add-ons: its number, the item and unit, quantity and unit cost, the line total, and
// the edit and remove buttons.
class LocalCustomPurchasesCartItemsTile : public LocalCustomSalesCartItemsTile {
public:
    using LocalCustomSalesCartItemsTile::LocalCustomSalesCartItemsTile;
};
