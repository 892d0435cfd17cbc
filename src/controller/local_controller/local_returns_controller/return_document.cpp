/*
 * Builds the printed document for goods returned from a sale or to a supplier, on A4 or on a 58 mm
 * roll, and hands it to the print output. Control starts in print, which gathers the company
 * header and a signed QR text if one is stored, then calls loadContext and document. The document
 * function picks the paper, and the reprint flag in the data picks between the first-print layout
 * and the history layout. The block builders only read the data and the context, so amounts, QR
 * text, logo and currency image must all be filled in before a section is built. Optional parts
 * are decided by the content: empty party or company fields drop lines on a first print, and an
 * untaxed return shows neither tax nor QR.
 */
#include "controller/local_controller/local_returns_controller/return_document.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/built_in_text.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"
#include "core/functions/return_totals.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QCoro/QCoroFuture>
#include <QFuture>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace pdf;
using namespace sales_document::parts;
using sales_document::money;
using sales_document::wholeNumber;

namespace return_amounts {

// The tax is a percent but the discount share is a fraction of one, so 10 percent off is passed as
// 0.1. The share is taken from the sum with tax. With total 100, tax 15 and share 0.1, withTax is
// 115 and the net passed on is 115 - 11.5 = 103.5.
ReturnAmounts compute(double total, double taxPercent, bool taxed, double discountShare)
{
    // An untaxed return adds nothing here, whatever percent is passed, so its net is the plain
    // total less the share.
    const double withTax = total + (taxed ? total * taxPercent / 100 : 0);
    return fromNet(total, taxPercent, taxed, withTax - withTax * discountShare);
}

// Starts from a net that is already known and lets return_totals split it into tax and discount.
// The compute function ends here too, so both ways in share one split.
ReturnAmounts fromNet(double total, double taxPercent, bool taxed, double net)
{
    const return_totals::Charged c = return_totals::ofNet(total, net, taxPercent, taxed);
    // The braces fill the fields by position: total, tax, discount, net. Reordering the fields of
    // ReturnAmounts would put the amounts in the wrong places here.
    return {total, c.tax, c.discount, c.net};
}

} // namespace return_amounts

