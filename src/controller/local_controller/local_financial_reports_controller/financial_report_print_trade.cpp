// The trade reports: profit and loss, sales and purchases, tax, returns.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print_parts.h"

#include "platform/translator.h"

#include <cmath>

using namespace pdf;

namespace financial_report_print::parts {

using namespace reading;

// Builds the profit and loss page. The summary panel prints the figures worked out by profitOf(),
// while the revenue and cost panels below print fields of the model directly. A change to how the
// profit is reckoned therefore shows in the summary only, and the two have to be kept in step by
// hand.
std::vector<Block> profitLossBody(const Json &m, const QImage &currency)
{
    const Profit p = profitOf(m);
    // Settles the look of the whole summary panel: the badge, the net row, the wording of its
    // label, the background and the border all follow this one flag, so they cannot contradict
    // each other.
    const bool loss = p.loss();
    const QColor netColour = loss ? kRed : kGreen;
    std::vector<Block> out;
    out.push_back(heading(trKey("1145")));
    out.push_back(textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey));
    out.push_back(spacer(8));

    // The margin is put together as text here, with its percent sign, because it is no amount of
    // money and carries no currency image.
    Block badge = box(textBlock(trKey("927") + QStringLiteral(" : ") + twoDecimals(p.margin) + '%', 9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = netColour, .radius = 8});
    // The amount comes first and the label second, as in the header pair. Only the net row has a
    // background of its own, which marks it as the result of the two rows above.
    Block summary = grid({trKey("945"), trKey("688")},
                         {line({amount(twoDecimals(p.revenue), currency, 9, true, kGreen), cell(trKey("1146"))}),
                          line({amount(twoDecimals(p.costs), currency, 9, true, kRed), cell(trKey("911"))}),
                          line({amount(twoDecimals(p.net), currency, 9, true, netColour),
                                cell(trKey("1021") + ' ' + trKey(loss ? "1023" : "1022"), true)},
                               loss ? QColor(0xFF, 0xCD, 0xD2) : QColor(0xC8, 0xE6, 0xC9))});
    out.push_back(panel({row({textBlock(trKey("1020"), 12, true), badge},
                             {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center}),
                         summary},
                        loss ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                        loss ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xA5, 0xD6, 0xA7)));

    // The breakdowns show the figures as they are, each with the currency sign.
    const auto asIs = [&m, &currency](const char *key, const QColor &colour = {}) {
        return amount(fixed(m, key), currency, 9, false, colour);
    };
    // Sales and returns are listed even when they are 0. The returns keep the sign they have in
    // the model and are set apart by the red colour alone.
    std::vector<TableRow> revenue{
        line({cell(count(m, "sales_count")), asIs("total_sales"), cell(trKey("998"))}),
        line({cell(count(m, "returns_count")), asIs("total_returns", kRed), cell(trKey("566"))})};
    // The tax row appears only for an amount above 0. It has no count to show, so a dash fills the
    // first cell and keeps the row at three cells like the others.
    if (number(m, "tax_collected") > 0)
        revenue.push_back(line({cell(QStringLiteral("-")), asIs("tax_collected"), cell(trKey("1148"))}));
    out.push_back(panel({heading(trKey("1147"), QColor(0x2E, 0x7D, 0x32)),
                         grid({trKey("1044"), trKey("280"), trKey("687")}, std::move(revenue), QColor(0xC8, 0xE6, 0xC9))},
                        QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));

    std::vector<TableRow> costs{
        line({cell(count(m, "purchases_count")), asIs("total_purchases"), cell(trKey("422"))})};
    // Tested by presence, not by value: purchase returns given as 0 still get a row, while a model
    // without the key gets none. The row is green because goods sent back lower the costs.
    if (m.contains("total_purchase_returns"))
        costs.push_back(line({cell(count(m, "purchase_returns_count")), asIs("total_purchase_returns", kGreen),
                              cell(trKey("1115"))}));
    costs.push_back(line({cell(count(m, "expenses_count")), asIs("total_expenses"), cell(trKey("433"))}));
    costs.push_back(line({cell(count(m, "salary_payments_count")), asIs("total_salaries"), cell(trKey("875"))}));
    out.push_back(panel({heading(trKey("1149"), QColor(0xC6, 0x28, 0x28)),
                         grid({trKey("1044"), trKey("280"), trKey("687")}, std::move(costs), QColor(0xFF, 0xCD, 0xD2))},
                        QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));

    // Each entry is named by two cells, the kind of payment and the choice made, so the header
    // list has four captions. An empty list drops the heading and spacer along with the table.
    if (const Json &methods = list(m, "payment_methods"); !methods.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : methods)
            rows.push_back(line({cell(count(record(e), "count")), amount(fixed(record(e), "amount"), currency),
                                 cell(paymentKindText(e)), cell(paymentChoiceText(e))}));
        out.push_back(heading(trKey("1033")));
        out.push_back(grid({trKey("1044"), trKey("280"), trKey("1150"), trKey("274")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &categories = list(m, "expenses_by_category"); !categories.empty()) {
        std::vector<TableRow> rows;
        for (const Json &e : categories)
            rows.push_back(line({cell(count(e, "count")), amount(fixed(e, "amount"), currency),
                                 cell(reading::text(e, "expense_category"))}));
        out.push_back(heading(trKey("1034")));
        out.push_back(grid({trKey("1044"), trKey("280"), trKey("965")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &daily = list(m, "daily_sales"); !daily.empty()) {
        std::vector<TableRow> rows;
        // Walks the list from its end: with 12 entries the indexes printed are 11 down to 2. The
        // test against the size comes first and keeps the unsigned index from wrapping round on a
        // short list. The latest day comes first only if the source lists the days in ascending
        // order.
        for (size_t n = 0; n < daily.size() && n < 10; ++n) {
            const Json &e = daily[daily.size() - 1 - n];
            rows.push_back(line({cell(count(e, "daily_count")), amount(fixed(e, "daily_sales"), currency),
                                 cell(reading::text(e, "sale_date"))}));
        }
        out.push_back(heading(trKey("1151")));
        out.push_back(grid({trKey("1044"), trKey("420"), trKey("943")}, std::move(rows)));
    }
    return out;
}

// The two sides are filled by position, so the values must follow the order in which TradeSide
// declares its fields. Among the strings, the numeric ones are caption keys for trKey() and the
// worded ones are field names in the model; swapping two of them would still compile.
const TradeSide kSalesSide{true, "1152", "669", "670", "1033", "top_customers", "1154", "1155", "customer_name", "1157",
                           "1087", "daily_sales", "1151", "420", "sale_date", "1165", "1027",
                           QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9), kGreen, QColor(0xC8, 0xE6, 0xC9)};
// Differs from the sales side in more than captions: the flag at the front also changes the badge
// colour, the number of payment columns and the treatment of a missing party name in tradeBody().
const TradeSide kPurchasesSide{false, "1166", "1060", "975", "1061", "top_supplier", "1167", "975", "supplier_name", "1169",
                               "1170", "daily_purchases", "1171", "422", "purchase_date", "1172", "1026",
                               QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xCC, 0x80), QColor(0xFF, 0x98, 0x00),
                               QColor(0xFF, 0xE0, 0xB2)};

// The server names the day of either list "sale_date".
QString dayOf(const Json &entry, const char *key)
{
    // A purchase entry is asked for "purchase_date" first and, when that is empty, for
    // "sale_date". On the sales side both names are the same, so the second reading changes
    // nothing.
    const QString day = reading::text(entry, key);
    return day.isEmpty() ? reading::text(entry, "sale_date") : day;
}

// Builds the sales page and the purchases page with one body. What differs is taken from the side:
// captions, field names and colours as plain data, and the remaining cases through its sales flag.
// A change here affects both reports, so each branch on the flag needs checking for either value.
std::vector<Block> tradeBody(const Json &m, const TradeSide &side, const QImage &currency)
{
    const QColor orange(0xFF, 0x98, 0x00);
    std::vector<Block> out;
    out.push_back(heading(trKey(side.title)));
    out.push_back(textBlock(periodLine(m, "from_date", "to_date"), 10, false, kGrey));
    out.push_back(spacer(8));

    const double growth = number(m, "growth_rate");
    const bool up = growth >= 0;
    // Growth is good for sales and bad for purchases. At 5 percent the sales badge is green and
    // the purchases badge red; at -5 it is the other way round. Zero counts as up, so it is green
    // for sales and red for purchases.
    const QColor badgeColour = (side.sales ? up : !up) ? kGreen : kRed;
    Block badge = box(textBlock(trKey("1038") + QStringLiteral(" : ")
                                    + (side.sales ? oneDecimal(growth) : fixed(m, "growth_rate")) + '%',
                                9, true, Qt::white),
                      {.padding = QMarginsF(6, 3, 6, 3), .background = badgeColour, .radius = 8});
    // Three figures side by side: total, number of invoices, average invoice. The first takes the
    // main colour of the side, which marks the totals in the tables below as well.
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

    // Runs from the subtotal to the final amount. Discount and tax get a row only above 0, so a
    // period with neither shows just those two. The final amount is read from the model, not
    // worked out from the rows.
    std::vector<TableRow> breakdown{line({amount(fixed(m, "subtotal"), currency), cell(trKey("1054"))})};
    // A discount lowers what is earned on a sale but also what is paid on a purchase, hence red on
    // one side and green on the other. It is printed with the sign it has in the model.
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
            // The row starts with the three cells both sides share. Sales then add the kind of
            // payment before the choice, giving five cells against four for purchases.
            std::vector<Block> cells{cell(fixed(record(e), "percentage") + '%'), cell(count(record(e), "count")),
                                     amount(fixed(record(e), "amount"), currency)};
            if (side.sales)
                cells.push_back(cell(paymentKindText(e)));
            cells.push_back(cell(paymentChoiceText(e)));
            rows.push_back(line(std::move(cells)));
        }
        out.push_back(heading(trKey(side.paymentHeading)));
        // The number of captions has to match the cells collected above: five for sales, four for
        // purchases. The same flag must decide both, otherwise captions and values would shift
        // against each other.
        out.push_back(side.sales ? grid({trKey("1153"), trKey("1044"), trKey("280"), trKey("1150"), trKey("274")}, std::move(rows))
                                 : grid({trKey("1153"), trKey("1044"), trKey("280"), trKey("946")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    if (const Json &parties = list(m, side.partyList); !parties.empty()) {
        std::vector<TableRow> rows;
        // Only the first ten parties are printed, in the order received. The list is expected to
        // arrive ranked, as nothing here compares the amounts.
        for (size_t i = 0; i < parties.size() && i < 10; ++i) {
            const Json &e = parties[i];
            // The field that holds the name depends on the side, "customer_name" or
            // "supplier_name". An empty name is replaced by a fixed text below, so the row stays
            // recognisable.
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
        // Cut at ten rows like the parties. For purchases the quantity is formatted here without
        // decimals, so 12.6 prints as 13, whereas sales take it from count().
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
        // Counts forward but reads backward, so the last entry of the list is printed first and
        // the older ones beyond ten are dropped. With 31 days the indexes go from 30 down to 21.
        for (size_t n = 0; n < daily.size() && n < 10; ++n) {
            const Json &e = daily[daily.size() - 1 - n];
            // Goes with the five captions below: average, count, total, weekday, day. The last
            // cell uses dayOf(), because the name of the date field can differ between the two
            // sides.
            rows.push_back(line({amount(fixed(side.sales ? e : record(e), "daily_average"),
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
        // Up to 20 invoices are printed, twice the limit of the tables above. The summary figures
        // still cover the count and total given by the model, so they may exceed what this table
        // lists.
        for (size_t i = 0; i < invoices.size() && i < 20; ++i) {
            const Json &e = invoices[i];
            // An empty customer name is replaced by a fixed text, but an empty supplier name stays
            // empty. The substitute belongs to sales only, which is why the flag is tested
            // together with the name.
            const QString party = reading::text(e, side.sales ? "customer_name" : "supplier_name");
            rows.push_back(line({cell(paymentChoiceText(e)), cell(party.isEmpty() && side.sales ? trKey("1009") : party),
                                 amount(fixed(record(e), "final_amount"), currency),
                                 cell(reading::text(e, "created_at").section(QLatin1Char(' '), 0, 0)), cell(reading::text(e, "id"))}));
        }
        out.push_back(heading(trKey(side.invoicesHeading)));
        // Both lists have five captions in the same cell order: payment, party, amount, date,
        // number. Only the wording differs, so a change of columns has to be made in both.
        out.push_back(side.sales ? grid({trKey("274"), trKey("418"), trKey("945"), trKey("231"), trKey("942")}, std::move(rows))
                                 : grid({trKey("274"), trKey("279"), trKey("280"), trKey("943"), trKey("230")}, std::move(rows)));
    } else if (whole(m, "invoice_count") == 0) {
        // Without a list of invoices the "no data" line only stands for a period without any.
        out.push_back(textBlock(trKey(side.noData), 11, false, QColor(0x75, 0x75, 0x75)));
    }
    return out;
}

// Builds the tax page: the net calculation, a table by kind of tax, the tax on returns, and a
// closing panel with the amount due. The closing panel is printed even without a net calculation;
// the amount is then 0 and takes the wording and colour of tax due.
std::vector<Block> taxBody(const Json &m, const QImage &currency)
{
    const QColor red = kRed, green = kGreen;
    std::vector<Block> out{textBlock(trKey("1256"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    const Json &net = object(m, "net_tax_calculation");
    // The input tax is printed as paid; the returns lines with the sign they enter the
    // amount due with. A total that is missing or no number counts as 0.
    const auto signedAmount = [&net](const char *key, double sign) { return twoDecimals(sign * number(net, key)); };
    // The sign passed in is the only adjustment. Output tax, input tax and purchase returns keep
    // theirs, while the tax on sales returns is turned, so 15 in the model is formatted from -15.
    const QString output = signedAmount("total_output_tax", 1), input = signedAmount("total_input_tax", 1);
    const QString salesReturns = signedAmount("sales_returns_tax", -1), purchaseReturns = signedAmount("purchase_returns_tax", 1);
    // Kept as a number because its sign is tested twice, in the last row of the calculation and
    // for the closing panel. It is the model's own total and is not recomputed from the rows.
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
        // Added after the optional return rows so that the result closes the table. An amount of 0
        // or more is red, as tax to be paid, and a negative one is green.
        rows.push_back(line({cell(trKey("986"), true), amount(twoDecimals(owed), currency, 9, true, owed >= 0 ? red : green)},
                            kHeaderRow));
        out.push_back(panel({titled(trKey("1257")), gridFromRight({trKey("688"), trKey("280")}, std::move(rows))},
                            Qt::white, QColor(0x9E, 0x9E, 0x9E)));
    }
    if (const Json &summary = list(m, "tax_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        // The tax amount is red for entries of type "sales_tax" and green for every other type,
        // including an entry without one. The comparison is exact, so a differently spelled type
        // would turn green.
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
        // Three cells per entry: number of returns, their amount, and the tax in them. The entries
        // carry no label of their own, so several of them could be told apart only by their
        // figures.
        for (const Json &e : returns)
            rows.push_back(line({cell(count(e, "total_returns_count")), money(e, "total_returns", currency),
                                 money(e, "total_returns_tax", currency, true, QColor(0xFF, 0x98, 0x00))}));
        out.push_back(titled(trKey("1133")));
        out.push_back(gridFromRight({trKey("1116"), trKey("650"), trKey("1264")}, std::move(rows)));
        out.push_back(spacer(10));
    }
    // Uses the same test as the last row of the calculation, with 0 on the due side, so that row
    // and this panel agree in colour.
    const bool due = owed >= 0;
    const QColor colour = due ? red : green;
    // The direction is told by the caption and the colour, so the amount is printed without its
    // sign: -230.5 appears as 230.50 in the green panel. std::abs from cmath keeps the decimals.
    out.push_back(panel({textBlock(trKey(due ? "1127" : "1128"), 14, true, colour, Align::Center),
                         amount(twoDecimals(std::abs(owed)), currency, 20, true, colour)},
                        due ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                        due ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xA5, 0xD6, 0xA7)));
    return out;
}

// Builds the returns page: a summary, the return rates, then three loops that each print two
// similar tables from a short list of settings. Every section is left out when its data is empty,
// so a model without any of them yields just the title, the period and a spacer.
std::vector<Block> returnsBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{textBlock(trKey("1221"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    const QColor orange(0xFF, 0x98, 0x00);
    if (const Json &summary = list(m, "returns_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        // One row for each type of return: its label, the number, the total and the average. The
        // rows are not added up, so the table has no closing total.
        for (const Json &e : summary)
            rows.push_back(line({cell(typedLabel(e, "return_type", "return_type_name")), cell(count(e, "total_returns")),
                                 money(e, "total_amount", currency, true, orange), money(e, "average_return_amount", currency)}));
        out.push_back(panel({titled(trKey("980")),
                             gridFromRight({trKey("1222"), trKey("1116"), trKey("1216"), trKey("1117")}, std::move(rows))},
                            QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xCC, 0x80)));
    }
    if (const Json &rate = object(m, "return_rate_analysis"); !rate.empty()) {
        // The two rows share three columns: what is measured, its size, and its share in percent.
        // The first measures the number of returns and the second their amount, so only the second
        // carries a currency.
        std::vector<TableRow> rows{
            line({cell(trKey("1119")), cell(count(rate, "total_returns")), cell(ratio(rate, "return_rate_percentage"), false, kRed)}),
            line({cell(trKey("1120")), money(rate, "total_return_amount", currency),
                  cell(ratio(rate, "return_amount_percentage"), false, kRed)})};
        out.push_back(panel({titled(trKey("1118")), gridFromRight({trKey("688"), trKey("280"), trKey("1153")}, std::move(rows))},
                            QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A)));
    }
    // Settings for one table, shared by the three loops below. The strings are literals, so plain
    // pointers are enough. Not every loop uses every field: partyHeading and partyKey mean a party
    // only in the first loop, stay empty in the second, and name the grouping column in the third.
    struct Listing {
        const char *key, *title, *partyHeading, *partyKey;
        QColor titleColour, headBackground, amountColour;
    };
    // The braced list lives until the loop ends, so the reference to its elements stays valid.
    // Values are given by position and must follow the field order of Listing.
    for (const Listing &l : {Listing{"sales_returns", "1223", "418", "customer_name", QColor(0x15, 0x65, 0xC0),
                                     QColor(0xBB, 0xDE, 0xFB), QColor(0x21, 0x96, 0xF3)},
                             Listing{"purchase_returns", "1225", "122", "supplier_name", QColor(0x2E, 0x7D, 0x32),
                                     QColor(0xC8, 0xE6, 0xC9), kGreen}}) {
        const Json &entries = list(m, l.key);
        // Moves on to the next listing instead of leaving the loop, so an empty list of sales
        // returns does not hide the purchase returns.
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        // The first 15 returns of each side, in the order received. The limit applies to each
        // table separately, so up to 30 returns can be printed.
        for (size_t i = 0; i < entries.size() && i < 15; ++i) {
            const Json &e = entries[i];
            // A missing name is replaced by the same fixed text for customers and suppliers,
            // unlike the invoice table in tradeBody(), where only the customer gets a substitute.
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
    // The party fields are left empty because these tables have a fixed set of columns, and the
    // body of the loop does not read them. Reading partyKey here would look up a field with an
    // empty name.
    for (const Listing &l : {Listing{"most_returned_sales_products", "1249", "", "", QColor(0xC6, 0x28, 0x28),
                                     QColor(0xFF, 0xCD, 0xD2), kRed},
                             Listing{"most_returned_purchase_products", "1253", "", "", QColor(0x6A, 0x1B, 0x9A),
                                     QColor(0xE1, 0xBE, 0xE7), QColor(0x9C, 0x27, 0xB0)}}) {
        const Json &entries = list(m, l.key);
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        // At most ten products per table, taken in the order given, so the source has to put the
        // most returned ones first.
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
    // Here partyKey names the field that holds the reason or the refund method, and partyHeading
    // is the caption of that column. The value itself is printed as text, without translation.
    for (const Listing &l : {Listing{"return_reasons_analysis", "1123", "512", "return_reason", QColor(0xEF, 0x6C, 0x00),
                                     QColor(0xFF, 0xE0, 0xB2), orange},
                             Listing{"refund_methods_analysis", "1125", "511", "refund_method", QColor(0x00, 0x69, 0x5C),
                                     QColor(0xB2, 0xDF, 0xDB), QColor(0x00, 0x96, 0x88)}}) {
        const Json &entries = list(m, l.key);
        if (entries.empty())
            continue;
        std::vector<TableRow> rows;
        // Prints the whole list, with no limit on the rows. The source is worded as sales only for
        // the exact value "sales"; a missing or different value gets the purchases wording, so a
        // third kind of source would need its own case.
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

} // namespace financial_report_print::parts
