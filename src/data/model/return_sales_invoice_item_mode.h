#pragma once

#include "data/model/return_invoice_item_model.h"

// A line of a sales return being prepared.
struct ReturnSalesInvoiceItemModel : ReturnInvoiceItemModel {
    using ReturnInvoiceItemModel::ReturnInvoiceItemModel;
};
