// Group 3 of the financial reports: returns, tax and the staff.
#include "core/localization/report_texts.h"
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/financial_reports/report_views.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <tuple>

using namespace report_kit;

namespace report_views {

namespace {

// Builds a titled card from widgets that already exist, for content of fixed size such as the pair
// of rate boxes. The overload below makes its entries from data rows instead, and the argument
// count tells the two apart.
QWidget *section(const QString &icon, const QString &title, const QColor &colour, const std::vector<QWidget *> &entries)
{
    // card() hands the content layout back through this pointer, so it has a usable value only
    // after that call; entryBox() is used in the same way throughout.
    QVBoxLayout *in = nullptr;
    QWidget *box = card(in);
    in->addWidget(titleRow(icon, title, colour));
    // Nothing is skipped here, unlike in entry(), so callers must not pass a null widget.
    for (QWidget *e : entries)
        in->addWidget(e);
    return box;
}

// A card of an entry per row, the rows added in turns when the screen asks for it.
QWidget *section(const QString &icon, const QString &title, const QColor &colour, std::vector<Json> rows,
                 std::function<QWidget *(const Json &)> make)
{
    QVBoxLayout *in = nullptr;
    QWidget *box = card(in);
    in->addWidget(titleRow(icon, title, colour));
    // Both the rows and the maker are handed over, because entries may still be made after the
    // report function has returned. A maker must therefore own all it uses: capture by value,
    // never by reference to a local of the report function.
    addEntries(in, std::move(rows), std::move(make));
    return box;
}

// Stacks finished lines in one tinted box. Null lines are skipped, which lets a caller write an
// optional line as a condition with nullptr in its other arm, as the return reason does.
QWidget *entry(const QColor &hue, const std::vector<QWidget *> &lines)
{
    QVBoxLayout *in = nullptr;
    QWidget *b = entryBox(in, hue);
    for (QWidget *l : lines)
        if (l)
            in->addWidget(l);
    return b;
}

// Gives a field's text, or the "457" wording when the row is not an object, lacks the key or holds
// null there. A field that is present but blank is not replaced: it is returned as text() gives
// it.
QString orNotSpecified(const Json &e, const char *key)
{
    const QString t = text(e, key);
    return e.is_object() && e.contains(key) && !e[key].is_null() ? t : trKey("457");
}

// A row's type label in the interface's language (the application's own data names it in
// Arabic); "not specified" when there is none.
QString typedOrNotSpecified(const Json &e, const char *typeKey, const char *key)
{
    // The fallback is recognised by comparing with the same translated wording, so it skips the
    // type lookup. Without this test a row with no name would still be sent through typedLabel()
    // and could lose its "not specified".
    const QString shown = orNotSpecified(e, key);
    return shown == trKey("457") ? shown : report_texts::typedLabel(text(e, typeKey), shown);
}

// A rate as it comes ("12.5", "50.0"), 0 when missing, then "%".
QString rate(const Json &map, const char *key)
{
    // One arm of the condition is an element and the other a temporary, so the result is a copy,
    // which the const reference keeps alive until the function returns. A map that is no object
    // gives null here and so ends as "0%".
    const Json &v = map.is_object() && map.contains(key) ? map[key] : Json();
    return (v.is_null() ? QStringLiteral("0") : count(map, key)) + '%';
}

// Joins the two dates with translated words for "from" and "to". It does not check that the dates
// are there, so callers ask hasBothDates() first and leave the line out otherwise.
QString fromTo(const Json &period)
{
    return trKey("271") + ' ' + ltr(text(period, "from_date")) + ' ' + trKey("272") + ' ' + ltr(text(period, "to_date"));
}

// The tests run from left to right: the object check and contains() must come before each lookup,
// since reading a missing key from a const object is not allowed in the JSON library.
bool hasBothDates(const Json &period)
{
    return period.is_object() && period.contains("from_date") && !period["from_date"].is_null() && period.contains("to_date")
        && !period["to_date"].is_null();
}

} // namespace

// Builds the returns screen from top to bottom: period banner, summary figures, then one section
// for each list that has rows. The totals are added up here from the summary list, while the
// sections copy their rows, so an entry made later needs nothing from this call.
QWidget *returnsReport(const FinancialReportsSource &source)
{
    // Declared before everything else so that it is destroyed last, after the returned view has
    // been built. It needs a name: an unnamed temporary would end on this very line.
    const SheetsAtEnd sheets;
    // The report is kept in a local because m, and the lists and objects read from it below, refer
    // into the data it points to. That pointer is used without a check, so the source has to
    // supply data even when nothing is loaded.
    const auto report = source.report(QStringLiteral("returns"));
    const Json &m = *report.data;
    const Json &summaryList = list(m, "returns_summary");
    const Json &rateMap = object(m, "return_rate_analysis");
    const QColor salesHue = colour::blue, purchaseHue = colour::green;
    qint64 totalCount = 0;
    double salesValue = 0, purchaseValue = 0;
    for (const Json &e : summaryList) {
        // An entry that is not an object or has no count gives null here, which matches neither
        // branch below and adds nothing to the total.
        const Json &n = e.is_object() && e.contains("total_returns") ? e["total_returns"] : Json();
        if (n.is_number_integer())
            totalCount += n.get<qint64>();
        else if (n.is_string()) {
            bool ok = false;
            const qint64 v = QString::fromStdString(n.get<std::string>()).toLongLong(&ok);
            totalCount += ok ? v : 0;
        }
        // Amounts are split by type. Rows of 100 and 50 for sales_returns and 40 for
        // purchase_returns give 150 and 40. A row of another type adds to neither amount, though
        // its count has already gone into the total.
        if (text(e, "return_type") == QLatin1String("sales_returns"))
            salesValue += number(e, "total_amount");
        else if (text(e, "return_type") == QLatin1String("purchase_returns"))
            purchaseValue += number(e, "total_amount");
    }
    const Json &salesReturns = list(m, "sales_returns");
    const Json &purchaseReturns = list(m, "purchase_returns");

    QVBoxLayout *in = nullptr;
    QWidget *summary = card(in);
    in->addWidget(label(trKey("938"), 14, true));
    // The first figure comes from the counts in the summary list, but the second is the length of
    // the detailed sales list, so the two come from different data and need not agree.
    std::vector<QWidget *> cards{
        statCard(trKey("650"), QString::number(totalCount), colour::orange, QStringLiteral("undo"), false),
        statCard(trKey("1111"), QString::number(salesReturns.size()), colour::blue, QStringLiteral("arrow_down"), false),
        statCard(trKey("1112"), money(salesValue), colour::red, QStringLiteral("money"), true),
        statCard(trKey("1113"), money(purchaseValue), colour::green, QStringLiteral("business"), true)};
    // The rate figures depend on an object that may be empty; without it the two cards are left
    // out together, which keeps the number of cards even for the paired layout.
    if (!rateMap.empty()) {
        cards.push_back(statCard(trKey("1114"), rate(rateMap, "return_rate_percentage"), colour::purple, QStringLiteral("chart"), false));
        cards.push_back(statCard(trKey("1115"), QString::number(purchaseReturns.size()), colour::teal, QStringLiteral("bag"), false));
    }
    in->addWidget(pairs(cards));

    // The order of this list is the order on the screen. Sections are appended only when they have
    // rows, so no card appears with a title and nothing under it.
    std::vector<QWidget *> parts{periodBanner(reportPeriodText(object(m, "period"))), summary};
    if (!summaryList.empty()) {
        // The empty braces pass a default QColor, which is invalid in Qt's sense, and leave the
        // title's colour to titleRow(). The two hues are captured by value because the maker may
        // run after this function has ended.
        parts.push_back(section(QStringLiteral("notes"), trKey("980"), {}, rowsOf(summaryList), [salesHue, purchaseHue](const Json &e) {
            // Only sales_returns takes the sales hue; any other type, a missing one included, is
            // drawn in the purchase hue.
            const QColor hue = text(e, "return_type") == QLatin1String("sales_returns") ? salesHue : purchaseHue;
            QWidget *start = column({label(typedOrNotSpecified(e, "return_type", "return_type_name"), 10, true),
                                     label(labelled(trKey("1116"), count(e, "total_returns")), 9, false, colour::greyText),
                                     label(labelled(trKey("1117"), money(e, "average_return_amount")), 9, false, colour::greyText)},
                                    2);
            return entry(hue, {ends(start, amount(money(e, "total_amount"), 11, hue))});
        }));
    }
    if (!rateMap.empty()) {
        // Draws one large percentage over its caption. It runs at once, while the section is being
        // put together, so it needs none of the care over captures that the row makers do.
        const auto rateBox = [](const QString &value, const QString &caption) {
            QVBoxLayout *b = nullptr;
            QWidget *box = entryBox(b, colour::purple);
            QLabel *v = label(ltr(value), 14, true, colour::purple);
            v->setAlignment(Qt::AlignCenter);
            QLabel *c = label(caption, 9, false, colour::greyText);
            c->setAlignment(Qt::AlignCenter);
            c->setWordWrap(true);
            b->addWidget(v);
            b->addWidget(c);
            return box;
        };
        parts.push_back(section(QStringLiteral("chart"), trKey("1118"), colour::darkPurple,
                                {equalRow({rateBox(rate(rateMap, "return_rate_percentage"), trKey("1119")),
                                           rateBox(rate(rateMap, "return_amount_percentage"), trKey("1120"))})}));
    }
    // Describes one detailed list so that the sales and purchase returns can share a single maker.
    // The strings are literals and outlive the call, but rows points at data held by this function
    // and is for use inside the loop only.
    struct Listing {
        const Json *rows;
        const char *title, *numberKey, *partyLabel, *partyKey;
        bool sales;
        QColor hue;
    };
    for (const Listing &l : {Listing{&salesReturns, "981", "1007", "411", "customer_name", true, salesHue},
                             Listing{&purchaseReturns, "1115", "507", "122", "supplier_name", false, purchaseHue}}) {
        // An empty list gets no section, while its summary card above still shows 0.
        if (l.rows->empty())
            continue;
        // The listing is captured as a copy, since the loop variable refers to an entry of a
        // temporary list. The rows are limited to 5 here, while the summary card counts the whole
        // list: with 12 sales returns the card says 12 and at most 5 are listed.
        parts.push_back(section(QStringLiteral("undo"), trKey(l.title), l.hue, rowsOf(*l.rows, 5), [l](const Json &e) {
            // The sales caption is put directly before the name, so any separator has to be part
            // of the translated text itself; the purchase caption goes through labelled() instead.
            // Changing one of those texts can therefore change the spacing of the line.
            const QString party = l.sales ? trKey(l.partyLabel) + orNotSpecified(e, l.partyKey)
                                          : labelled(trKey(l.partyLabel), orNotSpecified(e, l.partyKey));
            // The reason is optional. When it is absent or null the third line becomes nullptr,
            // which entry() leaves out, so the box closes up without a gap.
            const bool hasReason = e.is_object() && e.contains("return_reason") && !e["return_reason"].is_null();
            return entry(l.hue, {ends(label(trKey(l.numberKey) + (l.sales ? QStringLiteral(": ") : QStringLiteral(" : ")) + text(e, "return_id"),
                                            10, true),
                                      amount(money(e, "final_return_amount"), 11, l.hue)),
                                 ends(label(party, 9, false, colour::greyText), label(ltr(text(e, "return_date")), 9, false, colour::greyText)),
                                 hasReason ? label(trKey("771") + text(e, "return_reason"), 9, false, colour::greyText) : nullptr});
        }));
    }
    // The list is declared inside the condition, so its name exists only for this section.
    if (const Json &products = list(m, "most_returned_sales_products"); !products.empty()) {
        parts.push_back(section(QStringLiteral("box"), trKey("1121"), colour::darkRed, rowsOf(products, 5), [](const Json &e) {
            QLabel *times = badge(count(e, "return_frequency"), colour::tint(colour::red, 0.7), colour::darkRed, 12);
            // The fixed policy keeps the badge at its own size, and the stretch of 1 on the text
            // column beside it takes up the remaining width.
            times->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto *start = new QWidget;
            auto *row = new QHBoxLayout(start);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(times);
            row->addWidget(column({label(orNotSpecified(e, "product_name"), 10, true),
                                   label(labelled(trKey("1122"), count(e, "total_returned_quantity")), 9, false, colour::greyText)},
                                  2),
                           1);
            return entry(colour::red, {ends(start, amount(money(e, "total_return_amount"), 11, colour::red))});
        }));
    }
    // The reasons and the refund methods have rows of the same form and differ only in the list,
    // the title and the field that names a row, so one loop draws both.
    for (const auto &[listKey, title, nameKey] : {std::tuple{"return_reasons_analysis", "1123", "return_reason"},
                                                  std::tuple{"refund_methods_analysis", "1125", "refund_method"}}) {
        const Json &rows = list(m, listKey);
        if (rows.empty())
            continue;
        // The capture is written with an initialiser because a structured binding cannot be
        // captured by its plain name before C++20. What is copied is a pointer to a literal, which
        // stays valid for a maker that runs later.
        parts.push_back(section(QStringLiteral("notes"), trKey(title), colour::darkOrange, rowsOf(rows), [nameKey = nameKey](const Json &e) {
            // The second line starts with the source of the row: "sales" takes one label and every
            // other value, a missing one included, takes the other.
            QWidget *start = column({label(orNotSpecified(e, nameKey), 10, true),
                                     label(trKey(text(e, "source_type") == QLatin1String("sales") ? "909" : "912") + QStringLiteral(" | ")
                                               + labelled(trKey("1124"), count(e, "frequency")),
                                           9, false, colour::greyText)},
                                    2);
            return entry(colour::orange, {ends(start, amount(money(e, "total_amount"), 11, colour::darkOrange))});
        }));
    }
    return view(report, column(parts));
}

// Builds the tax screen: the summary figures, the net card, the breakdown by tax type and the tax
// on returns. The net is taken from the data as it comes, and its sign steers the colours and the
// closing caption of the net card.
QWidget *taxReport(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("tax"));
    const Json &m = *report.data;
    const Json &period = object(m, "period");
    const Json &net = object(m, "net_tax_calculation");
    const double owed = number(net, "net_tax_payable");
    // This flag picks every colour of the net card and its caption, so they cannot disagree. A net
    // of 120 gives the red set with "1127", and one of -25 gives the green set with "1128".
    const bool due = owed >= 0;
    qint64 transactions = 0;
    for (const Json &e : list(m, "tax_summary")) {
        // Servers send the count as a whole number, a text or a real ("7.0"): all count.
        transactions += std::llround(number(e, "transactions_count"));
    }

