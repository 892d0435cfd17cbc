// Group 0 of the financial reports: the month at a glance.
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/financial_reports/report_views.h"
#include "widget/general/kit_style_reports.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <algorithm>

using namespace report_kit;

namespace report_views {

namespace {

// "Report Period: from To to (n Day)"; the days counted from the dates when the source
// does not give them.
QString periodWithDays(const Json &m)
{
    // Both dates stay as text for the output and are parsed separately for the count, so a date in
    // another form is still printed as it came.
    const QString from = text(m, "from_date"), to = text(m, "to_date");
    qint64 days = financial_report_print::reading::whole(m, "period_days");
    const QDate a = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    // A count given by the source is kept. Otherwise both end days are counted: from the 1st to
    // the 31st daysTo gives 30, and one more makes 31. When a date is missing or unreadable, or
    // the two are in the wrong order, the count stays 0.
    if (days == 0 && a.isValid() && b.isValid() && a <= b)
        days = a.daysTo(b) + 1;
    return trKey("642") + ltr(from) + ' ' + trKey("272") + ' ' + ltr(to) + QStringLiteral(" (") + QString::number(days) + ' '
        + trKey("1028") + ')';
}

// The last `limit` rows of a list, the last first.
std::vector<Json> newestFirst(const Json &rows, size_t limit)
{
    std::vector<Json> out;
    // Relies on the source listing the oldest row first. The index runs from size down to 1 and
    // reads i - 1, because an unsigned counter tested for >= 0 would never stop. Ten rows with a
    // limit of 7 give rows 9 down to 3; an empty list gives none.
    for (size_t i = rows.size(); i > 0 && out.size() < limit; --i)
        out.push_back(rows[i - 1]);
    return out;
}

// A grey caption with its amount at the far end, used for the price breakdown of sales and
// purchases. `bold` marks the final line: both texts become bold and slightly larger.
QWidget *amountLine(const QString &caption, double value, const QColor &colour, bool bold = false)
{
    QLabel *l = label(caption, bold ? 11 : 10, bold, QColor(0x61, 0x61, 0x61));
    return ends(l, amount(money(value), bold ? 12 : 10, colour, bold, 18));
}

} // namespace

// Builds the profit and loss page: the statement with revenue, costs and net side by side, a card
// of counts, then payment methods, expense categories and recent days where the source lists them.
// Revenue, costs, net and margin come from profitOf, which the chart and the quick figures use
// too, so the three agree; the detail lines are read from the report itself.
QWidget *profitLossSummary(const FinancialReportsSource &source)
{
    // Kept as a named local so that it lasts until the function returns, after the last widget has
    // been made.
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("profit_loss"));
    const Json &m = *report.data;
    // One profit for the screen and the printed report.
    const auto p = financial_report_print::profitOf(m);
    // This one flag decides the card's background, the colour of badge and net figure and the
    // verdict under the net, so they cannot contradict each other.
    const bool loss = p.loss();
    const QColor netColour = loss ? colour::red : colour::green;

