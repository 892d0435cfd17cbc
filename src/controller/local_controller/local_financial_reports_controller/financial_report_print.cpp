/*
 * Turns the JSON map of a report into the texts and A4 blocks that are printed. document() drives
 * a whole print: it builds one header block, shows it on every page and takes the content from
 * body(), which picks a layout by report key. Figures come out of the map through the reading
 * helpers, which answer zero, an empty text or an empty container when a key is absent. The title
 * table feeds reportKeys() and titleKey(), while body() has its own chain of comparisons, so a new
 * report needs an entry in both.
 */
#include "controller/local_controller/local_financial_reports_controller/financial_report_print_parts.h"

#include "core/functions/built_in_text.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QRegularExpression>

#include <QLocale>

#include <algorithm>
#include <optional>
#include <string>

#include <cmath>

using namespace pdf;

namespace financial_report_print {

namespace reading {

namespace {
// Static, so that the reference list() hands out for a missing key stays valid after the call; a
// local value would dangle.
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
// The result points into the map itself or to a shared null, so it must not outlive the map. An
// absent key and a stored null look the same to the callers.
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
    // A JSON true or false is neither a number nor a text, so it ends as nullopt below.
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
// Here an unreadable text and a real zero become the same 0. fixed() calls readNumber() itself
// because it has to tell them apart.
double numberOf(const Json &v)
{
    return readNumber(v).value_or(0);
}
} // namespace

double number(const Json &map, const char *key)
{
    return numberOf(valueOf(map, key));
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Unlike wholeCount(), it accepts
// grouped and decimal texts.
qint64 whole(const Json &map, const char *key)
{
    return qint64(std::llround(number(map, key)));
}

qint64 wholeCount(const Json &map, const char *key)
{
    const Json &v = valueOf(map, key);
    // Integers are taken directly; a detour through double would lose digits above 2^53.
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        // 12.0 gives 12 and 12.5 gives 0. The bound keeps the cast within what qint64 can hold.
        const double d = v.get<double>();
        return std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15 ? qint64(d) : 0;
    }
    if (!v.is_string())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[-+]?[0-9]+$"));
    const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
    bool ok = false;
    // A run of digits too long for qint64 leaves ok false and so gives 0. "1,200" does not match
    // the pattern and gives 0 too, although number() reads it as 1200.
    const qint64 n = digits.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    return ok ? n : 0;
}

QString text(const Json &map, const char *key)
{
    const Json &v = valueOf(map, key);
    // Null is caught before plain(), which would print it as "0" where a text should be empty.
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return plain(v);
}

QString name(const Json &map, const char *key)
{
    const QString arabic = text(map, key);
    // The joined key is a temporary that lives until text() has returned, which is as long as its
    // c_str() is needed. When the English text is empty, the key's own text is passed for both
    // languages.
    const QString english = text(map, (std::string(key) + "_en").c_str());
    return translateDatabase(arabic, english.isEmpty() ? arabic : english);
}

// Returns a reference into the map where it can, so the map must outlive any loop over the result.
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
    // Null is handled apart because readNumber() gives nullopt for it as well: a missing figure
    // has to print as zero, and only a present but unreadable one as the dash.
    const std::optional<double> read = v.is_null() ? std::optional<double>(0) : readNumber(v);
    if (!read) {
        // Printed as unreadable, never as a made-up 0.
        console::line(QStringLiteral("⚠️ قيمة غير رقمية في التقرير: ") + QString::fromLatin1(key) + QStringLiteral(" = ")
                      + QString::fromStdString(v.dump()));
        return QStringLiteral("—");
    }
    double value = *read;
    if (decimals == 2)
        return money_round::text(value);
    // With one decimal, -0.04 is scaled to -0.4, which rounds to zero, so the value is replaced
    // and prints as "0.0" without a minus.
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0)
        value = 0;   // no "-0.00"
    return QString::number(value, 'f', decimals);
}

QString twoDecimals(double value)
{
    return money_round::text(value);
}

// The JSON type decides the form: an integer 12 gives "12", a floating 12.0 gives "12.0". Callers
// that want a count without the point use parts::count().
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
        // 17 significant digits are enough to identify any double, so this is the fallback when no
        // shorter form passes the loop.
        QString s = QString::number(d, 'g', 17);
        // the shortest text that reads back to the same number
        for (int digits = 1; digits <= 17; ++digits) {
            const QString t = QString::number(d, 'g', digits);
            // Forms with an exponent are passed over even when they read back equal: 100000.0 is
            // "1e+05" at one digit, and the loop goes on to "100000" at six.
            if (t.toDouble() == d && !t.contains(QLatin1Char('e'))) {
                s = t;
                break;
            }
        }
        // Reached by very large or very small values, where every precision gives an exponent:
        // 1e20 prints with all its digits and two decimals, 0.00001 as "0.00".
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
using namespace parts;