    QVBoxLayout *in = nullptr;
    QWidget *summary = card(in);
    in->addWidget(label(trKey("939"), 14, true));
    if (hasBothDates(period))
        in->addWidget(label(fromTo(period), 10, false, colour::greyText));
    // The output and input tax beside the count of taxed invoices; a sum of the two has no
    // meaning, so the net card below carries what is owed.
    in->addWidget(pairs({statCard(trKey("984"), money(net, "total_output_tax"), colour::red, QStringLiteral("arrow_up"), true),
                         statCard(trKey("985"), money(net, "total_input_tax"), colour::green, QStringLiteral("arrow_down"), true),
                         statCard(trKey("1126"), QString::number(transactions), colour::purple, QStringLiteral("receipt"), false)}));

    QVBoxLayout *netIn = nullptr;
    QWidget *netCard = card(netIn, due ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                            due ? QColor(0xEF, 0x53, 0x50) : QColor(0x66, 0xBB, 0x6A));
    const QColor strong = due ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x7D, 0x32);
    netIn->addWidget(label(trKey("986"), 13, true, due ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x38, 0x8E, 0x3C)));
    // How the net is made, as the printed report shows it: returned goods give their tax back.
    const auto line = [](const QString &caption, double value) {
        return ends(label(caption, 9, false, colour::greyText), amount(money(value), 10, colour::greyText, false, 14));
    };
    // The steps are shown when the data has at least one of the two returns figures; without both,
    // the card goes straight from its title to the net.
    if (net.contains("sales_returns_tax") || net.contains("purchase_returns_tax")) {
        // The signs follow the sum the four lines stand for: output tax 100, sales returns 10,
        // input tax 40 and purchase returns 5 read as 100 - 10 - 40 + 5 = 55. That sum is not
        // worked out here, so the net below matches it only if the data does.
        netIn->addWidget(line(trKey("1258"), number(net, "total_output_tax")));
        netIn->addWidget(line(trKey("1111") + QStringLiteral(" - ") + trKey("1264"), -number(net, "sales_returns_tax")));
        netIn->addWidget(line(trKey("1259"), -number(net, "total_input_tax")));
        netIn->addWidget(line(trKey("1115") + QStringLiteral(" - ") + trKey("1264"), number(net, "purchase_returns_tax")));
    }
    // The amount is shown without its sign, because the colour and the caption under it already
    // tell the direction: -25 appears as 25 in green.
    netIn->addWidget(amount(money(std::abs(owed)), 18, strong, true, 24), 0, Qt::AlignLeading);
    netIn->addWidget(label(trKey(due ? "1127" : "1128"), 11, true, due ? QColor(0xE5, 0x39, 0x35) : QColor(0x43, 0xA0, 0x47)));
    std::vector<QWidget *> parts{summary, netCard};

    if (const Json &rows = list(m, "tax_summary"); !rows.empty()) {
        parts.push_back(section(QStringLiteral("notes"), trKey("987"), {}, rowsOf(rows), [](const Json &e) {
            // Only sales_tax is drawn in red, the colour of output tax in the summary; any other
            // type takes the green of input tax.
            const bool sales = text(e, "tax_type") == QLatin1String("sales_tax");
            const QColor hue = sales ? colour::red : colour::green;
            // The percent sign is joined to the average rate before ltr() is applied, so the two
            // are handled as one piece and the caption stays outside it.
            return entry(hue, {ends(label(typedOrNotSpecified(e, "tax_type", "tax_description"), 10, true), amount(money(e, "total_tax_amount"), 11, hue)),
                                        ends(column({label(labelled(trKey("1129"), count(e, "transactions_count")), 9, false, colour::greyText),
                                                     label(labelled(trKey("1130"), ltr(money(e, "average_tax_rate") + '%')), 9, false,
                                                           colour::greyText)},
                                                    2),
                                             column({amount(labelled(trKey("1131"), money(e, "total_before_tax")), 9, colour::greyText, false, 14),
                                                     amount(labelled(trKey("1132"), money(e, "total_after_tax")), 9, colour::greyText, false, 14)},
                                                    2))});
        }));
    }
    // An entry without returns says nothing; the others show whatever their place in the list.
    std::vector<Json> returnRows;
    // Only an entry that states a count of zero is dropped. Of three entries with a count of 0, a
    // count of 2 and no count at all, the last two are kept, since a missing count does not prove
    // there were no returns.
    for (const Json &e : list(m, "returns_tax"))
        if (!(e.is_object() && e.contains("total_returns_count") && number(e, "total_returns_count") == 0))
            returnRows.push_back(e);
    // The filtered rows are copies owned by this vector, so they can be moved into the section;
    // returnRows must not be read after that.
    if (!returnRows.empty())
        parts.push_back(section(QStringLiteral("undo"), trKey("1133"), colour::darkOrange, std::move(returnRows), [](const Json &e) {
            return entry(colour::orange,
                         {ends(column({label(labelled(trKey("1116"), count(e, "total_returns_count")), 10, true),
                                       label(trKey("601").trimmed(), 9, false, colour::greyText)},
                                      2),
                               amount(money(e, "total_returns"), 11, colour::darkOrange)),
                          ends(label(trKey("1133"), 9, false, colour::greyText), amount(money(e, "total_returns_tax"), 10, colour::darkOrange))});
        }));
    return view(report, column(parts));
}

