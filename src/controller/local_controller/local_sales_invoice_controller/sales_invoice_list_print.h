#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/model/sales_invoice_model.h"
#include "platform/pdf_document.h"

#include <QDateTime>

#include <optional>
#include <vector>

class SettingsStore;

// The printed list of the invoices the sales invoices screen has filtered: an A4 table
// over as many pages as it needs, or a 58 mm roll, by "paper_size".
namespace sales_invoice_list {

struct ListInput {
    std::vector<SalesInvoiceModel> invoices;   // in list order, highest number first
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
};

// "From yyyy-MM-dd To yyyy-MM-dd" when both dates are set, else empty.
QString periodText(const ListInput &input);
// The sum of the listed net amounts (a missing one counts 0).
double totalOf(const ListInput &input);

pdf::Block _buildFilteredInvoicesHeader(const ListInput &input, const SalesDocumentContext &context);
pdf::Block _buildFilteredInvoicesTable(const ListInput &input, const SalesDocumentContext &context);
pdf::Block _buildThermalInvoiceRow(const QString &label, const QString &value);
pdf::Block _buildThermalFilteredInvoices(const ListInput &input, const SalesDocumentContext &context);

// The whole document: the A4 flow, or the roll page 58 mm wide whatever the thermal
// paper setting says.
pdf::Document listDocument(const ListInput &input, const SalesDocumentContext &context, bool thermal);

// The format the print dialog is offered: A4 with 2 cm margins, or a roll of 72 mm for
// "80mm" paper and 50 mm otherwise.
pdf::PageFormat dialogFormat(const SettingsStore &store);
bool isThermal(const SettingsStore &store);

} // namespace sales_invoice_list
