// Group 1 of the financial reports: cash, stock and the best sellers.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "core/localization/report_texts.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/financial_reports/report_views.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace report_kit;

namespace report_views {

namespace {

// Builds a caption with its amount at the far end. `bold` enlarges both texts (12 and 13 instead
// of 10 and 11) and makes the caption bold, while the amount is bold either way. `highlight` gives
// the caption the amount's colour and puts the line in a tinted box; without it the bare line is
// returned and the caption stays grey.
QWidget *summaryLine(const QString &caption, double value, const QColor &c, bool bold, bool highlight)
{
    QLabel *l = label(caption, bold ? 12 : 10, bold, highlight ? c : QColor(0x61, 0x61, 0x61));
    QWidget *line = ends(l, amount(money(value), bold ? 13 : 11, c, true, 20));
    if (!highlight)
        return line;
    // entryBox, like card, sets the layout pointer passed to it and returns the box around that
    // layout, so `in` may be used only after the call.
    QVBoxLayout *in = nullptr;
    QWidget *box = entryBox(in, c);
    in->addWidget(line);
    return box;
}

// Takes the figure as finished text, not as a number, so that the caller can put a sign before it,
// as the cash returns line does with its minus.
QWidget *flowRow(const QString &caption, const QString &figure, const QColor &c)
{
    QVBoxLayout *in = nullptr;
    QWidget *box = entryBox(in, c);
    in->addWidget(ends(label(caption, 10), amount(figure, 11, c, true, 20)));
    return box;
}

// A place in the card for entries that come in turns, ahead of what follows them; only
// when there are any, so an empty list leaves no gap.
QVBoxLayout *entriesPlace(QVBoxLayout *card, bool any)
{
    // The card's own layout comes back here, and the caller passes it to addEntries together with
    // the empty list, so the calling code is the same in both cases.
    if (!any)
        return card;
    auto *place = new QWidget;
    auto *v = new QVBoxLayout(place);
    // No margins and the card's own spacing make the nested entries line up and stand apart just
    // as if they had been added to the card directly.
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(card->spacing());
    card->addWidget(place);
    return v;
}

} // namespace

// Builds the cash flow page from one report: a headline with net flow and balances, a card for
// money in, a card for money out and a closing summary. The totals are taken as the source gives
// them; nothing is added up from the rows, so a changed row filter here would not change a total.
QWidget *cashFlowReport(const FinancialReportsSource &source)
{
    // Has to be a named local: it then lives until the function returns, after the whole widget
    // tree has been put together. A nameless temporary would be gone at the end of this line. The
    // other report builders hold one for the same span.
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("cash_flow"));
    // A reference into the report's data, not a copy, so `report` is kept as a local beside it;
    // view needs it at the end as well.
    const Json &m = *report.data;
    const double net = number(m, "net_cash_flow");
    const double closing = number(m, "closing_balance");
    // Zero counts as positive. Net flow and closing balance are coloured separately: a net of -50
    // with a closing balance of 200 gives a red badge on a reddish headline, but a green closing
    // box.
    const QColor netColour = net >= 0 ? colour::green : colour::red;
    const QColor closingColour = closing >= 0 ? colour::green : colour::red;

    QVBoxLayout *in = nullptr;
    QWidget *headline = card(in, net >= 0 ? QColor(0xE8, 0xF5, 0xE9) : QColor(0xFF, 0xEB, 0xEE));
    in->addWidget(ends(label(trKey("933"), 14, true, colour::darkBlue),
                       badge(labelled(trKey("952"), ltr(money(net))), netColour)));
    // One tinted box for a balance, used for the opening and the closing one. The leading
    // alignment keeps the amount at its own width on the side where reading starts, which Qt
    // mirrors in a right-to-left layout.
    const auto balanceBox = [](const QString &icon, const QString &caption, double value, const QColor &c) {
        QVBoxLayout *b = nullptr;
        QWidget *box = entryBox(b, c);
        b->addWidget(titleRow(icon, caption, c, 10));
        b->addWidget(amount(money(value), 14, c, true, 20), 0, Qt::AlignLeading);
        return box;
    };
    in->addWidget(equalRow({balanceBox(QStringLiteral("arrow_drop_down"), trKey("953"), number(m, "opening_balance"), colour::blue),
                            balanceBox(QStringLiteral("check_circle"), trKey("954"), closing, closingColour)}));