namespace {

// Maps a rating word to its colour by exact comparison with the Arabic wording of the data, so
// these strings must not be translated or respelled. The word for the lowest grade differs between
// lists and is passed in by the caller; any word not recognised gives grey.
QColor ratingColour(const QString &rating, const QString &lowest)
{
    if (rating == QStringLiteral("ممتاز"))
        return colour::green;
    if (rating == QStringLiteral("جيد جداً"))
        return colour::lightGreen;
    if (rating == QStringLiteral("جيد"))
        return colour::blue;
    if (rating == QStringLiteral("مقبول"))
        return colour::orange;
    if (rating == lowest)
        return colour::red;
    return colour::grey;
}

// Works like ratingColour() for the activity levels, whose words form a scale of their own. An
// unknown or missing level gives grey instead of passing for the weakest one.
QColor activityColour(const QString &level)
{
    if (level == QStringLiteral("نشاط استثنائي"))
        return colour::purple;
    if (level == QStringLiteral("نشاط عالي"))
        return colour::green;
    if (level == QStringLiteral("نشاط جيد"))
        return colour::blue;
    if (level == QStringLiteral("نشاط مقبول"))
        return colour::orange;
    if (level == QStringLiteral("نشاط ضعيف"))
        return colour::red;
    return colour::grey;
}

// Shows the rating in the words of the data; the colour is worked out by the caller because each
// list has its own scale. The fixed size policy stops the badge from stretching across the column
// it is placed in.
QWidget *ratingBadge(const Json &e, const char *key, const QColor &c)
{
    QLabel *b = badge(text(e, key), c);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// Joins two fields in the order given. The dash is added without looking at the fields, so it
// stays even when one of them has no text.
QString pairLine(const Json &e, const char *a, const char *b)
{
    return text(e, a) + QStringLiteral(" - ") + text(e, b);
}

// Gives the employee lists one shared rule for a missing name, so a row without one still has a
// readable heading.
QString nameOf(const Json &e)
{
    return orNotSpecified(e, "employee_name");
}

} // namespace

// Builds the staff screen: header figures, the activity summary, then one section for each list
// with rows. Whether sales can be credited to employees is settled first, as it decides which
// figures appear and whether the lists are drawn at all.
QWidget *employeePerformanceReport(const FinancialReportsSource &source)
{
    // Its lifetime covers both ways out of this function, the early return for unlinked accounts
    // as well as the normal one.
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("employee_performance"));
    const Json &m = *report.data;
    const Json &period = object(m, "period");
    const Json &stats = object(m, "employee_statistics");
    const Json &summaryMap = object(m, "performance_summary");
    // Sales, closures and returns are kept by cashier account; a source that cannot link
    // those accounts to employees says so instead of crediting them to anyone. Before a
    // load the view shows its empty form.
    const bool linked = (m.is_object() && m.value("employee_user_link", Json(false)) == Json(true)) || m.empty();

