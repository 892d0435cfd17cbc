/*
 * Builds the roll-paper pages of a sale as nested pdf blocks: the receipt after a sale, the
 * reprint of a saved one, and the short cashier copy. thermalReceiptPage wraps thermalReceipt in a
 * roll section, and thermalReceipt picks the layout by data.isReprint(). Both layouts fill a
 * vector from top to bottom, so the order of the push_back calls is the order on paper. No state
 * is kept between calls: what is printed comes from the SalesDocumentData and the
 * SalesDocumentContext, and conditions on them leave optional parts out. Finished vectors are
 * moved into their parent block and are not used again.
 */
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "platform/translator.h"

using namespace pdf;
using namespace sales_document::parts;

namespace sales_document {
namespace {

const QString kTearLine = QStringLiteral("- - - - - - - - - - - - -");

Block framed(Block content, double border = 0.3, const QMarginsF &padding = QMarginsF(4, 3, 4, 3))
{
    return box(std::move(content), {.padding = padding, .border = {border}});
}

Block rounded(Block content, double border, const QColor &colour, const QColor &background = {},
              const QMarginsF &padding = QMarginsF(5, 4, 5, 4))
{
    return box(std::move(content),
               {.padding = padding, .background = background, .border = {border, colour}, .radius = 5});
}

// Gives the children the full width of the column, so that centred texts and rows with parts at
// both ends spread over the whole paper and not just over their own length.
Block stretched(std::vector<Block> children, double spacing = 1)
{
    return column(std::move(children), {.cross = CrossAxis::Stretch, .spacing = spacing});
}

// Logo and company texts side by side. What is missing takes no room: a null logo drops the image
// and its gap, and without name and phone the text column is left out too.
Block companyHead(const SalesDocumentContext &c, double logoSide, double nameSize, double phoneSize)
{
    std::vector<Block> texts;
    if (!c.company.name.isEmpty())
        texts.push_back(centred(c.company.name, nameSize, true));
    if (!c.company.phone.isEmpty())
        texts.push_back(centred(c.company.phone, phoneSize));
    std::vector<Block> parts;
    if (!c.logo.isNull()) {
        parts.push_back(image(c.logo, logoSide, logoSide));
        parts.push_back(hspace(6));
    }
    // The texts take the width the logo leaves, so they are centred in that remainder and not on
    // the paper as a whole.
    if (!texts.empty())
        parts.push_back(expanded(column(std::move(texts), {.cross = CrossAxis::Stretch})));
    return row(std::move(parts), {.main = MainAxis::Center});
}

// ---- after a sale --------------------------------------------------------------------

Block afterSaleCustomer(const SalesDocumentData &d)
{
    // The caller pushes the result unconditionally, so a sale without a customer adds an empty
    // Block instead of a frame with nothing in it.
    if (!d.hasCustomer)
        return {};
    std::vector<Block> lines{label(trKey("411") + QLatin1Char(' ') + embedded(d.customerName), 8, true)};
    // The customer's tax number depends on the tax setting here; the reprint goes by the saved tax
    // amount instead.
    if (!d.customerTaxNumber.isEmpty() && d.taxEnabled)
        lines.push_back(label(trKey("467") + QStringLiteral(": ") + d.customerTaxNumber, 7));
    lines.push_back(label(trKey("187") + paymentWord(d.paymentMethod, d.cashOrNetwork), 7));
    if (!d.deliveryNumber.isEmpty())
        lines.push_back(label(trKey("444") + QStringLiteral(": ") + d.deliveryNumber, 7));
    return framed(stretched(std::move(lines)));
}

// "3 × 2.50 (unit)": one English line; in Arabic the figures stay left to right with
// the unit after them.
Block quantityLine(const SalesDocumentLine &line)
{
    const QString figures = wholeNumber(line.quantity) + QStringLiteral(" × ") + money(line.unitPrice);
    const QString unit = line.unit.isEmpty() ? QString() : QStringLiteral("(") + embedded(line.unit) + QLatin1Char(')');
    // A left-to-right line can hold figures and unit in one text. Otherwise they are separate
    // blocks, so that the direction of the unit's text cannot reorder the figures.
    if (paragraphDirection() == Qt::LeftToRight)
        return label(unit.isEmpty() ? figures : figures + QLatin1Char(' ') + unit, 7);
    // Empty blocks stand in for the gap and the unit when the line has none, which keeps the row
    // one expression.
    return row({amountText(figures, {.size = 7}), unit.isEmpty() ? Block() : hspace(3),
                unit.isEmpty() ? Block() : label(unit, 7)});
}

Block afterSaleLine(const SalesDocumentLine &line, const SalesDocumentContext &c)
{
    // The amount beside the name is price times quantity without add-ons, because those print
    // their own amounts below: 2 at 5.00 with an add-on of 3.00 shows 10.00 here. The cashier copy
    // adds the two together.
    std::vector<Block> parts{
        row({expanded(label(line.name, 8, true)), hspace(4), amountText(money(line.unitPrice * line.quantity), {.size = 8})}),
        quantityLine(line)};
    // An add-on's amount is its own price times its own quantity: 2 at 1.50 ends in "(2) = 3.00".
    // The right padding of 8 indents it from the right edge, where lines start.
    if (c.useAdditions)
        for (const InvoiceAddonsModel &addon : line.addons)
            parts.push_back(box(label(addonText(addon.addonsName) + QStringLiteral(" (") +
                                          wholeNumber(addon.addonsQuantity) + QStringLiteral(") = ") +
                                          money(addon.addonsPrice * addon.addonsQuantity),
                                      6),
                                {.padding = QMarginsF(0, 0, 8, 0)}));
    return framed(stretched(std::move(parts)));
}

// In each ring the first number is the inset and the second the line width: one ring of 1.2 on the
// edge and a thin one of 0.5 lying 6 further in.
const StampLook kAfterSaleStamp{.diameter = 70, .rings = {{0, 1.2}, {6, 0.5}}, .titleSize = 11, .amountSize = 9,
                                .signSize = 9, .dateSize = 6, .titleGap = 1, .dateGap = 1};
const StampLook kReprintStamp{.diameter = 100, .rings = {{0, 3}, {8, 2}}, .titleSize = 14, .amountSize = 10,
                              .signSize = 12, .dateSize = 8, .titleGap = 2, .dateGap = 2, .receiptDots = true};

// For blocks with a width of their own, such as a stamp or a framed QR symbol: the row takes the
// stretched width of the column and the child sits in its middle.
Block centredRow(Block child)
{
    return row({std::move(child)}, {.main = MainAxis::Center});
}

Block afterSaleReceipt(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    std::vector<Block> body{companyHead(c, 30, 10, 7), centred(title(d.taxAmount), 9, true),
                            centred(QStringLiteral("#") + d.invoiceNumber, 8), amountText(d.dateText, {.size = 7}), spacer(3)};
    body.push_back(afterSaleCustomer(d));
    for (const SalesDocumentLine &line : d.lines)
        body.push_back(afterSaleLine(line, c));
    body.push_back(spacer(3));

    // The totals are printed as they come in the data; nothing is summed here, so they need not
    // follow from the line amounts above.
    std::vector<Block> totals{centred(itemCount(d.lines.size()), 7),
                              totalsLine(trKey("191"), money(d.totalAmount), c.currency, 8, false, 12)};
    // With a taxPercentText of "15" the label ends in "(15%)". An amount of zero leaves the line
    // out.
    if (d.taxAmount > 0)
        totals.push_back(totalsLine(QStringLiteral("+ ") + trKey("465") + QStringLiteral(" (") + d.taxPercentText +
                                        QStringLiteral("%)"),
                                    money(d.taxAmount), c.currency, 8, false, 12));
    // The discount is worked out once and lives only inside this if; zero or less prints no line.
    if (const double discount = printedDiscount(d); discount > 0)
        totals.push_back(totalsLine(trKey("466"), money(discount), c.currency, 8, false, 12));
    totals.push_back(totalsLine(trKey("194"), money(d.finalAmount), c.currency, 9, true, 14));
    body.push_back(framed(stretched(std::move(totals))));

    // The QR symbol follows the tax setting and not the amount, so it is printed with tax enabled
    // even when the tax of this sale is zero.
    if (d.taxEnabled)
        body.push_back(centredRow(framed(column({centred(trKey("233"), 6), spacer(2), qrSymbol(c.qrText)},
                                                {.cross = CrossAxis::Center}))));
    // Only a cash sale is stamped as it is made, and only when the stamp is switched on in the
    // context.
    if (d.paymentMethod == QLatin1String("cash") && c.useStamp)
        body.push_back(centredRow(stamp(kAfterSaleStamp, trKey("288"), money(d.finalAmount), d.stampDate, c.currency)));

    // The company's tax number belongs to a sale that was taxed. The box is built only if this
    // line or the address fills it, so no empty frame is printed.
    const bool taxLine = !c.company.taxNumber.isEmpty() && d.taxAmount > 0;
    if (taxLine || !c.company.address.isEmpty()) {
        std::vector<Block> lines;
        if (taxLine)
            lines.push_back(centred(trKey("467") + QStringLiteral(": ") + c.company.taxNumber, 6));
        if (!c.company.address.isEmpty())
            lines.push_back(centred(c.company.address, 6));
        body.push_back(framed(stretched(std::move(lines))));
    }
    body.push_back(afterSaleFooter(c, false));
    return box(stretched(std::move(body), 2), {.padding = QMarginsF(4, 4, 4, 4)});
}

// ---- reprint ---------------------------------------------------------------------------

Block reprintCustomer(const SalesDocumentData &d)
{
    // A saved sale is judged by the customer's name, not by hasCustomer as after a sale.
    if (d.customerName.isEmpty())
        return {};
    std::vector<Block> lines{label(trKey("411") + QLatin1Char(' ') + embedded(d.customerName), 10, true)};
    // The three helpers append to lines by reference, so the order in which they are called below
    // is the order of the printed rows.
    auto taxRow = [&] {
        if (!d.customerTaxNumber.isEmpty() && d.taxAmount > 0)
            lines.push_back(label(trKey("467") + QStringLiteral(" : ") + d.customerTaxNumber, 9));
    };
    auto paymentRow = [&](const QString &word) {
        lines.push_back(row({label(trKey("187"), 9), label(word, 9, false, kGrey)}));
    };
    auto deliveryRow = [&] {
        lines.push_back(row({label(trKey("444"), 8, true), hspace(4),
                             box(label(d.deliveryNumber, 8),
                                 {.padding = QMarginsF(4, 1, 4, 1), .background = kLightGrey, .radius = 3})}));
    };
    // Cash prints tax number, payment word and then any delivery number. A deferred sale with a
    // delivery number prints that alone; without one it prints the tax number and the text of key
    // 143. Another payment method leaves just the name.
    if (d.paymentMethod == QLatin1String("cash")) {
        taxRow();
        paymentRow(paymentWord(d.paymentMethod, d.cashOrNetwork));
        if (!d.deliveryNumber.isEmpty())
            deliveryRow();
    } else if (d.paymentMethod == QLatin1String("deferred")) {
        if (!d.deliveryNumber.isEmpty()) {
            deliveryRow();
        } else {
            taxRow();
            paymentRow(trKey("143"));
        }
    }
    return rounded(stretched(std::move(lines), 2), 0.8, kLineGrey);
}

Block reprintLines(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    auto head = [](const char *key) { return centred(trKey(key), 8, true, Qt::white); };
    std::vector<TableRow> rows;
    // The cells run amount, quantity, item; the item rows, the add-on rows and the column widths
    // at the end must keep that order. The widths share 8 parts: 2, 2.4 and 3.6 make 25, 30 and 45
    // percent.
    rows.push_back({{head("189"), head("59"), label(trKey("188"), 8, true, Qt::white)}, kDarkGrey});
    int index = 0;
    for (const SalesDocumentLine &line : d.lines) {
        std::vector<Block> name{label(line.name, 8, true)};
        if (!line.unit.isEmpty())
            name.push_back(label(trKey("158") + QLatin1Char(' ') + embedded(line.unit), 7, false, kGrey));
        // The saved amount of the line is printed as it stands, while the after-sale receipt
        // multiplies price and quantity itself.
        rows.push_back({{amountText(money(line.amount), {.size = 8, .bold = true}), centred(wholeNumber(line.quantity), 8),
                         column(std::move(name), {.cross = CrossAxis::Stretch})},
                        index % 2 ? QColor(Qt::white) : kNearWhite});
        // Counts items only, so that the two backgrounds alternate from item to item however many
        // add-on rows lie between. It has to stand before the continue, or the colour would stop
        // changing when add-ons are switched off.
        ++index;
        if (!c.useAdditions)
            continue;
        // Add-on rows follow their item directly, set apart by the pale blue ground and the
        // indent; the plus sign marks the amount as an extra.
        for (const InvoiceAddonsModel &addon : line.addons)
            rows.push_back(
                {{amountText(QStringLiteral("+") + money(addon.addonsPrice * addon.addonsQuantity), {.size = 7, .color = kBlue}),
                  centred(wholeNumber(addon.addonsQuantity), 7, false, kGrey),
                  box(pdf::text(addonText(addon.addonsName), {.size = 7, .italic = true, .color = kBlue},
                                textOptions()),
                      {.padding = QMarginsF(0, 0, 12, 0)})},
                 kPaleBlue});
    }
    TableStyle style;
    style.outer = {1, Qt::black};
    style.radius = 5;
    style.cellPadding = QMarginsF(2, 3, 2, 3);
    style.headerRows = 1;
    // A little more room for the quantity than 2 : 2 : 4, so its heading is not broken
    // on the 58 mm roll.
    return table({ColumnWidth::flex(2), ColumnWidth::flex(2.4), ColumnWidth::flex(3.6)}, std::move(rows), style);
}

Block reprintReceipt(const SalesDocumentData &d, const SalesDocumentContext &c)
{
    const Block titleBar = box(
        row({expanded(label(title(d.taxAmount), 10, true)),
             box(label(QStringLiteral("#") + d.invoiceNumber, 9, true, Qt::white),
                 {.padding = QMarginsF(5, 1, 5, 1), .background = kDarkGrey, .radius = 4})}),
        {.padding = QMarginsF(5, 3, 5, 3), .background = kLightGrey, .radius = 4});
    // The head box holds company, title bar and date. The customer block may be empty, as after a
    // sale.
    std::vector<Block> body{
        box(stretched({companyHead(c, 35, 11, 8), spacer(3), titleBar, spacer(2), amountText(d.dateText, {.size = 9, .bold = true})}),
            {.padding = QMarginsF(5, 5, 5, 5), .border = {1.2}, .radius = 6}),
        reprintCustomer(d), reprintLines(d, c)};

    const QColor grey = kDarkGrey;
    std::vector<Block> totals{
        centredRow(box(label(itemCount(d.lines.size()), 8, true),
                       {.padding = QMarginsF(6, 1, 6, 1), .background = kLightGrey, .radius = 4})),
        totalsLine(trKey("191"), money(d.totalAmount), c.currency, 8, false, 10, grey)};
    if (d.taxAmount > 0)
        totals.push_back(totalsLine(QStringLiteral("+ ") + trKey("465") + QStringLiteral(" (") + d.taxPercentText +
                                        QStringLiteral("%)"),
                                    money(d.taxAmount), c.currency, 8, false, 10, grey));
    if (const double discount = printedDiscount(d); discount > 0)
        totals.push_back(totalsLine(trKey("466"), money(discount), c.currency, 8, false, 10, kRed));
    totals.push_back(box(totalsLine(trKey("194"), money(d.finalAmount), c.currency, 9, true, 12, Qt::white),
                         {.padding = QMarginsF(4, 2, 4, 2), .background = kDarkGrey, .radius = 3}));
    body.push_back(rounded(stretched(std::move(totals), 2), 1, kLineGrey));

    // On a reprint the saved tax amount decides on the QR symbol, not the tax setting.
    if (d.taxAmount != 0)
        body.push_back(centredRow(rounded(column({centred(trKey("233"), 7, true), spacer(3), qrSymbol(c.qrText)},
                                                 {.cross = CrossAxis::Center}),
                                          0.8, Qt::black)));
    // A deferred sale is stamped once something has been paid: the stamp carries the payment
    // status, the amount paid so far and the date of the first payment. The cash stamp below tests
    // another method, so at most one is printed.
    if (d.paymentMethod == QLatin1String("deferred") && d.paidAmount > 0 && d.hasPayments)
        body.push_back(centredRow(stamp(kReprintStamp, paymentStatus(d.finalAmount, d.paidAmount), money(d.paidAmount),
                                        d.firstPaymentDate, c.currency)));
    // useStamp is not asked here: a reprinted cash sale carries its stamp either way.
    if (d.paymentMethod == QLatin1String("cash"))
        body.push_back(centredRow(stamp(kReprintStamp, trKey("288"), money(d.finalAmount), d.stampDate, c.currency)));

    const bool taxLine = !c.company.taxNumber.isEmpty() && d.taxAmount > 0;
    if (taxLine || !c.company.address.isEmpty()) {
        std::vector<Block> lines;
        if (taxLine) {
            lines.push_back(centred(trKey("467"), 7));
            lines.push_back(centred(c.company.taxNumber, 7));
        }
        if (!c.company.address.isEmpty())
            lines.push_back(centred(c.company.address, 7, false, kGrey));
        body.push_back(rounded(stretched(std::move(lines)), 0.5, kLineGrey));
        body.push_back(reprintFooter(c, false, true));
    }
    return box(stretched(std::move(body), 4), {.padding = QMarginsF(6, 4, 6, 4)});
}

} // namespace

Block thermalReceipt(const SalesDocumentData &data, const SalesDocumentContext &context)
{
    std::vector<Block> parts;
    // The barcode goes above either layout, outside the padding of the receipt itself.
    if (context.useInvoiceBarcode) {
        parts.push_back(box(invoiceBarcode(data.invoiceNumber), {.padding = QMarginsF(0, 4, 0, 0)}));
        parts.push_back(spacer(5));
    }
    parts.push_back(data.isReprint() ? reprintReceipt(data, context) : afterSaleReceipt(data, context));
    return column(std::move(parts), {.cross = CrossAxis::Stretch});
}

Section thermalReceiptPage(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm)
{
    Section s;
    s.format = PageFormat::roll(widthMm);
    s.theme.face = FontFace::BoldOnly;
    s.body = {thermalReceipt(data, context)};
    return s;
}

// A short control copy: company name, invoice number and date, one framed row an item, the final
// amount and a tear line. It has no tax, discount or QR part.
Section cashierCopyPage(const SalesDocumentData &d, const SalesDocumentContext &c, double widthMm)
{
    std::vector<Block> head;
    if (!c.company.name.isEmpty())
        head.push_back(centred(c.company.name, 9, true));
    // This heading is chosen by the arabic flag of the context and does not go through trKey.
    head.push_back(centred(c.arabic ? QStringLiteral("نسخة الكاشير") : QStringLiteral("Cashier Copy"), 8));
    head.push_back(row({label(QStringLiteral("#") + d.invoiceNumber, 7), amountText(d.dateText, {.size = 7})},
                       {.main = MainAxis::SpaceBetween}));
    std::vector<Block> body{framed(stretched(std::move(head)), 0.5)};
    // Add-ons get no rows here, so their total is folded into the line: 2 at 5.00 with add-ons of
    // 3.00 shows 13.00.
    for (const SalesDocumentLine &line : d.lines)
        body.push_back(framed(row({expanded(label(line.name, 7)), hspace(4), label(wholeNumber(line.quantity), 7),
                                   hspace(8), amountText(money(line.unitPrice * line.quantity + line.addonsTotal), {.size = 7})})));
    body.push_back(framed(row({label(trKey("194"), 9, true), amountWithSign(money(d.finalAmount), c.currency, 9, true, 9)},
                              {.main = MainAxis::SpaceBetween}),
                          0.5));
    body.push_back(centred(kTearLine, 6));

    Section s;
    s.format = PageFormat::roll(widthMm);
    s.theme.face = FontFace::BoldOnly;
    s.body = {box(stretched(std::move(body), 2), {.padding = QMarginsF(4, 4, 4, 4)})};
    return s;
}

} // namespace sales_document
