#pragma once

#include "data/model/read_rules.h"

// An add-on chosen on a sales line: in the cart and on a saved invoice line.
struct InvoiceAddonsModel {
    OptWhole id;
    OptWhole invoiceDetailId;  // the sales line it belongs to
    QString addonsName;
    double addonsPrice = 0;
    double addonsQuantity = 0;

    InvoiceAddonsModel() = default;
    // A choice of the add-to-cart dialog: the ids stay null.
    InvoiceAddonsModel(QString name, double price, double quantity);

    static InvoiceAddonsModel fromJson(const Json &map);
    Json toJson() const;
};