    QVBoxLayout *inIn = nullptr;
    QWidget *inflows = card(inIn);
    inIn->addWidget(titleRow(QStringLiteral("arrow_down"), trKey("950"), colour::darkGreen));
    // Used twice below: to decide whether a place for entries is needed and to fill it. A flow
    // whose label comes out empty falls back to a general caption, so a row does not stand there
    // with a figure alone.
    const Json &inRows = list(m, "cash_inflows");
    // The application's own data names a flow in Arabic; the row says it in the screen's
    // language, as the printed report does.
    addEntries(entriesPlace(inIn, !inRows.empty()), rowsOf(inRows), [](const Json &e) {
        const QString d = report_texts::typedLabel(text(e, "flow_type"), text(e, "description"));
        return flowRow(d.isEmpty() ? trKey("1067") : d, money(e, "amount"), colour::green);
    });
    // Cash returned is set against the inflows, so it stands in their card in red with a minus,
    // after the entries and before the total. With no returns the row is left out.
    if (number(m, "cash_returns") > 0)
        inIn->addWidget(flowRow(trKey("648"), '-' + money(m, "cash_returns"), colour::red));
    inIn->addWidget(summaryLine(trKey("1068"), number(m, "total_inflows"), colour::darkGreen, true, true));

    QVBoxLayout *outIn = nullptr;
    QWidget *outflows = card(outIn);
    outIn->addWidget(titleRow(QStringLiteral("arrow_up"), trKey("951"), colour::darkRed));
    // Mirrors the inflows card, with its own fallback caption and in red. There is no line for
    // returns here, so the total follows the entries directly.
    const Json &outRows = list(m, "cash_outflows");
    addEntries(entriesPlace(outIn, !outRows.empty()), rowsOf(outRows), [](const Json &e) {
        const QString d = report_texts::typedLabel(text(e, "flow_type"), text(e, "description"));
        return flowRow(d.isEmpty() ? trKey("1069") : d, money(e, "amount"), colour::red);
    });
    outIn->addWidget(summaryLine(trKey("1070"), number(m, "total_outflows"), colour::darkRed, true, true));

    QVBoxLayout *finalIn = nullptr;
    QWidget *finalCard = card(finalIn);
    finalIn->addWidget(titleRow(QStringLiteral("notes"), trKey("1071"), colour::darkBlue));
    finalIn->addWidget(summaryLine(trKey("953"), number(m, "opening_balance"), colour::blue, false, false));
    finalIn->addWidget(summaryLine(trKey("950"), number(m, "total_inflows"), colour::green, false, false));
    finalIn->addWidget(summaryLine(trKey("951"), number(m, "total_outflows"), colour::red, false, false));
    finalIn->addWidget(summaryLine(trKey("952"), net, netColour, true, false));
    finalIn->addWidget(summaryLine(trKey("954"), closing, closingColour, true, true));

    return view(report, column({periodBanner(reportPeriodText(object(m, "period"))), headline, inflows, outflows, finalCard}));
}