    QVBoxLayout *in = nullptr;
    QWidget *statement = card(in, loss ? QColor(0xFF, 0xCD, 0xD2) : QColor(0xE8, 0xF5, 0xE9));
    QLabel *title = label(trKey("906"), 16, true, colour::accent);
    // Lets a long translated title break into several lines instead of pushing the margin badge
    // aside.
    title->setWordWrap(true);
    in->addWidget(ends(title, badge(ltr(money(p.margin) + QLatin1Char('%')) + QLatin1Char(' ') + trKey("907"), netColour)));
    // One column of the statement: caption, large amount, small detail lines and an optional
    // closing widget. `extra` may be null, as it is for revenue and costs.
    const auto columnOf = [](const QString &caption, double value, const QColor &c, const std::vector<QString> &lines,
                             QWidget *extra) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        v->addWidget(label(caption, 10, true, colour::greyText));
        v->addWidget(amount(money(value), 18, c, true, 24), 0, Qt::AlignLeading);
        for (const QString &l : lines)
            v->addWidget(label(l, 9, false, colour::greyText));
        if (extra)
            v->addWidget(extra);
        // The columns stand side by side with different numbers of lines. The stretch takes up the
        // spare height at the bottom, so the captions and amounts stay level at the top.
        v->addStretch(1);
        return w;
    };
    // An amount taken off carries its minus only when there is something to take off.
    const auto less = [&m](const char *key) { return number(m, key) > 0 ? ltr('-' + money(m, key)) : money(m, key); };
    // Returns go through `less`: 50 is shown with a minus, while 0 is shown plain and not as a
    // negative zero.
    std::vector<QString> revenueLines{labelled(trKey("909"), money(m, "total_sales")), labelled(trKey("910"), less("total_returns"))};
    // Tax is listed by its amount, so a shop that collected none sees no line for it.
    if (number(m, "tax_collected") > 0)
        revenueLines.push_back(labelled(trKey("1029"), money(m, "tax_collected")));
    std::vector<QString> costLines{labelled(trKey("912"), money(m, "total_purchases"))};
    // Goes by the key, not by the amount: a source that reports purchase returns gets the line
    // even when they are 0, and one that does not know them gets none. The object check comes
    // first because the key lookup is meant for an object.
    if (m.is_object() && m.contains("total_purchase_returns"))
        costLines.push_back(labelled(trKey("1115"), less("total_purchase_returns")));
    costLines.push_back(labelled(trKey("913"), money(m, "total_expenses")));
    costLines.push_back(labelled(trKey("914"), money(m, "total_salaries")));
    // The net column has no detail lines; in their place it carries the word for profit or loss in
    // the same colour as its figure. A net that is no loss is named as profit, zero included.
    in->addWidget(equalRow({columnOf(trKey("1146"), p.revenue, colour::green, revenueLines, nullptr),
                            columnOf(trKey("911"), p.costs, colour::red, costLines, nullptr),
                            columnOf(trKey("915"), p.net, netColour, {},
                                     label(trKey(loss ? "1023" : "1022"), 11, true, netColour))}));

    QVBoxLayout *statsIn = nullptr;
    QWidget *stats = card(statsIn);
    statsIn->addWidget(titleRow(QStringLiteral("chart"), trKey("1030"), {}));
    statsIn->addWidget(pairs({statCard(trKey("419"), count(m, "sales_count"), colour::green, QStringLiteral("receipt"), false),
                              statCard(trKey("208"), count(m, "purchases_count"), colour::blue, QStringLiteral("bag"), false),
                              statCard(trKey("433"), count(m, "expenses_count"), colour::orange, QStringLiteral("expense"), false),
                              statCard(trKey("1031"), count(m, "salary_payments_count"), colour::purple, QStringLiteral("person"), false),
                              statCard(trKey("1032"), count(m, "returns_count"), colour::red, QStringLiteral("undo"), false)}));

    // The banner, the statement and the counts are on every page. The sections below are appended
    // when their lists have rows, so the order of these blocks is the order on the screen.
    std::vector<QWidget *> parts{periodBanner(periodWithDays(m)), statement, stats};
    if (const Json &methods = list(m, "payment_methods"); !methods.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("payments"), trKey("1033"), {}));
        addEntries(c, rowsOf(methods), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::teal);
            // The second line tells the kind of payment, and is made only when the row carries a
            // chosen network or cash payment. Otherwise a null takes its place in the column.
            auto *start = column({label(paymentChoice(e), 10, true),
                                  text(e, "selected_network_or_cash_payment").isEmpty()
                                      ? nullptr
                                      : label(financial_report_print::paymentKind(e), 9, false, colour::greyText)},
                                 2);
            auto *end = column({amount(money(e, "amount"), 11, colour::teal), label(trKey("522") + count(e, "count"), 9, false, colour::greyText)}, 2);
            b->addWidget(ends(start, end));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &categories = list(m, "expenses_by_category"); !categories.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("chart"), trKey("1034"), {}));
        addEntries(c, rowsOf(categories), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::orange);
            // A category without a name is still listed, under the fallback caption, since its
            // amount is part of the expenses.
            const QString name = text(e, "expense_category");
            b->addWidget(ends(column({label(name.isEmpty() ? trKey("457") : name, 10, true),
                                      label(labelled(trKey("1035"), count(e, "count")), 9, false, colour::greyText)},
                                     2),
                              amount(money(e, "amount"), 11, colour::orange)));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &daily = list(m, "daily_sales"); !daily.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("calendar"), trKey("1036"), {}));
        // The seven latest days, with the last one on top. newestFirst takes them from the end of
        // the list, where a plain limit would pick days from its start.
        addEntries(c, newestFirst(daily, 7), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::purple);
            b->addWidget(ends(column({label(ltr(text(e, "sale_date")), 10, true),
                                      label(trKey("522") + count(e, "daily_count"), 9, false, colour::greyText)},
                                     2),
                              amount(money(e, "daily_sales"), 11, colour::purple)));
            return entry;
        });
        parts.push_back(box);
    }
    return view(report, column(parts));
}

