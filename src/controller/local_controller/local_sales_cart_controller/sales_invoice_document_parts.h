#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"

#include <QColor>

// Pieces shared by the A4 invoice, the receipts and the department tickets.
namespace sales_document::parts {

inline const QColor kDarkGrey{0x42, 0x42, 0x42};
inline const QColor kGrey{0x75, 0x75, 0x75};
inline const QColor kMidGrey{0x9E, 0x9E, 0x9E};
inline const QColor kLineGrey{0xBD, 0xBD, 0xBD};
inline const QColor kLightGrey{0xEE, 0xEE, 0xEE};
inline const QColor kNearWhite{0xFA, 0xFA, 0xFA};
inline const QColor kBlueGrey{0xEC, 0xEF, 0xF1};
inline const QColor kPaleBlue{0xE3, 0xF2, 0xFD};
inline const QColor kBlue{0x15, 0x65, 0xC0};
inline const QColor kRed{0xC6, 0x28, 0x28};

// Texts read in the interface language's direction (an English line keeps its "1." and
// ":" where they belong) while the page keeps its right-to-left arrangement: Start is
// always the right edge.
Qt::LayoutDirection paragraphDirection();
pdf::TextOptions textOptions(pdf::Align align = pdf::Align::Start);
// Amounts, dates and times read left to right in both languages ("-5.00" keeps its
// sign in front, "2026-03-01 09:05" its order).
pdf::Block amountText(const QString &amount, const pdf::TextStyle &style, pdf::Align align = pdf::Align::Center);

// A name or number typed in either language, closed off so that it and the figures after
// it keep their order in the line ("+ ثلج (2) = 2.00" on an English receipt, a date
// after an Arabic label).
QString embedded(const QString &name);

// "key value" of a party line on the A4 page: the key bold and dark, the value grey.
pdf::Block keyedLine(const QString &key, const QString &value);

// A keyed line behind a short coloured bar, as in the A4 header's info box.
pdf::Block barLine(const QColor &bar, const QString &key, const QString &value, double gap);

// A centred table cell.
pdf::Block tableCell(const QString &text, double size, bool bold = false, const QColor &color = {});
// A bold number on a small rounded badge, centred in its cell.
pdf::Block badgeCell(const QString &text, const QColor &background, const QColor &color, double width);
// The shaded A4 line table of a saved document: the dark head row (amount, price,
// quantity, unit, item, "#"), then a row a line with its number on a badge, white and
// near-white in turn. Any line type with name, unit, quantity, unitPrice and amount.
pdf::TableRow lineTableRow(int number, const QString &name, const QString &unit, double quantity, double unitPrice,
                           double amount);
template <class Line>
std::vector<pdf::TableRow> lineTableRows(const std::vector<Line> &lines);
// The table of those rows; the pages differ in the corner radius and the cell padding.
pdf::Block lineTable(std::vector<pdf::TableRow> rows, double radius, double padding);

// "+ name" of an add-on, the plus sign before the name in either language.
QString addonText(const QString &name);

// Key 228 with ": " and the count; the English text already ends in a colon.
QString itemCount(qsizetype count);

pdf::Block label(const QString &text, double size, bool bold = false, const QColor &color = {},
                 pdf::Align align = pdf::Align::Start);
pdf::Block centred(const QString &text, double size, bool bold = false, const QColor &color = {});

// The amount with the currency sign after it (to its left on the page).
pdf::Block amountWithSign(const QString &amount, const QImage &sign, double size, bool bold, double signSize,
                          const QColor &color = {}, double gap = 2);

// A totals line: the label at the start, the amount and the sign at the end.
pdf::Block totalsLine(const QString &label, const QString &amount, const QImage &sign, double size, bool bold,
                      double signSize, const QColor &color = {});

// The invoice barcode (Code 39 of the invoice number, with its text), centred.
pdf::Block invoiceBarcode(const QString &invoiceNumber);
pdf::Block qrSymbol(const QString &payload, double side = 60);

// The invoice title: tax invoice when the tax amount is above 0.
QString title(double taxAmount);

// The return terms, thanks, employee and inquiries lines.
struct FooterSizes {
    double heading, body, thanks, employee, phone;
};
pdf::Block afterSaleFooter(const SalesDocumentContext &context, bool isA4);
pdf::Block reprintFooter(const SalesDocumentContext &context, bool isA4, bool showReturnPolicy);
bool hasReturnTerms(const SalesDocumentContext &context);

// The totals box of a saved A4 document: the totals chip, the lines with thin rules
// between them, a rule, and the final amount on a dark band. Each page has its own sizes.
struct TotalsBoxLook {
    pdf::MainAxis chipAlign;
    QMarginsF chipPadding;
    double chipRadius;
    double lineSize, lineSignSize, lineGap;
    double ruleGap;
    double finalSize, finalSignSize;
    QMarginsF finalPadding;
    double finalRadius;
    double spacing;
    QMarginsF padding;
    double radius;
};
struct TotalsBoxLine {
    QString label, amount;
};
pdf::Block totalsBox(const TotalsBoxLook &look, const std::vector<TotalsBoxLine> &lines, const TotalsBoxLine &net,
                     const QImage &sign);

// The A4 closing: a three-part rule, the thanks line, the inquiries phone on a pill (when
// there is one) and five dots.
struct ThanksFooterLook {
    double ruleGap, thanksGap;
    double phoneSize;
    bool phoneBold;
    QMarginsF phonePadding;
    double phoneRadius;
    double dot;
};
pdf::Block thanksFooter(const ThanksFooterLook &look, const QString &phone);

// A round stamp: rings, decorative dots and the centred texts.
struct StampLook {
    double diameter;
    std::vector<std::pair<double, double>> rings;   // inset from the edge, line width
    double titleSize, amountSize, signSize, dateSize;
    double titleGap, dateGap;
    bool reprintDots = false;    // A4 reprint: 24 + 8 dots on two circles
    bool receiptDots = false;    // receipt reprint: 8 dots
};
pdf::Block stamp(const StampLook &look, const QString &title, const QString &amount, const QString &date,
                 const QImage &sign);

pdf::TableRow lineTableHead();

template <class Line>
std::vector<pdf::TableRow> lineTableRows(const std::vector<Line> &lines)
{
    std::vector<pdf::TableRow> rows{lineTableHead()};
    int number = 0;
    for (const Line &line : lines)
        rows.push_back(lineTableRow(++number, line.name, line.unit, line.quantity, line.unitPrice, line.amount));
    return rows;
}

} // namespace sales_document::parts