    QVBoxLayout *in = nullptr;
    QWidget *header = card(in, QColor(0xE0, 0xF2, 0xF1));
    in->addWidget(label(trKey("940"), 15, true, colour::darkTeal));
    if (hasBothDates(period))
        in->addWidget(label(fromTo(period), 10, false, colour::teal));
    // One header figure. The amount flag chooses between money and a plain count and is also
    // passed on to the card; bySales marks a figure that rests on cashier accounts and so has
    // meaning only when these are linked to employees.
    struct Figure {
        const char *title, *key, *icon;
        QColor colour;
        bool amount, bySales;
    };
    std::vector<QWidget *> cards;
    // The order here is the order on the screen. Four of the ten figures are marked bySales, so an
    // unlinked source shows six cards. A new figure drawn from sales, closures or commissions
    // needs that mark too.
    for (const Figure &f : {Figure{"990", "total_active_employees", "people", colour::teal, false, false},
                            Figure{"991", "employees_with_sales", "arrow_up", colour::green, false, true},
                            Figure{"1226", "employees_with_closures", "lock", colour::blue, false, true},
                            Figure{"1227", "sales_finance_employees", "business", colour::indigo, false, false},
                            Figure{"992", "total_departments", "business", colour::purple, false, false},
                            Figure{"1228", "total_positions", "badge", colour::orange, false, false},
                            Figure{"1229", "total_company_sales", "money", colour::green, true, true},
                            Figure{"1230", "total_actual_commissions", "chart", colour::cyan, true, true},
                            Figure{"993", "average_basic_salary", "cash", colour::red, true, false},
                            Figure{"1231", "support_department_employees", "help", colour::grey, false, false}}) {
        if (f.bySales && !linked)
            continue;
        cards.push_back(statCard(trKey(f.title), f.amount ? money(stats, f.key) : count(stats, f.key), f.colour, QString::fromLatin1(f.icon),
                                 f.amount));
    }
    in->addWidget(pairs(cards));