// Draws revenue and costs as two parts of a ring, from the same profit figures as the statement.
// The ring shows how the two compare with each other: 800 revenue and 200 costs take up 80 and 20
// percent of it.
QWidget *revenueChart(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("profit_loss"));
    const auto p = financial_report_print::profitOf(*report.data);
    QVBoxLayout *in = nullptr;
    QWidget *box = card(in);
    in->addWidget(label(trKey("917"), 14, true));
    auto *series = new QPieSeries;
    // Both sizes are shares, not pixels: the pie takes 0.9 of the plot area and the hole 0.25, so
    // the ring follows the size of the view.
    series->setHoleSize(0.25);
    series->setPieSize(0.9);
    struct Slice {
        const char *captionKey;
        double value;
        QColor colour;
    };
    // The green slice is the revenue, and is called so.
    for (const Slice &s : {Slice{"1087", p.revenue, colour::green}, Slice{"919", p.costs, colour::red}}) {
        // A pie has no way to draw a negative part, so the value is held at 0 or above, and a part
        // of 0 is skipped so that its label does not lie over the other one. The series may
        // therefore end up with two slices, one or none.
        const double value = std::max(0.0, s.value);
        if (value <= 0)
            continue;
        // The figure on a line of its own: one line of caption and figure runs past the
        // ring in wider scripts. The label is drawn as rich text.
        QPieSlice *slice = series->append(QStringLiteral("<center>%1<br>%2</center>").arg(trKey(s.captionKey).trimmed().toHtmlEscaped(), whole(s.value)), value);
        // The slice belongs to the series that appended it; what is set from here on is its look.
        // The white border parts the two slices.
        slice->setColor(s.colour);
        slice->setBorderColor(Qt::white);
        slice->setBorderWidth(4);
        slice->setLabelVisible(true);
        // Horizontal labels inside the slice stay readable at any angle, and the white bold text
        // stands out against the green or red below it.
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
        QFont f = slice->labelFont();
        f.setBold(true);
        f.setPointSize(10);
        slice->setLabelFont(f);
    }
    // Ownership passes along the chain: the chart takes the series and the view takes the chart,
    // so deleting the view's card frees them all.
    auto *chart = new QChart;
    chart->addSeries(series);
    // Every slice carries its own caption and figure, so a legend would say the same again.
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto *chartView = new QChartView(chart);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFixedHeight(300);
    chartView->setStyleSheet(kit_style::reportChartSheet());
    // The drawing itself gives a screen reader no text, so the view is named after the card's
    // title.
    chartView->setAccessibleName(trKey("917"));
    in->addWidget(chartView);
    // With no slice the chart is blank. A line with both captions and zero amounts then tells the
    // user that there is nothing to draw, not that the drawing failed.
    if (series->count() == 0)
        in->addWidget(label(labelled(trKey("1087"), money(0.0)) + QStringLiteral("  |  ") + labelled(trKey("911"), money(0.0)), 10,
                            false, colour::greyText),
                      0, Qt::AlignHCenter);
    return box;
}