namespace {

// Purchase and sales returns have separate pairs of texts for the other party. Name and tax number
// must both be asked for here, so that one document does not mix the two pairs.
QString partyKey(const ReturnDocumentData &d, bool taxNumber)
{
    if (d.purchase)
        return trKey(taxNumber ? "186" : "185");
    return trKey(taxNumber ? "412" : "411");
}

// A tax number alone is not enough: on an untaxed return it stays hidden even when the party has
// one.
bool showsPartyTax(const ReturnDocumentData &d)
{
    return d.taxed && !d.partyTaxNumber.isEmpty();
}

// The bold, dark grey text on light grey is shared by the A4 party box and the roll, so a change
// of padding or radius shows on both.
Block chip(const QString &text, double size = 8)
{
    return box(label(text, size, true, kDarkGrey), {.padding = QMarginsF(4, 1, 4, 1), .background = kLightGrey, .radius = 2});
}

Block keyedChip(const QString &key, const QString &value)
{
    Block k = label(key.trimmed(), 8, true, kDarkGrey);
    Block v = chip(value);
    return paragraphDirection() == Qt::LeftToRight ? row({std::move(k), hspace(4), std::move(v)})
                                                   : row({std::move(k), hspace(4), std::move(v)});
}

Block infoLine(const QColor &bar, const QString &key, const QString &value)
{
    return barLine(bar, key, value, 4);
}

// The same stored method can read differently on a purchase and on a sale, so the purchase flag
// has to go along with it.
QString refundText(const ReturnDocumentData &d)
{
    return return_document::refundMethodLabel(d.refundMethod, d.purchase);
}

// Notes made only of blanks count as none and give the substitute text. Other notes are printed as
// typed, with their outer blanks, since trimming serves only the test.
QString notesLine(const ReturnDocumentData &d)
{
    return trKey("497") + (d.notes.trimmed().isEmpty() ? trKey("498") : d.notes);
}

// ---- A4 -------------------------------------------------------------------------------

Block a4Header(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    // The return number comes first and the number of the invoice it refers to second. The bars
    // fade from dark to light grey down the list.
    std::vector<Block> info{infoLine(kDarkGrey, trKey("210"), d.returnNumber),
                            infoLine(kGrey, trKey("490") + QStringLiteral(" : "), d.invoiceNumber),
                            infoLine(kMidGrey, trKey("183"), d.printTime),
                            infoLine(kLineGrey, trKey("500"), d.invoiceDate)};
    // The company's tax number depends only on being filled in, not on whether this return is
    // taxed.
    if (!c.company.taxNumber.isEmpty())
        info.push_back(infoLine(kLineGrey, trKey("184"), c.company.taxNumber));
    const Block titleBlock = column(
        {box(label(return_document::title(d), 14, true, Qt::white),
             {.padding = QMarginsF(8, 4, 8, 4), .background = kDarkGrey, .radius = 4}),
         spacer(8),
         box(column(std::move(info), {.cross = CrossAxis::Start, .spacing = 2}),
             {.padding = QMarginsF(6, 6, 6, 6), .background = kNearWhite, .border = {0.5, kLineGrey}, .radius = 3})},
        {.cross = CrossAxis::Start});

    std::vector<Block> company;
    // The framed square of 50 by 50 is drawn even without a logo, around an empty block, so the
    // company box keeps its shape.
    company.push_back(box(c.logo.isNull() ? Block() : image(c.logo, 50, 50),
                          {.width = 50, .height = 50, .border = {0.5, kLineGrey}, .alignment = Alignment{}}));
    // Each spacer is pushed together with the text it precedes, so a missing name or address
    // leaves no gap behind.
    if (!c.company.name.isEmpty()) {
        company.push_back(spacer(6));
        company.push_back(centred(c.company.name, 12, true, kDarkGrey));
    }
    if (!c.company.address.isEmpty()) {
        company.push_back(spacer(2));
        company.push_back(centred(c.company.address, 7, false, kGrey));
    }
    const Block companyBlock = box(column(std::move(company), {.cross = CrossAxis::Center}),
                                   {.padding = QMarginsF(8, 8, 8, 8), .border = {1, kLineGrey}, .radius = 6});
    // The two halves share the width 3 to 2, with the titles first. The rule and gap at the end
    // belong to the header, so the body needs no spacing of its own at the top.
    return column({invoiceBarcode(d.returnNumber), spacer(5),
                   row({expanded(titleBlock, 3), hspace(20), expanded(column({companyBlock}, {.cross = CrossAxis::End}), 2)},
                       {.cross = CrossAxis::Start}),
                   spacer(8), divider(2, kDarkGrey), spacer(12)},
                  {.cross = CrossAxis::Stretch});
}

// Name and tax number are optional, but the refund method and the reason are pushed without a
// condition, so the box is never empty.
Block a4Party(const ReturnDocumentData &d)
{
    std::vector<Block> lines;
    if (!d.partyName.isEmpty())
        lines.push_back(keyedLine(partyKey(d, false), d.partyName));
    if (showsPartyTax(d))
        lines.push_back(keyedLine(partyKey(d, true), d.partyTaxNumber));
    lines.push_back(keyedChip(trKey("187"), refundText(d)));
    lines.push_back(keyedChip(trKey("501"), d.reason));
    // A delivery number is shown on sales returns only. One present in the data of a purchase
    // return is ignored.
    if (!d.purchase && !d.deliveryNumber.isEmpty())
        lines.push_back(keyedChip(trKey("444"), d.deliveryNumber));
    return box(row({box({.width = 4, .height = 40, .background = kDarkGrey}), hspace(8),
                    expanded(column(std::move(lines), {.cross = CrossAxis::Start, .spacing = 3}))}),
               {.padding = QMarginsF(8, 8, 8, 8), .background = kNearWhite, .border = {0.5, kLineGrey}, .radius = 4});
}

Block a4Lines(const ReturnDocumentData &d)
{
    return lineTable(lineTableRows(d.lines), 4, 4);
}

// Designated initialisers must follow the order in which the fields are declared, so a new value
// has to go in at its place and not at the end.
const TotalsBoxLook kTotalsLook{.chipAlign = MainAxis::Center, .chipPadding = QMarginsF(4, 1, 4, 1), .chipRadius = 2,
                                 .lineSize = 8, .lineSignSize = 10, .lineGap = 2, .ruleGap = 2, .finalSize = 9,
                                 .finalSignSize = 12, .finalPadding = QMarginsF(2, 2, 2, 2), .finalRadius = 2,
                                 .spacing = 1, .padding = QMarginsF(8, 8, 8, 8), .radius = 4};
const ThanksFooterLook kFooterLook{.ruleGap = 10, .thanksGap = 10, .phoneSize = 10, .phoneBold = false,
                                   .phonePadding = QMarginsF(8, 2, 8, 2), .phoneRadius = 10, .dot = 2};

// Lists the amounts as total, tax, discount and net, without calculating anything. The figures
// must already agree with each other when they arrive in d.amounts.
Block a4Totals(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    const ReturnAmounts &a = d.amounts;
    std::vector<TotalsBoxLine> lines{{trKey("198"), money(a.total)}};
    if (d.taxed)
        lines.push_back({trKey("205").trimmed(), money(a.tax)});
    // The limit keeps a rounding remainder from printing as a discount: 0.003 gives no line, 0.01
    // does. The amount is held as a positive number, so the minus sign is added as text. The other
    // totals use the same limit and should change with it.
    if (a.discount > 0.004)
        lines.push_back({trKey("199"), QStringLiteral("-") + money(a.discount)});
    return totalsBox(kTotalsLook, lines, {trKey("200"), money(a.net)}, c.currency);
}

// ---- thermal --------------------------------------------------------------------------

Block framed(Block content, double border, const QMarginsF &padding, const QColor &colour = kLineGrey, double radius = 4)
{
    return box(std::move(content), {.padding = padding, .border = {border, colour}, .radius = radius});
}

// The children take the full width, which lets inner rows spread to both edges. Callers that push
// their own spacers pass a spacing of 0, or the gaps would add up.
Block stretched(std::vector<Block> children, double spacing = 2)
{
    return column(std::move(children), {.cross = CrossAxis::Stretch, .spacing = spacing});
}

// The text takes all the width that the number chip leaves, which pushes the chip to the far edge.
// The hash sign is added here, so callers pass the bare number.
Block titleBar(const QString &text, const QString &number)
{
    return box(row({expanded(label(text, 10, true)),
                    box(amountText(QStringLiteral("#") + number, {.size = 9, .bold = true, .color = Qt::white}),
                        {.padding = QMarginsF(8, 2, 8, 2), .background = kDarkGrey, .radius = 3})}),
               {.padding = QMarginsF(6, 3, 6, 3), .background = kLightGrey, .radius = 4});
}

// Company name, phone and logo are each optional. They are gathered in two lists, texts inside
// head, so that an empty list can be left out whole rather than drawn as an empty row.
Block rollHead(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    std::vector<Block> texts;
    if (!c.company.name.isEmpty())
        texts.push_back(centred(c.company.name, 11, true));
    if (!c.company.phone.isEmpty())
        texts.push_back(amountText(c.company.phone, {.size = 8}));
    std::vector<Block> head;
    if (!c.logo.isNull()) {
        head.push_back(image(c.logo, 35, 35));
        head.push_back(hspace(6));
    }
    // Expanding the texts gives them the width beside the logo, or the whole row when there is no
    // logo.
    if (!texts.empty())
        head.push_back(expanded(column(std::move(texts), {.cross = CrossAxis::Stretch})));
    std::vector<Block> parts;
    if (!head.empty())
        parts.push_back(row(std::move(head), {.main = MainAxis::Center}));
    parts.push_back(spacer(6));
    parts.push_back(titleBar(return_document::title(d), d.returnNumber));
    parts.push_back(spacer(3));
    parts.push_back(titleBar(trKey("490"), d.invoiceNumber));
    parts.push_back(spacer(3));
    parts.push_back(amountText(d.printTime, {.size = 9, .bold = true}));
    // The spacing is 0 because the gaps were pushed as spacers above.
    return framed(stretched(std::move(parts), 0), 1.2, QMarginsF(6, 6, 6, 6), kDarkGrey, 6);
}

// The refund method and the reason are printed with or without a party name.
Block rollParty(const ReturnDocumentData &d)
{
    std::vector<Block> lines;
    if (!d.partyName.isEmpty())
        lines.push_back(label(d.partyName, 10, true));
    if (showsPartyTax(d))
        lines.push_back(label(d.partyTaxNumber, 9));
    lines.push_back(label(trKey("187") + refundText(d), 9, false, kGrey));
    lines.push_back(label(trKey("501") + d.reason, 9, false, kGrey));
    if (!d.purchase && !d.deliveryNumber.isEmpty())
        lines.push_back(row({label(trKey("444"), 8, true), hspace(4), chip(d.deliveryNumber)}));
    return framed(column(std::move(lines), {.cross = CrossAxis::Start, .spacing = 2}), 0.8, QMarginsF(6, 6, 6, 6));
}

Block rollLines(const ReturnDocumentData &d)
{
    // The heading and every item row go through this one lambda, so their columns stay in line at
    // 4 to 2 to 2. A change of widths belongs here and not in a single row.
    auto columns = [](Block name, Block quantity, Block total) {
        return row({expanded(std::move(name), 4), expanded(std::move(quantity), 2), expanded(std::move(total), 2)},
                   {.cross = CrossAxis::Start});
    };
    std::vector<Block> parts{box(columns(label(trKey("188"), 8, true, Qt::white), centred(trKey("59"), 8, true, Qt::white),
                                         centred(trKey("189"), 8, true, Qt::white)),
                                 {.padding = QMarginsF(4, 4, 4, 4), .background = kDarkGrey, .radius = 3})};
    int number = 0;
    // The unit goes on a second line under the name, and only when there is one. A return without
    // lines prints just the heading.
    for (const ReturnDocumentLine &line : d.lines) {
        std::vector<Block> name{label(line.name, 8, true)};
        if (!line.unit.isEmpty())
            name.push_back(label(trKey("158") + embedded(line.unit), 7, false, kGrey));
        // The counter is read and then raised within this expression, so rows alternate starting
        // with near white: 0 gives near white, 1 white, 2 near white again.
        parts.push_back(box(columns(column(std::move(name), {.cross = CrossAxis::Start}), centred(wholeNumber(line.quantity), 8),
                                    amountText(money(line.amount), {.size = 8, .bold = true})),
                            {.padding = QMarginsF(4, 3, 4, 3), .background = number++ % 2 ? QColor(Qt::white) : kNearWhite}));
        parts.push_back(divider(0.3, kLineGrey, 0));
    }
    return framed(stretched(std::move(parts), 0), 1, QMarginsF(0, 0, 0, 0));
}

// Prints the same amounts as a4Totals but with the tax rate written into the tax line, for example
// 15 as (15%).
Block rollTotals(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    const ReturnAmounts &a = d.amounts;
    std::vector<Block> lines{totalsLine(trKey("191"), money(a.total), c.currency, 8, false, 10, kDarkGrey)};
    if (d.taxed)
        lines.push_back(totalsLine(QStringLiteral("+ ") + trKey("465") + QStringLiteral(" (") +
                                       return_document::percentText(d.taxPercent) + QStringLiteral("%)"),
                                   money(a.tax), c.currency, 8, false, 10, kDarkGrey));
    if (a.discount > 0.004)
        lines.push_back(totalsLine(trKey("212"), QStringLiteral("-") + money(a.discount), c.currency, 8, false, 10, kDarkGrey));
    lines.push_back(spacer(4));
    lines.push_back(box(totalsLine(trKey("194"), money(a.net), c.currency, 9, true, 12, Qt::white),
                        {.padding = QMarginsF(6, 4, 6, 4), .background = kDarkGrey, .radius = 4}));
    return framed(stretched(std::move(lines), 1), 1, QMarginsF(6, 6, 6, 6));
}

// ---- reprint from the history ---------------------------------------------------------

const QColor kPaleRed{0xFF, 0xEB, 0xEE};
const QColor kPaleGrey{0xF5, 0xF5, 0xF5};
const QColor kHeadGrey{0xE0, 0xE0, 0xE0};
const QColor kPaleGreen{0xE8, 0xF5, 0xE9};

// The hash sign follows the number here, while titleBar puts it in front. Return 27 gives the
// text, a blank and 27#.
QString reprintTitle(const ReturnDocumentData &d)
{
    return trKey(d.purchase ? "533" : "544") + QLatin1Char(' ') + d.returnNumber + QLatin1Char('#');
}

// A returned quantity as it was stored, its fraction kept (1.5 Kg).
QString quantityText(double quantity)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3, and the g format
    // drops trailing zeros, so 2.0 prints as 2. A value that is infinite or not a number prints as
    // 0 instead of as nan or inf.
    return std::isfinite(quantity) ? QString::number(quantity, 'g', 15) : QStringLiteral("0");
}

