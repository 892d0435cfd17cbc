/*
 * Holds the figures, wording and building blocks the sales documents are put together from.
 * Amounts become text through money(), and discount and payment status are decided in whole cents
 * so that they agree with the printed figures. Text blocks pass through textOptions() or
 * amountText(), which fix alignment and reading direction. The larger pieces, such as tables,
 * totals, footers and stamp, are built from the small ones and styled by the look structures they
 * receive. The current language is read from the shared Translator on each call, so it must be set
 * before blocks are built.
 */
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"

#include "core/functions/money.h"
#include "platform/translator.h"

#include <cmath>

using namespace pdf;

namespace sales_document {

QString money(double amount)
{
    // The one rounding of money, the QR code's and the e-invoice's too.
    return money_round::text(amount);
}

namespace {

// The printed amount in cents, read back from its text so it is what paper shows.
qint64 printedCents(double amount)
{
    return std::llround(money(amount).toDouble() * 100);
}

} // namespace

// A reprint shows the tax line only for an amount above zero. After a sale the switch decides, so
// a tax of zero can have a line of its own.
bool showsTax(const SalesDocumentData &data)
{
    return data.isReprint() ? data.taxAmount > 0 : data.taxEnabled;
}

// Works backwards from the printed figures: 10000 + 1500 - 11000 cents is 500, a discount of 5.
// Tax counts only if its line is shown, as the reader adds up what is on the paper. A zero or
// negative result gives 0, which callers take as no discount line.
double printedDiscount(const SalesDocumentData &data)
{
    const qint64 cents = printedCents(data.totalAmount) + (showsTax(data) ? printedCents(data.taxAmount) : 0)
        - printedCents(data.finalAmount);
    return cents > 0 ? double(cents) / 100 : 0.0;
}

// Drops the fraction without rounding, so 2.9 prints as "2". Infinity and NaN are caught first
// because converting them to an integer is undefined.
QString wholeNumber(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(quantity)));
}

// Text without a "T" comes back whole, and a missing value gives an empty string.
QString datePart(const std::optional<QString> &createdAt)
{
    return createdAt ? createdAt->section(QLatin1Char('T'), 0, 0) : QString();
}

// The second argument matters for cash only. Any method other than "cash", an empty one included,
// gets the deferred wording.
QString paymentWord(const QString &method, const QString &cashOrNetwork)
{
    if (method == QLatin1String("cash"))
        return trKey(cashOrNetwork == QLatin1String("cash_payment") ? "292" : "442");
    return trKey("143");
}

QString paymentStatus(double finalAmount, double paidAmount)
{
    // In the cents printed: stored amounts carry binary fractions (an edit recomputes
    // them), and a net of 47.725 is paid in full by the 47.73 the paper asks for.
    const qint64 net = std::llround(money_round::cents(finalAmount) * 100);
    // Both sides are rounded before they are compared, so equality is exact: 100 against 40
    // compares 10000 with 4000 and falls to the partly paid branch.
    const qint64 paid = std::llround(money_round::cents(paidAmount) * 100);
    if (net == paid)
        return trKey("288");
    if (paid < net)
        return trKey("289");
    // Reached only when more was paid than the net amount.
    return trKey("143");
}