// Builds the expenses page: figures, the share with invoices and the categories are shown in any
// case, while the largest expenses, the months and the latest days appear when their lists have
// enough rows.
QWidget *expensesBreakdown(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("expenses"));
    const Json &m = *report.data;
    // For expenses a rise is bad news: above 0 the card below turns red with an upward arrow. Zero
    // goes with the falling side and gets green and the downward arrow.
    const double growth = number(m, "growth_rate");
    QVBoxLayout *in = nullptr;
    QWidget *figures = card(in);
    in->addWidget(titleRow(QStringLiteral("chart"), trKey("1017"), {}));
    in->addWidget(pairs({statCard(trKey("922"), money(m, "total_expenses"), colour::red, QStringLiteral("expense"), true),
                         statCard(trKey("1035"), count(m, "expense_count"), colour::blue, QStringLiteral("receipt"), false),
                         statCard(trKey("1037"), money(m, "average_expense"), colour::orange, QStringLiteral("arrow_up"), true),
                         statCard(trKey("1038"), oneDecimal(growth) + '%', growth > 0 ? colour::red : colour::green,
                                  growth > 0 ? QStringLiteral("arrow_up") : QStringLiteral("arrow_down"), false),
                         statCard(trKey("1039"), money(m, "monthly_average"), colour::purple, QStringLiteral("calendar"), true),
                         statCard(trKey("1040"), oneDecimal(number(m, "invoices_percentage")) + '%', colour::teal,
                                  QStringLiteral("receipt"), false)}));

    QVBoxLayout *invIn = nullptr;
    QWidget *invoices = card(invIn);
    invIn->addWidget(titleRow(QStringLiteral("receipt"), trKey("1041"), {}));
    // How many expenses have an invoice stands at one end, their total at the other. The empty
    // colour given to the total leaves the choice to amount, since neither figure is good or bad.
    invIn->addWidget(ends(column({label(trKey("1042") + QStringLiteral(" : "), 9, false, colour::greyText),
                                  label(count(m, "with_invoices_count"), 14, true)},
                                 2),
                          column({label(trKey("1043") + QStringLiteral(" : "), 9, false, colour::greyText),
                                  amount(money(m, "with_invoices_total"), 14, {}, true)},
                                 2)));

    QVBoxLayout *catIn = nullptr;
    QWidget *categories = card(catIn);
    catIn->addWidget(titleRow(QStringLiteral("chart"), trKey("920"), {}));
    // This card stays on the page even without categories and says so in words, unlike the
    // optional sections further down, which vanish. addEntries then gets an empty list.
    const Json &rows = list(m, "categories");
    if (rows.empty())
        catIn->addWidget(label(trKey("921"), 10, false, colour::greyText));
    addEntries(catIn, rowsOf(rows), [](const Json &e) {
        QVBoxLayout *b = nullptr;
        QWidget *entry = entryBox(b, colour::grey);
        // Stored texts outside the fixed list read as "other", as on the printed report.
        const QString name = expense_categories::displayName(text(e, "expense_category"));
        b->addWidget(ends(label(name, 11, true), amount(money(e, "category_total"), 11, colour::red)));
        b->addWidget(spread({labelled(trKey("1044"), count(e, "category_count")),
                             labelled(trKey("1045"), money(number(e, "category_average"))),
                             labelled(trKey("1046"), ltr(count(e, "percentage") + '%'))}));
        return entry;
    });

    std::vector<QWidget *> parts{periodBanner(periodWithDays(m)), figures, invoices, categories};
    // Asks for five rows in the order the source lists them; nothing is sorted here, so the
    // ranking has to come with the data.
    if (const Json &largest = list(m, "largest_expenses"); !largest.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("arrow_up"), trKey("1047"), {}));
        addEntries(c, rowsOf(largest, 5), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::red);
            // Title and category each have their own fallback caption, so a row without either one
            // still reads as an expense with an amount.
            const QString title = text(e, "expense_title");
            const QString category = expense_categories::displayName(text(e, "expense_category"));
            b->addWidget(ends(label(title.isEmpty() ? trKey("1048") : title, 10, true), amount(money(e, "amount"), 11, colour::red)));
            b->addWidget(ends(label(category.isEmpty() ? trKey("457") : category, 9, false, colour::greyText),
                              label(ltr(text(e, "expense_date")), 9, false, colour::greyText)));
            // The description is free text of any length, so the line for it is made only when
            // there is some.
            if (const QString d = text(e, "expense_description"); !d.isEmpty()) {
                QLabel *note = label(d, 9, false, colour::grey);
                note->setWordWrap(true);
                // Leaves room for two lines of text: a line spacing of 15 gives 32 pixels. Longer
                // notes wrap and are cut off there, which keeps one long note from pushing the
                // other expenses down.
                note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 2);
                b->addWidget(note);
            }
            return entry;
        });
        parts.push_back(box);
    }
    // Asks for more than one month: with a single month this list would have one row, and there
    // would be nothing to compare it with.
    if (const Json &months = list(m, "monthly_expenses"); months.size() > 1) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("calendar"), trKey("1049"), {}));
        addEntries(c, rowsOf(months), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::purple);
            // The stored month is translated if monthName knows it. An empty answer falls back to
            // the stored text, so the row keeps some name beside its year.
            const QString month = financial_report_print::monthName(text(e, "month_name"));
            b->addWidget(ends(column({label((month.isEmpty() ? text(e, "month_name") : month) + ' ' + text(e, "year"), 11, true),
                                      label(labelled(trKey("1035"), count(e, "monthly_count")), 9, false, colour::greyText)},
                                     2),
                              amount(money(e, "monthly_total"), 11, colour::purple)));
            return entry;
        });
        parts.push_back(box);
    }
    // As with the daily sales, the seven last rows are shown with the latest on top; the small
    // line adds the weekday and the number of expenses.
    if (const Json &daily = list(m, "daily_expenses"); !daily.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("calendar"), trKey("1050"), {}));
        addEntries(c, newestFirst(daily, 7), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::orange);
            b->addWidget(ends(column({label(ltr(text(e, "expense_date")), 10, true),
                                      label(financial_report_print::weekdayName(e) + QStringLiteral(" (") + count(e, "daily_count")
                                                + ' ' + trKey("1051") + ')',
                                            9, false, colour::greyText)},
                                     2),
                              amount(money(e, "daily_total"), 11, colour::orange)));
            return entry;
        });
        parts.push_back(box);
    }
    return view(report, column(parts));
}

