/*
 * Turns one cashier closing, or a list of them, into a PDF document and sends it to the printing
 * layer. printClosure and printHistory are the entries: they await the company heading, complete
 * the input with logo, currency image and paper kind, build the document and pass it to send,
 * which tells the user the outcome. Each document has an A4 and a thermal layout, chosen by the
 * input's thermal flag. Both layouts draw on the same helpers for amounts and differences, so the
 * papers agree on the figures.
 */
#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QLocale>

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace pdf;
using sales_document::parts::amountWithSign;
using sales_document::parts::label;

namespace closure_print {

namespace {

// The Back colours fill the difference cell of the A4 closing, while kRed and kGreen colour the
// difference itself in the history. kTint marks sums and counts, and kGrey marks table headings.
const QColor kGrey{0xE0, 0xE0, 0xE0};
const QColor kTint{0xBB, 0xDE, 0xFB};
const QColor kGreenBack{0xC8, 0xE6, 0xC9};
const QColor kRedBack{0xFF, 0xCD, 0xD2};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kFrame{0xBD, 0xBD, 0xBD};
const QColor kZebra{0xF5, 0xF5, 0xF5};
const QColor kTotalsBack{0xEE, 0xEE, 0xEE};

// Every amount of a closing as money: the stored sums carry binary residue and
// fractions of a cent from the tax.
QString two(double v)
{
    return money_round::text(v);
}

QString text(const Json &row, const char *key)
{
    // A row that is no object, an absent key and a stored null all give an empty string. Callers
    // rely on that to put their own placeholder: "0" for a count, "-" for a cashier's name.
    if (!row.is_object() || !row.contains(key) || row[key].is_null())
        return {};
    return json::toQString(row[key]);
}

// A count as stored; "0" when absent.
QString countOf(const Json &row, const char *key)
{
    const QString t = text(row, key);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Grouped thousands, two decimals, whatever the interface language.
QString grouped(const Json &row, const char *key)
{
    // The amount is rounded to cents before it is formatted, and the locale is fixed, so 1234.5
    // reads "1,234.50" in an Arabic interface too.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(money_round::cents(amount(row, key)), 'f', 2);
}

Block centred(const QString &t, double size, bool bold = false, const QColor &color = {})
{
    return label(t, size, bold, color, Align::Center);
}

Block ends(Block start, Block end)
{
    // The page runs right to left: the first block stands at the right.
    return row({expanded(start), end}, {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center});
}

QString ltr(const QString &t)
{
    // U+200E is the left-to-right mark. With one on each side, a date and time keeps the order of
    // its digits, dashes and colon inside the right-to-left page.
    return QChar(0x200E) + t + QChar(0x200E);
}

// The company name and address at the start, the logo at the end.
Block companyHeading(const DocumentCompany &company, const QImage &logo)
{
    Block names = column({label(company.name, 10, true), spacer(2), label(trKey("524") + company.address, 8)},
                         {.cross = CrossAxis::Stretch});
    // Without a logo an empty block takes its place, so the row keeps its two parts and the names
    // still stand at the start.
    return column({row({expanded(names), logo.isNull() ? Block() : image(logo, 35, 35)}, {.cross = CrossAxis::Start}),
                   spacer(5), divider(1, Qt::black, 1)},
                  {.cross = CrossAxis::Stretch});
}

Block section(const QString &title, Block body)
{
    return box(column({label(title, 10, true), spacer(3), body}, {.cross = CrossAxis::Stretch}),
               {.padding = QMarginsF(5, 5, 5, 5), .fillWidth = true, .border = {1}, .radius = 3});
}

TableRow twoCells(Block amountCell, const QString &labelText, const QColor &background = {}, bool bold = false)
{
    // The amount is the first cell and the label the second. The heading rows in a4Closure follow
    // the same order, so swapping the cells here means swapping them there as well.
    return TableRow{{amountCell, label(labelText, 8, bold)}, background};
}

Block moneyCell(const QString &value, const QImage &currency, bool bold = false)
{
    return row({amountWithSign(value, currency, 8, bold, 10)}, {.main = MainAxis::Center});
}

Block twoColumnTable(std::vector<TableRow> rows)
{
    TableStyle style = TableStyle::grid(0.5);
    // Rows as tight as they read: the closing and its signatures fit one A4 page.
    style.cellPadding = QMarginsF(3, 1, 3, 1);
    // The first row handed in is treated as the heading, so callers put their heading row in
    // before any figures.
    style.headerRows = 1;
    return table({ColumnWidth::flex(1), ColumnWidth::flex(1)}, std::move(rows), style);
}

// Builds the A4 body of one closing as a single column: information, sales table, cash table,
// signatures. The sales rows come from Figures, already rounded to cents, while the cash rows are
// read straight from the record through amount. The company heading is not part of it;
// closureDocument sets that as the page header.
Block a4Closure(const ClosureInput &in)
{
    const Json &c = in.closure;
    const Figures f = Figures::of(c);
    auto infoRow = [](const char *key, const QString &value) {
        return ends(label(trKey(key) + QStringLiteral(" : "), 8), label(value, 8, true));
    };
    Block info = section(trKey("664") + QStringLiteral(" : "),
                         column({infoRow("665", QString::number(in.id)), infoRow("1456", text(c, "cashier_name")),
                                 infoRow("666", ltr(closingTime(c))), infoRow("667", trKey("668"))},
                                {.cross = CrossAxis::Stretch, .spacing = 2}));
    std::vector<TableRow> sales{TableRow{{centred(trKey("280"), 8, true), label(trKey("687"), 8, true)}, kGrey}};
    // tinted marks a sum: it colours the row and makes both the amount and its label bold. The
    // lambda appends to sales by reference, so sales may be moved into its table only after the
    // last row is in.
    auto salesRow = [&](double v, const char *key, bool tinted) {
        sales.push_back(twoCells(moneyCell(two(v), in.currency, tinted), trKey(key), tinted ? kTint : QColor(), tinted));
    };
    salesRow(f.cash, "643", false);
    salesRow(f.network, "645", false);
    salesRow(f.credit, "646", false);
    salesRow(f.exchange, "647", false);
    salesRow(f.totalSales(), "670", true);
    salesRow(f.cashReturns, "648", false);
    salesRow(f.exchangeReturns, "649", false);
    salesRow(f.totalReturns(), "650", true);
    sales.push_back(twoCells(moneyCell(two(f.netWithoutCredit()), in.currency, true), netLabel("671"), kTint, true));
    sales.push_back(twoCells(moneyCell(two(f.netWithCredit()), in.currency, true), netLabel("672"), kTint, true));
    // Counts use a plain centred cell and not moneyCell, since they carry no currency sign. A
    // count absent from the record prints as "0", so the cell is not left blank.
    sales.push_back(twoCells(centred(text(c, "total_sales_count").isEmpty() ? QStringLiteral("0") : text(c, "total_sales_count"), 8, true),
                             trKey("673"), kTint, true));
    // Each count under its own name: the return invoices are not the exchange sales.
    sales.push_back(twoCells(centred(countOf(c, "total_returns_count"), 8, true), trKey("674"), kTint, true));
    sales.push_back(twoCells(centred(text(c, "total_exchange_count").isEmpty() ? QStringLiteral("0")
                                                                                : text(c, "total_exchange_count"),
                                     8, true),
                             trKey("675"), kTint, true));
    // The qualified name is needed: the local variable hides the function of the same name, and is
    // already in scope within its own initializer.
    const double difference = closure_print::difference(c);
    std::vector<TableRow> cash{TableRow{{centred(trKey("280"), 8, true), label(trKey("688"), 8, true)}, kGrey}};
    cash.push_back(twoCells(moneyCell(two(amount(c, "opening_balance")), in.currency), trKey("640")));
    cash.push_back(twoCells(moneyCell(two(amount(c, "expected_cash")), in.currency), trKey("678")));
    cash.push_back(twoCells(moneyCell(two(amount(c, "actual_cash")), in.currency), trKey("652")));
    cash.push_back(twoCells(moneyCell(two(amount(c, "total_network_sales")), in.currency), trKey("680")));
    // The sign is tested on whole cents, so a residue does not turn the cell red: -0.004 becomes
    // -0.4 and rounds to zero, which is green, while -0.01 becomes -1 and is red. An even count is
    // green too.
    cash.push_back(twoCells(moneyCell(differenceText(difference), in.currency, true), trKey("679"),
                            std::round(difference * 100) < 0 ? kRedBack : kGreenBack, true));
    cash.push_back(twoCells(moneyCell(two(amount(c, "cashier_closing_balance")), in.currency, true), trKey("681"), kTint, true));

    auto signature = [](const char *key) {
        // The line to sign on is an empty box with a black background, 100 wide and 0.8 high, set
        // below the caption with room for the signature between them.
        return column({centred(trKey(key), 8), spacer(12), sized(100, 0.8, box(Block(), {.fillWidth = true, .background = Qt::black}))},
                      {.cross = CrossAxis::Center});
    };
    // The closing's own cashier signs it, whoever prints it again.
    Block footer = column({divider(1, Qt::black, 1), spacer(6), centred(trKey("472") + text(c, "cashier_name"), 12),
                           spacer(10),
                           row({signature("1456"), signature("1464"), signature("1465")}, {.main = MainAxis::SpaceAround})},
                          {.cross = CrossAxis::Stretch});
    // The finished tables are moved into their sections here, so sales and cash are empty
    // afterwards and rows must be added above this point.
    return column({spacer(5),
                   box(centred(trKey("662"), 12, true), {.padding = QMarginsF(5, 5, 5, 5), .fillWidth = true, .border = {1}, .radius = 5}),
                   spacer(5), info, spacer(5), section(trKey("669") + QStringLiteral(" : "), twoColumnTable(std::move(sales))),
                   spacer(5), section(trKey("676"), twoColumnTable(std::move(cash))), spacer(10), footer},
                  {.cross = CrossAxis::Stretch});
}

Block thermalLine(const QString &labelText, const QString &value, const QImage &currency, bool bold = false)
{
    return ends(label(labelText, 9, bold), amountWithSign(value, currency, 9, bold, 12));
}

Block thermalCount(const QString &labelText, const QString &value)
{
    // Takes the count as text and shows "0" for an empty one, so callers can pass the result of
    // text as it is.
    return ends(label(labelText, 9), label(value.isEmpty() ? QStringLiteral("0") : value, 9));
}

// Sets the closing for the roll as one column of label and value lines in place of tables. It
// shows the same figures as a4Closure through the same helpers, but the two lists of rows are
// written out separately, so a row added to one must be added to the other.
Block thermalClosure(const ClosureInput &in)
{
    const Json &c = in.closure;
    const Figures f = Figures::of(c);
    auto l = [](const char *key) { return trKey(key) + QStringLiteral(" : "); };
    // The lines print in the order of this list, with dividers between the groups: heading, sales,
    // counts, returns, nets and cash drawer. The bold lines are the ones a4Closure tints as money
    // sums, plus the difference.
    std::vector<Block> lines{
        row({expanded(centred(in.company.name, 14, true)), in.logo.isNull() ? Block() : image(in.logo, 40, 40)},
            {.cross = CrossAxis::Center}),
        divider(1, Qt::black, 16), centred(trKey("662"), 12, true), spacer(8),
        centred(l("665") + QString::number(in.id), 10), centred(l("1456") + text(c, "cashier_name"), 10),
        centred(l("231") + ltr(closingTime(c)), 10),
        divider(1, Qt::black, 16), centred(trKey("669"), 11, true), spacer(5),
        thermalLine(l("689"), two(f.cash), in.currency), thermalLine(l("690"), two(f.network), in.currency),
        thermalLine(l("691"), two(f.exchange), in.currency), thermalLine(l("692"), two(f.credit), in.currency),
        thermalLine(l("670"), two(f.totalSales()), in.currency, true), divider(0.5, Qt::black, 16),
        thermalCount(l("673"), text(c, "total_sales_count")), thermalCount(l("674"), text(c, "total_returns_count")),
        thermalCount(l("675"), text(c, "total_exchange_count")),
        divider(0.5, Qt::black, 16), thermalLine(l("648"), two(f.cashReturns), in.currency),
        thermalLine(l("649"), two(f.exchangeReturns), in.currency),
        thermalLine(l("650"), two(f.totalReturns()), in.currency, true), divider(0.5, Qt::black, 16),
        thermalLine(netLabel("671") + QStringLiteral(" : "), two(f.netWithoutCredit()), in.currency, true),
        thermalLine(netLabel("672") + QStringLiteral(" : "), two(f.netWithCredit()), in.currency, true),
        divider(1, Qt::black, 16), centred(trKey("676"), 11, true), spacer(5),
        thermalLine(l("640"), two(amount(c, "opening_balance")), in.currency),
        thermalLine(l("678"), two(amount(c, "expected_cash")), in.currency),
        thermalLine(l("652"), two(amount(c, "actual_cash")), in.currency),
        thermalLine(l("680"), two(amount(c, "total_network_sales")), in.currency), divider(0.5, Qt::black, 16),
        thermalLine(l("679"), differenceText(difference(c)), in.currency, true),
        thermalLine(l("681"), two(amount(c, "cashier_closing_balance")), in.currency, true), spacer(20)};
    return box(column(std::move(lines), {.cross = CrossAxis::Stretch}), {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true});
}

// The closing's branch in the interface language.
QString branchName(const Json &row)
{
    return translateDatabase(text(row, "branch_name_ar"), text(row, "branch_name_en"));
}

QString dateRange(const Json &row)
{
    const auto start = local_time::parseStored(text(row, "shift_start_date"));
    const auto end = local_time::parseStored(text(row, "shift_end_date"));
    // Both ends must parse, otherwise the whole range is "-"; half a range is not shown. The two
    // times stand on separate lines, each with its own direction marks, and carry month and day
    // but no year.
    if (!start || !end)
        return QStringLiteral("-");
    return ltr(start->toString(QStringLiteral("MM-dd HH:mm"))) + QLatin1Char('\n') + ltr(end->toString(QStringLiteral("MM-dd HH:mm")));
}

QColor differenceColour(double d)
{
    // Uses the same test on whole cents as the cell colour in a4Closure, so both reports agree on
    // what counts as short. Half a cent rounds away from zero: -0.5 becomes -1 and is red, while
    // -0.4 becomes zero and is green.
    return std::round(d * 100) < 0 ? kRed : kGreen;
}

Block totalItem(const char *key, const Json &totals, const char *field, const QImage &currency, const QColor &colour = {})
{
    // Caption above, amount below, both centred. The field is read from the totals row, where an
    // absent one counts as 0 and prints as such. Only the cash difference passes a colour.
    return column({centred(trKey(key), 9), row({amountWithSign(two(amount(totals, field)), currency, 11, true, 10, colour)},
                                               {.main = MainAxis::Center})},
                  {.cross = CrossAxis::Center});
}

// Builds the A4 history as a list of blocks in page order: heading, filter box if there is one,
// totals, the table of closings, signatures. Despite its name, the heading vector collects the
// whole body, so each later part is pushed onto it in the place where it should print.
std::vector<Block> a4History(const HistoryInput &in)
{
    std::vector<Block> heading{
        row({expanded(column({label(in.company.name, 10, true), spacer(2), label(trKey("524") + in.company.address, 8)},
                             {.cross = CrossAxis::Stretch})),
             expanded(column({centred(trKey("1475"), 20, true), spacer(5),
                              centred(trKey("308") + QStringLiteral(" : ") + ltr(in.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))), 10),
                              divider(2, Qt::black, 6)},
                             {.cross = CrossAxis::Stretch})),
             expanded(row({in.logo.isNull() ? Block() : image(in.logo, 35, 35)}, {.main = MainAxis::End}))},
            {.cross = CrossAxis::Start}),
        spacer(5), divider(1, Qt::black, 1), spacer(20)};
    if (in.filtered) {
        // The lines are gathered before the box is drawn, because only then is it known whether
        // there are any. Empty filters are skipped, and when all four are empty no box appears,
        // even with filtered set.
        std::vector<Block> lines;
        auto line = [&lines](const char *key, const QString &value) {
            if (!value.isEmpty())
                lines.push_back(label(trKey(key) + QStringLiteral(" : ") + value, 12));
        };
        line("1456", in.filters.cashier);
        line("665", in.filters.closureNumber);
        line("1313", in.filters.from);
        line("1315", in.filters.to);
        if (!lines.empty()) {
            std::vector<Block> inside{label(trKey("529"), 12, true), spacer(5)};
            for (Block &b : lines)
                inside.push_back(std::move(b));
            heading.push_back(box(column(std::move(inside), {.cross = CrossAxis::Stretch}),
                                  {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .border = {1, kFrame}, .radius = 5}));
            heading.push_back(spacer(15));
        }
    }
    // The totals are taken as the caller supplied them and are not added up from the closings
    // listed below. The caller must therefore pass totals that belong to the same selection.
    const double totalDifference = amount(in.totals, "total_cash_difference");
    heading.push_back(box(
        column({centred(trKey("1476"), 14, true), spacer(10),
                row({totalItem("1459", in.totals, "total_cash_sales", in.currency),
                     totalItem("680", in.totals, "total_network_sales", in.currency),
                     totalItem("1460", in.totals, "total_deferred_sales", in.currency),
                     totalItem("566", in.totals, "total_returns", in.currency)},
                    {.main = MainAxis::SpaceAround}),
                spacer(5),
                row({totalItem("1477", in.totals, "total_expected_cash", in.currency),
                     totalItem("1478", in.totals, "total_actual_cash", in.currency),
                     totalItem("1424", in.totals, "total_cash_difference", in.currency, differenceColour(totalDifference))},
                    {.main = MainAxis::SpaceAround})},
               {.cross = CrossAxis::Stretch}),
        {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .background = kTotalsBack, .radius = 5}));
    heading.push_back(spacer(20));