namespace parts {

// Only "en" reads left to right; every other language code, an unset one too, gives right to left.
Qt::LayoutDirection paragraphDirection()
{
    return Translator::instance().language() == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft;
}

namespace {

// Turns the logical sides into fixed ones for a right-to-left page, in every language. Left, Right
// and Center pass through unchanged, so a caller can still name a physical side.
Align physical(Align align)
{
    switch (align) {
    case Align::Start: return Align::Right;
    case Align::End: return Align::Left;
    default: return align;
    }
}

} // namespace

TextOptions textOptions(Align align)
{
    return {.align = physical(align), .direction = paragraphDirection()};
}

// Always left to right, even in an Arabic document: in a right-to-left paragraph the leading minus
// of "-5.00" would move to the other end of the number.
Block amountText(const QString &amount, const TextStyle &style, Align align)
{
    return pdf::text(amount, style, {.align = physical(align), .direction = Qt::LeftToRight});
}

// Wraps a value in invisible direction marks so that it keeps its own order inside a label of the
// other direction. An empty name comes back as two marks and is no longer empty, so test for
// emptiness before calling this.
QString embedded(const QString &name)
{
    // One right-to-left letter anywhere in the name is enough to treat the whole name as such.
    bool rightToLeft = false;
    for (const QChar c : name)
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) {
            rightToLeft = true;
            break;
        }
    // Figures after an Arabic label would otherwise turn round ("01-03-2026").
    if (!rightToLeft)
        return QChar(0x200E) + name + QChar(0x200E);
    // The closing mark takes the paragraph's direction, so punctuation or digits after the name
    // follow the paragraph and do not join the name.
    return name + (paragraphDirection() == Qt::LeftToRight ? QChar(0x200E) : QChar(0x200F));
}

// The key is trimmed and given exactly one blank, so it does not matter whether the translation
// ends with one.
Block keyedLine(const QString &key, const QString &value)
{
    return richText({{key.trimmed() + QLatin1Char(' '), {.size = 8, .bold = true, .color = kDarkGrey}},
                     {embedded(value), {.size = 8, .color = kGrey}}},
                    textOptions());
}

Block barLine(const QColor &bar, const QString &key, const QString &value, double gap)
{
    return row({box({.width = 3, .height = 12, .background = bar}), hspace(gap), keyedLine(key, value)});
}

Block tableCell(const QString &text, double size, bool bold, const QColor &color)
{
    return pdf::text(text, {.size = size, .bold = bold, .color = color}, textOptions(Align::Center));
}

Block badgeCell(const QString &text, const QColor &background, const QColor &color, double width)
{
    // The badge keeps its fixed width, and the surrounding row centres it in the cell.
    return row({box(tableCell(text, 7, true, color),
                    {.width = width, .height = 16, .background = background, .radius = 3, .alignment = Alignment{}})},
               {.main = MainAxis::Center});
}

// These six cells must stay in step with the cells of lineTableRow() and the widths in
// lineTable().
TableRow lineTableHead()
{
    TableRow head;
    for (const char *key : {"189", "58", "59", "197", "188"})
        head.cells.push_back(tableCell(trKey(key), 8, true, Qt::white));
    head.cells.push_back(tableCell(QStringLiteral("#"), 8, true, Qt::white));
    head.background = kDarkGrey;
    return head;
}

TableRow lineTableRow(int number, const QString &name, const QString &unit, double quantity, double unitPrice,
                      double amount)
{
    TableRow r;
    r.cells = {amountText(money(amount), {.size = 7, .bold = true}), amountText(money(unitPrice), {.size = 7}),
               tableCell(wholeNumber(quantity), 7), tableCell(unit, 7), label(name, 7),
               badgeCell(QString::number(number), kLightGrey, {}, 16)};
    // Odd numbers are white and even ones near-white, so the number passed in sets the shading as
    // well as the badge.
    r.background = number % 2 ? QColor(Qt::white) : kNearWhite;
    return r;
}

// The first entry of rows has to be the head, because headerRows is 1, and each row should carry
// six cells to match the widths.
Block lineTable(std::vector<TableRow> rows, double radius, double padding)
{
    TableStyle style;
    style.outer = {0.5, kLineGrey};
    style.inner = {0.3, kLineGrey};
    style.radius = radius;
    style.cellPadding = QMarginsF(padding, padding, padding, padding);
    style.headerRows = 1;
    return table({ColumnWidth::flex(2.5), ColumnWidth::flex(1), ColumnWidth::flex(1), ColumnWidth::flex(1),
                  ColumnWidth::flex(2.5), ColumnWidth::flex(0.5)},
                 std::move(rows), style);
}