namespace {

// The keys and texts by which the purchases section differs from the sales section.
struct Side {
    // Three kinds of text share one type here. reportKey, partyList, partyName and dailyList are
    // names in the source's data, partyIcon is the name of an icon, and the others are text keys
    // for trKey. Mixing them up compiles, but finds no rows or shows the wrong caption.
    const char *reportKey, *summaryTitle, *totalTitle, *paymentTitle, *partyList, *partyTitle, *partyIcon, *partyName,
        *partyInvoices, *productTitle, *productInvoices, *dailyList, *dailyTitle, *detailsTitle, *noData, *cashParty;
    // Text keys for the heading of the invoice list, in the order in which a row draws its cells:
    // number, date, party, amount, payment. A column added here needs a cell in the row as well,
    // or the two no longer line up.
    std::vector<const char *> columns;
    // Covers what a text key cannot express: which direction of growth is good, the colour of the
    // banner's text and whether the kind of payment is shown under its name.
    bool sales;
    // The first two are card backgrounds; the other four colour the total, the average, the
    // discount and the final total.
    QColor banner, summary, total, average, discount, finalTotal;
};

// Filled by position, so the order has to match the members of Side. Most of the values are plain
// strings, and two that changed places would go unnoticed by the compiler.
const Side kSales{"sales", "669", "670", "1033", "top_customers", "972", "person", "customer_name", "1058", "935", "1058",
                  "daily_sales", "1036", "941", "947", "1009", {"942", "943", "944", "945", "946"}, true,
                  QColor(0xE3, 0xF2, 0xFD), QColor(0xE8, 0xF5, 0xE9), colour::green, colour::orange, colour::red, colour::green};
// The colours follow the buyer's view: totals are orange as money spent, and a discount is green,
// where for sales it is red as income given up.
const Side kPurchases{"purchases", "1060", "975", "1061", "top_supplier", "1062", "business", "supplier_name", "1063", "1064",
                      "1065", "daily_purchases", "1066", "948", "949", "1024", {"230", "231", "122", "280", "274"}, false,
                      QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xF3, 0xE0), colour::orange, colour::red, colour::green,
                      colour::orange};

