#pragma once

#include "data/model/invoice_addons_model.h"
#include "data/model/items_model.h"

#include <vector>

// One line of a sales or purchase cart. Adding the same item again changes the line in
// place; the item itself never changes.
struct CartItemsModel {
    ItemsModel items;
    qint64 quantity = 0;
    double price = 0;
    OptText unit;  // the chosen unit's name as shown when the line was added
    std::vector<InvoiceAddonsModel> selectedAddons;
    double addonsTotal = 0;  // for the whole line, not per unit

    CartItemsModel(ItemsModel item, qint64 quantity, double price, OptText unit,
                   std::vector<InvoiceAddonsModel> selectedAddons = {}, double addonsTotal = 0);

    // price × quantity + addonsTotal, to the cent: the line as the sale charges it.
    double total() const;
    // The add-ons' maps as the sales cart sends them in the line's "addons".
    Json selectedAddonsJson() const;
    // The add-ons' names joined by ", "; empty when none were chosen.
    QString addonsDisplayText() const;
    // Add-ons chosen and costing something.
    bool hasAddons() const;
    QString toString() const;
};