// Builds the stock page: two cards of totals, then up to five list cards, each left out when its
// list is empty. The rows differ per list, but they share the pattern of an entry box with a name
// at the start and a value at the end.
QWidget *inventoryReport(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("inventory"));
    const Json &m = *report.data;
    const Json &summary = object(m, "summary");
    // The total stock value is the base for the shares in the level and category lists. Their
    // lambdas capture it by value, so they hold no reference to a local of this function.
    const double stockValue = number(summary, "total_inventory_value");
    const double units = number(summary, "total_items_count");

    QVBoxLayout *in = nullptr;
    QWidget *valuation = card(in, QColor(0xF1, 0xF8, 0xE9));
    in->addWidget(label(trKey("934"), 14, true, colour::darkGreen));
    // One of these captions has its colon removed and its ends trimmed, since a card shows the
    // caption apart from the figure. The last argument of statCard is true for amounts of money
    // and false for plain counts, here and in the other reports.
    in->addWidget(pairs({statCard(trKey("1072"), money(stockValue), colour::green, QStringLiteral("inventory"), true),
                         statCard(trKey("228").remove(QLatin1Char(':')).trimmed(), count(summary, "total_items_count"), colour::blue,
                                  QStringLiteral("category"), false),
                         statCard(trKey("958"), money(summary, "total_addons_value"), colour::orange, QStringLiteral("add"), true),
                         statCard(trKey("959"), money(summary, "grand_total_value"), colour::red, QStringLiteral("money"), true)}));

    // Figures the source does not give are worked out from its rows or left out, never
    // shown as a zero that is not one.
    QVBoxLayout *moreIn = nullptr;
    QWidget *more = card(moreIn);
    moreIn->addWidget(label(trKey("1073"), 14, true, colour::darkPurple));
    // The source's own average wins. Without it the value is divided by the units: 1200 over 48
    // units gives 25. The check on units keeps an empty stock from dividing by zero and shows 0
    // instead.
    const double average = summary.contains("average_item_value") ? number(summary, "average_item_value")
                                                                  : (units > 0 ? stockValue / units : 0);
    std::vector<QWidget *> extra{statCard(trKey("1074"), money(average), colour::purple, QStringLiteral("chart"), true)};
    // Tests for the key, not for the number: a count of 0 that the source does give is shown, and
    // a missing count leaves its card out.
    if (summary.contains("low_stock_count"))
        extra.push_back(statCard(trKey("1075"), count(summary, "low_stock_count"), colour::orange, QStringLiteral("warning"), false));
    if (summary.contains("zero_stock_count"))
        extra.push_back(statCard(trKey("1076"), count(summary, "zero_stock_count"), colour::red, QStringLiteral("cancel"), false));
    extra.push_back(statCard(trKey("1077"), count(summary, "total_addons_count"), colour::teal, QStringLiteral("add"), false));
    moreIn->addWidget(pairs(extra));

    // The two cards of totals come first; every list card below is appended in the order it should
    // appear on the page.
    std::vector<QWidget *> parts{valuation, more};
    // The list is named in the `if` itself, so its name is limited to this block and the sections
    // below can follow the same pattern without clashing.
    if (const Json &levels = list(m, "stock_analysis"); !levels.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("chart"), trKey("1078"), colour::darkIndigo));
        addEntries(c, rowsOf(levels), [stockValue](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::indigo);
            // The stored level is turned into a readable text first; if that comes out empty, the
            // general fallback caption used for nameless rows takes its place.
            const QString level = financial_report_print::stockLevelText(text(e, "stock_level"));
            b->addWidget(ends(column({label(level.isEmpty() ? trKey("457") : level, 10, true),
                                      label(labelled(trKey("1079"), count(e, "items_count")) + QStringLiteral(" | ")
                                                + labelled(trKey("1080"), ltr(financial_report_print::shareOf(e, "level_value", stockValue))),
                                            9, false, colour::greyText)},
                                     2),
                              amount(money(e, "level_value"), 11, colour::indigo)));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &categories = list(m, "category_breakdown"); !categories.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("category"), trKey("1081"), colour::darkGreen));
        // Asks rowsOf for five rows, as the item lists below do; the stock levels above are passed
        // without a limit.
        addEntries(c, rowsOf(categories, 5), [stockValue](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::green);
            const QString name = financial_report_print::reading::name(e, "category_name");
            b->addWidget(ends(label(name.isEmpty() ? trKey("457") : name, 10, true), amount(money(e, "category_value"), 11, colour::green)));
            b->addWidget(spread({labelled(trKey("1079"), count(e, "items_count")), labelled(trKey("1082"), count(e, "total_quantity")),
                                 labelled(trKey("1080"), ltr(financial_report_print::shareOf(e, "category_value", stockValue)))}));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &top = list(m, "top_valuable_items"); !top.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("tag"), trKey("1083"), colour::darkAmber));
        addEntries(c, rowsOf(top, 5), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::amber);
            const QString name = financial_report_print::reading::name(e, "product_name");
            b->addWidget(ends(label(name.isEmpty() ? trKey("457") : name, 10, true), amount(money(e, "total_value"), 11, colour::darkAmber)));
            // The third text is the category's name as it stands, without a caption, unlike the
            // quantity and unit price beside it.
            b->addWidget(spread({labelled(trKey("1082"), count(e, "quantity")), labelled(trKey("1084"), money(e, "unit_price")),
                                 financial_report_print::reading::name(e, "category_name")}));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &low = list(m, "low_stock_items"); !low.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("warning"), trKey("1085"), colour::darkOrange));
        addEntries(c, rowsOf(low, 5), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::orange);
            const QString name = text(e, "product_name");
            // The quantity leads the row as a badge, with the name above category and branch next
            // to it, so what is left in stock is read before the value at the far end.
            auto *start = equalRow({badge(count(e, "quantity"), colour::tint(colour::orange, 0.6), colour::darkOrange),
                                    column({label(name.isEmpty() ? trKey("457") : name, 10, true),
                                            label(text(e, "category_name") + QStringLiteral(" - ") + text(e, "branch_name"), 9,
                                                  false, colour::greyText)},
                                           2)},
                                   8);
            b->addWidget(ends(start, amount(money(e, "total_value"), 11, colour::orange)));
            return entry;
        });
        parts.push_back(box);
    }
    if (const Json &zero = list(m, "zero_stock_items"); !zero.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        c->addWidget(titleRow(QStringLiteral("cancel"), trKey("1086"), colour::darkRed));
        addEntries(c, rowsOf(zero, 5), [](const Json &e) {
            QVBoxLayout *b = nullptr;
            QWidget *entry = entryBox(b, colour::red);
            const QString name = text(e, "product_name");
            QWidget *start = column({label(name.isEmpty() ? trKey("457") : name, 10, true, colour::red),
                                     label(text(e, "category_name") + QStringLiteral(" - ") + text(e, "branch_name"), 9, false,
                                           colour::greyText)},
                                    2);
            // A row without a unit price has no figure to show, so `end` stays null and is handed
            // to ends like that. The quantity is not shown, because the list itself says it is
            // zero.
            QWidget *end = e.contains("unit_price") ? amount(labelled(trKey("1084"), money(e, "unit_price")), 9, colour::greyText, false, 14)
                                                   : nullptr;
            b->addWidget(ends(start, end));
            return entry;
        });
        parts.push_back(box);
    }
    // Stock has no period: only a failed or missing load is worth a word.
    return view(report, column(parts), true);
}