// Builds the sales and the purchases page with one body. Whatever differs is read from `side`; the
// field names inside the rows are the same for both, apart from the party's name. A change to the
// layout here thus reaches both pages.
QWidget *tradeSection(const FinancialReportsSource &source, const Side &side)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QString::fromLatin1(side.reportKey));
    const Json &m = *report.data;
    const double growth = number(m, "growth_rate");
    // Growth is judged by side: +5 percent is green for sales and red for purchases. At exactly 0
    // sales count as good and purchases do not, as the second test is strict.
    const bool good = side.sales ? growth >= 0 : growth < 0;

    QVBoxLayout *in = nullptr;
    QWidget *summary = card(in, side.summary);
    in->addWidget(ends(label(trKey(side.summaryTitle), 15, true),
                       badge(labelled(trKey("1052"), ltr(oneDecimal(growth) + '%')), good ? colour::green : colour::red)));
    // The length of the period is built by hand as a box, since it has a centred caption and a
    // count of days instead of an icon and a figure. It fills the fourth place next to the three
    // cards below.
    QVBoxLayout *periodIn = nullptr;
    QWidget *periodBox = entryBox(periodIn, colour::purple);
    QLabel *periodCaption = label(trKey("642").trimmed(), 9, false, colour::greyText);
    periodCaption->setAlignment(Qt::AlignCenter);
    periodIn->addWidget(periodCaption);
    const QDate a = QDate::fromString(text(m, "from_date"), QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(text(m, "to_date"), QStringLiteral("yyyy-MM-dd"));
    qint64 days = financial_report_print::reading::whole(m, "period_days");
    // Counts the days by the rule of periodWithDays, so box and banner give the same number. Both
    // have to change together.
    if (days == 0 && a.isValid() && b.isValid() && a <= b)
        days = a.daysTo(b) + 1;
    QLabel *daysLabel = label(QString::number(days) + ' ' + trKey("1028"), 13, true, colour::purple);
    daysLabel->setAlignment(Qt::AlignCenter);
    periodIn->addWidget(daysLabel);
    in->addWidget(pairs({statCard(trKey(side.totalTitle), money(m, "total_amount"), side.total, QStringLiteral("money"), true),
                         statCard(trKey("286"), count(m, "invoice_count"), colour::blue, QStringLiteral("receipt"), false),
                         statCard(trKey("970"), money(m, "average_invoice_value"), side.average, QStringLiteral("chart"), true),
                         periodBox}));

    QVBoxLayout *breakIn = nullptr;
    QWidget *breakdown = card(breakIn);
    breakIn->addWidget(titleRow(QStringLiteral("payments"), trKey("1053"), colour::teal));
    // From here the card reads like the foot of an invoice: the subtotal, then discount and tax
    // where they are above 0, a rule and the final amount in bold.
    breakIn->addWidget(amountLine(trKey("1054"), number(m, "subtotal"), QColor(0x61, 0x61, 0x61)));
    if (number(m, "total_discount") > 0)
        breakIn->addWidget(amountLine(trKey("1055"), number(m, "total_discount"), side.discount));
    if (number(m, "total_tax") > 0)
        breakIn->addWidget(amountLine(trKey("1056"), number(m, "total_tax"), colour::blue));
    // A horizontal line that sets the final amount apart from the parts it is made of.
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(kit_style::reportRuleSheet());
    breakIn->addWidget(rule);
    breakIn->addWidget(amountLine(trKey("1057"), number(m, "total_amount"), side.finalTotal, true));

    // Takes the shared banner but gives it the side's own background and a matching dark text, so
    // the two pages can be told apart at a glance.
    std::vector<QWidget *> parts{periodBanner(periodWithDays(m), side.banner, side.sales ? colour::darkBlue : colour::darkOrange),
                                 summary, breakdown};
    if (const Json &methods = list(m, "payment_methods"); !methods.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("payments"), trKey(side.paymentTitle), colour::indigo));
        // Capturing `side` by reference is sound because tradeSection is called with kSales or
        // kPurchases, which live as long as the program. A Side built as a local would need a copy
        // here.
        addEntries(c, rowsOf(methods), [&side](const Json &e) {
            QVBoxLayout *bx = nullptr;
            QWidget *entry = entryBox(bx, colour::indigo);
            // The kind of payment is a second line for sales only, and only if the row holds a
            // choice. For purchases the place is null whatever the row says.
            QWidget *start = column({label(paymentChoice(e), 10, true),
                                     side.sales && !text(e, "selected_network_or_cash_payment").isEmpty()
                                         ? label(financial_report_print::paymentKind(e), 9, false, colour::greyText)
                                         : nullptr},
                                    2);
            // The percentage comes from the source with the row; it is not worked out from the
            // amounts shown here.
            QWidget *end = column({amount(money(e, "amount"), 11, colour::indigo),
                                   label(labelled(trKey("1058"), count(e, "count")) + QStringLiteral(" (") + ltr(count(e, "percentage") + '%')
                                             + QLatin1Char(')'),
                                         9, false, colour::greyText)},
                                  2);
            bx->addWidget(ends(start, end));
            return entry;
        });
        parts.push_back(box);
    }
    // Customers or suppliers, depending on the side: partyList names the list and partyName the
    // field with the name in each row. Five rows are asked for, in the order of the source.
    if (const Json &parties = list(m, side.partyList); !parties.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QString::fromLatin1(side.partyIcon), trKey(side.partyTitle), colour::darkAmber));
        addEntries(c, rowsOf(parties, 5), [&side](const Json &e) {
            QVBoxLayout *bx = nullptr;
            QWidget *entry = entryBox(bx, colour::amber);
            const QString name = text(e, side.partyName);
            bx->addWidget(ends(column({label(name.isEmpty() ? trKey("457") : name, 10, true),
                                       label(labelled(trKey(side.partyInvoices), count(e, "invoice_count")) + QStringLiteral(" | ")
                                                 + labelled(trKey("1059"), money(number(e, "average_invoice"))),
                                             9, false, colour::greyText)},
                                      2),
                               amount(money(e, "total_spent"), 11, colour::darkAmber)));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &products = list(m, "top_products"); !products.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("arrow_up"), trKey(side.productTitle), colour::red));
        addEntries(c, rowsOf(products, 5), [&side](const Json &e) {
            QVBoxLayout *bx = nullptr;
            QWidget *entry = entryBox(bx, colour::red);
            const QString name = text(e, "product_name");
            bx->addWidget(ends(label(name.isEmpty() ? trKey("457") : name, 10, true), amount(money(e, "total_revenue"), 11, colour::red)));
            // The small line gives quantity, average price and number of invoices; only the
            // caption of the last one depends on the side.
            bx->addWidget(spread({labelled(trKey("59"), count(e, "total_quantity")),
                                  labelled(trKey("964"), money(number(e, "average_price"))),
                                  labelled(trKey(side.productInvoices), count(e, "invoice_count"))}));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &daily = list(m, side.dailyList); !daily.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("calendar"), trKey(side.dailyTitle), colour::purple));
        // Takes the seven last rows with the latest first. Only the list's name and the title
        // depend on the side, so this lambda captures nothing.
        addEntries(c, newestFirst(daily, 7), [](const Json &e) {
            QVBoxLayout *bx = nullptr;
            QWidget *entry = entryBox(bx, colour::purple);
            bx->addWidget(ends(column({label(ltr(text(e, "sale_date")), 10, true),
                                       label(financial_report_print::weekdayName(e) + QStringLiteral(" - ")
                                                 + labelled(trKey("1058"), count(e, "daily_count")) + QStringLiteral(" - ")
                                                 + labelled(trKey("1059"), money(number(e, "daily_average"))),
                                             9, false, colour::greyText)},
                                      2),
                               amount(money(e, "daily_total"), 11, colour::purple)));
            return entry;
        });
        parts.push_back(box);
    }
    // The invoice list shows only when the source gives one: a source without it had sales
    // all the same, so "no data" would be wrong.
    if (m.is_object() && m.contains("invoices")) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("receipt"), trKey(side.detailsTitle), colour::green));
        const Json &invoices = list(m, "invoices");
        // An empty list gets a sentence instead of a heading over nothing. The loop below then has
        // no rows to add, so it needs no check of its own.
        if (invoices.empty()) {
            c->addWidget(label(trKey(side.noData), 10, false, colour::greyText));
        } else {
            // The heading of the five columns each row draws.
            std::vector<QWidget *> heading;
            for (const char *key : side.columns)
                heading.push_back(label(trKey(key), 9, true, colour::greyText));
            QVBoxLayout *hb = nullptr;
            // The heading sits in the same kind of box as the rows and is laid out by equalRow
            // like them, so its five captions stand over the five cells.
            QWidget *head = entryBox(hb, colour::grey);
            head->setObjectName(QStringLiteral("invoicesHeading"));
            hb->addWidget(equalRow(heading));
            c->addWidget(head);
        }
        // Asks for twenty invoices, more than the other lists of this page, as this is the
        // detailed one; it still keeps a busy month from filling the page without end.
        addEntries(c, rowsOf(invoices, 20), [&side](const Json &e) {
            const QString party = text(e, side.partyName);
            QVBoxLayout *bx = nullptr;
            QWidget *entry = entryBox(bx, colour::grey);
            // created_at may hold a date and a time parted by a space; section keeps what stands
            // before the first space, and a text without a space stays whole. An invoice without a
            // named party gets the side's caption for a cash customer or supplier.
            bx->addWidget(equalRow({label(text(e, "id")), label(ltr(text(e, "created_at").section(' ', 0, 0))),
                                    label(party.isEmpty() ? trKey(side.cashParty) : party),
                                    amount(count(e, "final_amount"), 10, {}, false, 16), label(paymentChoice(e))}));
            return entry;
        });
        parts.push_back(box);
    }
    return view(report, column(parts));
}

} // namespace

