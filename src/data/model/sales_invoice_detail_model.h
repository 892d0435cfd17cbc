#pragma once

#include "data/model/invoice_addons_model.h"

#include <optional>
#include <vector>

// A line of a saved sales invoice. Its amounts must be numbers (or null).
struct SalesInvoiceDetailModel {
    OptWhole id;
    OptWhole invoiceId;
    OptText productName;
    OptReal quantity;
    OptReal unitPrice;
    OptReal addonsPrice;
    OptReal totalPrice;
    OptText unit;
    std::optional<std::vector<InvoiceAddonsModel>> addons;

    static SalesInvoiceDetailModel fromJson(const Json &map);
    Json toJson() const;
};
