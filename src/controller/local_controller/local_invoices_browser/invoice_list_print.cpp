/*
 * Lays out a list of invoices as an A4 document or a thermal roll and sends it to the printer
 * output. print() guards against a second run on the same screen, reads the company header,
 * gathers settings into a SalesDocumentContext and has document() build the pages. document() uses
 * header() and table() for A4 and roll() for thermal paper, and both forms take their sum from
 * totalOf(). Pages run right to left in either language, so helpers swap the children of a row for
 * English.
 */
#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/money.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

using namespace pdf;
using sales_document::money;
using sales_document::parts::amountWithSign;
using sales_document::parts::label;

namespace invoice_list_print {

namespace {

const QColor kDark{0x37, 0x47, 0x4F};
const QColor kHeading{0x42, 0x42, 0x42};
const QColor kGrey{0x75, 0x75, 0x75};
const QColor kLineGrey{0xBD, 0xBD, 0xBD};
const QColor kLightGrey{0xEE, 0xEE, 0xEE};
const QColor kNearWhite{0xFA, 0xFA, 0xFA};

constexpr double kThermalWidthMm = 58;

Block centred(const QString &text, double size, bool bold = false, const QColor &color = {})
{
    return label(text, size, bold, color, Align::Center);
}

// Asked anew at each use, so a printout follows the language in force while it is built.
bool english()
{
    return Translator::instance().language() == QLatin1String("en");
}

// A label and its value read in the language's own order: on English paper the label
// stands first at the left ("Number : 2"), on Arabic paper first at the right.
Block labelled(Block labelBlock, Block value, double gap = 4)
{
    // In a right-to-left section the first child stands at the right. English therefore passes the
    // value first and packs the row to its end, the left edge, which puts the label leftmost.
    if (english())
        return row({value, hspace(gap), labelBlock}, {.main = MainAxis::End, .cross = CrossAxis::Center});
    return row({labelBlock, hspace(gap), value}, {.cross = CrossAxis::Center});
}

// The two ends of a summary line, the label at the reading start.
Block ends(Block labelBlock, Block value)
{
    // The free space falls between the two children, so swapping them is enough and no gap or end
    // alignment is needed.
    if (english())
        return row({value, labelBlock}, {.main = MainAxis::SpaceBetween});
    return row({labelBlock, value}, {.main = MainAxis::SpaceBetween});
}

// A date after Arabic words keeps its own left-to-right order.
QString dateText(const QDateTime &date)
{
    // U+200E is the invisible left-to-right mark. Without it the groups of 2024-03-05 could be
    // shown in reverse order beside Arabic letters.
    return QChar(0x200E) + date.toString(QStringLiteral("yyyy-MM-dd")) + QChar(0x200E);
}

} // namespace

// Needs both ends: with one missing the text is empty, and header() and roll() then leave out the
// period box altogether.
QString periodText(const std::optional<QDateTime> &fromDate, const std::optional<QDateTime> &toDate)
{
    if (!fromDate || !toDate)
        return {};
    return trKey("271") + QLatin1Char(' ') + dateText(*fromDate) + QLatin1Char(' ') + trKey("272") + QLatin1Char(' ')
           + dateText(*toDate);
}

double totalOf(const Sheet &sheet)
{
    // The sum of the rows as printed, so the paper adds up.
    double total = 0;
    // Three rows of 1.004 print as 1.00 each and add up to 3.00 here, whereas the raw sum 3.012
    // would print as 3.01.
    for (const Entry &entry : sheet.entries)
        total += money_round::cents(entry.amount);
    return total;
}

// The head of the A4 page: title and period share the width with the company box at 3 to 2, and a
// heavy line closes it off below.
Block header(const Sheet &sheet, const SalesDocumentContext &context)
{
    std::vector<Block> title{box(label(sheet.title, 14, true, Qt::white, Align::Center),
                                 {.padding = QMarginsF(10, 8, 10, 8), .fillWidth = true, .background = kDark, .radius = 4})};
    const QString period = periodText(sheet.fromDate, sheet.toDate);
    // The period bar brings its own spacer, so a list without a period leaves no gap under the
    // title.
    if (!period.isEmpty()) {
        title.push_back(spacer(8));
        Block bar = box({.width = 3, .height = 12, .background = kDark});
        Block dates = expanded(labelled(label(trKey("183"), 8, true), label(period, 8)));
        // The bar leads the line on the reading side.
        title.push_back(box(english() ? row({dates, hspace(6), bar}) : row({bar, hspace(6), dates}),
                            {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true, .background = kLightGrey,
                             .border = {0.5, kLineGrey}, .radius = 3}));
    }
    // The logo's place stays blank when the shop has none.
    std::vector<Block> company{box(context.logo.isNull() ? Block() : image(context.logo, 50, 50),
                                   {.width = 50, .height = 50})};
    // The gap under the logo belongs to the name; name and address are each left out when empty.
    if (!context.company.name.isEmpty()) {
        company.push_back(spacer(6));
        company.push_back(centred(context.company.name, 12, true));
    }
    if (!context.company.address.isEmpty())
        company.push_back(centred(context.company.address, 7, false, kGrey));
    Block companyBox = box(column(std::move(company), {.cross = CrossAxis::Center}),
                           {.padding = QMarginsF(8, 8, 8, 8), .border = {0.8, kLineGrey}, .radius = 6});
    return column({row({expanded(column(std::move(title), {.cross = CrossAxis::Stretch}), 3), hspace(20),
                        expanded(companyBox, 2)},
                       {.cross = CrossAxis::Start}),
                   spacer(8), divider(2, kHeading), spacer(12)},
                  {.cross = CrossAxis::Stretch});
}

// One heading row, one row per entry and a closing row with the sum, in the column order of the
// sheet.
Block table(const Sheet &sheet, const SalesDocumentContext &context)
{
    std::vector<TableRow> rows;
    TableRow heading{.background = kHeading};
    std::vector<ColumnWidth> widths;
    for (const Column &column : sheet.columns) {
        heading.cells.push_back(centred(column.heading, 10, true, Qt::white));
        widths.push_back(ColumnWidth::flex(column.flex));
    }
    rows.push_back(std::move(heading));
    int index = 0;
    for (const Entry &entry : sheet.entries) {
        // The shade alternates by position: entry 0 is white, entry 1 slightly grey, entry 2 white
        // again.
        TableRow line{.background = index++ % 2 == 0 ? QColor(Qt::white) : kNearWhite};
        for (int c = 0; c < int(sheet.columns.size()); ++c) {
            // An entry with fewer cells than there are columns is filled up with empty ones, and
            // surplus cells are not printed.
            const QString text = c < int(entry.cells.size()) ? entry.cells[c] : QString();
            // The amount cell shows the entry's text with the currency sign beside it; the sum
            // below is computed from entry.amount instead, so the two must agree.
            if (c == sheet.amountColumn)
                line.cells.push_back(row({amountWithSign(text, context.currency, 9, true, 14)}, {.main = MainAxis::Center}));
            else
                line.cells.push_back(centred(text, 9));
        }
        rows.push_back(std::move(line));
    }
    // The sum and its label; the cells after the last of them stay empty.
    TableRow totals{.background = kLightGrey};
    // With the label in column 2 and the sum in column 3, four cells are made: two empty, the
    // label and the sum. In a table of six columns the last two get no cell.
    const int used = std::max(sheet.totalColumn, sheet.totalLabelColumn) + 1;
    for (int c = 0; c < used; ++c) {
        if (c == sheet.totalColumn)
            totals.cells.push_back(row({amountWithSign(money(totalOf(sheet)), context.currency, 10, true, 10)},
                                       {.main = MainAxis::Center}));
        else if (c == sheet.totalLabelColumn)
            totals.cells.push_back(centred(trKey("198"), 10, true));
        else
            totals.cells.push_back(Block());
    }
    rows.push_back(std::move(totals));
    TableStyle style;
    style.outer = {0.5, kLineGrey};
    style.inner = {0.3, kLineGrey};
    style.radius = 4;
    style.cellPadding = QMarginsF(6, 6, 6, 6);
    style.headerRows = 1;
    // The pdf:: prefix picks the layout library's table builder rather than this function.
    return pdf::table(std::move(widths), std::move(rows), style);
}

Block rollLine(const QString &labelText, const QString &value)
{
    return labelled(label(labelText, 8, true), label(value, 8));
}

// The whole thermal receipt as one block: a framed head, the entries one under another, a summary
// and the footer. The entries use their rollLines here, not the cells of the A4 table.
Block roll(const Sheet &sheet, const SalesDocumentContext &context)
{
    std::vector<Block> names;
    if (!context.company.name.isEmpty())
        names.push_back(centred(context.company.name, 12, true));
    if (!context.company.address.isEmpty())
        names.push_back(centred(context.company.address, 8));
    std::vector<Block> top;
    std::vector<Block> brand;
    // Unlike on A4, a missing logo keeps no blank place; the names take the full width of the
    // roll.
    if (!context.logo.isNull())
        brand = {image(context.logo, 45, 45), hspace(8)};
    brand.push_back(expanded(column(std::move(names), {.cross = CrossAxis::Stretch})));
    top.push_back(row(std::move(brand), {.main = MainAxis::Center}));
    top.push_back(spacer(8));
    top.push_back(box(centred(sheet.title, 13, true),
                      {.padding = QMarginsF(4, 4, 4, 4), .fillWidth = true, .border = {1}, .radius = 4}));
    const QString period = periodText(sheet.fromDate, sheet.toDate);
    if (!period.isEmpty()) {
        top.push_back(spacer(6));
        top.push_back(box(column({centred(trKey("231"), 8, true), spacer(2), centred(period, 9)},
                                 {.cross = CrossAxis::Stretch}),
                          {.padding = QMarginsF(4, 4, 4, 4), .fillWidth = true, .border = {0.8}, .radius = 4}));
    }
    Block head = box(column(std::move(top), {.cross = CrossAxis::Stretch}),
                     {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.5}, .radius = 8});

