#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"

#include "core/functions/built_in_text.h"

#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "core/localization/report_texts.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QRegularExpression>

#include <QLocale>

#include <algorithm>
#include <optional>

#include <cmath>

using namespace pdf;

namespace financial_report_print {

namespace reading {

namespace {
const Json &emptyList()
{
    static const Json empty = Json::array();
    return empty;
}
const Json &emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}
const Json &valueOf(const Json &map, const char *key)
{
    static const Json null;
    if (!map.is_object())
        return null;
    auto it = map.find(key);
    return it == map.end() ? null : *it;
}
// A number, or a text holding one, digit grouping ("1,200.50") included.
std::optional<double> readNumber(const Json &v)
{
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        QString s = QString::fromStdString(v.get<std::string>()).trimmed();
        static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
        if (grouped.match(s).hasMatch())
            s.remove(QLatin1Char(','));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}
double numberOf(const Json &v)
{
    return readNumber(v).value_or(0);
}
} // namespace

double number(const Json &map, const char *key)
{
    return numberOf(valueOf(map, key));
}

qint64 whole(const Json &map, const char *key)
{
    return qint64(std::llround(number(map, key)));
}

QString text(const Json &map, const char *key)
{
    const Json &v = valueOf(map, key);
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return plain(v);
}

const Json &list(const Json &map, const char *key)
{
    const Json &v = valueOf(map, key);
    return v.is_array() ? v : emptyList();
}

const Json &object(const Json &map, const char *key)
{
    const Json &v = valueOf(map, key);
    return v.is_object() ? v : emptyObject();
}

QString fixed(const Json &map, const char *key, int decimals)
{
    const Json &v = valueOf(map, key);
    const std::optional<double> read = v.is_null() ? std::optional<double>(0) : readNumber(v);
    if (!read) {
        // Printed as unreadable, never as a made-up 0.
        console::line(QStringLiteral("⚠️ قيمة غير رقمية في التقرير: ") + QString::fromLatin1(key) + QStringLiteral(" = ")
                      + QString::fromStdString(v.dump()));
        return QStringLiteral("—");
    }
    double value = *read;
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0)
        value = 0;   // no "-0.00"
    return QString::number(value, 'f', decimals);
}

QString twoDecimals(double value)
{
    if (std::round(value * 100) == 0)
        value = 0;   // no "-0.00"
    return QString::number(value, 'f', 2);
}

QString plain(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0");
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number()) {
        const double d = value.get<double>();
        QString s = QString::number(d, 'g', 17);
        // the shortest text that reads back to the same number
        for (int digits = 1; digits <= 17; ++digits) {
            const QString t = QString::number(d, 'g', digits);
            if (t.toDouble() == d && !t.contains(QLatin1Char('e'))) {
                s = t;
                break;
            }
        }
        if (s.contains(QLatin1Char('e')))
            s = QString::number(d, 'f', 2);
        if (!s.contains(QLatin1Char('.')))
            s += QStringLiteral(".0");
        return s;
    }
    return QString::fromStdString(value.dump());
}

} // namespace reading

using namespace reading;

namespace {

const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kGrey{0x61, 0x61, 0x61};
const QColor kHeaderRow{0xE0, 0xE0, 0xE0};

QString count(const Json &entry, const char *key);

// A list row, which must be a record to be laid out: anything else stops the print.
const Json &record(const Json &entry)
{
    if (!entry.is_object())
        throw std::runtime_error("report row is not a record");
    return entry;
}

// The label of a row the data names by a type: the page's language for the Arabic
// description this application's own data gives, else the description as sent.
QString typedLabel(const Json &entry, const char *typeKey, const char *descriptionKey)
{
    struct Label {
        const char *type, *arabic, *english;
    };
    static const Label kLabels[] = {
        {"sales", "النقد من المبيعات", "Cash from Sales"},
        {"customer_payments", "مدفوعات العملاء", "Customer Payments"},
        {"purchases", "النقد للمشتريات", "Cash for Purchases"},
        {"supplier_payments", "مدفوعات الموردين", "Supplier Payments"},
        {"expenses", "المصروفات", "Expenses"},
        {"salaries", "الرواتب", "Salaries"},
        {"sales_tax", "ضرائب المبيعات (مستحقة)", "Sales Taxes (Payable)"},
        {"purchases_tax", "ضرائب المشتريات (قابلة للاسترداد)", "Purchase Taxes (Recoverable)"},
        {"sales_returns", "مرتجعات المبيعات", "Sales Returns"},
        {"purchase_returns", "مرتجعات المشتريات", "Purchase Returns"},
    };
    const QString type = reading::text(entry, typeKey);
    const QString description = reading::text(entry, descriptionKey);
    for (const Label &l : kLabels)
        if (type == QLatin1String(l.type) && (description.isEmpty() || description == QString::fromUtf8(l.arabic)))
            return builtInText(l.arabic, l.english);
    return description;
}

// Dates and times keep their left-to-right order inside right-to-left text.
QString ltr(const QString &text)
{
    return text.isEmpty() ? text : QChar(0x200E) + text + QChar(0x200E);
}

struct TitleRow {
    const char *key;
    const char *title;
};

const TitleRow kTitles[] = {
    {"profit_loss", "1015"}, {"sales", "1016"},       {"purchases", "1025"},  {"expenses", "1017"},
    {"cash_flow", "933"},    {"inventory", "1018"},   {"top_selling", "935"}, {"customers", "936"},
    {"suppliers", "937"},    {"returns", "938"},      {"tax", "939"},         {"employee_performance", "940"},
};

Block textBlock(const QString &s, double size, bool bold = false, const QColor &color = {}, Align align = Align::Start)
{
    TextOptions options{.align = align};
    // Figures read left to right even on a right-to-left page, so a minus stays in front.
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front().isDigit()))
        options.direction = Qt::LeftToRight;
    return pdf::text(s, {.size = size, .bold = bold, .color = color}, options);
}

Block cell(const QString &s, bool bold = false, const QColor &color = {})
{
    return textBlock(s, 9, bold, color, Align::Center);
}

Block heading(const QString &s, const QColor &color = {})
{
    return column({textBlock(s, 12, true, color), spacer(4)}, {.cross = CrossAxis::Stretch});
}

// A ruled table whose first row is the heading; columns listed left to right.
Block grid(const std::vector<QString> &head, std::vector<TableRow> rows, const QColor &headBackground = kHeaderRow)
{
    TableRow top{.background = headBackground};
    for (const QString &h : head)
        top.cells.push_back(cell(h, true));
    rows.insert(rows.begin(), std::move(top));
    TableStyle style = TableStyle::grid(0.5, QColor(0x9E, 0x9E, 0x9E));
    style.cellPadding = QMarginsF(4, 4, 4, 4);
    style.headerRows = 1;
    return table(std::vector<ColumnWidth>(head.size(), ColumnWidth::flex()), std::move(rows), style);
}

TableRow line(std::vector<Block> cells, const QColor &background = {})
{
    return TableRow{std::move(cells), background};
}

Block panel(std::vector<Block> children, const QColor &background, const QColor &border)
{
    return box(column(std::move(children), {.cross = CrossAxis::Stretch, .spacing = 4}),
               {.padding = QMarginsF(8, 8, 8, 8), .margin = QMarginsF(0, 0, 0, 10), .fillWidth = true,
                .background = background, .border = {1, border}, .radius = 4});
}

QString periodLine(const Json &map, const char *fromKey, const char *toKey)
{
    const QString from = reading::text(map, fromKey);
    const QString to = reading::text(map, toKey);
    qint64 days = whole(map, "period_days");
    const QDate a = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    if (days == 0 && a.isValid() && b.isValid() && a <= b)
        days = a.daysTo(b) + 1;   // the Local query does not count them
    return trKey("271") + ' ' + ltr(from) + ' ' + trKey("272") + ' ' + ltr(to) + QStringLiteral(" (") + QString::number(days) + ' '
        + trKey("1028") + ')';
}

QString paymentKindText(const Json &entry)
{
    const QString kind = reading::text(entry, "selected_network_or_cash_payment");
    if (kind == QLatin1String("cash_payment"))
        return trKey("292");
    if (kind == QLatin1String("network_payment"))
        return trKey("442");
    if (kind == QLatin1String("exchange_payment"))
        return trKey("596");
    return trKey("457");
}

QString paymentChoiceText(const Json &entry);
QString count(const Json &entry, const char *key);

