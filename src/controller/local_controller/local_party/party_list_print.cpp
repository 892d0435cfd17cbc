/*
 * Prints a list of parties with their balances, laid out as an A4 table or as one narrow roll.
 * print() reads the rows and the company in a database job, turns the rows into PartyLine values
 * and passes them to printParties(), which gathers logo, currency image, time and print settings
 * into one Input. document() builds the pages from that Input alone, choosing between the a4 and
 * thermal builders. Blocks are laid out for a page that runs right to left, so the small row
 * helpers swap their order for English.
 */
#include "controller/local_controller/local_party/party_list_print.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_party_data.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace pdf;
using sales_document::parts::amountWithSign;
using sales_document::parts::label;

namespace party_list_print {

namespace {

const QColor kTitle{0x2D, 0x2D, 0x2D};
const QColor kHeading{0x40, 0x40, 0x40};
const QColor kLine{0xD1, 0xD1, 0xD1};
const QColor kNearWhite{0xFA, 0xFA, 0xFA};
const QColor kRed{0xEF, 0x44, 0x44};
const QColor kGreen{0x10, 0xB9, 0x81};
const QColor kLightGrey{0xF0, 0xF0, 0xF0};

// Decides the order inside labelled() and ends(); the page direction itself does not change with
// the language.
bool english()
{
    return Translator::instance().language() == QLatin1String("en");
}

// An open debt prints red, anything else green.
QColor balanceColour(double balance)
{
    // Rounding to whole cents first keeps a stored remainder from turning a settled party red:
    // 0.004 gives 0 and prints green, 0.01 gives 1 and prints red. A negative balance is green
    // too.
    return std::round(balance * 100) > 0 ? kRed : kGreen;
}

Block centred(const QString &text, double size, bool bold = false, const QColor &color = {})
{
    return label(text, size, bold, color, Align::Center);
}

// The first child stands at the right. English therefore puts the value first and packs the row to
// its end, the left, so it still reads label then value from left to right.
Block labelled(Block labelBlock, Block value)
{
    if (english())
        return row({value, hspace(4), labelBlock}, {.main = MainAxis::End, .cross = CrossAxis::Center});
    return row({labelBlock, hspace(4), value}, {.cross = CrossAxis::Center});
}

// Same swap as in labelled(), but the two parts are pushed to opposite edges, so no alignment to
// the end is needed.
Block ends(Block labelBlock, Block value)
{
    if (english())
        return row({value, labelBlock}, {.main = MainAxis::SpaceBetween});
    return row({labelBlock, value}, {.main = MainAxis::SpaceBetween});
}

// U+200E is the left-to-right mark. One on each side keeps the date and the time in their order
// inside right-to-left text.
QString printDate(const QDateTime &at)
{
    return QChar(0x200E) + at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QChar(0x200E);
}

Block balanceBlock(const Input &input, double balance, double size, double signSize)
{
    return amountWithSign(party_balance::text(balance), input.currency, size, true, signSize, balanceColour(balance));
}

// The widths are shared 2 to 3 between the company box and the title column.
Block a4Header(const Input &input)
{
    Block title = box(centred(trKey(input.side->printTitleKey), 14, true, Qt::white),
                      {.padding = QMarginsF(10, 8, 10, 8), .fillWidth = true, .background = kTitle, .radius = 4});
    Block date = box(labelled(label(trKey("308") + QStringLiteral(" : "), 8, true), label(printDate(input.printedAt), 8)),
                     {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true, .background = kLightGrey, .radius = 3});
    // Without a logo the 50 by 50 box is still placed, so the company text below it keeps its
    // position.
    std::vector<Block> company{box(input.logo.isNull() ? Block() : image(input.logo, 50, 50), {.width = 50, .height = 50})};
    if (!input.company.name.isEmpty()) {
        company.push_back(spacer(6));
        company.push_back(centred(input.company.name, 12, true));
    }
    if (!input.company.address.isEmpty())
        company.push_back(centred(input.company.address, 7));
    Block companyBox = box(column(std::move(company), {.cross = CrossAxis::Center}),
                           {.padding = QMarginsF(8, 8, 8, 8), .border = {0.8, kLine}, .radius = 6});
    // The company stands at the right and the title at the left, on either paper (the
    // page runs right to left).
    return column({row({expanded(companyBox, 2), hspace(20),
                        expanded(column({title, spacer(6), date}, {.cross = CrossAxis::Stretch}), 3)},
                       {.cross = CrossAxis::Start}),
                   spacer(8), divider(2, kHeading), spacer(12)},
                  {.cross = CrossAxis::Stretch});
}

// The heading keys, the cells of each line, the total row and the column widths must keep one
// order: balance, tax number, phone, name, id. A column added to one has to be added to all four.
Block a4Table(const Input &input)
{
    std::vector<TableRow> rows;
    TableRow heading{.background = kHeading};
    for (const char *key : {"75", "74", "71", "70", "45"})
        heading.cells.push_back(centred(trKey(key), 10, true, Qt::white));
    rows.push_back(std::move(heading));
    int index = 0;
    for (const PartyLine &p : input.parties) {
        TableRow line{.background = index++ % 2 == 0 ? QColor(Qt::white) : kNearWhite};
        line.cells = {row({balanceBlock(input, p.balance, 9, 14)}, {.main = MainAxis::Center}), centred(p.taxNumber, 9),
                      centred(p.phone, 9), centred(p.name, 9), centred(p.id, 9)};
        rows.push_back(std::move(line));
    }
    // Three empty blocks fill the row up to five cells. An empty list still prints the heading and
    // this row, with a total of 0.
    rows.push_back(TableRow{{Block(), Block(), Block(), centred(trKey("309"), 10, true),
                             row({amountWithSign(party_balance::text(totalOf(input)), input.currency, 10, true, 10)},
                                 {.main = MainAxis::Center})},
                            kLine});
    TableStyle style;
    style.outer = {0.5, kLine};
    style.inner = {0.3, kLine};
    style.radius = 4;
    style.cellPadding = QMarginsF(5, 6, 5, 6);
    // Counts the heading pushed first above, so that row has to stay at the front.
    style.headerRows = 1;
    // The shares add up to 8, so the name gets 2.5 of 8, about 31% of the width, and the id 1 of
    // 8.
    return table({ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(2.5),
                  ColumnWidth::flex(1)},
                 std::move(rows), style);
}

Block a4Footer(const Input &input)
{
    // With no phone a blank 10 high takes the text's place, so the frame does not collapse.
    Block inside = input.company.phone.isEmpty() ? sized(0, 10) : centred(trKey("311") + input.company.phone, 8);
    return box(inside, {.padding = QMarginsF(8, 6, 8, 6), .fillWidth = true, .border = {0.8, kLine}, .radius = 6});
}

// The value is expanded to take the width its label leaves on the narrow roll.
Block thermalRow(const QString &key, const QString &value)
{
    return labelled(label(trKey(key) + QStringLiteral(" : "), 8, true), expanded(label(value, 8)));
}

// Stacks three framed boxes: the header, the parties one below the other, and a summary with their
// count and total. Five columns would not fit this paper, so each party becomes five labelled
// rows.
Block thermal(const Input &input)
{
    std::vector<Block> names;
    if (!input.company.name.isEmpty())
        names.push_back(centred(input.company.name, 12, true));
    if (!input.company.address.isEmpty())
        names.push_back(centred(input.company.address, 8));
    // A shop that entered no company yet prints no empty band.
    const bool branded = !input.logo.isNull() || !names.empty();
    // `names` is moved away here, which is why `branded` is worked out before. The row is built in
    // either case and used only when `branded` holds.
    std::vector<Block> brand{box(input.logo.isNull() ? Block() : image(input.logo, 45, 45), {.width = 45, .height = 45}),
                             hspace(6), expanded(column(std::move(names), {.cross = CrossAxis::Stretch}))};
    Block header = box(
        column({branded ? row(std::move(brand), {.cross = CrossAxis::Center}) : Block(), branded ? spacer(6) : Block(),
                box(centred(trKey(input.side->printTitleKey), 13, true),
                    {.padding = QMarginsF(4, 4, 4, 4), .fillWidth = true, .border = {1}, .radius = 4}),
                spacer(4),
                box(column({centred(trKey("308"), 8, true), centred(printDate(input.printedAt), 9)},
                           {.cross = CrossAxis::Stretch}),
                    {.padding = QMarginsF(4, 3, 4, 3), .fillWidth = true, .border = {0.8}, .radius = 4})},
               {.cross = CrossAxis::Stretch}),
        {.padding = QMarginsF(6, 6, 6, 6), .fillWidth = true, .border = {1.5}, .radius = 8});

    std::vector<Block> entries;
    // The index is needed to leave out the divider after the last party: three parties get two
    // dividers.
    for (size_t i = 0; i < input.parties.size(); ++i) {
        const PartyLine &p = input.parties[i];
        entries.push_back(thermalRow("45", p.id));
        entries.push_back(thermalRow("70", p.name));
        entries.push_back(thermalRow("71", p.phone));
        entries.push_back(thermalRow("74", p.taxNumber));
        entries.push_back(labelled(label(trKey("118"), 8, true), balanceBlock(input, p.balance, 9, 12)));
        if (i + 1 < input.parties.size())
            entries.push_back(divider(0.3, Qt::black, 6));
    }
    // A blank keeps the frame open when no party matched.
    if (entries.empty())
        entries.push_back(spacer(6));
    Block listed = box(column(std::move(entries), {.cross = CrossAxis::Stretch, .spacing = 1}),
                       {.padding = QMarginsF(6, 6, 6, 6), .fillWidth = true, .border = {1.2}, .radius = 6});
    // Uses the same totalOf() as the A4 table, so both papers show one total for the same parties.
    // No balance colour is passed, so a total owed does not turn red.
    Block summary = box(column({ends(label(trKey(input.side->printCountKey), 9, true),
                                     label(QString::number(input.parties.size()), 9)),
                                spacer(4), divider(0.5), spacer(4),
                                ends(label(trKey("309"), 10, true),
                                     amountWithSign(party_balance::text(totalOf(input)), input.currency, 10, true, 14))},
                               {.cross = CrossAxis::Stretch}),
                        {.padding = QMarginsF(6, 6, 6, 6), .fillWidth = true, .border = {1.2}, .radius = 6});
    return box(column({header, spacer(6), listed, spacer(6), summary}, {.cross = CrossAxis::Stretch}),
               {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true});
}

} // namespace

double totalOf(const Input &input)
{
    // Each balance is rounded before it is added, so the total agrees with the lines above it.
    // Three balances of 1.004 print as 1.00 each and add up to 3.00, where the raw sum 3.012 would
    // print as 3.01.
    double total = 0;
    for (const PartyLine &p : input.parties)
        total += std::round(p.balance * 100) / 100;
    return total;
}

// `input.side` must be set, since the titles are read through it unchecked. The roll is added as a
// single page, while A4 is added as a flow with a separate header.
Document document(const Input &input)
{
    Document doc;
    doc.title = trKey(input.side->printTitleKey);
    Section section;
    section.theme.face = FontFace::BoldOnly;
    if (input.thermal) {
        section.format = PageFormat::roll(58);
        section.body = {thermal(input)};
        doc.addPage(std::move(section));
    } else {
        section.format = PageFormat::a4(15);
        const Block header = a4Header(input);
        // The header is built once and captured by value: the callback is stored in the document
        // and would otherwise refer to a local that is gone when this function returns.
        section.header = [header](const PageContext &) { return header; };
        section.body = {a4Table(input), spacer(20), a4Footer(input)};
        doc.addFlow(std::move(section));
    }
    return doc;
}

QCoro::Task<void> print(const PartySide &side, PartyQuery query)
{
    // `side` is held by reference and used again after the wait, so it must outlive the whole
    // task, not just the query.
    const PartySide *sidePtr = &side;
    auto reading = SqliteService::run(
        [sidePtr, query]() -> std::optional<std::pair<SqlRows, document_company::Header>> {
            try {
                // Parties and company are read in one job, so a failure of either gives nullopt
                // and nothing is printed. getAll() is used where the list on screen uses
                // getPage().
                return std::make_pair(sidePtr->data()->getAll(query), document_company::load());
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                // nullopt marks a failed read. A query that matches nobody returns empty rows
                // instead and still prints.
                return std::nullopt;
            }
        });
    auto read = co_await reading;
    if (!read) {
        // The exception's own text went to the console in the job; the user gets the general
        // message "8".
        console::line(QStringLiteral("❌ ") + trKey("8"));
        CustomDefaultDialogs::error(trKey("105"), trKey("8"));
        co_return;
    }
    // These names refer into `read`, which stays alive in the coroutine. The company and logo are
    // copied into the call below.
    auto &[rows, header] = *read;
    std::vector<PartyLine> parties;
    for (const SqlRow &row : rows)
        parties.push_back({sqlvalue::text(row["id"]), sqlvalue::text(row["name"]), sqlvalue::text(row["phone"]),
                           sqlvalue::text(row["tax_number"]), sqlvalue::number(row["balance"])});
    QCoro::Task<void> printing = printParties(side, std::move(parties), header.company, header.logo);
    co_await printing;
}

QCoro::Task<void> printParties(const PartySide &side, std::vector<PartyLine> parties, DocumentCompany company,
                               QImage logo)
{
    // Holds the reason until the try block is left, so errors from missing settings, building the
    // document and sending it end in the same log line and dialog.
    QString failure;
    try {
        // find() may return null; throwing here sends that case down the common failure path
        // before anything is built.
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        SettingsStore &store = services->store();
        Input input;
        input.side = &side;
        input.company = std::move(company);
        input.logo = std::move(logo);
        input.currency = loadDynamicCurrencyImage().image;
        input.printedAt = Clock::current().now();
        input.thermal = printing::thermalPaper(store);
        // The lines are moved in, so `parties` must not be read after this; the count and total
        // come from `input`.
        input.parties = std::move(parties);
        printing::Output options{.shareFileName = trKey(side.printFileKey),
                                 .dialogFormat = printing::paperDialogFormat(store),
                                 .jobName = trKey(side.printTitleKey)};
        // The document is complete before output starts. The wait stays inside the try so that an
        // exception raised while sending is caught as well.
        QCoro::Task<printing::Outcome> output = printing::output(store, document(input), std::move(options));
        co_await output;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ ") + failure);
        CustomDefaultDialogs::error(trKey("105"), failure);
    }
}

} // namespace party_list_print
