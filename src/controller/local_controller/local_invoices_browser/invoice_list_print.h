#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/functions/document_company.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class LocalInvoicesBrowser;
class SettingsStore;

// The printed list of the invoices an invoices screen has filtered, for either side: an
// A4 table over as many pages as it needs, or a 58 mm roll, by "paper_size". The side
// says what its columns and roll lines hold.
namespace invoice_list_print {

struct Column {
    QString heading;
    double flex = 1;
};

struct Entry {
    std::vector<QString> cells;   // one per column; the amount column's text is the amount as shown
    double amount = 0;            // the net amount that the list total sums
    // The label and value lines of the entry on the roll, before its amount line.
    std::vector<std::pair<QString, QString>> rollLines;
};

struct Sheet {
    QString title;
    std::vector<Column> columns;   // the A4 table from left to right
    int amountColumn = 0;          // drawn with the currency sign
    int totalColumn = 0;           // the list total in the totals row
    int totalLabelColumn = 1;      // "Subtotal" in the totals row
    std::vector<Entry> entries;    // in list order, highest number first
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
};

// "From yyyy-MM-dd To yyyy-MM-dd" when both dates are set, else empty.
QString periodText(const std::optional<QDateTime> &fromDate, const std::optional<QDateTime> &toDate);
// The sum of the listed net amounts.
double totalOf(const Sheet &sheet);

pdf::Block header(const Sheet &sheet, const SalesDocumentContext &context);
pdf::Block table(const Sheet &sheet, const SalesDocumentContext &context);
pdf::Block rollLine(const QString &label, const QString &value);
pdf::Block roll(const Sheet &sheet, const SalesDocumentContext &context);
// The whole document: the A4 flow, or the roll page 58 mm wide whatever the thermal
// paper setting says.
pdf::Document document(const Sheet &sheet, const SalesDocumentContext &context, bool thermal);

// The format the print dialog is offered: A4 with 2 cm margins, or a roll of 72 mm for
// "80mm" paper and 50 mm otherwise.
pdf::PageFormat dialogFormat(const SettingsStore &store);
bool isThermal(const SettingsStore &store);

// Builds the list with the company header and sends it by the print settings, the
// screen's list print marked busy meanwhile; a failure shows an error and goes to the
// console. A second call while one runs does nothing. A company given (the server's, in
// Online mode) stands in for the shop's own company_info row.
QCoro::Task<> print(LocalInvoicesBrowser *screen, Sheet sheet, QString fileName,
                    std::optional<document_company::Header> company = std::nullopt);

// The company header of the list, for a side whose company is not in the shop's database.
using CompanyReader = std::function<QCoro::Task<document_company::Header>()>;
QCoro::Task<> print(LocalInvoicesBrowser *screen, Sheet sheet, QString fileName, CompanyReader readCompany);

} // namespace invoice_list_print