// "key : value" where the key carries no colon of its own.
QString keyed(const char *key, const QString &value)
{
    return trKey(key) + QStringLiteral(" : ") + value;
}

// Unlike a4Header, the company lines are printed without testing for empty fields, so a missing
// phone or address leaves its key standing alone. Only the logo is left out when absent.
Block reprintA4Header(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    std::vector<Block> company{label(c.company.name, 18, true), spacer(5), label(trKey("523") + embedded(c.company.phone), 10),
                               label(trKey("524") + c.company.address, 10),
                               label(trKey("184") + embedded(c.company.taxNumber), 10)};
    std::vector<Block> top{column(std::move(company), {.cross = CrossAxis::Start})};
    if (!c.logo.isNull())
        top.push_back(image(c.logo, 80, 80));
    return column({invoiceBarcode(d.returnNumber), spacer(5),
                   row(std::move(top), {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start}), spacer(15),
                   box(centred(reprintTitle(d), 16, true),
                       {.padding = QMarginsF(10, 10, 10, 10), .background = kPaleRed, .border = {1, kLineGrey}}),
                   spacer(10),
                   row({label(trKey("534") + embedded(d.printTime), 11), label(trKey("535") + embedded(d.returnDate), 11, true)},
                       {.main = MainAxis::SpaceBetween}),
                   spacer(15)},
                  {.cross = CrossAxis::Stretch});
}

