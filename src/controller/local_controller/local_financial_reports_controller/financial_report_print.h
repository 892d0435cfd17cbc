#pragma once

#include "platform/json.h"
#include "platform/pdf_document.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

// The A4 financial report PDFs: one header on every page and one body per report key.
// Each body reads nothing but the report map it is given, through the reading rule
// below, so a map that came from another source prints the same way.
namespace financial_report_print {

// How a body reads its map: a missing or null value is 0 (or an empty text / list);
// a text is read as a number when it is one, else 0.
namespace reading {
double number(const Json &map, const char *key);
qint64 whole(const Json &map, const char *key);
// A count: a whole number, sent as a number or as a text of digits ("7"); any other text
// ("12.0", "abc") and a missing value are 0. A number sent as 12.0 is 12.
qint64 wholeCount(const Json &map, const char *key);
QString text(const Json &map, const char *key);
// A catalogue name in the interface's language: the key's own (Arabic) text, or the one
// under key + "_en" when the interface is English and it is not empty.
QString name(const Json &map, const char *key);
// The list under the key; an empty list when it is missing or not a list.
const Json &list(const Json &map, const char *key);
const Json &object(const Json &map, const char *key);
// The value with that many decimals, no grouping; a missing value is 0, one that is no
// number "—" (and a console line).
QString fixed(const Json &map, const char *key, int decimals = 2);
// Two decimals, no grouping: 1234.5 gives "1234.50".
QString twoDecimals(double value);
// The value's own text: whole numbers without a point, others shortest with a point.
QString plain(const Json &value);
} // namespace reading

// The twelve report keys, in their print-menu order.
const std::vector<QString> &reportKeys();
// The title key of the report ("1019" for an unknown key).
QString titleKey(const QString &reportKey);
QString title(const QString &reportKey);

// What every page's header shows.
struct Header {
    QString printTime;     // "d-M-yyyy H:m"
    QImage logo;           // null: the application's own logo
    QString companyName;   // in the interface language; may be empty
    QString reportKey;
    QDate from, to;        // the period the figures were loaded for
    QString branchName;    // the branch the figures belong to; empty: no branch line
};

// 5 March 2025 at 09:07 gives "5-3-2025 9:7".
QString printTimeText(const QDateTime &at);

pdf::Block header(const Header &input);

// Profit, loss and margin as printed: revenue net of the sales returns, costs net of
// the purchase returns.
struct Profit {
    double revenue = 0;
    double costs = 0;
    double net = 0;
    double margin = 0;   // percent of the revenue; 0 without revenue
    bool loss() const { return !(net >= 0); }
};
Profit profitOf(const Json &profitLoss);

// Texts and figures the report screens show as the PDFs do.
// The month's name for "1".."12" or "january".."december"; empty otherwise.
QString monthName(const QString &value);
// The weekday of a row's "day_name" or "day_number" (0 Sunday .. 6 Saturday); empty otherwise.
QString weekdayName(const Json &entry);
// "Cash", "Network", "Exchange" or "Not Specified" for a row's cash-or-network choice.
QString paymentKind(const Json &entry);
// A row's share of the whole: its own "percentage" when given, else value / total.
QString shareOf(const Json &entry, const char *valueKey, double total);
// One decimal, no grouping, no "-0.0".
QString oneDecimalText(double value);
// A stock level the report stores in Arabic ("مخزون منخفض" ...) by its name in the
// interface's language; any other text as it stands.
QString stockLevelText(const QString &stored);
// The ranked items of a best-sellers map: "top_items" when the source gives them, else the
// items ranked by revenue with the quantities of the ranking by quantity. Each row has
// "product_name", "total_revenue" and, when known, "total_quantity_sold", "average_price"
// and "category_name".
Json topSellingItems(const Json &topSelling);

// The body of the report key, from its map; a single "1014" text for an unknown key.
std::vector<pdf::Block> body(const QString &reportKey, const Json &map, const QImage &currency);

// The whole A4 document: the header on every page, the body flowing over the pages.
pdf::Document document(const Header &header, const Json &map, const QImage &currency);

} // namespace financial_report_print
