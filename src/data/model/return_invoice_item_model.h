#pragma once

#include "data/model/read_rules.h"

// A line of a return being prepared, made from a line of the found invoice. The sales
// and purchase kinds share these fields and this map.
struct ReturnInvoiceItemModel {
    qint64 originalItemId = 0;  // the original invoice line's id
    qint64 productId = 0;       // the returned item's id
    QString productName;
    double originalQuantity = 0;  // the most that can be returned; not written
    double quantity = 1;          // to return
    double unitPrice = 0;
    OptText unit;

    ReturnInvoiceItemModel(qint64 originalItemId, qint64 productId, QString productName,
                           double originalQuantity, double quantity, double unitPrice, OptText unit);

    // The return-line map the return processing of both modes takes; "return_amount"
    // is quantity × unit price, unrounded.
    Json toJson() const;
};
