// The money and stock reports: expenses, cash flow, best sellers, inventory.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print_parts.h"

#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "core/localization/report_texts.h"
#include "platform/translator.h"

using namespace pdf;

namespace financial_report_print::parts {

using namespace reading;

// Builds the expenses page as blocks in print order: title and period, the totals panel, the panel
// of expenses with invoices, then up to three tables. The fixed panels are added whatever the
// model holds; the tables depend on their lists. The figures are read from the model as given, and
// nothing is summed here.
std::vector<Block> expensesBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1173")), textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey), spacer(8)};
    // The growth is read twice: here as a number, to choose the colour, and below through fixed()
    // for the text. More spending counts as bad news, so 4.5 prints red while 0 and -4.5 print
    // green.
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
    // The column named right is handed over first and left second, so the order of this list, not
    // the names, decides which one the row receives first.
    out.push_back(panel({textBlock(trKey("1174"), 12, true), row({right, left}, {.main = MainAxis::SpaceBetween})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    out.push_back(panel({textBlock(trKey("1041"), 12, true),
                         row({labelled(trKey("1042"), textBlock(count(m, "with_invoices_count"), 10)),
                              labelled(trKey("1043"), amount(fixed(m, "with_invoices_total"), currency, 10))},
                             {.main = MainAxis::SpaceBetween})},
                        QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));
    // Kept outside the if, unlike the largest expenses below, because the end of the method tests
    // the same list again before it adds the line for a period without expenses.
    const Json &categories = list(m, "categories");
    if (!categories.empty()) {
        std::vector<TableRow> rows;
        // Each row gives its cells in the order of the header list passed to grid() below:
        // percentage, average, count, total, category name. The two are matched by position only,
        // so a column must be added, moved or removed in both.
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
    // The init statement keeps the name inside this block, and an empty list leaves out heading,
    // table and spacer together, so no bare heading is printed.
    if (const Json &largest = list(m, "largest_expenses"); !largest.empty()) {
        std::vector<TableRow> rows;
        // Takes the first ten entries in the order they arrive. Nothing is sorted here, so the
        // ranking has to come with the list; 14 entries print as 10 rows and 3 entries as 3.
        for (size_t i = 0; i < largest.size() && i < 10; ++i) {
            const Json &e = largest[i];
            rows.push_back(line({cell(reading::text(e, "expense_date")),
                                 cell(expense_categories::displayName(reading::text(e, "expense_category"))),
                                 amount(fixed(record(e), "amount"), currency, 9, true, kRed),
                                 cell(reading::text(e, "expense_title"))}));
        }
        out.push_back(heading(trKey("1177")));
        out.push_back(grid({trKey("231"), trKey("965"), trKey("280"), trKey("892")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    const Json &monthly = list(m, "monthly_expenses");
    // A table needs at least two months. With one month or none the branch falls through to the
    // test of the categories, and the line for no expenses appears only when that list is empty as
    // well.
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

// Builds the cash flow page: the net badge, the opening balance, a panel each for money coming in
// and going out, and a closing table that repeats the totals. The sign of the net flow is settled
// once at the top and colours the badge, its panel and the net row alike.
std::vector<Block> cashFlowBody(const Json &m, const QImage &currency)
{
    const double net = number(m, "net_cash_flow");
    // Written as a negated comparison so that a value that is not a number lands on the outflow
    // side too, as every comparison with NaN is false. A net flow of exactly 0 counts as no
    // outflow and prints green.
    const bool outflow = !(net >= 0);
    const QColor netColour = outflow ? kRed : kGreen;
    // Shorthand for the table amounts at size 9. It takes text that is already formatted, not a
    // number, and holds the currency image by reference, so it must not outlive this call.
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
    // The rows are collected first and moved into the grid once the total row is at the end. The
    // amount comes before the label, matching the header pair given to grid().
    std::vector<TableRow> in;
    for (const Json &e : list(m, "cash_inflows"))
        in.push_back(line({money2(fixed(e, "amount")), cell(typedLabel(e, "flow_type", "description"))}));
    // Returned cash is listed among the inflows as a deduction: the model holds it as a positive
    // figure and the sign is turned here, so 35 is formatted from -35 and printed red. With 0 the
    // row is left out.
    if (number(m, "cash_returns") > 0)
        in.push_back(line({money2(twoDecimals(-number(m, "cash_returns")), false, kRed), cell(trKey("648"))}));
    // The total is the model's own total_inflows, not a sum of the rows above. A row added to or
    // dropped from this table therefore leaves the total unchanged.
    in.push_back(line({money2(fixed(m, "total_inflows"), true, QColor(0x2E, 0x7D, 0x32)), cell(trKey("1068"), true)},
                      QColor(0xA5, 0xD6, 0xA7)));
    out.push_back(heading(trKey("1180"), QColor(0x2E, 0x7D, 0x32)));
    out.push_back(panel({grid({trKey("280"), trKey("688")}, std::move(in), QColor(0xC8, 0xE6, 0xC9))}, QColor(0xE8, 0xF5, 0xE9),
                        QColor(0xA5, 0xD6, 0xA7)));
    // Built like the inflow table, but without a deduction row. The total is again read from the
    // model, and since that row is added unconditionally the table has at least one row even when
    // the list is empty.
    std::vector<TableRow> outRows;
    for (const Json &e : list(m, "cash_outflows"))
        outRows.push_back(line({money2(fixed(e, "amount")), cell(typedLabel(e, "flow_type", "description"))}));
    outRows.push_back(line({money2(fixed(m, "total_outflows"), true, QColor(0xC6, 0x28, 0x28)), cell(trKey("1070"), true)},
                           QColor(0xEF, 0x9A, 0x9A)));
    out.push_back(heading(trKey("1181"), QColor(0xC6, 0x28, 0x28)));
    out.push_back(panel({grid({trKey("280"), trKey("688")}, std::move(outRows), QColor(0xFF, 0xCD, 0xD2))},
                        QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));
    // The closing balance is coloured by its own sign, not by that of the net flow. With an
    // opening balance of 200 and a net flow of -50 the net row is red, while the closing 150 is
    // green.
    const double closing = number(m, "closing_balance");
    // Here the label comes first and the amount second, the reverse of the two tables above, so
    // the header pair is reversed as well. Rows copied between them need their cells swapped.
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

// Builds the best seller page: a revenue badge, a table of summary figures, then either the ranked
// items or a box saying there are none. The summary figures come from the nested "summary" object,
// while the ranking is taken from the whole model.
std::vector<Block> topSellingBody(const Json &m, const QImage &currency)
{
    const Json &summary = object(m, "summary");
    // Read once and formatted twice, for the badge and for the last summary row, so the two cannot
    // disagree.
    const double revenue = number(summary, "total_revenue");
    std::vector<Block> out{heading(trKey("1192")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    Block badge = box(labelled(trKey("1087"), amount(twoDecimals(revenue), currency, 9, true, Qt::white), 9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = QColor(0x21, 0x96, 0xF3), .radius = 8});
    out.push_back(panel({row({textBlock(trKey("1193"), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    // The quantity is formatted with 'f' and no decimals: 12.6 prints as 13. Qt's default format
    // would turn a large quantity such as 1234567 into exponent notation.
    out.push_back(panel({grid({trKey("1194"), trKey("1186")},
                              {line({cell(trKey("1195")), cell(QString::number(reading::wholeCount(summary, "unique_products")))}),
                               line({cell(trKey("1196")), cell(QString::number(number(summary, "total_quantity"), 'f', 0))}),
                               line({cell(trKey("1197")), amount(fixed(summary, "average_unit_price"), currency)}),
                               line({cell(trKey("963"), true), amount(twoDecimals(revenue), currency, 9, true, QColor(0x21, 0x96, 0xF3))},
                                    QColor(0xBB, 0xDE, 0xFB))})},
                        QColor(0xFA, 0xFA, 0xFA), QColor(0xE0, 0xE0, 0xE0)));
    out.push_back(heading(trKey("935"), QColor(0x15, 0x65, 0xC0)));
    // The ranked items: "top_items" when the source gives them, else the items ranked by
    // revenue with the quantities of the ranking by quantity; the first 15 of them. A
    // missing quantity prints 0, a missing average price 0.00 and a missing category as
    // not specified, as the screen shows them.
    constexpr size_t kRowsPrinted = 15;
    std::vector<TableRow> rows;
    // Held by value, since the ranking may be put together for this call instead of being a part
    // of the model that could be referred to.
    const Json items = topSellingItems(m);
    for (size_t i = 0; i < items.size() && i < kRowsPrinted; ++i) {
        const Json &e = items[i];
        const QString category = reading::text(e, "category_name");
        rows.push_back(line({cell(reading::text(e, "product_name")),
                             cell(count(e, "total_quantity_sold")),
                             amount(fixed(e, "total_revenue"), currency),
                             amount(fixed(e, "average_price"), currency),
                             cell(category.isEmpty() ? trKey("457") : category)}));
    }
    // This test has to come before the header row is inserted below; afterwards rows would no
    // longer be empty and the box could not appear.
    if (rows.empty()) {
        out.push_back(box(textBlock(trKey("966"), 11, false, QColor(0x75, 0x75, 0x75), Align::Center),
                          {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .background = QColor(0xF5, 0xF5, 0xF5),
                           .border = {1, QColor(0xE0, 0xE0, 0xE0)}}));
    } else {
        // This table is built by hand, not with grid(), so its header is an ordinary first row.
        // The five caption keys follow the cell order of the data rows: name, quantity, revenue,
        // average price, category.
        TableRow top{.background = QColor(0xBB, 0xDE, 0xFB)};
        for (const char *h : {"961", "962", "963", "964", "965"})
            top.cells.push_back(cell(trKey(h), true));
        rows.insert(rows.begin(), std::move(top));
        TableStyle style = TableStyle::grid(0.5, QColor(0x9E, 0x9E, 0x9E));
        style.cellPadding = QMarginsF(4, 4, 4, 4);
        // Marks the row just inserted at the front as the header. The number has to match what was
        // inserted, or a data row would be treated as a heading.
        style.headerRows = 1;
        // One width for each of the five cells, in the same order. A new column needs a width here
        // as well as a caption and a cell.
        out.push_back(table({ColumnWidth::flex(2), ColumnWidth::flex(1), ColumnWidth::flex(1), ColumnWidth::flex(1),
                             ColumnWidth::flex(1.5)},
                            std::move(rows), style));
    }
    return out;
}

// Builds the stock page: two panels of figures, then up to five tables in the order levels,
// categories, most valuable, low stock, out of stock. The total stock value read at the top serves
// three purposes: it is printed, divided for the average, and passed on as the base of the shares.
std::vector<Block> inventoryBody(const Json &m, const QImage &currency)
{
    const Json &summary = object(m, "summary");
    const double stockValue = number(summary, "total_inventory_value");
    const qint64 units = whole(summary, "total_items_count");
    const QColor orange(0xFF, 0x98, 0x00), purple(0x9C, 0x27, 0xB0);
    // Pairs a translated caption with its value and wraps the result in expanded(), so that the
    // figures of both panels are built the same way.
    const auto fig = [](const char *key, Block value) { return expanded(figure(trKey(key), value)); };
    std::vector<Block> out{heading(trKey("1183")), spacer(4)};
    out.push_back(panel({textBlock(trKey("1184"), 12, true),
                         row({fig("1185", amount(twoDecimals(stockValue), currency, 11, true, kGreen)),
                              fig("228", textBlock(QString::number(units), 11, true, QColor(0x21, 0x96, 0xF3), Align::Center)),
                              fig("958", amount(fixed(summary, "total_addons_value"), currency, 11, true, orange))})},
                        QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    // Figures the source does not give are worked out from its rows, or left out.
    std::vector<Block> figures{fig("959", amount(fixed(summary, "grand_total_value"), currency, 11, true, kRed))};
    // A given average wins, even when it is 0. Otherwise it is worked out: a stock value of 1200
    // over 48 units gives 25. Without units the result is 0, which also avoids a division by zero.
    const double average = summary.contains("average_item_value") ? number(summary, "average_item_value")
                                                                  : (units > 0 ? stockValue / double(units) : 0);
    figures.push_back(fig("1074", amount(twoDecimals(average), currency, 11, true, purple)));
    // Presence decides, not the value: a count given as 0 is still printed as a figure, and only a
    // missing key leaves it out. The same holds for the count of items out of stock.
    if (summary.contains("low_stock_count"))
        figures.push_back(fig("1075", textBlock(count(summary, "low_stock_count"), 11, true, orange, Align::Center)));
    if (summary.contains("zero_stock_count"))
        figures.push_back(fig("1076", textBlock(count(summary, "zero_stock_count"), 11, true, kRed, Align::Center)));
    // The row holds two to four figures, depending on which of the two counts the model carries.
    out.push_back(panel({row(std::move(figures))}, QColor(0xFA, 0xFA, 0xFA), QColor(0xEE, 0xEE, 0xEE)));

    if (const Json &levels = list(m, "stock_analysis"); !levels.empty()) {
        std::vector<TableRow> rows;
        // The share is taken against the total stock value of the summary, not against the sum of
        // the listed levels, so the percentages need not add up to 100 when the list does not
        // cover the whole stock.
        for (const Json &e : levels)
            rows.push_back(line({cell(shareText(e, "level_value", stockValue)), amount(fixed(e, "level_value"), currency),
                                 cell(count(e, "items_count")),
                                 cell(financial_report_print::stockLevelText(reading::text(e, "stock_level")))}));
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
                                 cell(reading::name(e, "category_name"))}));
        out.push_back(heading(trKey("1081")));
        out.push_back(grid({trKey("1153"), trKey("1186"), trKey("59"), trKey("1044"), trKey("94")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    // The whole list is printed here, whereas the two tables after it cut theirs at 15 and 20
    // entries. The length of this table is thus set by the source.
    if (const Json &top = list(m, "top_valuable_items"); !top.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : top)
            rows.push_back(line({cell(reading::text(e, "branch_name")), cell(reading::name(e, "category_name")),
                                 amount(fixed(e, "total_value"), currency, 9, true, kGreen),
                                 amount(fixed(e, "unit_price"), currency), cell(count(e, "quantity")),
                                 cell(reading::name(e, "product_name"))}));
        out.push_back(heading(trKey("1188")));
        out.push_back(grid({trKey("95"), trKey("94"), trKey("1186"), trKey("58"), trKey("59"), trKey("961")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &low = list(m, "low_stock_items"); !low.empty()) {
        std::vector<TableRow> rows;
        // Prints the first 15 entries as they come, with no sorting and no note about the entries
        // left out. The quantity is the highlighted cell of the row.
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
    // Lists the price, branch, category and product but no quantity or total value. As the last
    // section it adds no spacer after the table.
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

} // namespace financial_report_print::parts