Block totalsBox(const TotalsBoxLook &look, const std::vector<TotalsBoxLine> &lines, const TotalsBoxLine &net,
                const QImage &sign)
{
    std::vector<Block> parts;
    parts.push_back(row({box(label(trKey("229"), 8, true, kDarkGrey),
                             {.padding = look.chipPadding, .background = kLightGrey, .radius = look.chipRadius})},
                        {.main = look.chipAlign}));
    parts.push_back(spacer(4));
    // A rule goes before every line but the first. With no lines at all the box goes from its
    // caption straight to the heavy rule and the net amount.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            parts.push_back(divider(0.3, kLineGrey, look.lineGap));
        parts.push_back(totalsLine(lines[i].label, lines[i].amount, sign, look.lineSize, false, look.lineSignSize,
                                   kDarkGrey));
    }
    parts.push_back(divider(1, kMidGrey, look.ruleGap));
    parts.push_back(box(totalsLine(net.label, net.amount, sign, look.finalSize, true, look.finalSignSize, Qt::white),
                        {.padding = look.finalPadding, .background = kDarkGrey, .radius = look.finalRadius}));
    return box(column(std::move(parts), {.cross = CrossAxis::Stretch, .spacing = look.spacing}),
               {.padding = look.padding, .width = 180, .background = kNearWhite, .border = {0.5, kLineGrey},
                .radius = look.radius});
}

// The phone badge and the space above it are added together, so without a phone the dots follow
// the thanks line directly. Rounding each dot by half its size makes it a circle.
Block thanksFooter(const ThanksFooterLook &look, const QString &phone)
{
    std::vector<Block> parts{row({box({.width = 30, .height = 1, .background = kLineGrey}), hspace(look.ruleGap),
                                  box({.width = 50, .height = 1, .background = kDarkGrey}), hspace(look.ruleGap),
                                  box({.width = 30, .height = 1, .background = kLineGrey})},
                                 {.main = MainAxis::Center}),
                             spacer(look.thanksGap), centred(trKey("195"), 10, true, kDarkGrey)};
    if (!phone.isEmpty()) {
        parts.push_back(spacer(4));
        parts.push_back(
            row({box(richText({{trKey("196"), {.size = look.phoneSize, .color = kGrey}},
                               {embedded(phone), {.size = look.phoneSize, .bold = look.phoneBold, .color = kDarkGrey}}},
                              textOptions()),
                     {.padding = look.phonePadding, .background = kLightGrey, .radius = look.phoneRadius})},
                {.main = MainAxis::Center}));
    }
    std::vector<Block> dots;
    for (int i = 0; i < 5; ++i) {
        if (i)
            dots.push_back(hspace(4));
        dots.push_back(box({.width = look.dot, .height = look.dot, .background = kMidGrey, .radius = look.dot / 2}));
    }
    parts.push_back(spacer(6));
    parts.push_back(row(std::move(dots), {.main = MainAxis::Center}));
    return column(std::move(parts), {.cross = CrossAxis::Stretch});
}

QString addonText(const QString &name)
{
    // In a left-to-right paragraph the mark before the plus keeps it at the start of the line,
    // also when the name after it is Arabic.
    const QString lead = paragraphDirection() == Qt::LeftToRight ? QString(QChar(0x200E)) : QString();
    return lead + QStringLiteral("+ ") + embedded(name);
}

// A colon already in the translation is removed before one is added, so "Items" and "Items:" both
// give "Items: 3". The A4 table relies on that colon to split words from number.
QString itemCount(qsizetype count)
{
    QString key = trKey("228").trimmed();
    if (key.endsWith(QLatin1Char(':')))
        key = key.chopped(1).trimmed();
    return key + QStringLiteral(": ") + QString::number(count);
}

Block label(const QString &text, double size, bool bold, const QColor &color, Align align)
{
    return pdf::text(text, {.size = size, .bold = bold, .color = color}, textOptions(align));
}

Block centred(const QString &text, double size, bool bold, const QColor &color)
{
    return label(text, size, bold, color, Align::Center);
}