    std::vector<Block> listed{centred(trKey("284"), 10, true), divider(0.5, Qt::black, 4)};
    // Each entry prints its own label and value pairs and then its amount. An empty list leaves
    // just the heading and the line under it.
    for (size_t i = 0; i < sheet.entries.size(); ++i) {
        const Entry &entry = sheet.entries[i];
        for (const auto &[labelText, value] : entry.rollLines)
            listed.push_back(rollLine(labelText, value));
        listed.push_back(labelled(label(trKey("285"), 8, true),
                                  amountWithSign(money(entry.amount), context.currency, 8, false, 12)));
        // Lines stand between entries, not after the last: three entries get two. Adding 1 to i
        // avoids subtracting from an unsigned size, which would wrap on zero.
        if (i + 1 < sheet.entries.size())
            listed.push_back(divider(0.3, Qt::black, 6));
    }
    Block invoices = box(column(std::move(listed), {.cross = CrossAxis::Stretch, .spacing = 1}),
                         {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.2}, .radius = 6});

    // The count is the number of entries, and the sum is the same totalOf() figure that the A4
    // table prints.
    Block summary = box(column({ends(label(trKey("286"), 9, true), label(QString::number(sheet.entries.size()), 9)),
                                spacer(6), divider(0.8), spacer(4),
                                ends(label(trKey("287"), 10, true),
                                     amountWithSign(money(totalOf(sheet)), context.currency, 10, true, 14))},
                               {.cross = CrossAxis::Stretch}),
                        {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.2}, .radius = 6});

    return box(column({head, spacer(8), invoices, spacer(8), summary, spacer(5),
                       sales_document::parts::reprintFooter(context, false, false)},
                      {.cross = CrossAxis::Stretch}),
               {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true});
}