    std::vector<TableRow> rows;
    TableRow header{.background = kGrey};
    // This order is tied to two other places: the cells of each row and the list of widths. There
    // are ten fixed columns, then the branch if asked for, then the number, which makes eleven or
    // twelve. A column added here must be added in both other places at the same position.
    for (const char *key : {"1424", "1478", "1477", "566", "1460", "680", "1459", "1471", "1013", "1456"})
        header.cells.push_back(centred(trKey(key), 9, true));
    if (in.withBranch)
        header.cells.push_back(centred(trKey("95"), 9, true));
    header.cells.push_back(centred(QStringLiteral("#"), 9, true));
    rows.push_back(std::move(header));
    int index = 0;
    for (const Json &c : in.closures) {
        // The stripe uses the index before it is raised at the end of the row, so the first
        // closing has index 0, a white background and the printed number 1, and the second is
        // striped and numbered 2.
        TableRow r{.background = index % 2 == 0 ? QColor(Qt::white) : kZebra};
        const double d = difference(c);
        // The difference is already rounded to cents, so it is formatted directly and not through
        // grouped, which reads a stored field. Unlike differenceText it adds no plus sign: 5
        // prints as "5.00" in green and -5 as "-5.00" in red.
        r.cells = {centred(QLocale(QLocale::English, QLocale::UnitedStates).toString(d, 'f', 2), 8, false, differenceColour(d)), centred(grouped(c, "actual_cash"), 8),
                   centred(grouped(c, "expected_cash"), 8), centred(grouped(c, "total_returns"), 8),
                   centred(grouped(c, "total_deferred_sales"), 8), centred(grouped(c, "total_network_sales"), 8),
                   centred(grouped(c, "total_cash_sales"), 8), centred(grouped(c, "opening_balance"), 8),
                   centred(dateRange(c), 8),
                   centred(text(c, "cashier_name").isEmpty() ? QStringLiteral("-") : text(c, "cashier_name"), 8)};
        if (in.withBranch)
            r.cells.push_back(centred(branchName(c), 8));
        r.cells.push_back(centred(QString::number(++index), 8));
        rows.push_back(std::move(r));
    }
    TableStyle style = TableStyle::grid(1, kFrame);
    style.cellPadding = QMarginsF(4, 4, 4, 4);
    style.headerRows = 1;
    // Wide enough for "Difference" on one line.
    std::vector<ColumnWidth> widths{ColumnWidth::points(56)};
    for (double share : {2, 2, 3, 2, 2, 2, 2, 2, 2, 2})
        widths.push_back(ColumnWidth::flex(share));
    // The branch column stands before the number, yet its width can be appended last: the widths
    // at that end are all equal shares of 2, so their order makes no difference. It would matter
    // if one of them changed.
    if (in.withBranch)
        widths.push_back(ColumnWidth::flex(2));
    heading.push_back(table(std::move(widths), std::move(rows), style));
    heading.push_back(spacer(20));
    auto signature = [](const char *key) {
        return column({centred(trKey(key), 12), spacer(30), sized(150, 1, box(Block(), {.fillWidth = true, .background = Qt::black}))},
                      {.cross = CrossAxis::Center});
    };
    heading.push_back(row({signature("1464"), signature("1479"), signature("1480")}, {.main = MainAxis::SpaceBetween}));
    // Separate blocks, so the table may start under the totals and run over the pages.
    return heading;
}

// Sets the history for the roll: the totals in one box, then a card for each closing. A card holds
// only branch, cashier, shift times and difference; the other amounts of a closing appear on the
// A4 table alone.
Block thermalHistory(const HistoryInput &in)
{
    // Reads the totals row, not a single closing. The colour applies to the caption as well as the
    // amount, so the difference line is red or green as a whole.
    auto rowOf = [&in](const char *key, const char *field, const QColor &colour = {}) {
        return ends(label(trKey(key), 8, false, colour), amountWithSign(two(amount(in.totals, field)), in.currency, 8, true, 10, colour));
    };
    std::vector<Block> lines{
        box(column({centred(trKey("1475"), 13, true), spacer(6), centred(ltr(in.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))), 9)},
                   {.cross = CrossAxis::Stretch}),
            {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.5}, .radius = 8}),
        spacer(8),
        box(column({centred(trKey("1476"), 10, true), spacer(6), rowOf("1459", "total_cash_sales"),
                    rowOf("680", "total_network_sales"), rowOf("1460", "total_deferred_sales"), rowOf("566", "total_returns"),
                    divider(0.8, Qt::black, 16), rowOf("678", "total_expected_cash"), rowOf("652", "total_actual_cash"),
                    rowOf("1424", "total_cash_difference", differenceColour(amount(in.totals, "total_cash_difference")))},
                   {.cross = CrossAxis::Stretch}),
            {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.2}, .radius = 6}),
        spacer(8), label(trKey("1304") + QStringLiteral(" (") + QString::number(in.closures.size()) + QLatin1Char(')'), 10, true),
        spacer(4)};
    for (const Json &c : in.closures) {
        // Worked out by the same function as the A4 table and the closing's own print, so a
        // closing shows one difference on all of them.
        const double d = difference(c);
        std::vector<Block> card;
        if (in.withBranch)
            card.push_back(label(trKey("95") + QStringLiteral(" : ") + branchName(c), 8, true));
        card.push_back(label(trKey("1456") + QStringLiteral(" : ")
                                 + (text(c, "cashier_name").isEmpty() ? QStringLiteral("-") : text(c, "cashier_name")),
                             8));
        card.push_back(label(dateRange(c), 7));
        card.push_back(divider(0.5, Qt::black, 16));
        card.push_back(ends(label(trKey("1424"), 8, false, differenceColour(d)),
                            amountWithSign(two(d), in.currency, 8, true, 10, differenceColour(d))));
        lines.push_back(box(
            column(std::move(card), {.cross = CrossAxis::Stretch}),
            {.padding = QMarginsF(6, 6, 6, 6), .fillWidth = true, .border = {0.8}, .radius = 4}));
        lines.push_back(spacer(8));
    }
    return box(column(std::move(lines), {.cross = CrossAxis::Stretch}), {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true});
}

