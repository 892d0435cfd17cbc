/*
 * Builds the two printable documents of the warehouse as page descriptions and returns them;
 * nothing is drawn or saved here. Both functions go the same way: the blocks and the table rows
 * are made first, then moved into an A4 section with its footer, and the section is added to the
 * document as a flow. Small helpers give the cells one look and hold codes, dates and quantities
 * left to right. The header and footer callbacks own copies of what they use, because they are run
 * after the function that made them has returned.
 */
#include "controller/local_controller/local_warehouse_controller/warehouse_prints.h"

#include "controller/local_controller/local_stock_controller/stock_list_heading.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "core/functions/translate_database.h"
#include "platform/json.h"
#include "platform/translator.h"

using namespace pdf;

namespace warehouse_prints {

namespace {

// Green and orange serve twice: for the kind of a voucher and for the level of a stock. A change
// of either shade shows in both documents.
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kLightGreen{0xC8, 0xE6, 0xC9};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kLightOrange{0xFF, 0xE0, 0xB2};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kLightBlue{0xE3, 0xF2, 0xFD};
const QColor kGrey{0x9E, 0x9E, 0x9E};
const QColor kShade{0xEE, 0xEE, 0xEE};

Block cell(const QString &s, bool bold = false, const QColor &colour = {})
{
    return text(s, {.size = 10, .bold = bold, .color = colour}, {.align = Align::Center});
}

Block headerCell(const QString &s)
{
    return text(s, {.size = 11, .bold = true}, {.align = Align::Center});
}

// Held left to right inside the right-to-left page.
QString ltr(const QString &s)
{
    // U+202A opens a left-to-right embedding and U+202C closes it. Without the closing mark the
    // direction would run on into the text joined after it.
    return QChar(0x202A) + s + QChar(0x202C);
}

// A stock may be below zero; held left to right, the minus sign stays in front of the digits.
QString quantityForm(double value)
{
    return ltr(json::formNumber(value));
}

} // namespace

QColor balanceColour(double stock)
{
    // Both bounds are strict: 10 is orange and 10.5 green, 0.5 is orange and 0 red.
    if (stock > 10)
        return kGreen;
    if (stock > 0)
        return kOrange;
    return kRed;
}

Document voucherDocument(const WarehouseTransactionModel &voucher, const QDate &today, const QString &warehouse)
{
    // Only the exact text "in" gives the green voucher with title 1576; a voucher of another type,
    // an empty one included, is drawn orange with title 1577.
    const bool in = voucher.type == QLatin1String("in");
    Block title = text(trKey(in ? "1576" : "1577"), {.size = 24, .bold = true}, {.align = Align::Center});
    Block numberAndDate = row({text(trKey("230") + QStringLiteral(" : ") + ltr(voucher.invoiceNumber), {.size = 14, .bold = true}),
                               text(trKey("231") + QStringLiteral(" : ") + ltr(LocalWarehouseController::formatDate(voucher.date)),
                                    {.size = 14})},
                              {.main = MainAxis::SpaceBetween});
    std::vector<Block> headerLines{title, spacer(10), numberAndDate};
    if (!warehouse.isEmpty())
        headerLines.push_back(text(trKey("1578") + QStringLiteral(" : ") + warehouse, {.size = 14}));
    Block header = box(column(std::move(headerLines), {.cross = CrossAxis::Stretch}),
                       {.padding = QMarginsF(12, 12, 12, 12), .fillWidth = true, .background = in ? kLightGreen : kLightOrange,
                        .border = {2, in ? kGreen : kOrange}, .radius = 6});

    std::vector<TableRow> rows;
    // The cells of the lines below, and the flex widths of the table, follow the order of this
    // heading row, so a column must be moved in all three. Of the 8 shares the name takes 3, the
    // quantity and the code 2 each and the number 1.
    rows.push_back(TableRow{{headerCell(trKey("59")), headerCell(trKey("219")), headerCell(trKey("1566")),
                             headerCell(QStringLiteral("#"))},
                            kShade});
    int position = 0;
    for (const TransactionItemModel &line : voucher.items)
        rows.push_back(TableRow{{cell(quantityForm(line.quantity), true), cell(translateDatabase(line.itemNameAr, line.itemNameEn)),
                                 cell(ltr(line.itemCode)), cell(QString::number(++position))},
                                {}});
    TableStyle style = TableStyle::grid(1, kGrey);
    style.cellPadding = QMarginsF(4, 5, 4, 5);
    style.headerRows = 1;
    Block lines = table({ColumnWidth::flex(2), ColumnWidth::flex(3), ColumnWidth::flex(2), ColumnWidth::flex(1)},
                        std::move(rows), style);

    std::vector<Block> body{header, spacer(20), lines, spacer(20)};
    // Missing notes and empty notes are treated alike: neither leaves an empty box on the page.
    const QString notes = voucher.notes.value_or(QString());
    if (!notes.isEmpty())
        body.push_back(box(column({text(trKey("513") + QStringLiteral(" : "), {.bold = true}), spacer(4),
                                   text(notes, {.size = 10})},
                                  {.cross = CrossAxis::Stretch}),
                           {.padding = QMarginsF(10, 8, 10, 8), .fillWidth = true, .background = kShade, .radius = 4}));

    Document doc;
    doc.title = trKey(in ? "1576" : "1577");
    Section section;
    section.format = PageFormat::a4(20);
    section.theme.face = FontFace::BoldOnly;
    section.body = std::move(body);
    // The signature line sits at the foot of the page.
    section.footer = [today](const PageContext &) {
        // The day is captured by value, since the caller's reference may be gone when the footer
        // is built. It is widened to a date-time for formatDate; with a valid date and an invalid
        // QTime, Qt takes midnight.
        return column({divider(1, kGrey), spacer(6),
                       row({text(trKey("1591"), {.size = 12}),
                            text(trKey("387") + QStringLiteral(" : ") + ltr(LocalWarehouseController::formatDate(QDateTime(today, QTime()))),
                                 {.size = 10, .color = kGrey})},
                           {.main = MainAxis::SpaceBetween})},
                      {.cross = CrossAxis::Stretch});
    };
    // A long voucher continues on a next page rather than losing lines.
    doc.addFlow(std::move(section));
    return doc;
}

Document inventoryDocument(const Inventory &inventory)
{
    const QDateTime printedAt = inventory.printedAt;
    // Built once and copied into the header callback below, so each page gets the same heading and
    // the same print time.
    const Block header = stock_heading::block(inventory.company.company, inventory.company.logo, trKey("1587"), printedAt);
    // One figure: its label above its number in one colour. Each is expanded so that the four
    // share the width of the row.
    auto figure = [](const char *key, int value, const QColor &colour) {
        return expanded(column({text(trKey(key), {.size = 10, .bold = true, .color = colour}, {.align = Align::Center}),
                                text(QString::number(value), {.size = 12, .bold = true, .color = colour}, {.align = Align::Center})},
                               {.cross = CrossAxis::Center}));
    };
    Block figures = box(row({figure("1345", inventory.totalItems, kBlue), figure("1588", inventory.totalCategories, kGreen),
                             figure("1589", inventory.lowStockCount, kOrange), figure("1590", inventory.outOfStockCount, kRed)}),
                        {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .background = kShade, .radius = 4});

    std::vector<TableRow> rows;
    rows.push_back(TableRow{{headerCell(trKey("75")), headerCell(trKey("1566")), headerCell(trKey("805")),
                             headerCell(trKey("219")), headerCell(QStringLiteral("#"))},
                            kLightBlue});
    int position = 0;
    for (const WarehouseItemModel &item : inventory.items) {
        // The shade is chosen before the position is raised in the last cell: the first item sees
        // 0, is white and is numbered 1; the second sees 1, is light blue and is numbered 2.
        const QColor background = position % 2 == 0 ? QColor(Qt::white) : kLightBlue;
        rows.push_back(TableRow{{cell(quantityForm(item.currentStock), true, balanceColour(item.currentStock)),
                                 cell(ltr(item.code)),
                                 cell(translateDatabase(item.categoryNameAr.value_or(QString()),
                                                        item.categoryNameEn.value_or(QString()))),
                                 cell(translateDatabase(item.nameAr, item.nameEn)), cell(QString::number(++position))},
                                background});
    }
    TableStyle style = TableStyle::grid(0.5, kGrey);
    style.cellPadding = QMarginsF(4, 4, 4, 4);
    style.headerRows = 1;
    // The column names are drawn once, at the top of the table; it is the page header that returns
    // on later pages.
    style.repeatHeader = false;
    // The namespace must be written out: the variable being declared is itself called table and
    // already hides the function in its own initializer.
    Block table = pdf::table({ColumnWidth::flex(1), ColumnWidth::flex(2), ColumnWidth::flex(2), ColumnWidth::flex(3),
                              ColumnWidth::flex(1)},
                             std::move(rows), style);

    Document doc;
    doc.title = trKey("1587");
    Section section;
    section.format = PageFormat::a4(15);
    section.theme.face = FontFace::BoldOnly;
    section.header = [header](const PageContext &) { return header; };
    section.footer = [](const PageContext &page) {
        // The arguments fill the markers from %1 upwards, so their order is the order of the text:
        // on page 2 of 5 the numbers 2 and 5 follow the texts 1451 and 271.
        return column({spacer(10), text(QStringLiteral("%1 %2 %3 %4").arg(trKey("1451")).arg(page.pageNumber).arg(trKey("271")).arg(page.pageCount),
                                        {.size = 10, .color = kGrey}, {.align = Align::Left})},
                      {.cross = CrossAxis::Stretch});
    };
    // The figures belong to the body and not to the header, so they stand once, above the table.
    section.body = {figures, spacer(10), table};
    doc.addFlow(std::move(section));
    return doc;
}

} // namespace warehouse_prints
