#pragma once

#include "controller/local_controller/local_sales_cart_controller/department_copies.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"

#include <QDateTime>

struct SaleSnapshot;

// A sale of the cart as its printed documents show it.
namespace sale_print {

// The invoice record of the sale printed at `now` (local time): line totals without
// their add-ons, the amounts as the cart computes them.
SalesDocumentData saleDocumentData(const SaleSnapshot &sale, const QString &invoiceNumber, const QDateTime &now);

// The lines of the sale by their item's category, for the department copies.
std::vector<department_copies::Line> departmentLines(const SaleSnapshot &sale);

} // namespace sale_print