// Builds the document without reading settings itself; the caller decides on the paper, and the
// context supplies logo, company and currency.
pdf::Document document(const Sheet &sheet, const SalesDocumentContext &context, bool thermal)
{
    pdf::Document doc;
    doc.title = sheet.title;
    Section section;
    section.theme.face = FontFace::BoldOnly;
    // Set for English as well: labelled(), ends() and the period bar count on this direction when
    // they swap their children.
    section.theme.direction = Qt::RightToLeft;
    if (thermal) {
        section.format = PageFormat::roll(kThermalWidthMm);
        section.body = {roll(sheet, context)};
        // The roll is added as a single page, while the A4 section is added as a flow with a
        // header callback.
        doc.addPage(std::move(section));
    } else {
        section.format = PageFormat::a4(15);
        const Block head = header(sheet, context);
        // The block is built once and captured by value, so the callback does not depend on this
        // function's locals or on the sheet and context references.
        section.header = [head](const PageContext &) { return head; };
        section.body = {table(sheet, context), spacer(20), sales_document::parts::reprintFooter(context, true, false)};
        doc.addFlow(std::move(section));
    }
    return doc;
}

// The setting holds the Arabic word itself, so it must match exactly. A missing or different value
// means A4.
bool isThermal(const SettingsStore &store)
{
    return store.string(QStringLiteral("paper_size"), QStringLiteral("A4")) == QStringLiteral("حراري");
}