// Places the invoice and the reason on one side and the refund method on the other. The count is
// the number of lines and not of pieces: two lines of three pieces each show 2.
Block reprintA4Details(const ReturnDocumentData &d)
{
    const Block invoice = column({label(trKey("536") + embedded(d.invoiceNumber + QLatin1Char('#')), 11),
                                  label(trKey("500") + embedded(d.invoiceDate), 11), label(keyed("512", d.reason), 11)},
                                 {.cross = CrossAxis::Start, .spacing = 3});
    const Block refund = column({label(trKey("527") + refundText(d), 11, true),
                                 label(keyed("518", QString::number(d.lines.size())), 11)},
                                {.cross = CrossAxis::End, .spacing = 3});
    return box(row({invoice, refund}, {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start}),
               {.padding = QMarginsF(10, 10, 10, 10), .background = kPaleGrey, .border = {0.5, kLineGrey}});
}

// One cell style serves heading and rows. The flag sets both the larger size and the bold weight.
Block reprintCell(const QString &text, bool header = false)
{
    return box(centred(text, header ? 10 : 9, header), {.padding = QMarginsF(4, 4, 4, 4)});
}

// The columns run amount, unit price, quantity, name, running number. That order is repeated in
// the heading, in each row and in the widths at the end, and all three must be changed together.
Block reprintA4Lines(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    std::vector<TableRow> rows;
    TableRow head{{reprintCell(trKey("280"), true), reprintCell(trKey("58"), true), reprintCell(trKey("59"), true),
                   reprintCell(trKey("70"), true), reprintCell(QStringLiteral("#"), true)},
                  kHeadGrey};
    rows.push_back(std::move(head));
    int number = 0;
    for (const ReturnDocumentLine &line : d.lines) {
        // The unit is joined to the quantity with a blank. Without a unit the text would end in
        // that blank, which the trim at the cell removes: "2 " becomes "2".
        const QString quantity = quantityText(line.quantity) + QLatin1Char(' ') + line.unit;
        rows.push_back({{row({amountWithSign(money(line.amount), c.currency, 9, false, 14)}, {.main = MainAxis::Center}),
                         row({amountWithSign(money(line.unitPrice), c.currency, 9, false, 14)}, {.main = MainAxis::Center}),
                         reprintCell(quantity.trimmed()), reprintCell(line.name), reprintCell(QString::number(++number))},
                        {}});
    }
    TableStyle style = TableStyle::grid(0.5, kDarkGrey);
    // Marks the first row as the heading, so the head has to be pushed before any line.
    style.headerRows = 1;
    return table({ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(3),
                  ColumnWidth::flex(1)},
                 std::move(rows), style);
}