// Amount and sign form one row of their own, so totalsLine() can spread its label and amount apart
// without separating the sign from its number.
Block amountWithSign(const QString &amount, const QImage &sign, double size, bool bold, double signSize,
                     const QColor &color, double gap)
{
    return row({amountText(amount, {.size = size, .bold = bold, .color = color}), hspace(gap),
                image(sign, signSize, signSize)});
}

Block totalsLine(const QString &labelText, const QString &amount, const QImage &sign, double size, bool bold,
                 double signSize, const QColor &color)
{
    return row({label(labelText, size, bold, color),
                amountWithSign(amount, sign, size, bold, signSize, color)},
               {.main = MainAxis::SpaceBetween});
}

Block invoiceBarcode(const QString &invoiceNumber)
{
    return row({symbol(barcode::Symbology::Code39, invoiceNumber, 120, 50, {.drawText = true})},
               {.main = MainAxis::Center});
}

Block qrSymbol(const QString &payload, double side)
{
    return symbol(barcode::Symbology::QrCode, payload, side, side);
}

// Decided by the tax amount, not the tax switch; the key for a taxed document needs more than
// zero.
QString title(double taxAmount)
{
    return trKey(taxAmount > 0 ? "410" : "409").trimmed();
}

// Terms print only if the setting is on and the days hold something other than "0". The text is
// trimmed first, so " 0 " also means no terms.
bool hasReturnTerms(const SalesDocumentContext &context)
{
    const QString days = context.company.returnDays.trimmed();
    return context.printReturnPolicy && !days.isEmpty() && days != QLatin1String("0");
}

namespace {

// Call it only after hasReturnTerms() is true; otherwise the place for the number could be blank.
// Days of " 14 " are trimmed so that single blanks surround the 14.
QString returnPeriodLine(const SalesDocumentContext &context)
{
    return trKey("621") + QLatin1Char(' ') + context.company.returnDays.trimmed() + QLatin1Char(' ') + trKey("622");
}

} // namespace

// isA4 changes only the text sizes. The thanks line and the employee line are always printed,
// while the return terms and the phone depend on the context.
Block afterSaleFooter(const SalesDocumentContext &context, bool isA4)
{
    const double heading = isA4 ? 9 : 7;
    const double body = isA4 ? 8 : 6;
    std::vector<Block> lines{spacer(0.3), spacer(4)};
    if (hasReturnTerms(context)) {
        lines.push_back(centred(trKey("617"), heading, true));
        lines.push_back(centred(returnPeriodLine(context), body));
        for (const char *key : {"618", "619", "620"})
            lines.push_back(centred(trKey(key), body));
        lines.push_back(spacer(4));
    }
    lines.push_back(centred(trKey("195"), heading, true));
    lines.push_back(centred(trKey("472") + embedded(context.employeeName), heading));
    if (!context.company.phone.isEmpty())
        lines.push_back(centred(trKey("196") + context.company.phone, body));
    return column(std::move(lines), {.cross = CrossAxis::Stretch});
}

