/*
 * Builds the A4 sales invoice as one Section: a header callback, then a body list of customer
 * block, line table, summary row and footer. isReprint() picks between two looks, a plain one
 * after a sale and a boxed grey one for a reprint, and each look has its own rules for which parts
 * appear. The builders share no state: a4Invoice hands them the document data, the context or
 * both, and puts together what they return. A part that does not apply is left out of its column
 * or comes back as an empty Block.
 */
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "platform/translator.h"

using namespace pdf;
using namespace sales_document::parts;

namespace sales_document {
namespace {

// ---- page header ------------------------------------------------------------------

Block afterSaleHeader(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    // Each company line is added only when it has text, so a missing address or phone closes up
    // instead of leaving a blank line.
    std::vector<Block> company;
    if (!c.company.name.isEmpty())
        company.push_back(label(c.company.name, 14, true));
    if (!c.company.address.isEmpty())
        company.push_back(label(c.company.address, 8));
    if (!c.company.phone.isEmpty())
        company.push_back(label(c.company.phone, 8));

    // The date asks for Align::End and the two labels for Align::Left, yet all three end up on the
    // left, because textOptions and amountText turn End into Left.
    std::vector<Block> heading{label(title(d.taxAmount), 12, true, {}, Align::Left),
                               label(QStringLiteral("#") + d.invoiceNumber, 10, false, {}, Align::Left),
                               amountText(d.dateText, {.size = 8}, Align::End)};
    // The tax number needs both a stored number and a tax amount above zero, the same test title()
    // uses, so it never stands under the untaxed title.
    if (!c.company.taxNumber.isEmpty() && d.taxAmount > 0)
        heading.push_back(label(trKey("184") + c.company.taxNumber, 7, false, {}, Align::Left));

    std::vector<Block> parts;
    if (!c.logo.isNull()) {
        parts.push_back(image(c.logo, 50, 50));
        parts.push_back(hspace(12));
    }
    // The company column is added even when it is empty: being the expanded child, it takes up the
    // free width and keeps the heading at the far end of the row.
    parts.push_back(expanded(column(std::move(company), {.cross = CrossAxis::Start})));
    parts.push_back(hspace(12));
    parts.push_back(column(std::move(heading), {.cross = CrossAxis::End}));
    return column({row(std::move(parts)), spacer(8), divider(0.5), spacer(8)}, {.cross = CrossAxis::Stretch});
}

Block infoLine(const QColor &bar, const QString &key, const QString &value)
{
    return barLine(bar, key, value, 5);
}

// The info panel and the company box share the width 3 to 2 after the fixed gap of 20. The company
// box here holds logo, name and address; the phone is left to the footer.
Block reprintHeader(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    std::vector<Block> info{infoLine(kDarkGrey, trKey("210"), d.invoiceNumber),
                            infoLine(kGrey, trKey("183"), d.dateText)};
    if (!c.company.taxNumber.isEmpty() && d.taxAmount > 0)
        info.push_back(infoLine(kLineGrey, trKey("184"), c.company.taxNumber));
    const Block right = column(
        {box(label(title(d.taxAmount), 14, true, Qt::white),
             {.padding = QMarginsF(12, 5, 12, 5), .background = kDarkGrey, .radius = 6}),
         spacer(8),
         box(column(std::move(info), {.cross = CrossAxis::Start, .spacing = 3}),
             {.padding = QMarginsF(8, 6, 8, 6), .background = kNearWhite, .border = {0.5, kLineGrey}, .radius = 4})},
        {.cross = CrossAxis::Start});

    std::vector<Block> company;
    if (!c.logo.isNull()) {
        company.push_back(box(image(c.logo, 50, 50), {.padding = QMarginsF(2, 2, 2, 2), .border = {0.5, kLineGrey}}));
        company.push_back(spacer(6));
    }
    if (!c.company.name.isEmpty())
        company.push_back(centred(c.company.name, 12, true, kDarkGrey));
    if (!c.company.address.isEmpty())
        company.push_back(centred(c.company.address, 7, false, kGrey));
    // Stays an empty Block when there is neither logo, name nor address, so no empty frame is
    // drawn. The row below still gets its second child and the 3 to 2 split holds.
    Block left;
    if (!company.empty())
        left = box(column(std::move(company), {.cross = CrossAxis::Center}),
                   {.padding = QMarginsF(10, 8, 10, 8), .border = {0.5, kLineGrey}, .radius = 6});

    return column({row({expanded(right, 3), hspace(20), expanded(column({left}, {.cross = CrossAxis::End}), 2)},
                       {.cross = CrossAxis::Start}),
                   spacer(8), divider(2, kDarkGrey), spacer(12)},
                  {.cross = CrossAxis::Stretch});
}

// ---- customer block -----------------------------------------------------------------

// A key that ends without a blank gets one before its value.
QString withSpace(const QString &key)
{
    return key.endsWith(QLatin1Char(' ')) ? key : key + QLatin1Char(' ');
}

// Everything goes into one rich text paragraph, so long content wraps as a sentence would. Without
// a customer the whole block is dropped, and the payment method and delivery number go with it.
Block afterSaleCustomer(const SalesDocumentData &d)
{
    if (!d.hasCustomer)
        return {};
    const TextStyle bold{.size = 8, .bold = true};
    const TextStyle plain{.size = 8};
    const QString gap = QStringLiteral("     ");
    std::vector<Span> spans{{trKey("411"), bold}, {embedded(d.customerName), plain}};
    // Follows the tax switch, not the tax amount: on a sale with tax enabled the customer's number
    // prints even if the tax comes to zero. embedded() keeps the digits in order beside the label.
    if (!d.customerTaxNumber.isEmpty() && d.taxEnabled)
        spans.push_back({gap + withSpace(trKey("412")) + embedded(d.customerTaxNumber), plain});
    spans.push_back({gap + trKey("187") + paymentWord(d.paymentMethod, d.cashOrNetwork), plain});
    if (!d.deliveryNumber.isEmpty())
        spans.push_back({gap + trKey("444") + QStringLiteral(": ") + d.deliveryNumber, plain});
    return box(richText(std::move(spans), textOptions()), {.padding = QMarginsF(6, 5, 6, 5), .border = {0.3}});
}

// Unlike afterSaleCustomer this returns its box even when no line was added, and it tests each
// field by itself instead of hasCustomer. An invoice without a customer name can therefore still
// show payment and delivery.
Block reprintCustomer(const SalesDocumentData &d)
{
    std::vector<Block> lines;
    if (!d.customerName.isEmpty())
        lines.push_back(keyedLine(trKey("411"), d.customerName));
    // Tax number, payment badge and delivery number appear for these two stored words only; with
    // another method the block shows the name alone.
    if (d.paymentMethod == QLatin1String("cash") || d.paymentMethod == QLatin1String("deferred")) {
        if (!d.customerTaxNumber.isEmpty() && d.taxAmount > 0)
            lines.push_back(keyedLine(trKey("412"), d.customerTaxNumber));
        Block key = label(trKey("187").trimmed(), 8, true, kDarkGrey);
        Block badge = box(label(paymentWord(d.paymentMethod, d.cashOrNetwork), 8, true, kDarkGrey),
                          {.padding = QMarginsF(6, 1, 6, 1), .background = kLightGrey, .radius = 4});
        // The key reads before its badge in either language.
        lines.push_back(paragraphDirection() == Qt::LeftToRight ? row({badge, hspace(4), key})
                                                                : row({key, hspace(4), badge}));
        if (!d.deliveryNumber.isEmpty())
            lines.push_back(keyedLine(trKey("444"), d.deliveryNumber));
    }
    return box(row({box({.width = 4, .height = 40, .background = kDarkGrey}), hspace(10),
                    expanded(column(std::move(lines), {.cross = CrossAxis::Start, .spacing = 3}))}),
               {.padding = QMarginsF(8, 6, 0, 6), .background = kNearWhite, .radius = 4});
}

// ---- line table --------------------------------------------------------------------

Block cell(const QString &text, double size, bool bold = false, const QColor &color = {}, bool italic = false)
{
    // The qualification is needed because the parameter named text hides the function of that
    // name.
    return pdf::text(text, {.size = size, .bold = bold, .italic = italic, .color = color}, textOptions(Align::Center));
}

// Builds head row, product rows with their add-on rows, and a closing count row. The cells are
// always in the order amount, unit price, quantity, unit, name, number; the head keys and both
// width lists follow the same order, so a column has to be moved in all of them together.
Block lineTable(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    const bool reprint = d.isReprint();
    std::vector<TableRow> rows;
    const double headSize = reprint ? 8 : 7;
    const QColor headColour = reprint ? QColor(Qt::white) : QColor();
    TableRow head;
    for (const char *key : {"189", "58", "59", "197", "188"})
        head.cells.push_back(cell(trKey(key), headSize, true, headColour));
    head.cells.push_back(cell(QStringLiteral("#"), headSize, true, headColour));
    if (reprint)
        head.background = kDarkGrey;
    rows.push_back(std::move(head));

    // Counts products only. A first product with two add-ons takes three rows, and the next
    // product is still number 2.
    int number = 0;
    for (const SalesDocumentLine &line : d.lines) {
        ++number;
        TableRow r;
        if (reprint) {
            r.cells = {amountText(money(line.amount), {.size = 7, .bold = true}), amountText(money(line.unitPrice), {.size = 7}), cell(wholeNumber(line.quantity), 7),
                       cell(line.unit, 7), label(line.name, 7),
                       row({box(cell(QString::number(number), 7), {.width = 16, .height = 16, .background = kLightGrey,
                                                                  .radius = 3, .alignment = Alignment{}})},
                           {.main = MainAxis::Center})};
            // Shading follows the product number, not the row position: 1 is white, 2 near-white,
            // 3 white. Add-on rows have their own colour and so do not upset the alternation.
            r.background = number % 2 ? QColor(Qt::white) : kNearWhite;
        } else {
            r.cells = {amountText(money(line.amount), {.size = 7}), amountText(money(line.unitPrice), {.size = 7}), cell(wholeNumber(line.quantity), 7),
                       cell(line.unit, 7), cell(line.name, 7), cell(QString::number(number), 7)};
        }
        rows.push_back(std::move(r));
        // With additions switched off the add-ons are not listed, and the product row prints the
        // same line.amount as it would with them on.
        if (!c.useAdditions)
            continue;
        for (const InvoiceAddonsModel &addon : line.addons) {
            const QColor colour = reprint ? kGrey : QColor();
            // The first cell is worked out here: a price of 2.5 with quantity 3 prints an amount
            // of 7.5. The number cell stays empty, since an add-on belongs to the product above
            // it.
            TableRow a{{amountText(money(addon.addonsPrice * addon.addonsQuantity), {.size = 6, .color = colour}),
                        amountText(money(addon.addonsPrice), {.size = 6, .color = colour}),
                        cell(wholeNumber(addon.addonsQuantity), 6, false, colour),
                        cell(reprint ? QStringLiteral("--") : QString(), 6, false, colour),
                        cell(addonText(addon.addonsName), 6, false, colour, reprint), cell({}, 6)}};
            if (reprint)
                a.background = kBlueGrey;
            rows.push_back(std::move(a));
        }
    }

    // The number of products, without add-on rows, so it equals the last number printed in the
    // table.
    const QString count = QString::number(d.lines.size());
    if (reprint) {
        // itemCount() gives words and number in one text, such as "Items: 3". Cutting at the first
        // colon leaves "Items", and the number goes into its own badge. The four empty blocks push
        // both under the name and number columns.
        rows.push_back({{Block(), Block(), Block(), Block(), cell(itemCount(d.lines.size()).section(QLatin1Char(':'), 0, 0), 7, true),
                         row({box(cell(count, 7, true, Qt::white), {.width = 20, .height = 16, .background = kDarkGrey,
                                                                   .radius = 4, .alignment = Alignment{}})},
                             {.main = MainAxis::Center})},
                        kLightGrey});
    } else {
        // The plain look puts the number first and the words second, in the first two cells of the
        // row.
        rows.push_back({{cell(count, 7, true), cell(itemCount(d.lines.size()).section(QLatin1Char(':'), 0, 0), 7, true)}});
    }

    TableStyle style;
    if (reprint) {
        style.outer = {0.5, kLineGrey};
        style.inner = {0.3, kLineGrey};
        style.radius = 6;
    } else {
        style = TableStyle::grid(0.3);
    }
    style.cellPadding = QMarginsF(3, 3, 3, 3);
    // Counts the head pushed first into rows, so nothing may be inserted before it.
    style.headerRows = 1;
    // One weight per cell of a row, in cell order. They add up to 8.5 for a reprint and to 8 after
    // a sale, where the name column with 3 is the widest.
    const std::vector<ColumnWidth> widths =
        reprint ? std::vector<ColumnWidth>{ColumnWidth::flex(2.5), ColumnWidth::flex(1), ColumnWidth::flex(1),
                                           ColumnWidth::flex(1), ColumnWidth::flex(2.5), ColumnWidth::flex(0.5)}
                : std::vector<ColumnWidth>{ColumnWidth::flex(1.5), ColumnWidth::flex(1), ColumnWidth::flex(1),
                                           ColumnWidth::flex(1), ColumnWidth::flex(3), ColumnWidth::flex(0.5)};
    return table(widths, std::move(rows), style);
}

// ---- summary row -------------------------------------------------------------------

const TotalsBoxLook kReprintTotalsLook{.chipAlign = MainAxis::Start, .chipPadding = QMarginsF(8, 2, 8, 2),
                                        .chipRadius = 4, .lineSize = 8, .lineSignSize = 10, .lineGap = 4, .ruleGap = 5,
                                        .finalSize = 9, .finalSignSize = 12, .finalPadding = QMarginsF(5, 3, 5, 3),
                                        .finalRadius = 3, .spacing = 2, .padding = QMarginsF(6, 6, 6, 6), .radius = 6};

// Both looks print total, tax, discount and net in that order, leaving out tax when showsTax() is
// false and the discount when it comes to zero. The reprint only collects label and amount pairs;
// the after-sale box is laid out here line by line.
Block totalsBox(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    if (d.isReprint()) {
        std::vector<TotalsBoxLine> lines{{trKey("198"), money(d.totalAmount)}};
        if (showsTax(d))
            lines.push_back({trKey("205").trimmed(), money(d.taxAmount)});
        // The discount is what the printed figures imply, not the stored discountAmount, so the
        // lines add up on paper: total 100, tax 15 and net 110 give 5. The minus sign is added to
        // the text because printedDiscount() is never negative.
        if (const double discount = printedDiscount(d); discount > 0)
            lines.push_back({trKey("199"), QStringLiteral("-") + money(discount)});
        // The parts:: prefix is required: the function being defined hides the one of the same
        // name that the using directive brings in, and lookup would stop here.
        return parts::totalsBox(kReprintTotalsLook, lines, {trKey("200"), money(d.finalAmount)}, c.currency);
    }
    std::vector<Block> lines;
    lines.push_back(totalsLine(trKey("198"), money(d.totalAmount), c.currency, 8, false, 12));
    if (showsTax(d)) {
        // Each rule is added together with the line it precedes, so a skipped tax or discount
        // leaves no doubled rule behind.
        lines.push_back(divider(0.5, Qt::black, 4));
        lines.push_back(totalsLine(trKey("205").trimmed(), money(d.taxAmount), c.currency, 8, false, 12));
    }
    if (const double discount = printedDiscount(d); discount > 0) {
        lines.push_back(divider(0.5, Qt::black, 4));
        lines.push_back(totalsLine(trKey("199"), QStringLiteral("-") + money(discount), c.currency, 8, false, 12));
    }
    lines.push_back(divider(0.5, Qt::black, 4));
    lines.push_back(totalsLine(trKey("200"), money(d.finalAmount), c.currency, 9, true, 14));
    return box(column(std::move(lines), {.cross = CrossAxis::Stretch, .spacing = 2}),
               {.padding = QMarginsF(6, 6, 6, 6), .width = 180, .border = {0.3}});
}

// Each ring is an inset from the edge and a line width. With a diameter of 90 the second ring, at
// inset 8, is 74 across.
const StampLook kAfterSaleStamp{.diameter = 90, .rings = {{0, 1.5}, {8, 0.5}}, .titleSize = 14, .amountSize = 10,
                                .signSize = 10, .dateSize = 7, .titleGap = 4, .dateGap = 2};
// The three rings are 130, 114 and 90 across, and the dots that reprintDots switches on are
// centred between the inner two.
const StampLook kReprintStamp{.diameter = 130, .rings = {{0, 3}, {8, 2}, {20, 1}}, .titleSize = 18, .amountSize = 10,
                              .signSize = 14, .dateSize = 8, .titleGap = 6, .dateGap = 4, .reprintDots = true};

// After a sale only cash is stamped, and only if the setting is on. A reprint does not look at the
// setting: cash gets the full amount, deferred the amount paid so far.
Block paymentStamp(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    if (!d.isReprint()) {
        if (d.paymentMethod == QLatin1String("cash") && c.useStamp)
            return stamp(kAfterSaleStamp, trKey("288"), money(d.finalAmount), d.stampDate, c.currency);
        return {};
    }
    // Needs a recorded payment as well as a paid amount, because firstPaymentDate is filled only
    // when the invoice has payments. Final 100 with 40 paid stamps 40 with the partly paid wording
    // from paymentStatus().
    if (d.paymentMethod == QLatin1String("deferred") && d.paidAmount > 0 && d.hasPayments)
        return stamp(kReprintStamp, paymentStatus(d.finalAmount, d.paidAmount), money(d.paidAmount), d.firstPaymentDate,
                     c.currency);
    if (d.paymentMethod == QLatin1String("cash"))
        return stamp(kReprintStamp, trKey("288"), money(d.finalAmount), d.stampDate, c.currency);
    return {};
}

// With zero tax neither look prints a code. The after-sale look drops the block altogether, while
// a reprint keeps the 66 by 66 frame and leaves it empty, so the summary row holds its shape.
Block qrBlock(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    if (!d.isReprint()) {
        if (d.taxAmount == 0)
            return {};
        return box(qrSymbol(c.qrText), {.padding = QMarginsF(2, 2, 2, 2), .border = {0.3}});
    }
    return box(d.taxAmount == 0 ? Block() : qrSymbol(c.qrText),
               {.padding = QMarginsF(3, 3, 3, 3), .width = 66, .height = 66, .border = {0.5, kLineGrey}, .radius = 4,
                .alignment = Alignment{}});
}

Block summary(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    return row({totalsBox(d, c), paymentStamp(d, c), qrBlock(d, c)},
               {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start});
}

} // namespace

Section a4Invoice(const SalesDocumentData &data, const SalesDocumentContext &context)
{
    Section s;
    s.format = PageFormat::a4(data.isReprint() ? 15 : 50);
    s.theme.face = FontFace::BoldOnly;
    // Fixed for every language: the page layout is not mirrored for English. Only the text inside
    // the blocks follows the language, through paragraphDirection().
    s.theme.direction = Qt::RightToLeft;
    // Data and context are captured by value, since the callback is kept in the Section and may
    // run after the caller's objects are gone. It builds its blocks when it is called, so it uses
    // the language set at that moment, whereas the body below is built at once.
    s.header = [data, context](const PageContext &) {
        std::vector<Block> parts;
        if (context.useInvoiceBarcode) {
            parts.push_back(invoiceBarcode(data.invoiceNumber));
            parts.push_back(spacer(5));
        }
        parts.push_back(data.isReprint() ? reprintHeader(data, context) : afterSaleHeader(data, context));
        return column(std::move(parts), {.cross = CrossAxis::Stretch});
    };
    s.body = {data.isReprint() ? reprintCustomer(data) : afterSaleCustomer(data),
              spacer(8),
              lineTable(data, context),
              spacer(8),
              summary(data, context),
              spacer(8),
              data.isReprint() ? reprintFooter(context, true, true) : afterSaleFooter(context, true)};
    return s;
}

} // namespace sales_document
