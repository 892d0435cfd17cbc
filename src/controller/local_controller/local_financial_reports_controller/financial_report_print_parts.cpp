// The layout pieces and texts every report body shares.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print_parts.h"

#include "core/functions/built_in_text.h"
#include "core/localization/report_texts.h"
#include "platform/translator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace pdf;

namespace financial_report_print::parts {

using namespace reading;

// Stricter than the reading helpers: a row that is not an object throws std::runtime_error, where
// those helpers would turn it into zeros and empty texts. Returns its argument, so it can wrap a
// row inside an expression.
const Json &record(const Json &entry)
{
    if (!entry.is_object())
        throw std::runtime_error("report row is not a record");
    return entry;
}

QString typedLabel(const Json &entry, const char *typeKey, const char *descriptionKey)
{
    return report_texts::typedLabel(reading::text(entry, typeKey), reading::text(entry, descriptionKey));
}

// Puts a left-to-right mark on both sides, so that the slashes and dashes of a date keep their
// order inside Arabic text. An empty text stays empty rather than becoming two invisible
// characters.
QString ltr(const QString &text)
{
    return text.isEmpty() ? text : QChar(0x200E) + text + QChar(0x200E);
}

Block textBlock(const QString &s, double size, bool bold, const QColor &color, Align align)
{
    TextOptions options{.align = align};
    // Figures read left to right even on a right-to-left page, so a minus stays in front.
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front().isDigit()))
        options.direction = Qt::LeftToRight;
    return pdf::text(s, {.size = size, .bold = bold, .color = color}, options);
}

Block cell(const QString &s, bool bold, const QColor &color)
{
    return textBlock(s, 9, bold, color, Align::Center);
}

Block heading(const QString &s, const QColor &color)
{
    return column({textBlock(s, 12, true, color), spacer(4)}, {.cross = CrossAxis::Stretch});
}

// Takes the rows by value and puts the heading row in front, where headerRows = 1 marks it as the
// header. There is one flexible column for each heading, so each row should bring as many cells as
// head has entries.
Block grid(const std::vector<QString> &head, std::vector<TableRow> rows, const QColor &headBackground)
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

TableRow line(std::vector<Block> cells, const QColor &background)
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
    // Both end days count: 2025-03-01 to 2025-03-31 is 30 days apart and gives 31, and a single
    // day gives 1. Dates in another format or in reverse order leave the count at 0.
    if (days == 0 && a.isValid() && b.isValid() && a <= b)
        days = a.daysTo(b) + 1;   // the Local query does not count them
    return trKey("271") + ' ' + ltr(from) + ' ' + trKey("272") + ' ' + ltr(to) + QStringLiteral(" (") + QString::number(days) + ' '
        + trKey("1028") + ')';
}

// The stored value is compared exactly; a missing or unknown one gets the text of the last return.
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

// The text size is also passed to the currency image, so figure and symbol scale together. Without
// an image the figure stands alone as a centred text.
Block amount(const QString &figure, const QImage &currency, double size, bool bold, const QColor &color)
{
    if (currency.isNull())
        return textBlock(figure, size, bold, color, Align::Center);
    return row({textBlock(figure, size, bold, color), hspace(2), image(currency, 0, size)},
               {.main = MainAxis::Center, .cross = CrossAxis::Center});
}

// -0.04 would print as "-0.0"; times ten it rounds to zero, so it is replaced first. -0.05 rounds
// to -1 there and keeps its value.
QString oneDecimal(double value)
{
    if (std::round(value * 10) == 0)
        value = 0;
    return QString::number(value, 'f', 1);
}

// Tries three sources in order: the English day name in any letter case, a digit stored as the
// name, then "day_number". The first that fits wins.
QString weekdayText(const Json &entry)
{
    static const char *byName[][2] = {{"monday", "1158"}, {"tuesday", "1159"}, {"wednesday", "1160"}, {"thursday", "1161"},
                                      {"friday", "1162"}, {"saturday", "1163"}, {"sunday", "1164"}};
    const QString name = reading::text(entry, "day_name").toLower();
    for (const auto &d : byName)
        if (name == QLatin1String(d[0]))
            return trKey(d[1]);
    // Indexed from 0 for Sunday, unlike the name table above, which starts at Monday.
    static const char *byNumber[] = {"1164", "1158", "1159", "1160", "1161", "1162", "1163"};
    // Some Local lists give the weekday's digit as its name.
    bool isDigit = false;
    const int named = name.toInt(&isDigit);
    if (isDigit && named >= 0 && named <= 6)
        return trKey(byNumber[named]);
    // One branch is a temporary, so the conditional makes a copy, and the const reference keeps
    // that copy alive to the end of the function.
    const Json &number = entry.is_object() && entry.contains("day_number") ? entry["day_number"] : Json();
    if (!number.is_null()) {
        // The qualified name is needed because the local number hides the function. It also lets a
        // day sent as the text "3" work.
        const int n = int(reading::number(entry, "day_number"));
        if (n >= 0 && n <= 6)
            return trKey(byNumber[n]);
    }
    return {};
}