Block reprintFooter(const SalesDocumentContext &context, bool isA4, bool showReturnPolicy)
{
    std::vector<Block> lines{spacer(12)};
    lines.push_back(row({box({.width = 30, .height = 1, .background = kLightGrey}), hspace(10),
                         box({.width = 50, .height = 1, .background = kMidGrey}), hspace(10),
                         box({.width = 30, .height = 1, .background = kLightGrey})},
                        {.main = MainAxis::Center}));
    // Both the caller and the context must agree: passing true does not force the terms when the
    // setting is off or no days are given.
    if (showReturnPolicy && hasReturnTerms(context)) {
        const double body = isA4 ? 10 : 7;
        lines.push_back(spacer(10));
        // isA4 is used twice here, for the size and as the bold flag, so the heading is bold on A4
        // only.
        lines.push_back(centred(trKey("617"), isA4 ? 12 : 8, isA4, kDarkGrey));
        lines.push_back(spacer(isA4 ? 5 : 2));
        lines.push_back(centred(returnPeriodLine(context), body, false, kDarkGrey));
        for (const char *key : {"618", "619", "620"})
            lines.push_back(centred(trKey(key), body, false, kDarkGrey));
    }
    lines.push_back(spacer(10));
    lines.push_back(centred(trKey("195"), 10, true, kDarkGrey));
    lines.push_back(centred(trKey("472") + embedded(context.employeeName), 10, true, kDarkGrey));
    if (!context.company.phone.isEmpty()) {
        lines.push_back(spacer(4));
        lines.push_back(row({box(label(trKey("196") + context.company.phone, 10, false, kGrey),
                                 {.padding = QMarginsF(8, 3, 8, 3), .background = kLightGrey, .radius = 8})},
                            {.main = MainAxis::Center}));
    }
    lines.push_back(spacer(6));
    std::vector<Block> dots;
    for (int i = 0; i < 5; ++i)
        dots.push_back(box({.width = 2, .height = 2, .background = kMidGrey, .radius = 1}));
    lines.push_back(row(std::move(dots), {.main = MainAxis::Center, .spacing = 4}));
    return column(std::move(lines), {.cross = CrossAxis::Stretch});
}

// Stacks layers inside a square as wide as the diameter: rings, optional dots, then the text,
// which comes last so that it lies on top.
Block stamp(const StampLook &look, const QString &titleText, const QString &amount, const QString &date,
            const QImage &sign)
{
    const double d = look.diameter;
    std::vector<Block> layers{box({.width = d, .height = d})};
    // The offset and the reduced size keep the rings concentric: inset 20 in a 130 stamp starts at
    // 20, 20 and measures 90.
    for (const auto &[inset, width] : look.rings)
        layers.push_back(positioned(inset, inset,
                                    box({.width = d - 2 * inset, .height = d - 2 * inset, .border = {width},
                                         .shape = Shape::Circle})));
    // Spreads dots evenly round the centre, taking off half a dot so that its middle lies on the
    // circle. For a diameter of 130, radius 55 and size 3, the first dot is placed at 118.5, 63.5.
    auto dotsOn = [&](int count, double radius, double size) {
        for (int i = 0; i < count; ++i) {
            const double a = i * 2 * M_PI / count;
            layers.push_back(positioned(d / 2 + radius * std::cos(a) - size / 2, d / 2 + radius * std::sin(a) - size / 2,
                                        box({.width = size, .height = size, .background = Qt::black,
                                             .radius = size / 2})));
        }
    };
    if (look.reprintDots) {
        // The inner ring of eight dots would run through the amount and the date.
        dotsOn(24, 55, 3);
    }
    if (look.receiptDots) {
        // Each dot at 48 + 38 × cos / sin of its angle inside the 100 pt stamp.
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees. The first dot starts at 86, 48 and its centre is at 88, 50. The
            // 48 and 38 do not follow the diameter, so receiptDots suits only a look with a
            // diameter of 100.
            const double a = i * M_PI / 4;
            layers.push_back(positioned(48 + 38 * std::cos(a), 48 + 38 * std::sin(a),
                                        box({.width = 4, .height = 4, .background = Qt::black, .radius = 2})));
        }
    }
    // This box covers the full square and centres the column in it, so title, amount and date stay
    // in the middle whatever gaps and sizes the look sets.
    layers.push_back(positioned(
        0, 0,
        box(column({centred(titleText, look.titleSize, true), spacer(look.titleGap),
                    row({amountWithSign(amount, sign, look.amountSize, true, look.signSize)}, {.main = MainAxis::Center}),
                    spacer(look.dateGap), amountText(date, {.size = look.dateSize})},
                   {.cross = CrossAxis::Stretch}),
            {.width = d, .height = d, .alignment = Alignment{}})));
    return stack(std::move(layers));
}

} // namespace parts
} // namespace sales_document