SettingsStore &settings()
{
    MyServices *services = MyServices::find();
    // Throws when the services are not there. The calls in this file stand inside try blocks, so
    // the user gets an error dialog; a new call needs the same cover.
    if (!services)
        throw std::runtime_error("No settings");
    return services->store();
}

std::optional<document_company::Header> readCompany()
{
    // Runs on the database worker. A failure becomes an empty optional and its text goes only to
    // the console, so the user sees the general message chosen by printClosure or printHistory.
    try {
        return document_company::load();
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in printClosureReport: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

double amount(const Json &row, const char *key)
{
    // A field the record does not have counts as 0, so records without some of the sums still
    // print. Whatever is stored under the key, a null included, is left to safeToDouble to
    // convert.
    if (!row.is_object() || !row.contains(key))
        return 0;
    return LocalCashierClosureData::safeToDouble(row[key]);
}

Figures Figures::of(const Json &row)
{
    // Each figure to the cent it is shown with, so that a total is the sum of its rows as
    // they read, also when the sales carry fractions of a cent.
    const auto shown = [&row](const char *key) { return money_round::cents(amount(row, key)); };
    // The values are matched by position to the members of Figures, and all six are amounts, so
    // the compiler would not notice two being swapped. For the rounding: two sales of 10.004 each
    // show as 10.00 and add up to 20.00, where the raw sum 20.008 would print as 20.01.
    return {shown("total_cash_sales"),   shown("total_network_sales"), shown("total_deferred_sales"),
            shown("total_exchange_sales"), shown("total_cash_returns"), shown("total_exchange_returns")};
}

QString netLabel(const char *key)
{
    QString text = trKey(key);
    // The extra term goes in before the last closing bracket, so "Net (A + B)" becomes "Net (A + B
    // + X)", X being the text of key 691. Searching from the end leaves an earlier pair of
    // brackets alone, and a text without a bracket is returned unchanged.
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        return text;
    return text.insert(close, QStringLiteral(" + ") + trKey("691"));
}

double difference(const Json &row)
{
    // The stored difference keeps fractions of a cent of the expected cash: 341.54 counted
    // against 341.535 expected prints as even, not "+0.01" beside two equal figures.
    if (!row.is_object() || !row.contains("actual_cash") || !row.contains("expected_cash"))
        return money_round::cents(amount(row, "cash_difference"));
    // Both sides are rounded first, so the result matches the two printed figures. The outer
    // rounding removes the residue of the subtraction itself: 0.30 - 0.10 gives
    // 0.19999999999999998 in binary, and cents brings it back to 0.20.
    return money_round::cents(money_round::cents(amount(row, "actual_cash")) - money_round::cents(amount(row, "expected_cash")));
}

QString differenceText(double difference)
{
    const QString text = money_round::text(difference);
    // The plus depends on the rounded value, so 0.004 prints as zero without a sign while 5 gets
    // one. A minus needs no help, as it is part of the formatted number.
    return money_round::cents(difference) > 0 ? QLatin1Char('+') + text : text;
}

QString closingTime(const Json &row)
{
    // The order is a preference: the time of the record first, the end of the shift if that does
    // not parse. When neither can be read, created_at is returned as stored, which may be empty,
    // so callers always have a text to print.
    for (const char *key : {"created_at", "shift_end_date"}) {
        const QString stored = text(row, key);
        if (const auto at = local_time::parseStored(stored))
            return at->toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return text(row, "created_at");
}

Document closureDocument(const ClosureInput &input)
{
    Document doc;
    doc.title = trKey("662");
    Section section;
    section.theme.face = FontFace::BoldOnly;
    // The roll takes the closing as one page made of a single block. On A4 it is a flow, which can
    // continue on further pages, with the company heading supplied as the page header.
    if (input.thermal) {
        section.format = PageFormat::roll(58);
        section.body = {thermalClosure(input)};
        doc.addPage(std::move(section));
    } else {
        section.format = PageFormat::a4(15);
        const Block header = companyHeading(input.company, input.logo);
        // The lambda holds its own copy of the block, because the document keeps it and can call
        // it after this function and its locals are gone.
        section.header = [header](const PageContext &) { return header; };
        section.body = {a4Closure(input)};
        doc.addFlow(std::move(section));
    }
    return doc;
}

Document historyDocument(const HistoryInput &input)
{
    Document doc;
    doc.title = trKey("1475");
    Section section;
    section.theme.face = FontFace::BoldOnly;
    if (input.thermal) {
        section.format = PageFormat::roll(58);
        section.body = {thermalHistory(input)};
        doc.addPage(std::move(section));
    } else {
        section.format = PageFormat::a4Landscape(mm(20));
        // The list from a4History becomes the section's body as it is, which lets the table break
        // across pages. The company heading is the first block of that body and not a page header
        // as in closureDocument, so it is not repeated on later pages.
        section.body = a4History(input);
        doc.addFlow(std::move(section));
    }
    return doc;
}

namespace {

QCoro::Task<std::optional<document_company::Header>> companyOf(CompanyReader company)
{
    // A reader given by the caller goes first; without one the company comes from the station's
    // database, read on the worker. A supplied reader should answer failure with an empty
    // optional, as readCompany does, because both print functions await this outside their try
    // blocks.
    if (company) {
        auto reading = company();
        co_return co_await reading;
    }
    auto reading = SqliteService::run([] { return readCompany(); });
    co_return co_await reading;
}

QCoro::Task<void> send(Document document, printing::Output options)
{
    // Three endings are told apart: an exception leaves its text here and leads to an error
    // dialog, a cancelled print ends silently, and anything else is reported as a success. The
    // dialogs come after the try block, so showing one is not part of the guarded printing.
    QString failure;
    bool cancelled = false;
    try {
        // settings() is called inside the try, so absent services are reported in the same way as
        // a printer's failure.
        QCoro::Task<printing::Outcome> output = printing::output(settings(), std::move(document), std::move(options));
        const printing::Outcome outcome = co_await output;
        cancelled = outcome.cancelled();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("Error in printClosureReport: ") + failure);
        CustomDefaultDialogs::error(trKey("105"), trKey("686") + failure);
    } else if (!cancelled) {
        CustomDefaultDialogs::success(trKey("24"), trKey("685"));
    }
}

} // namespace

QCoro::Task<void> printClosure(Json closure, qint64 id, CompanyReader company)
{
    // The company is read before anything is built, and without it nothing is printed. closure and
    // company are taken by value, since the coroutine is suspended here and the caller's objects
    // may not last that long.
    auto reading = companyOf(std::move(company));
    std::optional<document_company::Header> header = co_await reading;
    if (!header) {
        CustomDefaultDialogs::error(trKey("105"), trKey("686") + trKey("8"));
        co_return;
    }
    // send deals with its own std::exceptions, so the handler below covers the steps before it:
    // the currency image, the settings and the building of the document. One failure therefore
    // raises one dialog.
    try {
        ClosureInput input;
        input.closure = std::move(closure);
        input.id = id;
        input.company = header->company;
        input.logo = header->logo;
        input.currency = loadDynamicCurrencyImage().image;
        input.thermal = printing::thermalPaper(settings());
        // The closing's number ends the file name, so number 12 gives a name ending in "12.pdf"
        // and different closings get different names.
        printing::Output options{.shareFileName = trKey("684") + QString::number(id) + QStringLiteral(".pdf"),
                                 .dialogFormat = printing::paperDialogFormat(settings()),
                                 .jobName = trKey("662")};
        co_await send(closureDocument(input), std::move(options));
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), trKey("686") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> printHistory(HistoryInput input, CompanyReader company)
{
    // An empty list is refused before the company is read, so no report with totals but no rows is
    // made.
    if (input.closures.empty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1473"));
        co_return;
    }
    auto reading = companyOf(std::move(company));
    std::optional<document_company::Header> header = co_await reading;
    if (!header) {
        CustomDefaultDialogs::error(trKey("105"), trKey("686") + trKey("8"));
        co_return;
    }
    try {
        // Company, logo, currency, print time and paper kind are overwritten here whatever the
        // caller put in them. The caller provides the closings, totals, filters and the two flags
        // filtered and withBranch.
        input.company = header->company;
        input.logo = header->logo;
        input.currency = loadDynamicCurrencyImage().image;
        // The clock is read once, and the same moment serves the report's heading and its file
        // name, so the two agree even when printing around midnight.
        input.printedAt = Clock::current().now();
        input.thermal = printing::thermalPaper(settings());
        printing::Output options{.shareFileName = trKey("1474") + input.printedAt.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf"),
                                 .dialogFormat = printing::paperDialogFormat(settings(), true),
                                 .jobName = trKey("1475"),
                                 .routing = printing::Routing::dialogWhenAutoPrint};
        co_await send(historyDocument(input), std::move(options));
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), trKey("686") + QString::fromUtf8(e.what()));
    }
}

} // namespace closure_print
