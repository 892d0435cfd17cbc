#pragma once

#include "data/model/read_rules.h"

// A line of a saved purchase invoice (no add-ons). Its amounts must be numbers (or null).
struct PurchaseInvoiceDetailModel {
    OptWhole id;
    OptWhole invoiceId;
    OptText productName;
    OptReal quantity;
    OptReal unitPrice;
    OptReal totalPrice;
    OptText unit;

    static PurchaseInvoiceDetailModel fromJson(const Json &map);
};
