/*
 * Lays out the A4 stock report and sends it out by the print settings. document() turns an Input
 * into pages: the shared heading on top, the page number below, and between them the four figures,
 * a note and the table of entries. output() stamps the time, builds that document and waits for
 * the printing to end; what it throws is for its caller to catch and pass to tellFailure(). The
 * figures are printed as given, not added up from the rows, so whoever fills the Input must take
 * both from the same filters.
 */
#include "controller/local_controller/local_stock_controller/stock_report.h"

#include "controller/local_controller/local_stock_controller/stock_list_heading.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/functions/translate_database.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/translator.h"

using namespace pdf;

namespace stock_report {

namespace {

const QColor kGrey{0xF5, 0xF5, 0xF5};
const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kHeading{0x15, 0x65, 0xC0};
const QColor kLightBlue{0xE3, 0xF2, 0xFD};
const QColor kNoteBlue{0x0D, 0x47, 0xA1};
const QColor kLine{0x9E, 0x9E, 0x9E};

Block centred(const QString &s, double size, bool bold = false, const QColor &colour = {})
{
    return text(s, {.size = size, .bold = bold, .color = colour}, {.align = Align::Center});
}

Block figure(const QString &label, qint64 value, const QColor &colour)
{
    return expanded(column({centred(label, 10, true, colour), centred(QString::number(value), 16, true, colour)},
                           {.cross = CrossAxis::Center}));
}

Block figures(const Input &input)
{
    // The first figure stands at the right: the row runs right to left.
    return box(row({figure(trKey("1345"), input.figures.totalItems, kBlue),
                    figure(trKey("1347"), input.figures.lowStockCount, kOrange),
                    figure(trKey("1348"), input.figures.outOfStockCount, kRed),
                    figure(trKey("1346"), input.figures.totalEntries, kGreen)}),
               {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .background = kGrey, .radius = 4});
}

// The columns are written left to right but read from the right: the date is the first cell and
// the line number the last. The heading keys, the cells of a line and the widths at the end are
// matched by position only, so a column added or moved has to change in all three.
Block entries(const Input &input)
{
    std::vector<TableRow> rows;
    TableRow heading{.background = kHeading};
    for (const char *key : {"1342", "189", "58", "59", "197", "1252", "95"})
        heading.cells.push_back(centred(trKey(key), 10, true, Qt::white));
    heading.cells.push_back(centred(QStringLiteral("#"), 10, true, Qt::white));
    rows.push_back(std::move(heading));
    int index = 0;
    for (const StockModel &s : input.rows) {
        // An entry without a price counts as 0, so its price and its value both print as zero; a
        // price of 2.5 with a quantity of 4 gives a value of 10.
        const double price = s.unitPrice.value_or(0);
        const QColor quantityColour = [&] {
            switch (stock_rules::levelOf(s.quantity, input.lowThreshold)) {
            case stock_rules::Level::Red: return kRed;
            case stock_rules::Level::Orange: return kOrange;
            case stock_rules::Level::Green: break;
            }
            return kGreen;
        }();
        // The index is raised only in the last cell, after the colour is chosen: the first line
        // has index 0, is white and prints 1, the second is light blue and prints 2.
        TableRow line{.background = index % 2 == 0 ? QColor(Qt::white) : kLightBlue};
        line.cells = {centred(QChar(0x202A) + stock_rules::listDate(s.lastUpdated) + QChar(0x202C), 8),
                      centred(stock_rules::money(price * s.quantity), 8),
                      centred(stock_rules::money(price), 8),
                      centred(stock_rules::quantityShown(s.quantity), 8, true, quantityColour),
                      centred(s.unitName, 8),
                      centred(translateDatabase(s.itemNameAr.value_or(QString()), s.itemNameEn.value_or(QString())), 8),
                      centred(translateDatabase(s.branchNameAr.value_or(QString()), s.branchNameEn.value_or(QString())), 8),
                      centred(QString::number(++index), 8)};
        rows.push_back(std::move(line));
    }
    TableStyle style = TableStyle::grid(0.5, kLine);
    style.cellPadding = QMarginsF(3, 4, 3, 4);
    style.headerRows = 1;
    // The quantity column takes a little of the name's width so that its heading fits
    // on one line in both languages.
    return table({ColumnWidth::points(80), ColumnWidth::points(80), ColumnWidth::points(60), ColumnWidth::points(60),
                  ColumnWidth::points(60), ColumnWidth::points(140), ColumnWidth::points(100), ColumnWidth::points(30)},
                 std::move(rows), style);
}

} // namespace

QString headerDate(const QDateTime &at)
{
    return stock_heading::stamp(at);
}

Document document(const Input &input)
{
    Document doc;
    doc.title = trKey("1018");
    Section section;
    section.format = PageFormat::a4(15);
    section.theme.face = FontFace::BoldOnly;
    // Built once and copied into the header function, because that function leaves inside the
    // returned document and must not hold a reference to input.
    const Block top = stock_heading::block(input.company, input.logo, trKey("1018"), input.printedAt);
    section.header = [top](const PageContext &) { return top; };
    // The page number and the page count come from the context passed in, as neither is known
    // while the document is being put together.
    section.footer = [](const PageContext &page) {
        return column({spacer(6), text(QStringLiteral("%1 %2 %3 %4").arg(trKey("1451")).arg(page.pageNumber).arg(trKey("271")).arg(page.pageCount),
                                       {.size = 10, .color = QColor(0x75, 0x75, 0x75)}, {.align = Align::Left})},
                      {.cross = CrossAxis::Stretch});
    };
    Block note = box(text(trKey(input.noteKey), {.size = 9, .color = kNoteBlue}),
                     {.padding = QMarginsF(8, 6, 8, 6), .fillWidth = true, .background = kLightBlue, .border = {0.5, kNoteBlue}});
    section.body = {figures(input), spacer(8), note, spacer(8), entries(input)};
    doc.addFlow(std::move(section));
    return doc;
}

// The input is taken by value so that the coroutine owns the rows and the logo across the wait;
// the store is only referenced and must outlive it.
QCoro::Task<void> output(SettingsStore &store, Input input)
{
    // Set before document() runs, since the heading turns the time into text there; a time filled
    // in earlier is overwritten.
    input.printedAt = Clock::current().now();
    printing::Output options{.shareFileName = trKey("1448") + QString::number(QDateTime::currentMSecsSinceEpoch())
                                 + QStringLiteral(".pdf"),
                             .jobName = trKey("1018")};
    QCoro::Task<printing::Outcome> printed = printing::output(store, document(input), std::move(options));
    const printing::Outcome outcome = co_await printed;
    // A cancelled print ends without a message, and a thrown failure does not get this far.
    if (!outcome.cancelled())
        CustomDefaultDialogs::success(trKey("24"), trKey("1011"));
}

void tellFailure(const QString &failure)
{
    console::line(QStringLiteral("خطأ في طباعة التقرير: ") + failure);
    CustomDefaultDialogs::error(trKey("105"), trKey("1449") + QStringLiteral(" : ") + failure);
}

} // namespace stock_report