    QVBoxLayout *sumIn = nullptr;
    QWidget *summary = card(sumIn);
    sumIn->addWidget(titleRow(QStringLiteral("chart"), trKey("1232"), colour::darkTeal));
    sumIn->addWidget(pairs({summaryCard(trKey("1233"), count(summaryMap, "active_sales_employees"), colour::green, QStringLiteral("arrow_up")),
                            summaryCard(trKey("1234"), count(summaryMap, "active_finance_employees"), colour::blue, QStringLiteral("business")),
                            summaryCard(trKey("1235"), count(summaryMap, "inactive_sales_employees_count"), colour::orange,
                                        QStringLiteral("arrow_down")),
                            summaryCard(trKey("1236"), count(summaryMap, "inactive_finance_employees_count"), colour::red,
                                        QStringLiteral("cancel"))}));
    // Header and summary come first in every case; what follows them depends on the link.
    std::vector<QWidget *> parts{header, summary};
    // Without the link a notice takes the place of all the lists and the function ends here, so a
    // section added further down will not show for such a source. Loaded data that lacks the link
    // field ends up here as well, while empty data goes on and simply finds no rows.
    if (!linked) {
        QVBoxLayout *n = nullptr;
        QWidget *box = card(n, QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A));
        QLabel *t = label(trKey(report_texts::noEmployeeLinkKey()), 11, true, QColor(0xC6, 0x28, 0x28));
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        n->addWidget(t);
        parts.push_back(box);
        return view(report, column(parts));
    }
    // Keeps copied rows together with the function that draws them, so a list can be passed to
    // add() as one value.
    struct Rows {
        std::vector<Json> rows;
        std::function<QWidget *(const Json &)> make;
    };
    // Refers to m by reference, which is fine because this helper is called only while the report
    // function runs. The maker it receives may outlive that call, so the ones below capture
    // nothing or hold copies.
    const auto rows = [&m](const char *key, size_t limit, std::function<QWidget *(const Json &)> make) {
        return Rows{rowsOf(list(m, key), limit), std::move(make)};
    };
    // Appends a section unless the list is empty. The bundle is taken by value and its parts are
    // moved on, so the rows are not copied a second time.
    const auto add = [&parts](Rows r, const char *icon, const char *title, const QColor &c) {
        if (!r.rows.empty())
            parts.push_back(section(QString::fromLatin1(icon), trKey(title), c, std::move(r.rows), std::move(r.make)));
    };
    // The calls to add() below set the order of the sections on the screen. Each one takes the key
    // of the list, the most rows to show and the maker, followed by the icon, title and colour of
    // the card.
    add(rows("sales_performance", 5,
             [](const Json &e) {
                 // The commission line appears only for a value above zero. Otherwise column() is
                 // given a null pointer in its place, so it must go on accepting one.
                 const double commission = number(e, "calculated_commission");
                 QWidget *end = column({amount(money(e, "total_sales_amount"), 11, colour::green),
                                        commission > 0 ? amount(labelled(trKey("1237"), money(commission)), 9, colour::darkGreen, true, 16)
                                                       : nullptr},
                                       2);
                 return entry(colour::green,
                              {ends(column({label(nameOf(e), 10, true), label(pairLine(e, "position_name", "department_name"), 9, false, colour::greyText),
                                            ratingBadge(e, "performance_rating", ratingColour(text(e, "performance_rating"), QStringLiteral("ضعيف")))},
                                           2),
                                    end),
                               spread({labelled(trKey("909"), count(e, "total_sales")), labelled(trKey("1059"), money(e, "average_sale_amount")),
                                       labelled(trKey("1134"), whole(number(e, "highest_sale")))})});
             }),
        "person", "994", QColor(0x38, 0x8E, 0x3C));
    add(rows("closure_performance", 5,
             [](const Json &e) {
                 // This list has its own word for the lowest accuracy grade. With the word used
                 // for sales, the weakest rating here would no longer match and would turn grey
                 // instead of red.
                 return entry(colour::blue,
                              {ends(column({label(nameOf(e), 10, true), label(text(e, "department_name"), 9, false, colour::greyText),
                                            ratingBadge(e, "accuracy_rating",
                                                        ratingColour(text(e, "accuracy_rating"), QStringLiteral("يحتاج تحسين")))},
                                           2),
                                    badge(ltr(oneDecimal(number(e, "accuracy_percentage")) + QLatin1Char('%')) + QLatin1Char(' ') + trKey("1136"),
                                          QColor(0x90, 0xCA, 0xF9), colour::darkBlue)),
                               equalRow({label(labelled(trKey("1137"), count(e, "total_closures")), 9, false, colour::greyText),
                                         label(labelled(trKey("1138"), count(e, "perfect_closures")), 9, false, colour::greyText),
                                         amount(labelled(trKey("909"), money(e, "total_handled_sales")), 9, colour::greyText, false, 16)})});
             }),
        "lock", "1135", colour::darkBlue);
    add(rows("salary_performance", 5,
             [](const Json &e) {
                 const double commission = number(e, "calculated_commission");
                 // The last line always has the salary and gains a sales count only when the row
                 // carries that field, so spread() is given one or two texts. The test is for the
                 // key, so a count of 0 is still shown.
                 std::vector<QString> bottom{labelled(trKey("1240"), money(e, "basic_salary"))};
                 if (e.contains("employee_sales_count"))
                     bottom.push_back(labelled(trKey("909"), count(e, "employee_sales_count")));
                 return entry(colour::purple,
                              {ends(column({label(nameOf(e), 10, true), label(pairLine(e, "position_name", "department_name"), 9, false, colour::greyText)},
                                           2),
                                    column({amount(labelled(trKey("1239"), money(e, "total_expected_income")), 10, colour::purple, true, 16),
                                            commission > 0 ? amount(labelled(trKey("1237"), money(commission)), 9, colour::darkGreen, true, 14)
                                                           : nullptr},
                                           2)),
                               spread(bottom)});
             }),
        "payments", "1238", colour::darkPurple);
    add(rows("department_performance", 5,
             [](const Json &e) {
                 // The heading falls back to "not specified" like a person's name, because a
                 // department row has no employee to name it.
                 return entry(colour::indigo,
                              {ends(column({label(orNotSpecified(e, "department_name"), 10, true),
                                            ratingBadge(e, "department_rating", ratingColour(text(e, "department_rating"), QStringLiteral("ضعيف")))},
                                           2),
                                    amount(money(e, "total_department_revenue"), 11, colour::indigo)),
                               spread({labelled(trKey("1140"), count(e, "employees_count")), labelled(trKey("1241"), count(e, "active_sales_employees")),
                                       labelled(trKey("1141"), money(e, "revenue_to_salary_ratio"))}),
                               spread({labelled(trKey("909"), count(e, "total_department_sales")),
                                       labelled(trKey("1242"), money(e, "revenue_per_active_employee"))})});
             }),
        "business", "1139", colour::darkIndigo);
    add(rows("most_active_employees", 10,
             [](const Json &e) {
                 // The weighted score wins whenever the row has that key, and the plain total is
                 // used only in its absence: with 42 weighted and 60 in total the badge shows 42.
                 const QString score = e.contains("weighted_activity_score") ? count(e, "weighted_activity_score") : count(e, "total_activity_score");
                 QLabel *pill = badge(score, colour::tint(colour::orange, 0.6), colour::darkOrange, 20);
                 pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                 std::vector<QWidget *> right{label(labelled(trKey("909"), count(e, "sales_count")), 8, false, colour::greyText),
                                              label(labelled(trKey("1137"), count(e, "closures_count")), 8, false, colour::greyText),
                                              label(labelled(trKey("910"), count(e, "returns_handled")), 8, false, colour::greyText)};
                 // The sales amount shares its caption with the count of sales above it and is
                 // told apart by its form and colour. It is added only when above zero, so
                 // somebody active through closures or returns alone gets no empty amount.
                 if (number(e, "total_sales_amount") > 0)
                     right.push_back(amount(labelled(trKey("909"), whole(number(e, "total_sales_amount"))), 9, colour::darkGreen, true, 12));
                 // Giving the layout its widget in the constructor installs it there, and widgets
                 // added to it become children of that widget. Everything in the row is then
                 // deleted together with the entry.
                 auto *start = new QWidget;
                 auto *row = new QHBoxLayout(start);
                 row->setContentsMargins(0, 0, 0, 0);
                 row->addWidget(pill);
                 // The department comes before the position here, the reverse of the other lists
                 // of employees.
                 row->addWidget(column({label(nameOf(e), 10, true), label(pairLine(e, "department_name", "position_name"), 9, false, colour::greyText),
                                        ratingBadge(e, "activity_level", activityColour(text(e, "activity_level")))},
                                       2),
                                1);
                 return entry(colour::orange, {ends(start, column(right, 2))});
             }),
        "warning", "1142", colour::darkOrange);
    add(rows("position_performance", 5,
             [](const Json &e) {
                 return entry(colour::brown,
                              {ends(column({label(orNotSpecified(e, "position_name"), 10, true), label(text(e, "department_name"), 9, false, colour::greyText)},
                                           2),
                                    amount(money(e, "total_position_revenue"), 11, colour::brown)),
                               spread({labelled(trKey("1140"), count(e, "employees_count")),
                                       labelled(trKey("1244"), oneDecimal(number(e, "sales_per_employee"))),
                                       labelled(trKey("1245"), money(e, "revenue_per_employee"))})});
             }),
        "badge", "1243", colour::brown);
    // One list of employees to be shown as plain cards without figures; the three kinds differ
    // only in key, title, icon and hue.
    struct Idle {
        const char *key, *title, *icon;
        QColor hue;
    };
    // The support key appears twice in the report: as a number among the statistics, read for the
    // header card, and as a list at the top level, read here. Both are shown under the same title.
    for (const Idle &i : {Idle{"inactive_sales_employees", "1246", "person", colour::red},
                          Idle{"inactive_finance_employees", "1248", "payments", colour::orange},
                          Idle{"support_department_employees", "1231", "help", colour::grey}}) {
        // The hue and icon are copied out so that the maker owns them. The entry i refers to
        // belongs to a temporary list that is gone once the loop ends, while makers may still be
        // waiting to run.
        const QColor hue = i.hue;
        const QString icon = QString::fromLatin1(i.icon);
        add(rows(i.key, 5,
                 [hue, icon](const Json &e) {
                     return entry(hue, {titleRow(icon, nameOf(e), hue, 10),
                                        label(pairLine(e, "position_name", "department_name"), 9, false, colour::greyText),
                                        label(labelled(trKey("1247"), text(e, "employee_code")), 9, false, colour::grey)});
                 }),
            i.icon, i.title, hue);
    }
    // The sections are joined only now, when all are known, and view() receives the report along
    // with them, just as on the early return above.
    return view(report, column(parts));
}

} // namespace report_views