// The reprints show the rate as a whole percent, so 15 becomes (15%). The roll's first print uses
// percentText instead, which keeps up to two decimals.
QString taxLabel(const ReturnDocumentData &d)
{
    return trKey("205") + QStringLiteral(" (") + QString::number(std::round(d.taxPercent)) + QStringLiteral("%)");
}

// A purchase return starts with its total, while a sales return first shows the amount of the
// original invoice and then the returned total. Tax, discount and the grand total follow for both.
Block reprintA4Summary(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    const ReturnAmounts &a = d.amounts;
    const auto line = [&c](const QString &text, const QString &amount) {
        return box(totalsLine(text, amount, c.currency, 10, false, 15), {.padding = QMarginsF(0, 2, 0, 2)});
    };
    std::vector<Block> totals;
    if (d.purchase) {
        totals.push_back(line(trKey("280"), money(a.total)));
    } else {
        totals.push_back(divider(0.5, kLineGrey, 2));
        // The invoice amount is optional and must be tested before it is read. Without one, a text
        // stands in its place, so the line itself is kept.
        totals.push_back(line(trKey("517"), d.invoiceAmount ? money(*d.invoiceAmount) : trKey("457")));
        totals.push_back(line(trKey("510"), money(a.total)));
    }
    if (d.taxed)
        totals.push_back(line(taxLabel(d), money(a.tax)));
    // The invoice's discount taken off the return, so the lines add up to its total.
    if (a.discount > 0.004)
        totals.push_back(line(trKey("199"), QStringLiteral("-") + money(a.discount)));
    totals.push_back(spacer(5));
    const QString grand = d.purchase ? trKey("133") : trKey("135") + QLatin1Char(' ');
    totals.push_back(row({label(grand, 14, true), amountWithSign(money(a.net), c.currency, 14, true, 15)},
                         {.main = MainAxis::Center}));
    // From here to the end of the function this name hides the totalsBox function that a4Totals
    // calls.
    const Block totalsBox = box(column(std::move(totals), {.cross = CrossAxis::Stretch}),
                                {.padding = QMarginsF(10, 10, 10, 10), .width = 200, .background = kPaleGreen,
                                 .border = {1, kLineGrey}});
    // An untaxed return puts an empty block in the second place, so the row still has two children
    // to spread apart.
    const Block qr = d.taxed ? column({centred(trKey("233"), 8), spacer(5), qrSymbol(c.qrText)}, {.cross = CrossAxis::Center})
                             : Block();
    return row({totalsBox, qr}, {.main = MainAxis::SpaceBetween, .cross = CrossAxis::End});
}

