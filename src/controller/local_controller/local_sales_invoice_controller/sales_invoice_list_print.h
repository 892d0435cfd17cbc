#pragma once

#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "data/model/sales_invoice_model.h"

#include <QDateTime>

#include <optional>
#include <vector>

// The printed list of the invoices the sales invoices screen has filtered.
namespace sales_invoice_list {

struct ListInput {
    std::vector<SalesInvoiceModel> invoices;   // in list order, highest number first
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
};

// The sales columns and roll lines of the shared list layout.
invoice_list_print::Sheet sheetOf(const ListInput &input);

} // namespace sales_invoice_list