std::vector<Block> profitLossBody(const Json &m)
{
    const Profit p = profitOf(m);
    const bool loss = p.loss();
    const QColor netColour = loss ? kRed : kGreen;
    std::vector<Block> out;
    out.push_back(heading(trKey("1145")));
    out.push_back(textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey));
    out.push_back(spacer(8));

    Block badge = box(textBlock(trKey("927") + QStringLiteral(" : ") + twoDecimals(p.margin) + '%', 9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = netColour, .radius = 8});
    Block summary = grid({trKey("945"), trKey("688")},
                         {line({cell(twoDecimals(p.revenue), true, kGreen), cell(trKey("1146"))}),
                          line({cell(twoDecimals(p.costs), true, kRed), cell(trKey("911"))}),
                          line({cell(twoDecimals(p.net), true, netColour),
                                cell(trKey("1021") + ' ' + trKey(loss ? "1023" : "1022"), true)},
                               loss ? QColor(0xFF, 0xCD, 0xD2) : QColor(0xC8, 0xE6, 0xC9))});
    out.push_back(panel({row({textBlock(trKey("1020"), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center}),
                         summary},
                        loss ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                        loss ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xA5, 0xD6, 0xA7)));

    std::vector<TableRow> revenue{
        line({cell(count(m, "sales_count")), cell(fixed(m, "total_sales")), cell(trKey("998"))}),
        line({cell(count(m, "returns_count")), cell(fixed(m, "total_returns"), false, kRed),
              cell(trKey("566"))})};
    if (number(m, "tax_collected") > 0)
        revenue.push_back(line({cell(QStringLiteral("-")), cell(fixed(m, "tax_collected")), cell(trKey("1148"))}));
    out.push_back(panel({heading(trKey("1147"), QColor(0x2E, 0x7D, 0x32)),
                         grid({trKey("1044"), trKey("280"), trKey("687")}, std::move(revenue), QColor(0xC8, 0xE6, 0xC9))},
                        QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));

    std::vector<TableRow> costs{
        line({cell(count(m, "purchases_count")), cell(fixed(m, "total_purchases")),
              cell(trKey("422"))})};
    if (m.contains("total_purchase_returns"))
        costs.push_back(line({cell(count(m, "purchase_returns_count")),
                              cell(fixed(m, "total_purchase_returns"), false, kGreen), cell(trKey("1115"))}));
    costs.push_back(line({cell(count(m, "expenses_count")), cell(fixed(m, "total_expenses")),
                          cell(trKey("433"))}));
    costs.push_back(line({cell(count(m, "salary_payments_count")),
                          cell(fixed(m, "total_salaries")), cell(trKey("875"))}));
    out.push_back(panel({heading(trKey("1149"), QColor(0xC6, 0x28, 0x28)),
                         grid({trKey("1044"), trKey("280"), trKey("687")}, std::move(costs), QColor(0xFF, 0xCD, 0xD2))},
                        QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));

    if (const Json &methods = list(m, "payment_methods"); !methods.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : methods)
            rows.push_back(line({cell(count(record(e), "count")), cell(fixed(record(e), "amount")),
                                 cell(paymentKindText(e)), cell(paymentChoiceText(e))}));
        out.push_back(heading(trKey("1033")));
        out.push_back(grid({trKey("1044"), trKey("280"), trKey("1150"), trKey("274")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &categories = list(m, "expenses_by_category"); !categories.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : categories)
            rows.push_back(line({cell(count(e, "count")), cell(count(e, "amount")), cell(reading::text(e, "expense_category"))}));
        out.push_back(heading(trKey("1034")));
        out.push_back(grid({trKey("1044"), trKey("280"), trKey("965")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &daily = list(m, "daily_sales"); !daily.empty()) {
        std::vector<TableRow> rows;
        for (size_t n = 0; n < daily.size() && n < 10; ++n) {
            const Json &e = daily[daily.size() - 1 - n];
            rows.push_back(line({cell(count(e, "daily_count")), cell(count(e, "daily_sales")), cell(reading::text(e, "sale_date"))}));
        }
        out.push_back(heading(trKey("1151")));
        out.push_back(grid({trKey("1044"), trKey("420"), trKey("943")}, std::move(rows)));
    }
    return out;
}

Block amount(const QString &figure, const QImage &currency, double size = 9, bool bold = false, const QColor &color = {})
{
    if (currency.isNull())
        return textBlock(figure, size, bold, color, Align::Center);
    return row({textBlock(figure, size, bold, color), hspace(2), image(currency, 0, size)},
               {.main = MainAxis::Center, .cross = CrossAxis::Center});
}

QString oneDecimal(double value)
{
    if (std::round(value * 10) == 0)
        value = 0;
    return QString::number(value, 'f', 1);
}

// Sunday is 0, as SQLite's strftime('%w') gives it.
QString weekdayText(const Json &entry)
{
    static const char *byName[][2] = {{"monday", "1158"}, {"tuesday", "1159"}, {"wednesday", "1160"}, {"thursday", "1161"},
                                      {"friday", "1162"}, {"saturday", "1163"}, {"sunday", "1164"}};
    const QString name = reading::text(entry, "day_name").toLower();
    for (const auto &d : byName)
        if (name == QLatin1String(d[0]))
            return trKey(d[1]);
    static const char *byNumber[] = {"1164", "1158", "1159", "1160", "1161", "1162", "1163"};
    // Some Local lists give the weekday's digit as its name.
    bool isDigit = false;
    const int named = name.toInt(&isDigit);
    if (isDigit && named >= 0 && named <= 6)
        return trKey(byNumber[named]);
    const Json &number = entry.is_object() && entry.contains("day_number") ? entry["day_number"] : Json();
    if (!number.is_null()) {
        const int n = int(reading::number(entry, "day_number"));
        if (n >= 0 && n <= 6)
            return trKey(byNumber[n]);
    }
    return {};
}

QString paymentChoiceText(const Json &entry)
{
    return trKey(reading::text(entry, "selected_payment_method") == QLatin1String("cash") ? "142" : "143");
}

Block figure(const QString &caption, Block value)
{
    return column({textBlock(caption, 9, false, kGrey, Align::Center), spacer(3), value}, {.cross = CrossAxis::Center});
}

// The keys and texts by which the purchases body differs from the sales body.
struct TradeSide {
    bool sales;
    const char *title, *summaryHeading, *totalCaption, *paymentHeading, *partyList, *partyHeading, *partyTotal, *partyName,
        *productHeading, *productRevenue, *dailyList, *dailyHeading, *dailyTotal, *dayKey, *invoicesHeading, *noData;
    QColor summaryBackground, summaryBorder, main, finalBackground;
};

const TradeSide kSalesSide{true, "1152", "669", "670", "1033", "top_customers", "1154", "1155", "customer_name", "1157",
                           "1087", "daily_sales", "1151", "420", "sale_date", "1165", "1027",
                           QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9), kGreen, QColor(0xC8, 0xE6, 0xC9)};
const TradeSide kPurchasesSide{false, "1166", "1060", "975", "1061", "top_supplier", "1167", "975", "supplier_name", "1169",
                               "1170", "daily_purchases", "1171", "422", "purchase_date", "1172", "1026",
                               QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xCC, 0x80), QColor(0xFF, 0x98, 0x00),
                               QColor(0xFF, 0xE0, 0xB2)};

// The server names the day of either list "sale_date".
QString dayOf(const Json &entry, const char *key)
{
    const QString day = reading::text(entry, key);
    return day.isEmpty() ? reading::text(entry, "sale_date") : day;
}

// Sales and purchases share one layout over their own keys.
std::vector<Block> tradeBody(const Json &m, const TradeSide &side, const QImage &currency)
{
    const QColor orange(0xFF, 0x98, 0x00);
    std::vector<Block> out;
    out.push_back(heading(trKey(side.title)));
    out.push_back(textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey));
    out.push_back(spacer(8));

    const double growth = number(m, "growth_rate");
    const bool up = growth >= 0;
    const QColor badgeColour = (side.sales ? up : !up) ? kGreen : kRed;
    Block badge = box(textBlock(trKey("1038") + QStringLiteral(" : ")
                                    + (side.sales ? oneDecimal(growth) : fixed(m, "growth_rate")) + '%',
                                9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = badgeColour, .radius = 8});
    Block figures = row({expanded(figure(trKey(side.totalCaption),
                                         amount(fixed(m, "total_amount"), currency, 11, true, side.main))),
                         expanded(figure(trKey("286"), textBlock(QString::number(whole(m, "invoice_count")), 11, true,
                                                                 QColor(0x21, 0x96, 0xF3), Align::Center))),
                         expanded(figure(trKey("970"),
                                         amount(side.sales ? fixed(m, "average_invoice_value")
                                                           : fixed(m, "average_invoice_value"),
                                                currency, 11, true, side.sales ? orange : kRed)))});
    out.push_back(panel({row({textBlock(trKey(side.summaryHeading), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center}),
                         figures},
                        side.summaryBackground, side.summaryBorder));

    std::vector<TableRow> breakdown{line({amount(fixed(m, "subtotal"), currency), cell(trKey("1054"))})};
    if (number(m, "total_discount") > 0)
        breakdown.push_back(line({amount(fixed(m, "total_discount"), currency, 9, false, side.sales ? kRed : kGreen),
                                  cell(trKey("1055"))}));
    if (number(m, "total_tax") > 0)
        breakdown.push_back(line({amount(fixed(m, "total_tax"), currency), cell(trKey("1056"))}));
    breakdown.push_back(line({amount(fixed(m, "total_amount"), currency, 9, true, side.main),
                              cell(trKey("1057"), true)},
                             side.finalBackground));
    out.push_back(panel({heading(trKey("1053")),
                         grid({trKey("280"), trKey("688")}, std::move(breakdown), QColor(0xEE, 0xEE, 0xEE))},
                        QColor(0xFA, 0xFA, 0xFA), QColor(0xEE, 0xEE, 0xEE)));

    if (const Json &methods = list(m, "payment_methods"); !methods.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : methods) {
            std::vector<Block> cells{cell(fixed(record(e), "percentage") + '%'), cell(count(record(e), "count")),
                                     amount(fixed(record(e), "amount"), currency)};
            if (side.sales)
                cells.push_back(cell(paymentKindText(e)));
            cells.push_back(cell(paymentChoiceText(e)));
            rows.push_back(line(std::move(cells)));
        }
        out.push_back(heading(trKey(side.paymentHeading)));
        out.push_back(side.sales ? grid({trKey("1153"), trKey("1044"), trKey("280"), trKey("1150"), trKey("274")}, std::move(rows))
                                 : grid({trKey("1153"), trKey("1044"), trKey("280"), trKey("946")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &parties = list(m, side.partyList); !parties.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < parties.size() && i < 10; ++i) {
            const Json &e = parties[i];
            const QString name = reading::text(e, side.partyName);
            rows.push_back(line({amount(side.sales ? fixed(e, "average_invoice", 1) : fixed(record(e), "average_invoice"),
                                        currency),
                                 cell(count(record(e), "invoice_count")),
                                 amount(fixed(record(e), "total_spent"), currency, 9, true, side.main),
                                 cell(name.isEmpty() ? trKey("457") : name)}));
        }
        out.push_back(heading(trKey(side.partyHeading)));
        out.push_back(grid({trKey("970"), trKey("286"), trKey(side.partyTotal), trKey(side.sales ? "1156" : "1168")},
                           std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &products = list(m, "top_products"); !products.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < products.size() && i < 10; ++i) {
            const Json &e = products[i];
            rows.push_back(line({cell(count(record(e), "invoice_count")),
                                 amount(side.sales ? fixed(e, "average_price", 1) : fixed(record(e), "average_price"),
                                        currency),
                                 amount(fixed(record(e), "total_revenue"), currency, 9, true, side.main),
                                 cell(side.sales ? count(record(e), "total_quantity")
                                                 : QString::number(number(e, "total_quantity"), 'f', 0)),
                                 cell(reading::text(e, "product_name"))}));
        }
        out.push_back(heading(trKey(side.productHeading)));
        out.push_back(grid({trKey("286"), trKey("964"), trKey(side.productRevenue), trKey("59"), trKey("961")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &daily = list(m, side.dailyList); !daily.empty()) {
        std::vector<TableRow> rows;
        for (size_t n = 0; n < daily.size() && n < 10; ++n) {
            const Json &e = daily[daily.size() - 1 - n];
            rows.push_back(line({amount(side.sales ? fixed(e, "daily_average", 1) : fixed(record(e), "daily_average"),
                                        currency),
                                 cell(count(record(e), "daily_count")), amount(fixed(record(e), "daily_total"), currency),
                                 cell(weekdayText(e)), cell(dayOf(e, side.dayKey))}));
        }
        out.push_back(heading(trKey(side.dailyHeading)));
        out.push_back(grid({trKey("970"), trKey("1044"), trKey(side.dailyTotal), trKey("567"), trKey("943")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &invoices = list(m, "invoices"); !invoices.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < invoices.size() && i < 20; ++i) {
            const Json &e = invoices[i];
            const QString party = reading::text(e, side.sales ? "customer_name" : "supplier_name");
            rows.push_back(line({cell(paymentChoiceText(e)), cell(party.isEmpty() && side.sales ? trKey("1009") : party),
                                 amount(fixed(record(e), "final_amount"), currency),
                                 cell(reading::text(e, "created_at").section(QLatin1Char(' '), 0, 0)), cell(reading::text(e, "id"))}));
        }
        out.push_back(heading(trKey(side.invoicesHeading)));
        out.push_back(side.sales ? grid({trKey("274"), trKey("418"), trKey("945"), trKey("231"), trKey("942")}, std::move(rows))
                                 : grid({trKey("274"), trKey("279"), trKey("280"), trKey("943"), trKey("230")}, std::move(rows)));
    } else if (whole(m, "invoice_count") == 0) {
        // Without a list of invoices the "no data" line only stands for a period without any.
        out.push_back(textBlock(trKey(side.noData), 11, false, QColor(0x75, 0x75, 0x75)));
    }
    return out;
}

// A table whose columns are given from the right edge of the page.
Block gridFromRight(std::vector<QString> head, std::vector<TableRow> rows, const QColor &headBackground = kHeaderRow)
{
    std::reverse(head.begin(), head.end());
    for (TableRow &r : rows)
        std::reverse(r.cells.begin(), r.cells.end());
    return grid(head, std::move(rows), headBackground);
}

QString simplePeriod(const Json &m)
{
    const Json &period = object(m, "period");
    return trKey("271") + ' ' + ltr(reading::text(period, "from_date")) + ' ' + trKey("272") + ' '
        + ltr(reading::text(period, "to_date"));
}

Block titled(const QString &title, const QColor &color = {})
{
    return column({textBlock(title, 14, true, color), spacer(4)}, {.cross = CrossAxis::Stretch});
}

Block money(const Json &entry, const char *key, const QImage &currency, bool bold = false, const QColor &color = {})
{
    return amount(fixed(entry, key), currency, 8, bold, color);
}

QString count(const Json &entry, const char *key)
{
    const Json &v = entry.is_object() && entry.contains(key) ? entry[key] : Json();
    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::trunc(v.get<double>())
        && std::abs(v.get<double>()) < 1e15)
        return QString::number(qint64(v.get<double>()));   // a count sent as 12.0 is 12
    return v.is_null() ? QStringLiteral("0") : plain(v);
}

std::vector<Block> taxBody(const Json &m, const QImage &currency)
{
    const QColor red = kRed, green = kGreen;
    std::vector<Block> out{textBlock(trKey("1256"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    const Json &net = object(m, "net_tax_calculation");
    // Each line is printed with the sign it enters the amount due with, so the lines add
    // up to the amount due as read.
    const auto signedAmount = [&net](const char *key, double sign) {
        const QString asRead = fixed(net, key);
        return asRead == QStringLiteral("—") ? asRead : twoDecimals(sign * number(net, key));
    };
    const QString output = signedAmount("total_output_tax", 1), input = signedAmount("total_input_tax", -1);
    const QString salesReturns = signedAmount("sales_returns_tax", -1), purchaseReturns = signedAmount("purchase_returns_tax", 1);
    const double owed = number(net, "net_tax_payable");
    if (!net.empty()) {
        std::vector<TableRow> rows{
            line({cell(trKey("1258")), amount(output, currency, 9, false, red)}),
            line({cell(trKey("1259")), amount(input, currency, 9, false, green)})};
        // Returned goods give their tax back on either side.
        if (net.contains("sales_returns_tax"))
            rows.push_back(line({cell(trKey("1111") + QStringLiteral(" - ") + trKey("1264")), amount(salesReturns, currency, 9)}));
        if (net.contains("purchase_returns_tax"))
            rows.push_back(line({cell(trKey("1115") + QStringLiteral(" - ") + trKey("1264")),
                                 amount(purchaseReturns, currency, 9)}));
        rows.push_back(line({cell(trKey("986"), true), amount(twoDecimals(owed), currency, 9, true, owed >= 0 ? red : green)},
                            kHeaderRow));
        out.push_back(panel({titled(trKey("1257")), gridFromRight({trKey("688"), trKey("280")}, std::move(rows))},
                            Qt::white, QColor(0x9E, 0x9E, 0x9E)));
    }
    if (const Json &summary = list(m, "tax_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : summary)
            rows.push_back(line({cell(typedLabel(e, "tax_type", "tax_description")), cell(count(e, "transactions_count")),
                                 money(e, "total_before_tax", currency),
                                 money(e, "total_tax_amount", currency, true,
                                       reading::text(e, "tax_type") == QLatin1String("sales_tax") ? red : green),
                                 money(e, "total_after_tax", currency),
                                 cell(fixed(e, "average_tax_rate") + '%')}));
        out.push_back(titled(trKey("987")));
        out.push_back(gridFromRight({trKey("1263"), trKey("1129"), trKey("1262"), trKey("1261"), trKey("1260"), trKey("1130")},
                                    std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &returns = list(m, "returns_tax"); !returns.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : returns)
            rows.push_back(line({cell(count(e, "total_returns_count")), money(e, "total_returns", currency),
                                 money(e, "total_returns_tax", currency, true, QColor(0xFF, 0x98, 0x00))}));
        out.push_back(titled(trKey("1133")));
        out.push_back(gridFromRight({trKey("1116"), trKey("650"), trKey("1264")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    const bool due = owed >= 0;
    const QColor colour = due ? red : green;
    out.push_back(panel({textBlock(trKey(due ? "1127" : "1128"), 14, true, colour, Align::Center),
                         amount(twoDecimals(std::abs(owed)), currency, 20, true, colour)},
                        due ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                        due ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xA5, 0xD6, 0xA7)));
    return out;
}

QString ratio(const Json &map, const char *key)
{
    const Json &v = map.is_object() && map.contains(key) ? map[key] : Json();
    if (v.is_null())
        return QStringLiteral("0%");
    return fixed(map, key) + '%';
}

std::vector<Block> returnsBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{textBlock(trKey("1221"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    const QColor orange(0xFF, 0x98, 0x00);
    if (const Json &summary = list(m, "returns_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : summary)
            rows.push_back(line({cell(typedLabel(e, "return_type", "return_type_name")), cell(count(e, "total_returns")),
                                 money(e, "total_amount", currency, true, orange), money(e, "average_return_amount", currency)}));
        out.push_back(panel({titled(trKey("980")),
                             gridFromRight({trKey("1222"), trKey("1116"), trKey("1216"), trKey("1117")}, std::move(rows))},
                            QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xCC, 0x80)));
    }
    if (const Json &rate = object(m, "return_rate_analysis"); !rate.empty()) {
        std::vector<TableRow> rows{
            line({cell(trKey("1119")), cell(count(rate, "total_returns")), cell(ratio(rate, "return_rate_percentage"), false, kRed)}),
            line({cell(trKey("1120")), money(rate, "total_return_amount", currency),
                  cell(ratio(rate, "return_amount_percentage"), false, kRed)})};
        out.push_back(panel({titled(trKey("1118")), gridFromRight({trKey("688"), trKey("280"), trKey("1153")}, std::move(rows))},
                            QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));
    }
    struct Listing {
        const char *key, *title, *partyHeading, *partyKey;
        QColor titleColour, headBackground, amountColour;
    };
    for (const Listing &l : {Listing{"sales_returns", "1223", "418", "customer_name", QColor(0x15, 0x65, 0xC0),
                                     QColor(0xBB, 0xDE, 0xFB), QColor(0x21, 0x96, 0xF3)},
                             Listing{"purchase_returns", "1225", "122", "supplier_name", QColor(0x2E, 0x7D, 0x32),
                                     QColor(0xC8, 0xE6, 0xC9), kGreen}}) {
        const Json &entries = list(m, l.key);
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        for (size_t i = 0; i < entries.size() && i < 15; ++i) {
            const Json &e = entries[i];
            const QString party = reading::text(e, l.partyKey);
            rows.push_back(line({cell(reading::text(e, "return_id")), cell(party.isEmpty() ? trKey("457") : party),
                                 money(e, "final_return_amount", currency, true, l.amountColour),
                                 cell(reading::text(e, "refund_method")), cell(reading::text(e, "return_date"))}));
        }
        out.push_back(titled(trKey(l.title), l.titleColour));
        out.push_back(gridFromRight({trKey("507"), trKey(l.partyHeading), trKey("280"), trKey("1224"), trKey("231")},
                                    std::move(rows), l.headBackground));
        out.push_back(spacer(10));
    }
    for (const Listing &l : {Listing{"most_returned_sales_products", "1249", "", "", QColor(0xC6, 0x28, 0x28),
                                     QColor(0xFF, 0xCD, 0xD2), kRed},
                             Listing{"most_returned_purchase_products", "1253", "", "", QColor(0x6A, 0x1B, 0x9A),
                                     QColor(0xE1, 0xBE, 0xE7), QColor(0x9C, 0x27, 0xB0)}}) {
        const Json &entries = list(m, l.key);
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        for (size_t i = 0; i < entries.size() && i < 10; ++i) {
            const Json &e = entries[i];
            rows.push_back(line({cell(reading::text(e, "product_name")), cell(count(e, "total_returned_quantity")),
                                 money(e, "total_return_amount", currency, true, l.amountColour),
                                 cell(count(e, "return_frequency")), money(e, "average_unit_price", currency)}));
        }
        out.push_back(titled(trKey(l.title), l.titleColour));
        out.push_back(gridFromRight({trKey("1252"), trKey("1251"), trKey("1216"), trKey("1250"), trKey("964")},
                                    std::move(rows), l.headBackground));
        out.push_back(spacer(10));
    }
    for (const Listing &l : {Listing{"return_reasons_analysis", "1123", "512", "return_reason", QColor(0xEF, 0x6C, 0x00),
                                     QColor(0xFF, 0xE0, 0xB2), orange},
                             Listing{"refund_methods_analysis", "1125", "511", "refund_method", QColor(0x00, 0x69, 0x5C),
                                     QColor(0xB2, 0xDF, 0xDB), QColor(0x00, 0x96, 0x88)}}) {
        const Json &entries = list(m, l.key);
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        for (const Json &e : entries)
            rows.push_back(line({cell(reading::text(e, l.partyKey)),
                                 cell(trKey(reading::text(e, "source_type") == QLatin1String("sales") ? "909" : "912")),
                                 cell(count(e, "frequency")), money(e, "total_amount", currency, true, l.amountColour)}));
        out.push_back(titled(trKey(l.title), l.titleColour));
        out.push_back(gridFromRight({trKey(l.partyHeading), trKey("1255"), trKey("1254"), trKey("1216")}, std::move(rows),
                                    l.headBackground));
        out.push_back(spacer(10));
    }
    return out;
}

// The month's name for "january" ... "december" or for a month number "1" ... "12"
// (the Local query gives numbers); empty for anything else.
QString monthNameText(const QString &value)
{
    static const char *names[] = {"january", "february", "march",     "april",   "may",      "june",
                                  "july",    "august",   "september", "october", "november", "december"};
    int month = 0;
    const QString lower = value.trimmed().toLower();
    for (int i = 0; i < 12; ++i)
        if (lower == QLatin1String(names[i]))
            month = i + 1;
    if (month == 0) {
        bool ok = false;
        const int n = lower.toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            month = n;
    }
    return month == 0 ? QString() : trKey(report_texts::monthKey(month));
}

// "label : value", read in the language's own direction.
Block labelled(const QString &label, Block value, double size = 10, bool bold = false, const QColor &color = {})
{
    if (Translator::instance().language() == QLatin1String("ar"))
        return row({textBlock(label + QStringLiteral(" : "), size, bold, color), value}, {.cross = CrossAxis::Center});
    Block caption = pdf::text(label + QStringLiteral(" : "), {.size = size, .bold = bold, .color = color},
                              {.direction = Qt::LeftToRight});
    return row({value, caption}, {.cross = CrossAxis::Center});
}

std::vector<Block> expensesBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1173")), textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey), spacer(8)};
    const double growth = number(m, "growth_rate");
    Block right = column({labelled(trKey("922"), amount(fixed(m, "total_expenses"), currency, 10, true, kRed)),
                          labelled(trKey("1035"), textBlock(count(m, "expense_count"), 10)),
                          labelled(trKey("1037"), amount(fixed(m, "average_expense"), currency, 10))},
                         {.cross = CrossAxis::Start, .spacing = 4});
    Block left = column({labelled(trKey("1038"), textBlock(fixed(m, "growth_rate") + '%', 10, false,
                                                           growth > 0 ? kRed : kGreen)),
                         labelled(trKey("1039"), amount(fixed(m, "monthly_average"), currency, 10)),
                         labelled(trKey("1040"), textBlock(fixed(m, "invoices_percentage") + '%', 10))},
                        {.cross = CrossAxis::Start, .spacing = 4});
    out.push_back(panel({textBlock(trKey("1174"), 12, true), row({right, left}, {.main = MainAxis::SpaceBetween})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    out.push_back(panel({textBlock(trKey("1041"), 12, true),
                         row({labelled(trKey("1042"), textBlock(count(m, "with_invoices_count"), 10)),
                              labelled(trKey("1043"), amount(fixed(m, "with_invoices_total"), currency, 10))},
                             {.main = MainAxis::SpaceBetween})},
                        QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));
    const Json &categories = list(m, "categories");
    if (!categories.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : categories)
            rows.push_back(line({cell(fixed(e, "percentage") + '%'),
                                 amount(fixed(e, "category_average"), currency),
                                 cell(count(record(e), "category_count")),
                                 amount(fixed(e, "category_total"), currency),
                                 cell(expense_categories::displayName(reading::text(e, "expense_category")))}));
        out.push_back(heading(trKey("1175")));
        out.push_back(grid({trKey("1153"), trKey("1045"), trKey("1044"), trKey("280"), trKey("1176")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &largest = list(m, "largest_expenses"); !largest.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < largest.size() && i < 10; ++i) {
            const Json &e = largest[i];
            rows.push_back(line({cell(reading::text(e, "expense_date")), cell(reading::text(e, "expense_category")),
                                 amount(fixed(record(e), "amount"), currency, 9, true, kRed),
                                 cell(reading::text(e, "expense_title"))}));
        }
        out.push_back(heading(trKey("1177")));
        out.push_back(grid({trKey("231"), trKey("965"), trKey("280"), trKey("73")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    const Json &monthly = list(m, "monthly_expenses");
    if (monthly.size() >= 2) {
        std::vector<TableRow> rows;
        for (const Json &e : monthly)
            rows.push_back(line({cell(count(record(e), "monthly_count")),
                                 amount(fixed(record(e), "monthly_total"), currency),
                                 cell(monthNameText(reading::text(e, "month_name")) + ' ' + reading::text(e, "year"))}));
        out.push_back(heading(trKey("1049")));
        out.push_back(grid({trKey("1044"), trKey("189"), trKey("777")}, std::move(rows)));
    } else if (categories.empty()) {
        out.push_back(textBlock(trKey(report_texts::noExpensesKey()), 11, false, QColor(0x75, 0x75, 0x75)));
    }
    return out;
}

std::vector<Block> cashFlowBody(const Json &m, const QImage &currency)
{
    const double net = number(m, "net_cash_flow");
    const bool outflow = !(net >= 0);
    const QColor netColour = outflow ? kRed : kGreen;
    const auto money2 = [&currency](const QString &v, bool bold = false, const QColor &c = {}) {
        return amount(v, currency, 9, bold, c);
    };
    std::vector<Block> out{heading(trKey("1178")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    Block badge = box(labelled(trKey("952"), money2(fixed(m, "net_cash_flow"), true, Qt::white), 9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = netColour, .radius = 8});
    out.push_back(panel({row({textBlock(trKey("1179"), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center})},
                        outflow ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                        outflow ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xA5, 0xD6, 0xA7)));
    out.push_back(panel({row({textBlock(trKey("953"), 11, true), money2(fixed(m, "opening_balance"), true, QColor(0x21, 0x96, 0xF3))},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    std::vector<TableRow> in;
    for (const Json &e : list(m, "cash_inflows"))
        in.push_back(line({money2(fixed(e, "amount")), cell(typedLabel(e, "flow_type", "description"))}));
    if (number(m, "cash_returns") > 0)
        in.push_back(line({money2(twoDecimals(-number(m, "cash_returns")), false, kRed), cell(trKey("648"))}));
    in.push_back(line({money2(fixed(m, "total_inflows"), true, QColor(0x2E, 0x7D, 0x32)), cell(trKey("1068"), true)},
                      QColor(0xA5, 0xD6, 0xA7)));
    out.push_back(heading(trKey("1180"), QColor(0x2E, 0x7D, 0x32)));
    out.push_back(panel({grid({trKey("280"), trKey("688")}, std::move(in), QColor(0xC8, 0xE6, 0xC9))}, QColor(0xE8, 0xF5, 0xE9),
                        QColor(0xA5, 0xD6, 0xA7)));
    std::vector<TableRow> outRows;
    for (const Json &e : list(m, "cash_outflows"))
        outRows.push_back(line({money2(fixed(e, "amount")), cell(typedLabel(e, "flow_type", "description"))}));
    outRows.push_back(line({money2(fixed(m, "total_outflows"), true, QColor(0xC6, 0x28, 0x28)), cell(trKey("1070"), true)},
                           QColor(0xEF, 0x9A, 0x9A)));
    out.push_back(heading(trKey("1181"), QColor(0xC6, 0x28, 0x28)));
    out.push_back(panel({grid({trKey("280"), trKey("688")}, std::move(outRows), QColor(0xFF, 0xCD, 0xD2))},
                        QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));
    const double closing = number(m, "closing_balance");
    out.push_back(panel({grid({trKey("688"), trKey("945")},
                              {line({cell(trKey("953")), money2(fixed(m, "opening_balance"))}),
                               line({cell(trKey("1068")), money2(fixed(m, "total_inflows"), false, kGreen)}),
                               line({cell(trKey("1070")), money2(fixed(m, "total_outflows"), false, kRed)}),
                               line({cell(trKey("1182"), true), money2(fixed(m, "net_cash_flow"), true, netColour)},
                                    outflow ? QColor(0xFF, 0xCD, 0xD2) : QColor(0xC8, 0xE6, 0xC9)),
                               line({cell(trKey("954"), true), money2(fixed(m, "closing_balance"), true, closing >= 0 ? kGreen : kRed)},
                                    QColor(0xFF, 0xF9, 0xC4))})},
                        QColor(0xFA, 0xFA, 0xFA), QColor(0xE0, 0xE0, 0xE0)));
    return out;
}

std::vector<Block> topSellingBody(const Json &m, const QImage &currency)
{
    const Json &summary = object(m, "summary");
    const double revenue = number(summary, "total_revenue");
    std::vector<Block> out{heading(trKey("1192")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    Block badge = box(labelled(trKey("1087"), amount(twoDecimals(revenue), currency, 9, true, Qt::white), 9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = QColor(0x21, 0x96, 0xF3), .radius = 8});
    out.push_back(panel({row({textBlock(trKey("1193"), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    out.push_back(panel({grid({trKey("1194"), trKey("1186")},
                              {line({cell(trKey("1195")), cell(count(summary, "unique_products"))}),
                               line({cell(trKey("1196")), cell(QString::number(number(summary, "total_quantity"), 'f', 0))}),
                               line({cell(trKey("1197")), amount(fixed(summary, "average_unit_price"), currency)}),
                               line({cell(trKey("963"), true), amount(twoDecimals(revenue), currency, 9, true, QColor(0x21, 0x96, 0xF3))},
                                    QColor(0xBB, 0xDE, 0xFB))})},
                        QColor(0xFA, 0xFA, 0xFA), QColor(0xE0, 0xE0, 0xE0)));
    out.push_back(heading(trKey("935"), QColor(0x15, 0x65, 0xC0)));
    // The ranked items: "top_items" when the source gives them, else the items ranked by
    // revenue with the quantities of the ranking by quantity. Every item is printed: the
    // limit chosen on screen (10, 20 or 50) already bounds the list.
    std::vector<TableRow> rows;
    const bool ranked = !list(m, "top_items").empty();
    const Json items = topSellingItems(m);
    for (size_t i = 0; i < items.size(); ++i) {
        const Json &e = items[i];
        const QString category = reading::text(e, "category_name");
        rows.push_back(line({cell(reading::text(e, "product_name")),
                             cell(e.contains("total_quantity_sold") ? count(e, "total_quantity_sold") : QString()),
                             amount(fixed(e, "total_revenue"), currency),
                             e.contains("average_price") ? amount(fixed(e, "average_price"), currency) : cell(QString()),
                             cell(ranked && category.isEmpty() ? trKey("457") : category)}));
    }
    if (rows.empty()) {
        out.push_back(box(textBlock(trKey("966"), 11, false, QColor(0x75, 0x75, 0x75), Align::Center),
                          {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .background = QColor(0xF5, 0xF5, 0xF5),
                           .border = {1, QColor(0xE0, 0xE0, 0xE0)}}));
    } else {
        TableRow top{.background = QColor(0xBB, 0xDE, 0xFB)};
        for (const char *h : {"961", "962", "963", "964", "965"})
            top.cells.push_back(cell(trKey(h), true));
        rows.insert(rows.begin(), std::move(top));
        TableStyle style = TableStyle::grid(0.5, QColor(0x9E, 0x9E, 0x9E));
        style.cellPadding = QMarginsF(4, 4, 4, 4);
        style.headerRows = 1;
        out.push_back(table({ColumnWidth::flex(2), ColumnWidth::flex(1), ColumnWidth::flex(1), ColumnWidth::flex(1),
                             ColumnWidth::flex(1.5)},
                            std::move(rows), style));
    }
    return out;
}

// A share of the whole: the entry's own "percentage" when it has one, else its value
// over the total.
QString shareText(const Json &entry, const char *valueKey, double total)
{
    if (entry.is_object() && entry.contains("percentage") && !entry["percentage"].is_null())
        return fixed(entry, "percentage") + '%';
    return twoDecimals(total > 0 ? number(entry, valueKey) / total * 100 : 0) + '%';
}

std::vector<Block> inventoryBody(const Json &m, const QImage &currency)
{
    const Json &summary = object(m, "summary");
    const double stockValue = number(summary, "total_inventory_value");
    const qint64 units = whole(summary, "total_items_count");
    const QColor orange(0xFF, 0x98, 0x00), purple(0x9C, 0x27, 0xB0);
    const auto fig = [](const char *key, Block value) { return expanded(figure(trKey(key), value)); };
    std::vector<Block> out{heading(trKey("1183")), spacer(4)};
    out.push_back(panel({textBlock(trKey("1184"), 12, true),
                         row({fig("1185", amount(twoDecimals(stockValue), currency, 11, true, kGreen)),
                              fig("228", textBlock(QString::number(units), 11, true, QColor(0x21, 0x96, 0xF3), Align::Center)),
                              fig("958", amount(fixed(summary, "total_addons_value"), currency, 11, true, orange))})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    // Figures the source does not give are worked out from its rows, or left out.
    std::vector<Block> figures{fig("959", amount(fixed(summary, "grand_total_value"), currency, 11, true, kRed))};
    const double average = summary.contains("average_item_value") ? number(summary, "average_item_value")
                                                                  : (units > 0 ? stockValue / double(units) : 0);
    figures.push_back(fig("1074", amount(twoDecimals(average), currency, 11, true, purple)));
    if (summary.contains("low_stock_count"))
        figures.push_back(fig("1075", textBlock(count(summary, "low_stock_count"), 11, true, orange, Align::Center)));
    if (summary.contains("zero_stock_count"))
        figures.push_back(fig("1076", textBlock(count(summary, "zero_stock_count"), 11, true, kRed, Align::Center)));
    out.push_back(panel({row(std::move(figures))}, QColor(0xFA, 0xFA, 0xFA), QColor(0xEE, 0xEE, 0xEE)));

    if (const Json &levels = list(m, "stock_analysis"); !levels.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : levels)
            rows.push_back(line({cell(shareText(e, "level_value", stockValue)), amount(fixed(e, "level_value"), currency),
                                 cell(count(e, "items_count")), cell(reading::text(e, "stock_level"))}));
        out.push_back(heading(trKey("1078")));
        out.push_back(grid({trKey("1153"), trKey("1186"), trKey("1044"), trKey("1187")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &categories = list(m, "category_breakdown"); !categories.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : categories)
            rows.push_back(line({cell(shareText(e, "category_value", stockValue)),
                                 amount(fixed(e, "category_value"), currency, 9, true, kGreen),
                                 cell(count(e, "total_quantity")), cell(count(e, "items_count")),
                                 cell(reading::text(e, "category_name"))}));
        out.push_back(heading(trKey("1081")));
        out.push_back(grid({trKey("1153"), trKey("1186"), trKey("59"), trKey("1044"), trKey("94")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &top = list(m, "top_valuable_items"); !top.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : top)
            rows.push_back(line({cell(reading::text(e, "branch_name")), cell(reading::text(e, "category_name")),
                                 amount(fixed(e, "total_value"), currency, 9, true, kGreen),
                                 amount(fixed(e, "unit_price"), currency), cell(count(e, "quantity")),
                                 cell(reading::text(e, "product_name"))}));
        out.push_back(heading(trKey("1188")));
        out.push_back(grid({trKey("95"), trKey("94"), trKey("1186"), trKey("58"), trKey("59"), trKey("961")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &low = list(m, "low_stock_items"); !low.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < low.size() && i < 15; ++i) {
            const Json &e = low[i];
            rows.push_back(line({amount(fixed(e, "total_value"), currency),
                                 amount(fixed(e, "unit_price"), currency),
                                 cell(count(e, "quantity"), true, QColor(0xEF, 0x6C, 0x00)), cell(reading::text(e, "product_name"))}));
        }
        out.push_back(heading(trKey("1189"), QColor(0xEF, 0x6C, 0x00)));
        out.push_back(grid({trKey("1186"), trKey("58"), trKey("59"), trKey("961")}, std::move(rows), QColor(0xFF, 0xE0, 0xB2)));
        out.push_back(spacer(10));
    }
    if (const Json &zero = list(m, "zero_stock_items"); !zero.empty()) {
        std::vector<TableRow> rows;
        for (size_t i = 0; i < zero.size() && i < 20; ++i) {
            const Json &e = zero[i];
            rows.push_back(line({amount(fixed(e, "unit_price"), currency), cell(reading::text(e, "branch_name")),
                                 cell(reading::text(e, "category_name")), cell(reading::text(e, "product_name"))}));
        }
        out.push_back(heading(trKey("1190"), QColor(0xC6, 0x28, 0x28)));
        out.push_back(grid({trKey("1191"), trKey("95"), trKey("94"), trKey("961")}, std::move(rows), QColor(0xFF, 0xCD, 0xD2)));
    }
    return out;
}

// Figure: two decimals; Figure1: one decimal, both without the currency; Rounded: an
// amount without decimals.
enum class Kind { Text, Count, Amount, Average, PaymentChoice, Figure, Figure1, Rounded };

struct Column {
    const char *header;
    const char *field;
    Kind kind = Kind::Text;
    bool bold = false;
    QColor colour;
};

struct ListSection {
    const char *list;
    const char *title;
    QColor titleColour, headBackground;
    size_t limit;   // 0: every entry
    std::vector<Column> columns;   // left to right
};

Block valueCell(const Json &e, const Column &c, const QImage &currency)
{
    switch (c.kind) {
    case Kind::Count:
        return cell(count(e, c.field), c.bold, c.colour);
    case Kind::Amount:
        return amount(fixed(e, c.field), currency, 8, c.bold, c.colour);
    case Kind::Average:
        return amount(fixed(e, c.field), currency, 8, c.bold, c.colour);
    case Kind::PaymentChoice:
        return cell(paymentChoiceText(e));
    case Kind::Figure:
        return cell(fixed(e, c.field), c.bold, c.colour);
    case Kind::Figure1:
        return cell(fixed(e, c.field, 1), c.bold, c.colour);
    case Kind::Rounded:
        return amount(fixed(e, c.field, 0), currency, 8, c.bold, c.colour);
    case Kind::Text:
        break;
    }
    return cell(reading::text(e, c.field), c.bold, c.colour);
}

void addSection(std::vector<Block> &out, const Json &m, const ListSection &section, const QImage &currency)
{
    const Json &entries = list(m, section.list);
    if (entries.empty())
        return;
    std::vector<QString> head;
    for (const Column &c : section.columns)
        head.push_back(trKey(c.header));
    std::vector<TableRow> rows;
    for (size_t i = 0; i < entries.size() && (section.limit == 0 || i < section.limit); ++i) {
        TableRow r;
        for (const Column &c : section.columns)
            r.cells.push_back(valueCell(entries[i], c, currency));
        rows.push_back(std::move(r));
    }
    out.push_back(titled(trKey(section.title), section.titleColour));
    out.push_back(grid(head, std::move(rows), section.headBackground));
    out.push_back(spacer(10));
}

struct Stat {
    const char *field;
    const char *label;
    Kind kind;
    QColor colour;
};

Block statsBox(const Json &stats, const std::vector<Stat> &lines, const QImage &currency, const QColor &background,
               const QColor &border)
{
    std::vector<TableRow> rows;
    for (const Stat &l : lines)
        rows.push_back(line({l.kind == Kind::Count ? cell(count(stats, l.field), false, l.colour)
                                                    : amount(fixed(stats, l.field), currency, 9, false, l.colour),
                             cell(trKey(l.label))}));
    return panel({titled(trKey("1199")), grid({trKey("1186"), trKey("688")}, std::move(rows), QColor(0xEE, 0xEE, 0xEE))},
                 background, border);
}

std::vector<Block> customersBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1198")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    out.push_back(statsBox(object(m, "general_stats"),
                           {{"total_active_customers", "1200", Kind::Count, {}},
                            {"total_invoices", "1089", Kind::Count, {}},
                            {"total_revenue", "963", Kind::Amount, kGreen},
                            {"average_invoice_value", "1201", Kind::Amount, {}},
                            {"total_outstanding_balance", "1202", Kind::Amount, kRed}},
                           currency, QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    const std::vector<ListSection> sections{
        {"top_by_revenue", "1203", QColor(0x2E, 0x7D, 0x32), QColor(0xC8, 0xE6, 0xC9), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"286", "invoices_count", Kind::Count},
          {"963", "total_revenue", Kind::Amount, true, kGreen}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"top_by_frequency", "1204", QColor(0x15, 0x65, 0xC0), QColor(0xBB, 0xDE, 0xFB), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"963", "total_revenue", Kind::Amount},
          {"286", "invoices_count", Kind::Count, true, QColor(0x21, 0x96, 0xF3)}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"customers_with_balances", "1093", QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCD, 0xD2), 15,
         {{"1205", "total_deferred_amount", Kind::Amount}, {"1206", "deferred_invoices_count", Kind::Count},
          {"1207", "outstanding_balance", Kind::Amount, true, kRed}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"customers_report", "1208", QColor(), kHeaderRow, 15,
         {{"75", "current_balance", Kind::Amount}, {"1209", "total_payments", Kind::Amount},
          {"422", "total_purchases", Kind::Amount}, {"278", "total_invoices", Kind::Count}, {"1097", "phone"},
          {"418", "customer_name"}}},
    };
    for (const ListSection &section : sections)
        addSection(out, m, section, currency);
    return out;
}

std::vector<Block> suppliersBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1210")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    out.push_back(statsBox(object(m, "general_stats"),
                           {{"total_active_suppliers", "1211", Kind::Count, {}},
                            {"total_invoices", "1089", Kind::Count, {}},
                            {"total_purchases", "975", Kind::Amount, kGreen},
                            {"average_invoice_value", "1201", Kind::Amount, {}},
                            {"total_outstanding_balance", "1202", Kind::Amount, kRed}},
                           currency, QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));
    const std::vector<ListSection> sections{
        {"top_by_purchases", "1213", QColor(0x2E, 0x7D, 0x32), QColor(0xC8, 0xE6, 0xC9), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"286", "invoices_count", Kind::Count},
          {"975", "total_purchases", Kind::Amount, true, kGreen}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"top_by_frequency", "1214", QColor(0x15, 0x65, 0xC0), QColor(0xBB, 0xDE, 0xFB), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"975", "total_purchases", Kind::Amount},
          {"286", "invoices_count", Kind::Count, true, QColor(0x21, 0x96, 0xF3)}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"suppliers_with_balances", "1215", QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCD, 0xD2), 15,
         {{"1205", "total_deferred_amount", Kind::Amount}, {"1206", "deferred_invoices_count", Kind::Count},
          {"1207", "outstanding_balance", Kind::Amount, true, kRed}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"payment_method_analysis", "1104", QColor(0x6A, 0x1B, 0x9A), QColor(0xE1, 0xBE, 0xE7), 0,
         {{"1216", "total_amount", Kind::Amount, true, QColor(0x9C, 0x27, 0xB0)}, {"286", "invoices_count", Kind::Count},
          {"1217", "unique_suppliers", Kind::Count}, {"274", "selected_payment_method", Kind::PaymentChoice}}},
        {"new_suppliers", "1218", QColor(0xEF, 0x6C, 0x00), QColor(0xFF, 0xE0, 0xB2), 10,
         {{"975", "total_purchased", Kind::Amount, false, QColor(0xFF, 0x98, 0x00)}, {"1219", "purchases_count", Kind::Count},
          {"1220", "registration_date"}, {"1097", "phone"}, {"1168", "supplier_name"}}},
    };
    for (const ListSection &section : sections)
        addSection(out, m, section, currency);
    return out;
}

std::vector<Block> employeePerformanceBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{textBlock(trKey("1265"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    // Sales, closures and returns are kept by cashier account; only a source that links
    // those accounts to employees may credit them to anyone.
    const bool linked = m.is_object() && m.value("employee_user_link", Json(false)) == Json(true);
    const QColor blue(0x21, 0x96, 0xF3), indigo(0x3F, 0x51, 0xB5), grey(0x9E, 0x9E, 0x9E), purple(0x9C, 0x27, 0xB0),
        orange(0xFF, 0x98, 0x00), cyan(0x00, 0xBC, 0xD4);
    if (const Json &stats = object(m, "employee_statistics"); !stats.empty()) {
        struct Row {
            const char *field, *label;
            QColor colour;
            bool perEmployeeSales;
        };
        std::vector<TableRow> rows;
        for (const Row &r : {Row{"total_active_employees", "1267", blue, false}, Row{"employees_with_sales", "1268", kGreen, true},
                             Row{"employees_with_closures", "1269", blue, true},
                             Row{"sales_finance_employees", "1227", indigo, false},
                             Row{"support_department_employees", "1231", grey, false},
                             Row{"total_departments", "1270", purple, false}, Row{"total_positions", "1271", orange, false}}) {
            if (r.perEmployeeSales && !linked)
                continue;
            rows.push_back(line({cell(count(stats, r.field), false, r.colour), cell(trKey(r.label))}));
        }
        rows.push_back(line({amount(fixed(stats, "average_basic_salary"), currency, 9, true, kRed),
                             cell(trKey("1272"), true)},
                            kHeaderRow));
        // The company's sales and commissions here are summed through the same accounts.
        std::vector<Block> parts{titled(trKey("1266")), grid({trKey("1186"), trKey("688")}, std::move(rows))};
        if (linked) {
            parts.push_back(spacer(6));
            parts.push_back(grid({trKey("1186"), trKey("1273")},
                                 {line({amount(fixed(stats, "total_company_sales"), currency, 9, true, kGreen),
                                        cell(trKey("1229"))}),
                                  line({amount(fixed(stats, "total_actual_commissions"), currency, 9, true, cyan),
                                        cell(trKey("1230"))})}));
        }
        out.push_back(panel(std::move(parts),
                            QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    }
    if (const Json &summary = object(m, "performance_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        struct Row {
            const char *field, *label;
            QColor colour;
        };
        for (const Row &r : {Row{"active_sales_employees", "1233", kGreen}, Row{"active_finance_employees", "1234", blue},
                             Row{"inactive_sales_employees_count", "1235", orange},
                             Row{"inactive_finance_employees_count", "1236", kRed}, Row{"support_employees_count", "1231", grey}})
            rows.push_back(line({cell(count(summary, r.field), false, r.colour), cell(trKey(r.label))}));
        out.push_back(panel({titled(trKey("1232")), grid({trKey("1044"), trKey("1274")}, std::move(rows))},
                            QColor(0xF3, 0xE5, 0xF5), QColor(0xCE, 0x93, 0xD8)));
    }
    if (!linked) {
        out.push_back(box(textBlock(trKey(report_texts::noEmployeeLinkKey()), 11, true, QColor(0xC6, 0x28, 0x28), Align::Center),
                          {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .background = QColor(0xFF, 0xEB, 0xEE),
                           .border = {1, QColor(0xEF, 0x9A, 0x9A)}}));
        return out;
    }
    addSection(out, m,
               {"sales_performance", "1275", QColor(), kHeaderRow, 15,
                {{"1276", "performance_rating", Kind::Text, true}, {"1277", "calculated_commission", Kind::Amount, false, kGreen},
                 {"1278", "lowest_sale", Kind::Amount}, {"1279", "highest_sale", Kind::Amount, false, kGreen},
                 {"1280", "average_sale_amount", Kind::Amount}, {"670", "total_sales_amount", Kind::Amount, true, QColor(0x2E, 0x7D, 0x32)},
                 {"997", "total_sales", Kind::Count}, {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    addSection(out, m,
               {"closure_performance", "1281", QColor(), kHeaderRow, 15,
                {{"1283", "accuracy_rating", Kind::Text, true}, {"1285", "perfect_closures", Kind::Count, false, kGreen},
                 {"1286", "average_cash_difference", Kind::Amount}, {"670", "total_handled_sales", Kind::Amount},
                 {"566", "total_handled_returns", Kind::Amount, false, orange}, {"1287", "total_closures", Kind::Count},
                 {"995", "employee_name", Kind::Text, true}}},
               currency);
    // The lists a source that keeps payroll, departments and positions with the sales adds.
    const QColor darkPurple(0x6A, 0x1B, 0x9A), darkOrange(0xEF, 0x6C, 0x00), red = kRed;
    addSection(out, m,
               {"salary_performance", "1238", darkPurple, QColor(0xE1, 0xBE, 0xE7), 15,
                {{"1288", "total_expected_income", Kind::Amount, true, purple},
                 {"1277", "calculated_commission", Kind::Amount, false, kGreen}, {"1289", "employee_sales_amount", Kind::Amount},
                 {"997", "employee_sales_count", Kind::Count}, {"1290", "average_monthly_salary", Kind::Amount},
                 {"807", "basic_salary", Kind::Amount}, {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    addSection(out, m,
               {"department_performance", "1291", QColor(0x28, 0x35, 0x93), QColor(0xC5, 0xCA, 0xE9), 0,
                {{"1292", "department_rating", Kind::Text, true}, {"1293", "revenue_per_active_employee", Kind::Amount},
                 {"1294", "active_sales_employees", Kind::Count, false, kGreen},
                 {"1295", "revenue_to_salary_ratio", Kind::Figure, true}, {"856", "total_department_salaries", Kind::Amount, false, red},
                 {"1296", "average_sale_per_transaction", Kind::Amount},
                 {"963", "total_department_revenue", Kind::Amount, true, kGreen}, {"997", "total_department_sales", Kind::Count},
                 {"1297", "employees_count", Kind::Count}, {"1298", "department_name", Kind::Text, true}}},
               currency);
    addSection(out, m,
               {"position_performance", "1299", QColor(0x4E, 0x34, 0x2E), QColor(0xD7, 0xCC, 0xC8), 15,
                {{"1244", "sales_per_employee", Kind::Figure1, false, blue}, {"1245", "revenue_per_employee", Kind::Amount, true},
                 {"842", "average_position_salary", Kind::Amount, false, red},
                 {"1296", "average_sale_per_transaction", Kind::Amount},
                 {"963", "total_position_revenue", Kind::Amount, true, QColor(0x79, 0x55, 0x48)},
                 {"997", "total_position_sales", Kind::Count}, {"1297", "employees_count", Kind::Count}, {"805", "department_name"},
                 {"806", "position_name", Kind::Text, true}}},
               currency);
    addSection(out, m,
               {"most_active_employees", "1300", darkOrange, QColor(0xFF, 0xCC, 0x80), 15,
                {{"1301", "activity_level", Kind::Text, true}, {"1289", "total_sales_amount", Kind::Rounded, false, kGreen},
                 {"1302", "weighted_activity_score", Kind::Count, true, orange},
                 {"1303", "total_activity_score", Kind::Count, true, purple}, {"566", "returns_handled", Kind::Count},
                 {"1304", "closures_count", Kind::Count}, {"420", "sales_count", Kind::Count}, {"806", "position_name"},
                 {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    const auto staffColumns = [](const QColor &closures, const QColor &sales) {
        return std::vector<Column>{{"1116", "returns_count", Kind::Count},   {"1287", "closures_count", Kind::Count, false, closures},
                                   {"997", "sales_count", Kind::Count, false, sales}, {"806", "position_name"},
                                   {"805", "department_name"}, {"782", "employee_code"},
                                   {"995", "employee_name", Kind::Text, true}};
    };
    addSection(out, m,
               {"inactive_sales_employees", "1305", QColor(0xC6, 0x28, 0x28), QColor(0xEF, 0x9A, 0x9A), 20,
                staffColumns({}, red)},
               currency);
    addSection(out, m,
               {"inactive_finance_employees", "1306", darkOrange, QColor(0xFF, 0xCC, 0x80), 20, staffColumns(orange, {})},
               currency);
    std::vector<Column> support = staffColumns({}, {});
    support.insert(support.begin(), Column{"1308", "total_sales_amount", Kind::Amount, false, grey});
    addSection(out, m,
               {"support_department_employees", "1307", QColor(0x42, 0x42, 0x42), QColor(0xE0, 0xE0, 0xE0), 20, std::move(support)},
               currency);
    return out;
}

} // namespace

QString monthName(const QString &value)
{
    return monthNameText(value);
}

QString weekdayName(const Json &entry)
{
    return weekdayText(entry);
}

QString paymentKind(const Json &entry)
{
    return paymentKindText(entry);
}

QString shareOf(const Json &entry, const char *valueKey, double total)
{
    return shareText(entry, valueKey, total);
}

QString oneDecimalText(double value)
{
    return oneDecimal(value);
}

Json topSellingItems(const Json &m)
{
    if (const Json &items = list(m, "top_items"); !items.empty())
        return items;
    Json out = Json::array();
    const Json &byQuantity = list(m, "top_by_quantity");
    for (const Json &e : list(m, "top_by_revenue")) {
        const QString name = reading::text(e, "product_name");
        const double revenue = number(e, "total_revenue");
        Json row{{"product_name", name.toStdString()}, {"total_revenue", revenue}};
        for (const Json &q : byQuantity) {
            if (reading::text(q, "product_name") != name)
                continue;
            const double quantity = number(q, "total_quantity");
            row["total_quantity_sold"] = q.contains("total_quantity") ? q["total_quantity"] : Json(quantity);
            if (quantity > 0)
                row["average_price"] = revenue / quantity;
        }
        if (e.contains("category_name"))
            row["category_name"] = e["category_name"];
        out.push_back(std::move(row));
    }
    return out;
}

const std::vector<QString> &reportKeys()
{
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        for (const TitleRow &t : kTitles)
            k.push_back(QString::fromLatin1(t.key));
        return k;
    }();
    return keys;
}

QString titleKey(const QString &reportKey)
{
    for (const TitleRow &t : kTitles)
        if (reportKey == QLatin1String(t.key))
            return QString::fromLatin1(t.title);
    return QStringLiteral("1019");
}

QString title(const QString &reportKey)
{
    return trKey(titleKey(reportKey));
}

QString printTimeText(const QDateTime &at)
{
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(at.date().day())
        .arg(at.date().month())
        .arg(at.date().year())
        .arg(at.time().hour())
        .arg(at.time().minute());
}

Block header(const Header &input)
{
    static const QImage fallback(QStringLiteral(":/images/logo.png"));
    const QImage &logo = input.logo.isNull() ? fallback : input.logo;
    const auto day = [](const QDate &d) { return ltr(QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year())); };
    // The print time is one left-to-right run, date before time, in either language.
    QString printTime = ltr(input.printTime);
    printTime.replace(QLatin1Char(' '), QStringLiteral("\u200E \u200E"));
    std::vector<Block> dates{textBlock(trKey("183") + printTime, 10, false, {}, Align::Left)};
    if (input.from.isValid() && input.to.isValid())
        dates.push_back(textBlock(trKey("1013") + QStringLiteral(" : ") + day(input.from) + QStringLiteral(" - ") + day(input.to),
                                  10, false, {}, Align::Left));
    if (!input.branchName.isEmpty()) {
        dates.push_back(spacer(5));
        dates.push_back(textBlock(input.branchName, 14, false, {}, Align::Left));
    }
    Block middle = column({textBlock(input.companyName, 18, true, {}, Align::Center), spacer(5),
                           textBlock(title(input.reportKey), 14, false, {}, Align::Center)},
                          {.cross = CrossAxis::Stretch});
    Block inside = row({sized(60, 60, logo.isNull() ? Block() : image(logo, 60, 60)), hspace(10), expanded(middle), hspace(10),
                        column(std::move(dates), {.cross = CrossAxis::Start})},
                       {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center});
    return box(inside, {.padding = QMarginsF(10, 10, 10, 10), .margin = QMarginsF(0, 0, 0, 10), .fillWidth = true,
                        .border = {1, Qt::black}});
}

Profit profitOf(const Json &m)
{
    Profit p;
    p.revenue = number(m, "total_sales") - number(m, "total_returns");
    p.costs = number(m, "total_purchases") - number(m, "total_purchase_returns") + number(m, "total_expenses")
        + number(m, "total_salaries");
    p.net = p.revenue - p.costs;
    p.margin = p.revenue != 0 ? p.net / p.revenue * 100 : 0;
    return p;
}

std::vector<Block> body(const QString &reportKey, const Json &map, const QImage &currency)
{
    if (reportKey == QLatin1String("profit_loss"))
        return profitLossBody(map);
    if (reportKey == QLatin1String("sales"))
        return tradeBody(map, kSalesSide, currency);
    if (reportKey == QLatin1String("purchases"))
        return tradeBody(map, kPurchasesSide, currency);
    if (reportKey == QLatin1String("tax"))
        return taxBody(map, currency);
    if (reportKey == QLatin1String("employee_performance"))
        return employeePerformanceBody(map, currency);
    if (reportKey == QLatin1String("customers"))
        return customersBody(map, currency);
    if (reportKey == QLatin1String("suppliers"))
        return suppliersBody(map, currency);
    if (reportKey == QLatin1String("inventory"))
        return inventoryBody(map, currency);
    if (reportKey == QLatin1String("expenses"))
        return expensesBody(map, currency);
    if (reportKey == QLatin1String("cash_flow"))
        return cashFlowBody(map, currency);
    if (reportKey == QLatin1String("top_selling"))
        return topSellingBody(map, currency);
    if (reportKey == QLatin1String("returns"))
        return returnsBody(map, currency);
    return {textBlock(trKey("1014"), 12)};
}

Document document(const Header &h, const Json &map, const QImage &currency)
{
    Document doc;
    doc.title = title(h.reportKey);
    Section section;
    section.format = PageFormat::a4(15);
    section.theme.face = FontFace::BoldOnly;
    const Block top = header(h);
    section.header = [top](const PageContext &) { return top; };
    section.body = body(h.reportKey, map, currency);
    doc.addFlow(std::move(section));
    return doc;
}

} // namespace financial_report_print