// Takes the source as non-const, unlike the other reports, because the limit box writes the user's
// choice back to it. The page holds a summary card and a table of the ranked items.
QWidget *topSellingReport(FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("top_selling"));
    const Json &m = *report.data;
    const Json &summary = object(m, "summary");
    const double revenue = number(summary, "total_revenue");

    QVBoxLayout *in = nullptr;
    QWidget *summaryCard = card(in);
    QLabel *badgeText = badge(labelled(trKey("1087"), ltr(money(revenue))), colour::blue);
    // The revenue badge carries the currency sign after it, as every amount does.
    auto *revenueBadge = new QWidget;
    auto *badgeLine = new QHBoxLayout(revenueBadge);
    badgeLine->setContentsMargins(0, 0, 0, 0);
    badgeLine->setSpacing(4);
    badgeLine->addWidget(badgeText);
    badgeLine->addWidget(new DynamicCurrencyImage(18, 18));
    // Maximum keeps the wrapper from growing past the width its contents ask for; a plain widget
    // could be stretched and pull the sign away from the badge.
    revenueBadge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    in->addWidget(ends(label(trKey("935"), 14, true), revenueBadge));
    const qint64 unique = financial_report_print::reading::wholeCount(summary, "unique_products");
    in->addWidget(pairs({statCard(trKey("1088"), QString::number(unique), colour::purple, QStringLiteral("box"), false),
                         statCard(trKey("962"), whole(number(summary, "total_quantity")), colour::orange, QStringLiteral("bag"), false),
                         statCard(trKey("964"), money(summary, "average_unit_price"), colour::green, QStringLiteral("money"), true),
                         statCard(trKey("969"), money(revenue), colour::blue, QStringLiteral("chart"), true)}));

    QVBoxLayout *tableIn = nullptr;
    QWidget *products = card(tableIn);
    auto *limit = new QComboBox;
    // Each entry carries its number as item data, so the lookups below do not depend on the
    // translated text.
    for (int n : {10, 20, 50})
        limit->addItem(QString::number(n) + ' ' + trKey("1010"), n);
    // findData answers -1 for a limit that is not in the box, and max turns that into 0, the first
    // entry. A limit of 20 is found at index 1.
    limit->setCurrentIndex(std::max(0, limit->findData(source.topItemsLimit())));
    limit->setAccessibleName(trKey("1010"));
    limit->setObjectName(QStringLiteral("topItemsLimit"));
    // The lambda keeps this plain pointer, so the source has to outlive the box. The box is also
    // the context of the connection, which ends when the box is destroyed.
    FinancialReportsSource *s = &source;
    // `activated` is sent for a choice by the user, not for setCurrentIndex, so setting the box
    // from code does not write a limit back to the source.
    QObject::connect(limit, &QComboBox::activated, limit, [s, limit](int index) {
        const QVariant v = limit->itemData(index);
        if (v.isValid())
            s->setTopItemsLimit(v.toInt());
    });
    tableIn->addWidget(ends(label(trKey("935"), 13, true), limit));
    // The ranked items as the printed report lists them.
    const Json items = financial_report_print::topSellingItems(m);
    if (items.empty()) {
        QLabel *none = label(trKey("966"), 10, false, colour::greyText);
        none->setAlignment(Qt::AlignCenter);
        tableIn->addWidget(none);
    } else {
        // A negative limit is raised to 0 before the cast, since as size_t it would become a huge
        // number. With 37 items and a limit of 20 the table gets 20 rows, with 7 items it gets 7.
        // This bound is also what keeps items[r] in range below.
        const int rows = int(std::min<size_t>(items.size(), size_t(std::max(0, source.topItemsLimit()))));
        auto *table = new QTableWidget(rows, 5);
        table->setObjectName(QStringLiteral("topItemsTable"));
        table->setHorizontalHeaderLabels({trKey("961"), trKey("962"), trKey("963"), trKey("964"), trKey("965")});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        for (int r = 0; r < rows; ++r) {
            const Json &e = items[size_t(r)];
            const QString category = text(e, "category_name");
            table->setItem(r, 0, new QTableWidgetItem(text(e, "product_name")));
            table->setItem(r, 1, new QTableWidgetItem(count(e, "total_quantity_sold")));
            amountCell(table, r, 2, money(e, "total_revenue"));
            amountCell(table, r, 3, money(e, "average_price"));
            table->setItem(r, 4, new QTableWidgetItem(category.isEmpty() ? trKey("457") : category));
        }
        // Header, rows and 4 pixels make up the height: a header of 30 and ten rows of 30 give
        // 334. As the vertical scroll bar is off, rows reaching past that height would be cut off,
        // so a change to the row height has to be carried over here.
        table->setFixedHeight(table->horizontalHeader()->height() + rows * table->verticalHeader()->defaultSectionSize() + 4);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableIn->addWidget(table);
    }
    return view(report, column({periodBanner(reportPeriodText(object(m, "period"))), summaryCard, products}));
}

} // namespace report_views