pdf::PageFormat dialogFormat(const SettingsStore &store)
{
    if (!isThermal(store))
        return PageFormat::a4(mm(20));
    // "80mm" gives a roll format of 72, and other values, including a missing setting, give 50.
    return PageFormat::roll(store.string(QStringLiteral("thermal_paper_size")) == QLatin1String("80mm") ? 72 : 50);
}

// For callers that may already hold the company header; without one it is read when the printing
// gets to it. The work is done by the overload below.
QCoro::Task<> print(LocalInvoicesBrowser *screen, Sheet sheet, QString fileName,
                    std::optional<document_company::Header> company)
{
    // The lambda is a coroutine that reads its captured company, so the closure must outlive its
    // run. The other overload keeps it as a by-value parameter in its own frame while it awaits
    // the reading.
    QCoro::Task<> printing = print(screen, std::move(sheet), std::move(fileName), [company]() -> QCoro::Task<document_company::Header> {
        if (company)
            co_return *company;
        document_company::Header header;
        QString logoPath;
        // Fills logoPath too, so it must come before loadLogo().
        header.company = sale_print::readCompany(&logoPath);
        header.logo = sale_print::loadLogo(logoPath);
        co_return header;
    });
    co_await printing;
}

// The screen must not be null, as it is used before the first check. A call made while a list is
// being printed on it returns without doing anything.
QCoro::Task<> print(LocalInvoicesBrowser *screen, Sheet sheet, QString fileName, CompanyReader readCompany)
{
    if (screen->isPrintingList())
        co_return;
    QPointer<LocalInvoicesBrowser> alive(screen);
    // Set before the first await, so a second request arriving during the reading already finds
    // the flag.
    screen->setPrintingList(true);
    QString failure;
    try {
        // The services set on the screen come first, then the shared ones; with neither, the
        // exception ends in the error dialog below.
        MyServices *services = screen->myServices() ? screen->myServices() : MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        QCoro::Task<document_company::Header> reading = readCompany();
        const document_company::Header header = co_await reading;
        // The screen closed during the reading: nothing is printed, and there is no flag left to
        // reset.
        if (!alive)
            co_return;
        SettingsStore &store = services->store();
        // Decided once, so the layout is chosen from a single reading of the setting.
        const bool thermal = isThermal(store);
        SalesDocumentContext context;
        context.company = header.company;
        context.logo = header.logo;
        context.currency = loadDynamicCurrencyImage().image;
        context.readSettings(store, services->lang());
        pdf::Document doc = document(sheet, context, thermal);
        // Arguments of an awaited call are named first: GCC 12 mishandles temporaries
        // inside a co_await expression.
        printing::Output options{.shareFileName = fileName, .dialogFormat = dialogFormat(store), .jobName = sheet.title};
        QCoro::Task<printing::Outcome> output = printing::output(store, std::move(doc), std::move(options));
        co_await output;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ Error printing the list \"") + sheet.title + QStringLiteral("\": ") + failure);
        // The user gets a general translated message; the exception's own text goes to the console
        // line above.
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
    }
    // The screen may have closed while the output ran. Otherwise the flag is cleared after success
    // and failure alike, or the list could not be printed again.
    if (alive)
        screen->setPrintingList(false);
}

} // namespace invoice_list_print
