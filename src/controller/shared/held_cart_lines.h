#pragma once

#include "data/model/cart_items_model.h"
#include "platform/json.h"

#include <vector>

// A cart's lines as the user rang them up (item, quantity, price, unit, add-ons): what
// makes a sale or a purchase of unknown outcome the same record when entered again.
inline Json heldCartLines(const std::vector<CartItemsModel> &lines)
{
    Json out = Json::array();
    for (const CartItemsModel &line : lines)
        out.push_back({{"item", line.items.itemsId.toStdString()},
                       {"quantity", line.quantity},
                       {"price", line.price},
                       {"unit", line.unit.value_or(QString()).toStdString()},
                       {"addons", line.selectedAddonsJson()},
                       {"addons_total", line.addonsTotal}});
    return out;
}
