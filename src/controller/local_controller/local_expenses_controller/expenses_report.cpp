/*
 * Lays out the expenses report as a PDF document and hands it to the printing layer. The expenses
 * come in ready-made with the input, and nothing here reads or filters them. print() fetches the
 * company header and email from the database, puts them in the input and passes it on to output(),
 * which adds the currency image and the print time before document() is built. That order matters,
 * because the page header and the amount cells read those fields while the layout is made.
 * Failures caught on the way end as a console line and an error dialog.
 */
#include "controller/local_controller/local_expenses_controller/expenses_report.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <stdexcept>

using namespace pdf;
using sales_document::parts::amountWithSign;
using sales_document::parts::label;

namespace expenses_report {

namespace {

const QColor kLine{0xBD, 0xBD, 0xBD};
const QColor kShade{0xEE, 0xEE, 0xEE};
const QColor kZebra{0xF7, 0xF7, 0xF7};
const QColor kDarkBlue{0x0D, 0x47, 0xA1};

// A field the expense does not have becomes an empty string, so its cell prints blank and its
// amount adds nothing to the total.
QString text(const OptText &v)
{
    return v.value_or(QString());
}

Block centred(const QString &t, double size, bool bold = false, const QColor &color = {})
{
    return label(t, size, bold, color, Align::Center);
}

// Day, month and year without zero padding: 5 March 2024 gives "5/3/2024".
QString day(const QDate &d)
{
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

// Wraps the text in left-to-right marks (U+200E), so that dates and times keep the order of their
// parts inside a right-to-left line.
QString ltr(const QString &t)
{
    return QChar(0x200E) + t + QChar(0x200E);
}

Block header(const Input &in)
{
    const QString sep = QStringLiteral(" : ");
    Block company = column({label(in.company.name, 14, true), label(in.company.address, 10),
                            label(trKey("1097") + sep + in.company.phone, 10), label(trKey("72") + sep + in.email, 10)},
                           {.cross = CrossAxis::Stretch, .spacing = 2});
    // Without a logo an empty block takes its place in the row.
    Block top = box(row({expanded(company), in.logo.isNull() ? Block() : image(in.logo, 80, 80)}, {.cross = CrossAxis::Start}),
                    {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {0.5, kLine}});
    std::vector<Block> lines{centred(trKey("1017"), 12, true),
                             centred(trKey("308") + sep + ltr(in.printedAt.toString(QStringLiteral("d-M-yyyy HH:mm"))), 10)};
    // Either end of the period may be missing: only the ends that are set are written, and with
    // neither the line is left out.
    if (in.fromDate || in.toDate) {
        QString period = trKey("1013") + sep;
        if (in.fromDate)
            period += trKey("271") + QLatin1Char(' ') + ltr(day(*in.fromDate)) + QLatin1Char(' ');
        if (in.toDate)
            period += trKey("272") + QLatin1Char(' ') + ltr(day(*in.toDate));
        // With only a start date the text ends in the space meant to separate it from the end
        // date; trimming drops it so the line stays centred.
        lines.push_back(centred(period.trimmed(), 10));
    }
    if (in.category)
        lines.push_back(centred(trKey("94") + sep + expense_categories::displayName(*in.category), 10));
    Block band = box(column(std::move(lines), {.cross = CrossAxis::Stretch, .spacing = 2}),
                     {.padding = QMarginsF(8, 6, 8, 6), .fillWidth = true, .background = kShade});
    return column({top, spacer(6), band, spacer(8)}, {.cross = CrossAxis::Stretch});
}

// Shared by the heading table and the rows table, which are separate: both must use the same
// widths or the columns no longer line up. The fixed columns take 210 points and the title and
// category split what is left 3 to 2.5, so 330 points would give them 180 and 150.
std::vector<ColumnWidth> widths()
{
    return {ColumnWidth::points(75), ColumnWidth::points(85), ColumnWidth::flex(3), ColumnWidth::flex(2.5),
            ColumnWidth::points(50)};
}

TableStyle grid()
{
    TableStyle style = TableStyle::grid(0.5, kLine);
    style.cellPadding = QMarginsF(3, 4, 3, 4);
    return style;
}

} // namespace

// Sums the stored amounts unrounded. An amount that is missing or does not parse counts as 0:
// "10.5", " 4 " and "abc" give 14.5.
double totalOf(const Input &input)
{
    double total = 0.0;
    for (const ExpensesModel &e : input.expenses) {
        bool ok = false;
        const double v = text(e.expenseAmount).trimmed().toDouble(&ok);
        total += ok ? v : 0;
    }
    return total;
}

Document document(const Input &input)
{
    // Rounded once, after summing, and used in both the summary and the closing box, so the two
    // cannot differ.
    const QString total = money_round::text(totalOf(input));
    Block summary = box(row({column({centred(trKey("1035"), 12, true), centred(QString::number(input.expenses.size()), 16)},
                                    {.cross = CrossAxis::Center}),
                             column({centred(trKey("1216"), 12, true), amountWithSign(total, input.currency, 16, false, 16)},
                                    {.cross = CrossAxis::Center})},
                            {.main = MainAxis::SpaceAround}),
                        {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {0.5, kLine}});
    TableRow headings{.background = kShade};
    // These titles and the "#" after them follow the order of the row cells below: amount, date,
    // title, category, number. Change both together, along with widths().
    for (const char *key : {"280", "231", "892", "965"})
        headings.cells.push_back(centred(trKey(key), 11, true));
    headings.cells.push_back(centred(QStringLiteral("#"), 11, true));
    std::vector<TableRow> rows;
    int index = 0;
    for (const ExpensesModel &e : input.expenses) {
        // The shade uses index before the last cell increments it: the first row has index 0, is
        // white and shows 1; the second has index 1, is shaded and shows 2.
        TableRow r{.background = index % 2 == 0 ? QColor(Qt::white) : kZebra};
        // As the list shows them: the amount to the cent, the day, the category in the
        // document's language.
        r.cells = {row({amountWithSign(expenseAmountText(e), input.currency, 9, true, 14)},
                       {.main = MainAxis::Center}),
                   centred(ltr(local_time::shown(text(e.expenseDate), true)), 9), centred(text(e.expenseTitle), 9),
                   centred(expense_categories::displayName(text(e.expenseCategory)), 9),
                   centred(QString::number(++index), 10)};
        rows.push_back(std::move(r));
    }
    Block totalBox = box(row({expanded(label(trKey("922") + QStringLiteral(" : "), 14, true)),
                              amountWithSign(total, input.currency, 16, true, 20, kDarkBlue)},
                             {.cross = CrossAxis::Center}),
                         {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {0.5, kLine}});

    Document doc;
    doc.title = trKey("1017");
    Section section;
    section.theme.face = FontFace::BoldOnly;
    section.format = PageFormat::a4(15);
    const Block head = header(input);
    // The header block is captured by value, since the callback is kept in the document and
    // outlives this function's locals.
    section.header = [head](const PageContext &) { return head; };
    section.body = {summary, spacer(8), table(widths(), {headings}, grid()), table(widths(), std::move(rows), grid()), spacer(8),
                    totalBox};
    doc.addFlow(std::move(section));
    return doc;
}

QCoro::Task<void> print(Input input)
{
    // The exception is caught inside the job and turned into an empty result, so the code after
    // the wait has one failure case to check. An email that is not text is read as empty and does
    // not stop the print.
    auto reading = SqliteService::run([]() -> std::optional<std::pair<document_company::Header, QString>> {
        try {
            const Json email = SqliteService::db().queryValue("SELECT email FROM company_info ORDER BY id LIMIT 1");
            return std::make_pair(document_company::load(), email.is_string() ? QString::fromStdString(email.get<std::string>())
                                                                               : QString());
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    auto company = co_await reading;
    if (!company) {
        console::line(QStringLiteral("خطأ في طباعة التقرير: ") + trKey("8"));
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
        co_return;
    }
    // Replaces whatever company, logo and email the caller had set.
    input.company = company->first.company;
    input.logo = company->first.logo;
    input.email = company->second;
    QCoro::Task<void> printing = output(std::move(input));
    co_await printing;
}

QCoro::Task<void> output(Input input)
{
    // Both values carry the result out of the try block, so the user is told in one place below.
    QString failure;
    bool cancelled = false;
    try {
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        input.currency = loadDynamicCurrencyImage().image;
        // One instant serves both the printed time in the header and the milliseconds in the share
        // file name.
        input.printedAt = Clock::current().now();
        printing::Output options{.shareFileName = trKey("1309") + QString::number(input.printedAt.toMSecsSinceEpoch()) + QStringLiteral(".pdf"),
                                 .dialogFormat = PageFormat::a4(),
                                 .jobName = trKey("1017"),
                                 .routing = printing::Routing::dialogWhenAutoPrint};
        // The document is built inside the try as well, so an exception from the layout is
        // reported like one from the printer.
        QCoro::Task<printing::Outcome> output = printing::output(services->store(), document(input), std::move(options));
        const printing::Outcome outcome = co_await output;
        cancelled = outcome.cancelled();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("خطأ في طباعة التقرير: ") + failure);
        // A cancelled print shows neither this dialog nor the success one.
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
    } else if (!cancelled) {
        CustomDefaultDialogs::success(trKey("24"), trKey("1011"));
    }
}

} // namespace expenses_report