Section reprintA4(const ReturnDocumentData &data, const ReturnDocumentContext &context)
{
    Section s;
    s.format = PageFormat::a4(15);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    // The header is a callback that is run later, possibly after the arguments are gone, so it
    // captures copies of data and context. Capturing by reference could leave it reading destroyed
    // objects.
    s.header = [data, context](const PageContext &) { return reprintA4Header(data, context); };
    s.body = {reprintA4Details(data),
              spacer(8),
              reprintA4Lines(data, context),
              spacer(8),
              label(notesLine(data), 10),
              spacer(8),
              reprintA4Summary(data, context),
              spacer(10),
              divider(0.5, kLineGrey, 0),
              spacer(10),
              centred(trKey("196") + embedded(context.company.phone), 9),
              spacer(10)};
    return s;
}

// The history layout for the roll, built as one list from top to bottom. Several texts differ
// between purchase and sale. Where keyed is called, it adds the colon; elsewhere the value is
// joined straight to the text, so the two forms cannot be swapped without changing the output.
Section reprintRoll(const ReturnDocumentData &d, const ReturnDocumentContext &c)
{
    std::vector<Block> body{invoiceBarcode(d.returnNumber), spacer(5)};
    if (!c.logo.isNull()) {
        body.push_back(row({image(c.logo, 40, 40)}, {.main = MainAxis::Center}));
        body.push_back(spacer(3));
    }
    body.push_back(centred(c.company.name, 10, true));
    body.push_back(amountText(c.company.phone, {.size = 7}));
    body.push_back(spacer(5));
    body.push_back(box(centred(reprintTitle(d), 8, true), {.padding = QMarginsF(3, 3, 3, 3), .border = {1, kLineGrey}}));
    body.push_back(spacer(5));
    body.push_back(label(trKey("183") + embedded(d.printTime), 7));
    body.push_back(label(trKey("535") + embedded(d.returnDate), 7));
    body.push_back(label(d.purchase ? keyed("530", d.invoiceNumber + QLatin1Char('#'))
                                    : trKey("536") + embedded(d.invoiceNumber + QLatin1Char('#')),
                         7));
    body.push_back(spacer(5));
    body.push_back(divider(0.5, Qt::black, 0.5));
    for (const ReturnDocumentLine &line : d.lines) {
        body.push_back(spacer(2));
        body.push_back(label(line.name, 7, true));
        // The left part shows how the amount came about, such as a unit price of 10 and a quantity
        // of 1.5 with the times sign between them. The line amount on the right is the stored one
        // and is not multiplied again here.
        body.push_back(row({row({amountText(money(line.unitPrice) + QStringLiteral(" × ") + quantityText(line.quantity), {.size = 6}),
                                 hspace(2), image(c.currency, 12, 12)}),
                            amountWithSign(money(line.amount), c.currency, 7, true, 12)},
                           {.main = MainAxis::SpaceBetween}));
        body.push_back(spacer(2));
    }
    body.push_back(divider(0.5, Qt::black, 0.5));
    body.push_back(spacer(3));
    const ReturnAmounts &a = d.amounts;
    std::vector<Block> totals{totalsLine(trKey("191"), money(a.total), c.currency, 9, true, 12)};
    if (d.taxed)
        totals.push_back(totalsLine(taxLabel(d) + QStringLiteral(" :"), money(a.tax), c.currency, 9, true, 12));
    if (a.discount > 0.004)
        totals.push_back(totalsLine(trKey("212"), QStringLiteral("-") + money(a.discount), c.currency, 9, true, 12));
    // The net goes last, after any tax and discount, so the column reads as a sum down to its
    // result.
    totals.push_back(totalsLine(trKey(d.purchase ? "103" : "194"), money(a.net), c.currency, 9, true, 12));
    body.push_back(column(std::move(totals), {.cross = CrossAxis::Stretch, .spacing = 2}));
    body.push_back(spacer(5));
    body.push_back(label(d.purchase ? keyed("512", d.reason) : trKey("501") + d.reason, 7));
    body.push_back(spacer(5));
    body.push_back(label(d.purchase ? keyed("511", refundText(d)) : trKey("527") + refundText(d), 7));
    body.push_back(spacer(8));
    if (d.taxed) {
        body.push_back(row({qrSymbol(c.qrText)}, {.main = MainAxis::Center}));
        body.push_back(spacer(5));
    }
    body.push_back(centred(trKey("196") + embedded(c.company.phone), d.purchase ? 9 : 7));
    Section s;
    s.format = PageFormat::roll(58);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    s.body = {box(column(std::move(body), {.cross = CrossAxis::Stretch}), {.padding = QMarginsF(5, 5, 5, 5)})};
    return s;
}

} // namespace

