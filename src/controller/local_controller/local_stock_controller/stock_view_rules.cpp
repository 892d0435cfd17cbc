/*
 * Holds the small rules about stock: how low a quantity is, how numbers, dates and notes are
 * shown, and what a typed count or a period means. lowThreshold() gives the limit, levelOf()
 * places a quantity against it, and the two colour functions turn the level into a shade. The
 * report draws its levels and its number and date texts from here, so a change in these rules
 * shows on paper too.
 */
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"

#include "core/functions/money.h"
#include "core/functions/built_in_text.h"
#include "platform/json.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"


#include <cmath>

namespace stock_rules {

// The setting is a whole number, 10 when absent, widened so that it compares with fractional
// quantities.
double lowThreshold(const SettingsStore &store)
{
    return double(store.getInt(QStringLiteral("low_stock_threshold")).value_or(10));
}

// Both limits belong to the lower level. With a threshold of 10, 10 is Red, 10.5 and 40 are Orange
// and 41 is Green; with a threshold of 0 nothing is Orange, since four times 0 is still 0.
Level levelOf(double quantity, double threshold)
{
    if (quantity <= threshold)
        return Level::Red;
    if (quantity <= threshold * 4)
        return Level::Orange;
    return Level::Green;
}

QColor textColour(Level level)
{
    switch (level) {
    case Level::Red: return QColor(0xD3, 0x2F, 0x2F);
    case Level::Orange: return QColor(0xF5, 0x7C, 0x00);
    case Level::Green: break;
    }
    return QColor(0x38, 0x8E, 0x3C);
}

QColor badgeColour(Level level)
{
    switch (level) {
    case Level::Red: return QColor(0xFF, 0xCD, 0xD2);
    case Level::Orange: return QColor(0xFF, 0xE0, 0xB2);
    case Level::Green: break;
    }
    return QColor(0xC8, 0xE6, 0xC9);
}

QString quantityText(double quantity)
{
    // Whole numbers print without a fraction, 12.0 as 12. The cast is reached only for finite
    // values below 1e15, well inside what a qint64 holds. The rest go on to the next return, where
    // 2.5 stays 2.5 and the limit of 12 significant digits hides rounding noise such as
    // 0.30000000000000004.
    if (std::isfinite(quantity) && std::floor(quantity) == quantity && std::abs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'g', 12);
}

QString quantityShown(double quantity)
{
    // The left-to-right mark keeps a minus sign in front of its digits inside right-to-left text.
    return QChar(0x200E) + quantityText(quantity);
}

QString money(double amount)
{
    return money_round::text(amount);
}

QString listDate(const QDateTime &at)
{
    // Only the time is padded: 5 March 2025 at 9:07 gives 5/3/2025 09:07.
    return QStringLiteral("%1/%2/%3 %4").arg(at.date().day()).arg(at.date().month()).arg(at.date().year())
        .arg(at.toString(QStringLiteral("HH:mm")));
}

const std::vector<std::pair<QString, QString>> &manualReasons()
{
    static const std::vector<std::pair<QString, QString>> reasons = {
        {QStringLiteral("manual_adjustment"), QStringLiteral("1388")}, {QStringLiteral("found"), QStringLiteral("1389")},
        {QStringLiteral("correction"), QStringLiteral("1390")},       {QStringLiteral("inventory_count"), QStringLiteral("1391")},
        {QStringLiteral("production"), QStringLiteral("1392")},       {QStringLiteral("damage"), QStringLiteral("1394")},
        {QStringLiteral("expired"), QStringLiteral("1395")},          {QStringLiteral("lost"), QStringLiteral("1396")},
        {QStringLiteral("theft"), QStringLiteral("1397")},            {QStringLiteral("sample"), QStringLiteral("1398")},
        {QStringLiteral("internal_use"), QStringLiteral("1399")},     {QStringLiteral("waste"), QStringLiteral("1401")},
        {QStringLiteral("quality_issue"), QStringLiteral("1402")},
    };
    return reasons;
}

std::optional<double> readCount(const QString &text)
{
    const std::optional<double> value = number_text::parseNumber(text);
    // Zero is a valid count; a text that does not parse and a negative number both come back as
    // nothing.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

QString noteShown(const QString &stored)
{
    // The program's own notes begin with one of these, followed by the invoice number (and
    // the product's name); the longer beginnings are tried first.
    static const std::pair<const char *, const char *> kOwnNotes[] = {
        {"إضافة منتج لفاتورة مبيعات رقم: ", "Item added to sales invoice no. "},
        {"إضافة منتج لفاتورة مشتريات رقم: ", "Item added to purchase invoice no. "},
        {"حذف من فاتورة مبيعات رقم: ", "Removed from sales invoice no. "},
        {"حذف من فاتورة مشتريات رقم: ", "Removed from purchase invoice no. "},
        {"تعديل فاتورة مبيعات رقم: ", "Sales invoice edited, no. "},
        {"تعديل فاتورة مشتريات رقم: ", "Purchase invoice edited, no. "},
        {"مرتجع مبيعات للفاتورة رقم: ", "Sales return of invoice no. "},
        {"مرتجع مشتريات للفاتورة رقم: ", "Purchase return of invoice no. "},
        {"فاتورة مبيعات رقم: ", "Sales invoice no. "},
        {"فاتورة مشتريات رقم: ", "Purchase invoice no. "},
        {"استيراد الأصناف - ", "Catalogue import - "},
    };
    for (const auto &[arabic, english] : kOwnNotes) {
        const QString start = QString::fromUtf8(arabic);
        // The size is that of the decoded QString, not of the UTF-8 bytes, so mid() starts right
        // after the matched beginning.
        if (stored.startsWith(start))
            return builtInText(arabic, english) + stored.mid(start.size());
    }
    return stored;
}

// The week is a sliding 168 hours, and a moment exactly that old is out. The month is the calendar
// month: on 1 March, 28 February is already out. Any other period lets everything through, even an
// invalid time.
bool inPeriod(const QDateTime &at, const QString &period, const QDateTime &now)
{
    if (period == QLatin1String("today"))
        return at.isValid() && at.date() == now.date();
    if (period == QLatin1String("week"))
        return at.isValid() && at > now.addSecs(-7 * 24 * 3600);
    if (period == QLatin1String("month"))
        return at.isValid() && at.date().year() == now.date().year() && at.date().month() == now.date().month();
    return true;
}

} // namespace stock_rules