// The sales page is tradeSection with the sales keys and colours; changes to its content belong
// there or in kSales.
QWidget *salesSection(const FinancialReportsSource &source)
{
    return tradeSection(source, kSales);
}

// The same body with the purchases keys. A new difference between the pages is best added as a
// member of Side and set in both constants.
QWidget *purchasesSection(const FinancialReportsSource &source)
{
    return tradeSection(source, kPurchases);
}

// Four cards below one another, for sales, expenses, salaries and tax, read straight from the
// profit and loss report. They hold single figures from the source and need nothing from profitOf.
QWidget *kpiCards(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const Json &m = *source.report(QStringLiteral("profit_loss")).data;
    struct Kpi {
        const char *title, *key, *icon;
        QColor colour;
    };
    std::vector<QWidget *> cards;
    // The table pairs a text key with a field name, an icon and a colour; another figure needs
    // only another entry. `k` refers to the temporary list, which lasts until the loop ends.
    for (const Kpi &k : {Kpi{"670", "total_sales", "arrow_up", colour::green}, Kpi{"922", "total_expenses", "arrow_down", colour::red},
                         Kpi{"923", "total_salaries", "people", colour::blue}, Kpi{"924", "tax_collected", "business", colour::orange}}) {
        QVBoxLayout *in = nullptr;
        // A copy of the card's colour at a tenth of its strength serves as the fill, so icon and
        // figure in the full colour stay readable on it.
        QColor fill = k.colour;
        fill.setAlphaF(0.1);
        QWidget *box = card(in, Qt::white);
        // The card is asked for in white and then gets a sheet of its own with the pale fill, so
        // this call has to come after card.
        box->setStyleSheet(kit_style::reportKpiCardSheet(fill));
        auto *top = new QWidget;
        auto *row = new QHBoxLayout(top);
        row->setContentsMargins(0, 0, 0, 0);
        // An empty caption leaves just the icon at the start; the stretch after it pushes the
        // title to the other end.
        row->addWidget(titleRow(QString::fromLatin1(k.icon), QString(), k.colour), 0);
        row->addStretch(1);
        row->addWidget(label(trKey(k.title), 11, false, colour::greyText));
        in->addWidget(top);
        // Amounts in two decimals, as everywhere else on the screen.
        in->addWidget(amount(money(m, k.key), 16, k.colour, true, 28), 0, Qt::AlignLeading);
        // Title and figure are separate labels, so the card joins them into one name that a screen
        // reader can speak at once.
        box->setAccessibleName(labelled(trKey(k.title), money(m, k.key)));
        cards.push_back(box);
    }
    return column(cards, 12);
}

// A small card with three counts and the profit margin. The margin comes from profitOf, so it
// matches the badge on the profit and loss page.
QWidget *quickStats(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const Json &m = *source.report(QStringLiteral("profit_loss")).data;
    const auto p = financial_report_print::profitOf(m);
    QVBoxLayout *in = nullptr;
    QWidget *box = card(in);
    in->addWidget(label(trKey("925"), 14, true));
    // One line with the caption at the start and the value in bold at the end.
    const auto row = [](const QString &caption, const QString &value) {
        QLabel *c = label(caption, 10, false, colour::greyText);
        c->setMinimumWidth(0);
        // Together with the minimum width of 0 this lets the caption shrink below its text. In a
        // narrow column the caption gives way and the value stays readable.
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return ends(c, label(ltr(value), 10, true));
    };
    in->addWidget(row(trKey("673"), count(m, "sales_count")));
    in->addWidget(row(trKey("674"), count(m, "returns_count")));
    in->addWidget(row(trKey("926"), count(m, "expenses_count")));
    in->addWidget(row(trKey("927"), money(p.margin) + '%'));
    return box;
}

} // namespace report_views