// Anything but exactly "cash", a missing value included, gets the second text; there is no
// separate answer for an unknown method as in paymentKindText().
QString paymentChoiceText(const Json &entry)
{
    return trKey(reading::text(entry, "selected_payment_method") == QLatin1String("cash") ? "142" : "143");
}

Block figure(const QString &caption, Block value)
{
    return column({textBlock(caption, 9, false, kGrey, Align::Center), spacer(3), value}, {.cross = CrossAxis::Center});
}

// Callers list the columns starting from the right. Head and rows are both reversed, so a row with
// fewer cells than the head would end up under the wrong headings.
Block gridFromRight(std::vector<QString> head, std::vector<TableRow> rows, const QColor &headBackground)
{
    std::reverse(head.begin(), head.end());
    for (TableRow &r : rows)
        std::reverse(r.cells.begin(), r.cells.end());
    return grid(head, std::move(rows), headBackground);
}

// Reads the dates from a nested "period" object and gives no day count, unlike periodLine().
QString simplePeriod(const Json &m)
{
    const Json &period = object(m, "period");
    return trKey("271") + ' ' + ltr(reading::text(period, "from_date")) + ' ' + trKey("272") + ' '
        + ltr(reading::text(period, "to_date"));
}

Block titled(const QString &title, const QColor &color)
{
    return column({textBlock(title, 14, true, color), spacer(4)}, {.cross = CrossAxis::Stretch});
}

Block money(const Json &entry, const char *key, const QImage &currency, bool bold, const QColor &color)
{
    return amount(fixed(entry, key), currency, 8, bold, color);
}

// For display only: 12.0 gives "12", 12.5 stays "12.5", and a text is shown as sent, where
// reading::wholeCount() would turn an unreadable one into 0.
QString count(const Json &entry, const char *key)
{
    const Json &v = entry.is_object() && entry.contains(key) ? entry[key] : Json();
    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::trunc(v.get<double>())
        && std::abs(v.get<double>()) < 1e15)
        return QString::number(qint64(v.get<double>()));   // a count sent as 12.0 is 12
    return v.is_null() ? QStringLiteral("0") : plain(v);
}

QString asItIs(const Json &entry, const char *key)
{
    const Json &v = entry.is_object() && entry.contains(key) ? entry[key] : Json();
    if (!v.is_number_float())
        return count(entry, key);
    // 0.1 + 0.2 is 0.30000000000000004: a millionth is finer than any price or quantity.
    double d = v.get<double>();
    // Below 1e9 the scaled value stays under 1e15, where a double still holds whole numbers
    // exactly; larger values are left unrounded. 0.30000000000000004 becomes 300000 and then 0.3.
    if (std::isfinite(d) && std::abs(d) < 1e9)
        d = std::round(d * 1e6) / 1e6;
    // -0.0 also equals 0, so a tiny negative that was rounded away prints as "0.0" without a
    // minus.
    return plain(Json(d == 0 ? 0.0 : d));
}

// A missing value gives a bare "0%", while a zero that was sent goes through fixed() and keeps its
// decimals.
QString ratio(const Json &map, const char *key)
{
    const Json &v = map.is_object() && map.contains(key) ? map[key] : Json();
    if (v.is_null())
        return QStringLiteral("0%");
    return fixed(map, key) + '%';
}

QString monthNameText(const QString &value)
{
    static const char *names[] = {"january", "february", "march",     "april",   "may",      "june",
                                  "july",    "august",   "september", "october", "november", "december"};
    // 0 stands for not recognised. Names are tried first, then numbers, so "March", " march " and
    // "03" all give 3, and "13" gives an empty text.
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

// The order of the two children depends on the interface language: label first for Arabic, value
// first otherwise.
Block labelled(const QString &label, Block value, double size, bool bold, const QColor &color)
{
    if (Translator::instance().language() == QLatin1String("ar"))
        return row({textBlock(label + QStringLiteral(" : "), size, bold, color), value}, {.cross = CrossAxis::Center});
    // Built without textBlock(), which sets left-to-right only for texts that start with a digit
    // or a minus; this label needs it whatever it starts with.
    Block caption = pdf::text(label + QStringLiteral(" : "), {.size = size, .bold = bold, .color = color},
                              {.direction = Qt::LeftToRight});
    return row({value, caption}, {.cross = CrossAxis::Center});
}

QString shareText(const Json &entry, const char *valueKey, double total)
{
    // A percentage in the row wins even when it is 0; only a missing or null one is worked out
    // here.
    if (entry.is_object() && entry.contains("percentage") && !entry["percentage"].is_null())
        return fixed(entry, "percentage") + '%';
    // A value of 50 in a total of 200 gives 25 percent. A zero or negative total gives 0 instead
    // of a division.
    return twoDecimals(total > 0 ? number(entry, valueKey) / total * 100 : 0) + '%';
}

} // namespace financial_report_print::parts
