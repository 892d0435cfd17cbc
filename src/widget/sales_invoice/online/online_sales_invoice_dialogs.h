#pragma once

#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

// The Online invoice's lines and their dialogs are the shared ones: the controller's
// backend answers the catalogue of the shown invoice's branch.
using OnlineCustomAddInvoiceItemDialog = LocalCustomAddInvoiceItemDialog;
using OnlineCustomQuantityPriceEditDialog = LocalCustomQuantityPriceEditDialog;
using OnlineInvoiceDetailsSection = LocalInvoiceDetailsSection;