namespace return_document {

// Rounds to two decimals and drops trailing zeros: 15 gives 15, 7.5 gives 7.5, and 7.125 becomes
// 712.5, then 713, then 7.13.
QString percentText(double percent)
{
    return QString::number(std::round(percent * 100) / 100, 'g', 12);
}

// Reads the text as ISO with milliseconds first. If that fails, blanks inside it are turned into
// the T that ISO puts between date and time, and it is read again. Empty or unreadable text gives
// the fallback, so the result is valid whenever the fallback is.
QDateTime storedTime(const QString &createdAt, const QDateTime &fallback)
{
    QDateTime t = QDateTime::fromString(createdAt.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(createdAt.trimmed().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    return t.isValid() ? t : fallback;
}

// Composes the QR from the seller, the time of the return, the net and the tax. As compute builds
// it, the net already includes the tax, so the two figures must not be added up. The time is that
// of the return and not of printing, which keeps a reprint's code in line with the first one.
QString qrText(const ReturnDocumentData &data, const DocumentCompany &company)
{
    return ZatcaQRService::generateQRCode(company.name, company.taxNumber, data.returnTime,
                                          money_round::text(data.amounts.net),
                                          money_round::text(data.amounts.tax));
}

QString title(const ReturnDocumentData &data)
{
    return trKey(data.purchase ? "499" : "540");
}

QString shareFileName(const ReturnDocumentData &data)
{
    // The texts meant for a file name, without blanks, after creation as on a reprint.
    return trKey(data.purchase ? "532" : "543") + data.returnNumber + QStringLiteral(".pdf");
}

// Translates the stored Arabic word for the display language. The comparison is exact, so a
// changed literal, another spelling or an extra blank falls through to the end, where the stored
// text is returned as it is. That same path shows methods unknown here.
QString refundMethodLabel(const QString &stored, bool purchase)
{
    if (stored == QStringLiteral("نقدي"))
        return trKey("592");
    if (stored == QStringLiteral("تحويل بنكي"))
        return trKey("593");
    // Credit belongs to the customer on a sales return but to the supplier on a purchase return,
    // although both are stored under the same word.
    if (stored == QStringLiteral("رصيد عميل"))
        return purchase ? builtInText("رصيد مورد", "Supplier Credit") : trKey("594");
    if (stored == QStringLiteral("إستبدال"))
        return trKey("596");
    return stored;
}

// Reprints leave at once for their own layout, so changes below affect only the first print.
Section a4Document(const ReturnDocumentData &data, const ReturnDocumentContext &context)
{
    if (data.reprint)
        return reprintA4(data, context);
    Section s;
    s.format = PageFormat::a4(15);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    // Copies are captured because the callback is run after this function has returned.
    s.header = [data, context](const PageContext &) { return a4Header(data, context); };
    // No tax, no VAT QR: an untaxed return claims no tax.
    const Block qr = box(data.taxed ? qrSymbol(context.qrText) : Block(),
                         {.padding = QMarginsF(4, 4, 4, 4), .width = 68, .height = 68, .border = {0.5, kLineGrey},
                          .radius = 4, .alignment = Alignment{}});
    s.body = {a4Party(data),
              spacer(8),
              a4Lines(data),
              spacer(8),
              label(notesLine(data), 10),
              spacer(8),
              row({a4Totals(data, context), qr}, {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start}),
              spacer(12),
              thanksFooter(kFooterLook, context.company.phone)};
    return s;
}

// As on A4, a reprint takes its own path. The first print stacks framed parts and leaves out the
// QR frame and the company frame when there is nothing to put in them.
Section thermalDocument(const ReturnDocumentData &data, const ReturnDocumentContext &context)
{
    if (data.reprint)
        return reprintRoll(data, context);
    std::vector<Block> body{rollHead(data, context), spacer(6), rollParty(data), spacer(6), rollLines(data), spacer(6),
                            rollTotals(data, context), spacer(8), label(notesLine(data), 10), spacer(8)};
    if (data.taxed) {
        body.push_back(row({framed(column({centred(trKey("233"), 7, true), spacer(3), qrSymbol(context.qrText)},
                                          {.cross = CrossAxis::Center}),
                                   0.8, QMarginsF(6, 6, 6, 6))},
                           {.main = MainAxis::Center}));
        body.push_back(spacer(6));
    }
    const DocumentCompany &company = context.company;
    // Either field is enough for the frame. With both empty it is skipped, since it would
    // otherwise print as an empty border.
    if (!company.taxNumber.isEmpty() || !company.address.isEmpty()) {
        std::vector<Block> lines;
        if (!company.taxNumber.isEmpty()) {
            lines.push_back(centred(trKey("467"), 7));
            lines.push_back(spacer(3));
            lines.push_back(amountText(company.taxNumber, {.size = 7}));
        }
        if (!company.address.isEmpty()) {
            // The gap is needed only between two texts, so an address on its own starts at the top
            // of the frame.
            if (!company.taxNumber.isEmpty())
                lines.push_back(spacer(2));
            lines.push_back(centred(company.address, 7, false, kGrey));
        }
        body.push_back(framed(stretched(std::move(lines), 0), 0.5, QMarginsF(4, 4, 4, 4), kLineGrey, 3));
    }
    Section s;
    s.format = PageFormat::roll(58);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    // The barcode stays outside the padded box and so has the full roll width to itself.
    s.body = {invoiceBarcode(data.returnNumber), spacer(5),
              box(stretched(std::move(body), 0), {.padding = QMarginsF(6, 4, 6, 4)})};
    return s;
}

// The roll goes in as a single page and the A4 section as a flow. The reprint flag is not looked
// at here, because both builders handle it themselves.
Document document(const ReturnDocumentData &data, const ReturnDocumentContext &context, bool thermal)
{
    Document doc;
    if (thermal)
        doc.addPage(thermalDocument(data, context));
    else
        doc.addFlow(a4Document(data, context));
    return doc;
}

ReturnDocumentContext loadContext(const ReturnDocumentData &data)
{
    return loadContext(data, document_company::load());
}

// Turns a company header that is already loaded into the full context, so a caller that has one
// avoids a second load. The company must be set before the QR text, which is built from its name
// and tax number.
ReturnDocumentContext loadContext(const ReturnDocumentData &data, const document_company::Header &header)
{
    ReturnDocumentContext context;
    context.company = header.company;
    context.logo = header.logo;
    // The seller check applies to taxed returns only and comes before the QR work, so an untaxed
    // return can be printed without it.
    if (data.taxed)
        document_company::requireSeller(context.company);
    context.currency = loadDynamicCurrencyImage().image;
    // A sales return signed as a credit note prints the note's own QR, first print and reprint.
    std::optional<QString> signedQr = data.signedQrText;
    // The look-up happens here only if nobody has made it yet. When signedQrRead is set and the
    // text is absent, the search has already come up empty and is not repeated. A purchase return
    // or one without a number is not looked up.
    if (!signedQr && !data.signedQrRead && !data.purchase && !data.returnNumber.isEmpty())
        signedQr = ZatcaDatabase().printedQr(QString::fromLatin1(ZatcaDatabase::kCreditNoteKind), data.returnNumber);
    // A signed text wins over the composed one. The text is filled in for untaxed returns too, but
    // the layouts draw it only when the return is taxed.
    context.qrText = signedQr ? *signedQr : qrText(data, context.company);
    return context;
}

// Loads the company header first and then runs the overload below. The data is taken by value, so
// it lives in the coroutine while it is suspended.
QCoro::Task<void> print(ReturnDocumentData data)
{
    document_company::Header header = co_await document_company::loadOnWorker();
    co_await print(std::move(data), std::move(header));
}

QCoro::Task<void> print(ReturnDocumentData data, document_company::Header header)
{
    // Reads the signed QR ahead of loadContext, which would otherwise query the database directly
    // in the middle of building the context. The condition matches the one there, apart from a
    // text already present, and should change with it.
    if (!data.signedQrRead && !data.purchase && !data.returnNumber.isEmpty()) {
        // The lambda takes its own copy of the number, so the task does not depend on data while
        // it runs.
        QFuture<std::optional<QString>> reading = SqliteService::run([number = data.returnNumber] {
            return ZatcaDatabase().printedQr(QString::fromLatin1(ZatcaDatabase::kCreditNoteKind), number);
        });
        data.signedQrText = co_await reading;
        // Set even if nothing was found. Without it, loadContext would take the missing text for a
        // search not yet made and query again.
        data.signedQrRead = true;
    }
    MyServices *services = MyServices::find();
    // Without the services there is no store to read the paper settings from. The exception
    // reaches whoever awaits the task, and nothing has been printed by then.
    if (!services)
        throw std::runtime_error("No settings");
    SettingsStore &store = services->store();
    // The same store decides both the layout and the dialog's paper format, so the document and
    // the format offered come from one set of settings.
    const bool thermal = printing::thermalPaper(store);
    const ReturnDocumentContext context = loadContext(data, header);
    printing::Output options;
    options.shareFileName = shareFileName(data);
    options.dialogFormat = printing::paperDialogFormat(store);
    options.jobName = title(data) + QLatin1Char(' ') + data.returnNumber;
    // The task ends only when the output is done, so a caller that awaits it also receives errors
    // raised while printing.
    co_await printing::output(store, document(data, context, thermal), options);
}

} // namespace return_document