namespace {

struct TitleRow {
    const char *key;
    const char *title;
};

// The row order is the order reportKeys() returns. The second text is not a title but the key that
// title() passes to trKey().
const TitleRow kTitles[] = {
    {"profit_loss", "1015"}, {"sales", "1016"},       {"purchases", "1025"},  {"expenses", "1017"},
    {"cash_flow", "933"},    {"inventory", "1018"},   {"top_selling", "935"}, {"customers", "936"},
    {"suppliers", "937"},    {"returns", "938"},      {"tax", "939"},         {"employee_performance", "940"},
};

} // namespace

// This and the next four functions only forward to the parts namespace, so that the report screens
// and the PDF bodies get their texts from the same code.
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

// Matches the stored Arabic text exactly; a level with other spacing or wording comes back
// untranslated.
QString stockLevelText(const QString &stored)
{
    if (stored == QStringLiteral("نفاد المخزون"))
        return trKey("1348");
    if (stored == QStringLiteral("مخزون منخفض"))
        return trKey("1347");
    if (stored == QStringLiteral("مخزون متوسط"))
        return builtInText("مخزون متوسط", "Medium Stock");
    if (stored == QStringLiteral("مخزون مرتفع"))
        return builtInText("مخزون مرتفع", "High Stock");
    return stored;
}

// Returns a new array by value, so the result does not depend on the map staying alive.
Json topSellingItems(const Json &m)
{
    if (const Json &items = list(m, "top_items"); !items.empty())
        return items;
    Json out = Json::array();
    const Json &byQuantity = list(m, "top_by_quantity");
    // The revenue ranking sets both the rows and their order. An item found only in the quantity
    // ranking gets no row.
    for (const Json &e : list(m, "top_by_revenue")) {
        const QString name = reading::text(e, "product_name");
        const double revenue = number(e, "total_revenue");
        Json row{{"product_name", name.toStdString()}, {"total_revenue", revenue}};
        // The two rankings are joined by product name, compared exactly. Without a match the row
        // has neither quantity nor average price.
        for (const Json &q : byQuantity) {
            if (reading::text(q, "product_name") != name)
                continue;
            const double quantity = number(q, "total_quantity");
            // The quantity is copied in the form it was sent, while the average uses the number
            // read from it: revenue 300 and quantity "12" keep "12" and give an average of 25.
            row["total_quantity_sold"] = q.contains("total_quantity") ? q["total_quantity"] : Json(quantity);
            // Without a positive quantity the average is left out, which also avoids a division by
            // zero.
            if (quantity > 0)
                row["average_price"] = revenue / quantity;
        }
        if (e.contains("category_name"))
            row["category_name"] = e["category_name"];
        out.push_back(std::move(row));
    }
    return out;
}

// Built once, on the first call, from the title table; the reference stays valid for the rest of
// the run.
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

// Numbers are not padded with zeros. header() looks for the space between date and time to put
// direction marks around it, so keep that separator.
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
    // Loaded on the first call and kept. If it is null as well, an empty block still holds the 60
    // by 60 place of the logo.
    static const QImage fallback(QStringLiteral(":/images/logo.png"));
    const QImage &logo = input.logo.isNull() ? fallback : input.logo;
    const auto day = [](const QDate &d) { return ltr(QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year())); };
    // The print time is one left-to-right run, date before time, in either language.
    QString printTime = ltr(input.printTime);
    printTime.replace(QLatin1Char(' '), QStringLiteral("\u200E \u200E"));
    std::vector<Block> dates{textBlock(trKey("183") + printTime, 10, false, {}, Align::Left)};
    // The period line needs both dates; with only one of them valid it is left out.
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

// Missing figures count as 0. Sales 1000 with returns 100 give revenue 900; purchases 500 less 50
// returned, plus expenses 100 and salaries 150, give costs 700; net is then 200 and the margin
// about 22.2 percent.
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
        return profitLossBody(map, currency);
    // Sales and purchases share one layout; the side constant passed along tells them apart.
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
    // The block is captured by value because the callback is stored in the section and may run
    // after this function's locals are gone. It ignores the page context, so the pages get
    // identical headers.
    section.header = [top](const PageContext &) { return top; };
    section.body = body(h.reportKey, map, currency);
    doc.addFlow(std::move(section));
    return doc;
}

} // namespace financial_report_print
