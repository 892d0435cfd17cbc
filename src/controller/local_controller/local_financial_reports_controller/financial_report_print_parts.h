#pragma once

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"

#include <QColor>

// The pieces the report bodies are laid out with, and one body per report family.
namespace financial_report_print::parts {

const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kGrey{0x61, 0x61, 0x61};
const QColor kHeaderRow{0xE0, 0xE0, 0xE0};

// A list row, which must be a record to be laid out: anything else stops the print.
const Json &record(const Json &entry);
// The label of a row the data names by a type: the page's language for the Arabic
// description this application's own data gives, else the description as sent.
QString typedLabel(const Json &entry, const char *typeKey, const char *descriptionKey);
// Dates and times keep their left-to-right order inside right-to-left text.
QString ltr(const QString &text);

pdf::Block textBlock(const QString &s, double size, bool bold = false, const QColor &color = {},
                     pdf::Align align = pdf::Align::Start);
pdf::Block cell(const QString &s, bool bold = false, const QColor &color = {});
pdf::Block heading(const QString &s, const QColor &color = {});
// A ruled table whose first row is the heading; columns listed left to right.
pdf::Block grid(const std::vector<QString> &head, std::vector<pdf::TableRow> rows, const QColor &headBackground = kHeaderRow);
// A table whose columns are given from the right edge of the page.
pdf::Block gridFromRight(std::vector<QString> head, std::vector<pdf::TableRow> rows, const QColor &headBackground = kHeaderRow);
pdf::TableRow line(std::vector<pdf::Block> cells, const QColor &background = {});
pdf::Block panel(std::vector<pdf::Block> children, const QColor &background, const QColor &border);
pdf::Block amount(const QString &figure, const QImage &currency, double size = 9, bool bold = false, const QColor &color = {});
pdf::Block money(const Json &entry, const char *key, const QImage &currency, bool bold = false, const QColor &color = {});
pdf::Block figure(const QString &caption, pdf::Block value);
pdf::Block titled(const QString &title, const QColor &color = {});
// "label : value", read in the language's own direction.
pdf::Block labelled(const QString &label, pdf::Block value, double size = 10, bool bold = false, const QColor &color = {});

QString periodLine(const Json &map, const char *fromKey, const char *toKey);
QString simplePeriod(const Json &m);
QString paymentKindText(const Json &entry);
QString paymentChoiceText(const Json &entry);
QString count(const Json &entry, const char *key);
// A figure as it is ("0" when missing, a text as sent, 1500.0, 12.5), without the residue
// sums of doubles leave in the last digits.
QString asItIs(const Json &entry, const char *key);
QString ratio(const Json &map, const char *key);
QString oneDecimal(double value);
// Sunday is 0, as SQLite's strftime('%w') gives it.
QString weekdayText(const Json &entry);
// The month's name for "january" ... "december" or for a month number "1" ... "12"
// (the Local query gives numbers); empty for anything else.
QString monthNameText(const QString &value);
// A share of the whole: the entry's own "percentage" when it has one, else its value
// over the total.
QString shareText(const Json &entry, const char *valueKey, double total);

// The keys and texts by which the purchases body differs from the sales body.
struct TradeSide {
    bool sales;
    const char *title, *summaryHeading, *totalCaption, *paymentHeading, *partyList, *partyHeading, *partyTotal, *partyName,
        *productHeading, *productRevenue, *dailyList, *dailyHeading, *dailyTotal, *dayKey, *invoicesHeading, *noData;
    QColor summaryBackground, summaryBorder, main, finalBackground;
};
extern const TradeSide kSalesSide;
extern const TradeSide kPurchasesSide;

// Trade: profit and loss, sales and purchases, tax, returns.
std::vector<pdf::Block> profitLossBody(const Json &m, const QImage &currency);
// Sales and purchases share one layout over their own keys.
std::vector<pdf::Block> tradeBody(const Json &m, const TradeSide &side, const QImage &currency);
std::vector<pdf::Block> taxBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> returnsBody(const Json &m, const QImage &currency);

// Money and stock: expenses, cash flow, best sellers, inventory.
std::vector<pdf::Block> expensesBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> cashFlowBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> topSellingBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> inventoryBody(const Json &m, const QImage &currency);

// People: customers, suppliers, employees.
std::vector<pdf::Block> customersBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> suppliersBody(const Json &m, const QImage &currency);
std::vector<pdf::Block> employeePerformanceBody(const Json &m, const QImage &currency);

} // namespace financial_report_print::parts
