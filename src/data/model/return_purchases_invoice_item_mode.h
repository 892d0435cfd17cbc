#pragma once

#include "data/model/return_invoice_item_model.h"

// A line of a purchase return being prepared.
struct ReturnPurchasesInvoiceItemModel : ReturnInvoiceItemModel {
    using ReturnInvoiceItemModel::ReturnInvoiceItemModel;
};
