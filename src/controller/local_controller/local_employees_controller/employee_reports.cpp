/*
 * Builds the printed employees and salaries reports and sends them to a printer or a PDF share.
 * The small block helpers at the top make captions, amounts, badges, boxes and table parts;
 * employeesReport and salariesReport arrange them into a body and hand it with pageHeader to
 * document, which makes an A4 flow. print drives a run: it reads the company, marks the owner
 * busy, calls the given builder, outputs the document and reports the outcome in a dialog. Sums go
 * through amountOf, so an absent or unreadable amount counts as zero and does not stop a report.
 */
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "core/functions/money.h"
#include "platform/number_text.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/functions/built_in_text.h"
#include "core/functions/translate_database.h"
#include "core/localization/report_texts.h"
#include "data/model/static_employee_data.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/controller.h"
#include "platform/print_output.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace employee_reports {

namespace {

const QColor kGrey(0xBD, 0xBD, 0xBD);
const QColor kLightBlue(0xE3, 0xF2, 0xFD);
const QColor kBlueHeader(0x15, 0x65, 0xC0);
const QColor kBadgeBlue(0xBB, 0xDE, 0xFB);
const QColor kTotalsBorder(0x64, 0xB5, 0xF6);
const QColor kSummaryFill(0xF5, 0xF5, 0xF5);
const QColor kSummaryLine(0xE0, 0xE0, 0xE0);

QString t(const char *key)
{
    return trKey(key);
}

// The default colour is an invalid QColor, meaning that none was chosen. Callers that want plain
// weight pass {} for the colour to reach the third argument.
pdf::TextStyle style(double size, const QColor &colour = QColor(), bool bold = true)
{
    pdf::TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = colour;
    return s;
}

// Cells that must stay low pass a line limit: badges use one line, column titles two.
pdf::Block centred(const QString &text, const pdf::TextStyle &s, int maxLines = 0)
{
    return pdf::text(text, s, pdf::TextOptions{pdf::Align::Center, maxLines, {}});
}

// A caption followed by its value reads in the interface language's own direction, so
// an Arabic month name in an English line stays after its caption.
Qt::LayoutDirection readingDirection()
{
    // Without services the answer is right to left, the same as for Arabic; a known language other
    // than "ar" gives left to right. The salaries report also orders its columns by this.
    MyServices *services = MyServices::find();
    return services && services->lang() != QLatin1String("ar") ? Qt::LeftToRight : Qt::RightToLeft;
}

// Unlike centred, this sets the direction explicitly, so it does not depend on the section's
// theme, which is right to left by default.
pdf::Block captionLine(const QString &text, const pdf::TextStyle &s, pdf::Align align = pdf::Align::Center)
{
    return pdf::text(text, s, pdf::TextOptions{align, 0, readingDirection()});
}

// An amount with the currency sign directly to its left.
pdf::Block amount(double value, const QImage &currency, double symbol, const pdf::TextStyle &s)
{
    return pdf::row({pdf::text(money_round::text(value), s), pdf::image(currency, symbol, symbol)},
                    pdf::FlexOptions{pdf::MainAxis::Center, pdf::CrossAxis::Center, 2});
}

// The value arrives as a finished block, so a plain count and an amount with its currency picture
// share one layout under the caption.
pdf::Block figure(const QString &caption, double captionSize, const QColor &captionColour, pdf::Block value)
{
    return pdf::column({centred(caption, style(captionSize, captionColour)), pdf::spacer(4), value},
                       pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Center, 0});
}

// Wrapping each figure in an expanded block gives them equal shares of the width. Aligning at the
// start keeps the captions level when one of them wraps to a second line.
pdf::Block figureRow(std::vector<pdf::Block> figures)
{
    std::vector<pdf::Block> cells;
    for (pdf::Block &f : figures)
        cells.push_back(pdf::expanded(std::move(f)));
    return pdf::row(std::move(cells), pdf::FlexOptions{pdf::MainAxis::SpaceEvenly, pdf::CrossAxis::Start, 4});
}

// Stacks two figure rows with a line between them. The radius is the caller's: the employees
// report uses square corners with 0, the salaries report 8.
pdf::Block summaryCard(pdf::Block first, pdf::Block second, double radius)
{
    pdf::BoxStyle box;
    box.padding = QMarginsF(8, 8, 8, 8);
    box.background = kSummaryFill;
    box.border = {0.5, kSummaryLine};
    box.radius = radius;
    box.fillWidth = true;
    return pdf::box(pdf::column({std::move(first), pdf::divider(0.5, kSummaryLine, 12), std::move(second)},
                                pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Stretch, 0}),
                    box);
}

// The empty expanded block takes up the free width and so pushes the value to the far end of the
// line from its caption.
pdf::Block totalsLine(const QString &caption, const pdf::TextStyle &captionStyle, pdf::Block value)
{
    return pdf::row({captionLine(caption, captionStyle, pdf::Align::Start), pdf::expanded(pdf::spacer(0)), std::move(value)},
                    pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Center, 8});
}

// The lines are stretched to the full width of the box; totalsLine needs that width to keep
// caption and value apart.
pdf::Block totalsBox(std::vector<pdf::Block> lines, double radius)
{
    pdf::BoxStyle box;
    box.padding = QMarginsF(12, 10, 12, 10);
    box.background = kLightBlue;
    box.border = {1, kTotalsBorder};
    box.radius = radius;
    box.fillWidth = true;
    return pdf::box(pdf::column(std::move(lines), pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Stretch, 4}), box);
}

// The fill covers the whole cell width, so badges in a column look equally wide whatever their
// text. A single line keeps the row height even.
pdf::Block badge(const QString &text, const QColor &fill, const QColor &colour, double size)
{
    pdf::BoxStyle box;
    box.padding = QMarginsF(3, 2, 3, 2);
    box.background = fill;
    box.radius = 4;
    box.fillWidth = true;
    return pdf::box(centred(text, style(size, colour), 1), box);
}

// Sets the company's details beside its logo, and below them a tinted box with the title, the
// print date and one line per filter. The filters come in as finished texts, so a report without
// filters simply has a shorter box.
pdf::Block pageHeader(const Company &company, const QString &printDate, const QString &title, const QStringList &filters,
                      double radius)
{
    pdf::TextOptions right{pdf::Align::Start, 0, {}};
    pdf::Block companyBlock = pdf::column(
        {pdf::text(company.name, style(14), right), pdf::text(company.address, style(10, {}, false), right),
         captionLine(t("1097") + QStringLiteral(" : ") + company.phone, style(10, {}, false), pdf::Align::Start),
         captionLine(t("72") + QStringLiteral(" : ") + company.email, style(10, {}, false), pdf::Align::Start)},
        pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Stretch, 2});
    // The 80 by 80 place is kept even without a logo, so the company texts have the same width in
    // both cases.
    pdf::Block logo = pdf::sized(80, 80, company.logo.isNull() ? pdf::Block() : pdf::image(company.logo, 80, 80));
    // U+2066 opens a left-to-right isolate around the date and U+2069 closes it, so the two must
    // stay paired. The date then keeps its order whatever the direction of the caption.
    std::vector<pdf::Block> titleLines{centred(title, style(20)),
                                       // The date reads day first in an Arabic line too.
                                       captionLine(t("308") + QStringLiteral(" : \u2066") + printDate + QStringLiteral("\u2069"),
                                                   style(12, {}, false))};
    for (const QString &line : filters)
        titleLines.push_back(captionLine(line, style(12, {}, false)));
    pdf::BoxStyle titleBox;
    titleBox.padding = QMarginsF(8, 8, 8, 8);
    titleBox.background = kLightBlue;
    titleBox.radius = radius;
    titleBox.fillWidth = true;
    pdf::BoxStyle frame;
    frame.padding = QMarginsF(10, 10, 10, 10);
    frame.margin = QMarginsF(0, 0, 0, 10);
    frame.border = {1, kGrey};
    frame.radius = radius;
    frame.fillWidth = true;
    return pdf::box(pdf::column({pdf::row({pdf::expanded(std::move(companyBlock)), std::move(logo)},
                                          pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Start, 10}),
                                 pdf::spacer(8),
                                 pdf::box(pdf::column(std::move(titleLines),
                                                      pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Stretch, 3}),
                                          titleBox)},
                                pdf::FlexOptions{pdf::MainAxis::Start, pdf::CrossAxis::Stretch, 0}),
                    frame);
}

// Wraps a body in one A4 section with a margin of 15. The default direction is right to left,
// which the employees report relies on; the salaries report passes the direction its columns were
// ordered for.
pdf::Document document(std::vector<pdf::Block> body, pdf::Block header, Qt::LayoutDirection direction = Qt::RightToLeft)
{
    pdf::Section section;
    section.format = pdf::PageFormat::a4(15);
    // Every text of these reports is set in the bold Arabic face.
    section.theme.face = pdf::FontFace::BoldOnly;
    section.theme.fontSize = 10;
    section.theme.direction = direction;
    // The header block is captured by value, because the function is called during layout, after
    // this one has returned. The page context is ignored, so the header is the same wherever it is
    // drawn.
    section.header = [header](const pdf::PageContext &) { return header; };
    section.body = std::move(body);
    pdf::Document doc;
    doc.addFlow(std::move(section));
    return doc;
}

// The column titles stand once, above the first row, as a table of their own.
pdf::Block columnTitles(const std::vector<pdf::ColumnWidth> &widths, const QStringList &titles, double size)
{
    // The caller has to pass the same widths here as for the table of rows, and one title per
    // width. The two are separate tables, so nothing else keeps a title above its column.
    pdf::TableRow row;
    row.background = kBlueHeader;
    for (const QString &title : titles)
        row.cells.push_back(centred(title, style(size, Qt::white), 2));
    pdf::TableStyle s = pdf::TableStyle::grid(0.5, kGrey);
    // Narrow columns keep whole words in their titles.
    s.cellPadding = QMarginsF(1, 4, 1, 4);
    return pdf::table(widths, {row}, s);
}

// Uses the same grid line as columnTitles, so the titles and the rows look like one table; only
// the padding differs.
pdf::TableStyle rowsStyle()
{
    pdf::TableStyle s = pdf::TableStyle::grid(0.5, kGrey);
    s.cellPadding = QMarginsF(3, 3, 3, 3);
    return s;
}

// Index 0 is white, index 1 light blue, and so on, which keeps the first row distinct from the
// blue titles above it.
QColor alternate(size_t index)
{
    return index % 2 == 0 ? QColor(Qt::white) : kLightBlue;
}

QString text(const OptText &value)
{
    return value.value_or(QString());
}

} // namespace

// Reads a single company row. Without one, all fields keep their defaults and the report prints
// with an empty header. The query runs directly on the calling thread, which is why print hands
// this function to SqliteService and awaits it.
Company readCompany()
{
    const SqlRow row = SqliteService::db().queryFirst("SELECT * FROM company_info LIMIT 1");
    Company company;
    if (row.is_null())
        return company;
    // Both stored names go to translateDatabase, which decides the one that is printed.
    company.name = translateDatabase(sqlvalue::text(row["name_ar"]), sqlvalue::text(row["name_en"]));
    company.address = sqlvalue::text(row["address"]);
    company.phone = sqlvalue::text(row["phone"]);
    company.email = sqlvalue::text(row["email"]);
    // The column holds a file path, not the picture. An empty path, a file that does not open or
    // data that is not an image leaves the logo null, and pageHeader then draws nothing in its
    // place.
    const QString logo = sqlvalue::text(row["logo"]);
    if (!logo.isEmpty()) {
        QFile file(logo);
        if (file.open(QIODevice::ReadOnly))
            company.logo = QImage::fromData(file.readAll());
    }
    return company;
}

// The numbers are not padded: 5 March 2024 at 14:07 gives "5-3-2024 14:7".
QString printDateText(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime c = time.time();
    return QStringLiteral("%1-%2-%3 %4:%5").arg(d.day()).arg(d.month()).arg(d.year()).arg(c.hour()).arg(c.minute());
}

QString wholeAmount(double value)
{
    // Infinity and NaN have no integer form, so they are caught before the conversion and shown as
    // zero.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // For example 2.5 gives "3" and -2.5 gives "-3", while -0.4 gives "0" without a minus sign.
    const double r = std::round(value);   // halves away from zero
    return QString::number(static_cast<qint64>(r == 0 ? 0 : r));
}

// Absent and unreadable texts both give 0, so a sum over many records goes on past a bad one. The
// caller cannot tell such a value from a real zero.
double amountOf(const OptText &text)
{
    if (!text)
        return 0;
    return number_text::parseNumber(*text).value_or(0);
}

// Looks a stored Arabic name up among the built-in departments and their positions, and returns it
// in the form builtInText chooses. A name typed by the user matches nothing and comes back
// unchanged. The lists are walked again on every call, and the first match wins.
QString builtInName(const QString &stored)
{
    // This has to come before the search: an entry without an Arabic name yields an empty text
    // there, which an empty stored name would match.
    if (stored.isEmpty())
        return stored;
    // A missing key or a value that is not a string becomes an empty text, where a direct
    // conversion would throw.
    const auto field = [](const Json &entry, const char *key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string wanted = stored.toStdString();
    for (const Json &department : StaticEmployeeData::getDepartmentsList()) {
        std::vector<Json> entries = StaticEmployeeData::getPositionsForDepartment(QString::fromStdString(field(department, "id")));
        // The department is put in front of its own positions, so one loop compares both kinds of
        // name, the department first.
        entries.insert(entries.begin(), department);
        for (const Json &entry : entries)
            if (field(entry, "name_ar") == wanted) {
                const std::string en = field(entry, "name_en");
                // An entry without an English name passes the Arabic one for both languages, so
                // the cell does not turn blank.
                return builtInText(wanted.c_str(), en.empty() ? wanted.c_str() : en.c_str());
            }
    }
    return stored;
}

QString monthName(int month)
{
    const QString key = report_texts::monthKey(month);
    // An empty key stands for a month without a name and gives an empty text, so no translation is
    // looked up for it.
    return key.isEmpty() ? QString() : trKey(key);
}

QString arabicMonthName(int month)
{
    static const char *names[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                                  "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
    // Months count from 1 and the array from 0, so 1 takes the first name and 12 the last. Values
    // such as 0 or 13 give an empty text and do not reach the array.
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// Sums allowances of type "fixed"; other types and those without a type are left out. With
// activeOnly, an allowance whose active flag is missing counts as inactive. Fixed amounts of 200
// active and 50 inactive give 200 with activeOnly and 250 without it.
double fixedAllowances(const EmployeeModel &employee, bool activeOnly)
{
    double total = 0;
    for (const EmployeeAllowanceModel &a : employee.allowances) {
        if (a.allowanceType.value_or(QString()) != QLatin1String("fixed"))
            continue;
        if (activeOnly && a.isActive.value_or(0) != 1)
            continue;
        total += amountOf(a.allowanceAmount);
    }
    return total;
}

// Adds up the amounts and counts the payment states in one pass. A salary with another status, or
// none, still adds to the amounts but to none of the three counts, so these can sum to less than
// the number of salaries.
SalaryTotals salaryTotals(const std::vector<EmployeeSalaryModel> &salaries)
{
    SalaryTotals totals;
    for (const EmployeeSalaryModel &s : salaries) {
        totals.net += amountOf(s.netSalary);
        totals.paid += amountOf(s.paidAmount);
        totals.remaining += amountOf(s.remainingBalance);
        const QString status = s.paymentStatus.value_or(QString());
        // The comparison adds 1 when true and 0 when false.
        totals.paidCount += status == QLatin1String("paid");
        totals.partialCount += status == QLatin1String("partially_paid");
        totals.pendingCount += status == QLatin1String("pending");
    }
    return totals;
}

// Builds the employees report in order: active filters, sums over the whole list, the summary
// card, the titles, the rows and the totals box. It reads nothing itself; all values come from the
// input, so the filters are printed here but not applied.
pdf::Document employeesReport(const EmployeesReportInput &input, const Company &company, const QString &printDate,
                              const QImage &currency)
{
    QStringList filters;
    if (input.branchText)
        filters << t("95") + QStringLiteral(" : ") + *input.branchText;
    // The department arrives under its stored name and is translated here, whereas the branch and
    // status texts are printed as given.
    if (input.department)
        filters << t("805") + QStringLiteral(" : ") + builtInName(*input.department);
    if (input.statusText)
        filters << t("868") + QStringLiteral(" : ") + *input.statusText;

    const auto &list = input.employees;
    // Kept as a double so the averages below divide without integer truncation. They test it
    // against zero first, so an empty list shows 0.
    const double n = double(list.size());
    double totalBasic = 0, totalAllowances = 0;
    // Active and not active add up to the total: an employee inactive, terminated, of a
    // status not known or of none is not active.
    int active = 0;
    // Every listed employee counts towards the basic total, whatever the status; allowances count
    // when fixed and active. Basics of 3000 and 2000 with one such allowance of 500 give 5000 and
    // 500, a payroll of 5500, and averages of 2500 and 250.
    for (const EmployeeModel &e : list) {
        totalBasic += amountOf(e.basicSalary);
        totalAllowances += fixedAllowances(e, true);
        active += e.employeeStatus.value_or(QString()) == QLatin1String("active");
    }
    const int notActive = int(list.size()) - active;
    const double payroll = totalBasic + totalAllowances;

    std::vector<pdf::Block> body;
    // The upper row holds counts and the lower one money. The first two money figures are averages
    // per employee, but the third is the whole payroll, not an average.
    body.push_back(summaryCard(
        figureRow({figure(t("990"), 10, QColor(0x15, 0x65, 0xC0), centred(QString::number(list.size()), style(16, QColor(0x1E, 0x88, 0xE5)))),
                   figure(t("839"), 10, QColor(0x2E, 0x7D, 0x32), centred(QString::number(active), style(16, QColor(0x43, 0xA0, 0x47)))),
                   figure(t("840"), 10, QColor(0xEF, 0x6C, 0x00), centred(QString::number(notActive), style(16, QColor(0xFB, 0x8C, 0x00))))}),
        figureRow({figure(t("1272"), 10, QColor(0x6A, 0x1B, 0x9A), amount(n > 0 ? totalBasic / n : 0, currency, 12, style(14, QColor(0x8E, 0x24, 0xAA)))),
                   figure(t("1318"), 10, QColor(0xEF, 0x6C, 0x00), amount(n > 0 ? totalAllowances / n : 0, currency, 12, style(14, QColor(0xFB, 0x8C, 0x00)))),
                   figure(t("1319"), 10, QColor(0x00, 0x69, 0x5C), amount(payroll, currency, 12, style(14, QColor(0x00, 0x89, 0x7B))))}),
        0));
    body.push_back(pdf::spacer(10));

    // The department and position columns hold their longest built-in words whole
    // ("Department" over them, "Representative", "Administration"), the status column a
    // "Terminated" badge; the names share what is left.
    const std::vector<pdf::ColumnWidth> widths{pdf::ColumnWidth::points(18), pdf::ColumnWidth::points(51),
                                               pdf::ColumnWidth::flex(1),    pdf::ColumnWidth::flex(1),
                                               pdf::ColumnWidth::points(60), pdf::ColumnWidth::points(60),
                                               pdf::ColumnWidth::points(50), pdf::ColumnWidth::points(53),
                                               pdf::ColumnWidth::points(56), pdf::ColumnWidth::points(56)};
    // Ten titles for ten widths. The cells of each row below follow the same order, so adding or
    // moving a column means changing all three lists.
    body.push_back(columnTitles(widths, {QStringLiteral("#"), t("782"), t("65"), t("66"), t("805"), t("806"), t("807"),
                                         t("822"), t("189"), t("868")},
                                9));
    std::vector<pdf::TableRow> rows;
    for (size_t i = 0; i < list.size(); ++i) {
        const EmployeeModel &e = list[i];
        // Uses the same allowance rule as the sums above, so the rows add up to the totals box,
        // apart from rounding of the printed amounts.
        const double basic = amountOf(e.basicSalary), allowances = fixedAllowances(e, true);
        const QString status = e.employeeStatus.value_or(QString());
        const bool isActive = status == QLatin1String("active");
        // A missing status and an unknown one share the last text. The badge further down is green
        // for active and red for everything else.
        const QString statusText = isActive                                   ? t("723")
                                   : status == QLatin1String("inactive")   ? t("724")
                                   : status == QLatin1String("terminated") ? t("725")
                                                                           : t("726");
        pdf::BoxStyle totalBox;
        totalBox.padding = QMarginsF(2, 2, 2, 2);
        totalBox.background = kBadgeBlue;
        totalBox.radius = 3;
        totalBox.fillWidth = true;
        pdf::TableRow row;
        row.background = alternate(i);
        // Numbering starts at 1. The two name cells set their own alignment and direction, so each
        // name reads properly whatever the page's direction.
        row.cells = {centred(QString::number(i + 1), style(8)),
                     centred(text(e.employeeCode), style(8, {}, false)),
                     pdf::text(text(e.nameAr), style(8), pdf::TextOptions{pdf::Align::Right, 2, Qt::RightToLeft}),
                     pdf::text(text(e.nameEn), style(8, {}, false), pdf::TextOptions{pdf::Align::Left, 2, Qt::LeftToRight}),
                     centred(builtInName(text(e.departmentName)), style(7, {}, false), 2),
                     centred(builtInName(text(e.positionName)), style(7, {}, false), 2),
                     amount(basic, currency, 8, style(8)),
                     amount(allowances, currency, 8, style(8, QColor(0x38, 0x8E, 0x3C))),
                     pdf::box(amount(basic + allowances, currency, 8, style(8, kBlueHeader)), totalBox),
                     isActive ? badge(statusText, QColor(0xC8, 0xE6, 0xC9), QColor(0x38, 0x8E, 0x3C), 7)
                              : badge(statusText, QColor(0xFF, 0xCD, 0xD2), QColor(0xD3, 0x2F, 0x2F), 7)};
        rows.push_back(std::move(row));
    }
    // With no employees the titles and totals still print, but no table without rows is added.
    if (!rows.empty())
        body.push_back(pdf::table(widths, std::move(rows), rowsStyle()));
    body.push_back(pdf::spacer(10));
    const QColor dark(0x0D, 0x47, 0xA1);
    // Repeats the sums of the loop above; the last line is the basic total plus the allowances,
    // set larger and below a divider.
    body.push_back(totalsBox({totalsLine(t("1320") + QStringLiteral(" : "), style(11), amount(totalBasic, currency, 16, style(12, kBlueHeader))),
                              totalsLine(t("833"), style(11), amount(totalAllowances, currency, 16, style(12, QColor(0x38, 0x8E, 0x3C)))),
                              pdf::divider(0.5, kTotalsBorder, 8),
                              totalsLine(t("1319") + QStringLiteral(" : "), style(14, dark), amount(payroll, currency, 20, style(16, dark)))},
                             0));
    return document(std::move(body), pageHeader(company, printDate, t("1316"), filters, 0));
}

// Builds the salaries report with the same parts as the employees report, but its columns are
// mirrored for a left-to-right language and its corners are rounded.
pdf::Document salariesReport(const SalariesReportInput &input, const Company &company, const QString &printDate,
                             const QImage &currency)
{
    QStringList filters;
    // The month comes as the text of a number and is printed by name; the year is printed as it
    // stands.
    if (input.month)
        filters << t("777") + QStringLiteral(" : ") + monthName(input.month->toInt());
    if (input.year)
        filters << t("778") + QStringLiteral(" : ") + *input.year;
    if (input.statusText)
        filters << t("862") + QStringLiteral(" : ") + *input.statusText;

    // The summary card and the totals box both take their figures from this one result, so they
    // agree with each other.
    const SalaryTotals totals = salaryTotals(input.salaries);
    std::vector<pdf::Block> body;
    // The upper row shows the number of salaries and the money sums, the lower one the counts by
    // status and the collection rate with one decimal, as in "87.5%".
    body.push_back(summaryCard(
        figureRow({figure(t("1336"), 10, QColor(0x15, 0x65, 0xC0), centred(QString::number(input.salaries.size()), style(14, QColor(0x1E, 0x88, 0xE5)))),
                   figure(t("856"), 10, QColor(0x2E, 0x7D, 0x32), amount(totals.net, currency, 12, style(14, QColor(0x43, 0xA0, 0x47)))),
                   figure(t("866"), 10, QColor(0xEF, 0x6C, 0x00), amount(totals.paid, currency, 12, style(14, QColor(0xFB, 0x8C, 0x00)))),
                   figure(t("867"), 10, QColor(0xC6, 0x28, 0x28), amount(totals.remaining, currency, 12, style(14, QColor(0xE5, 0x39, 0x35))))}),
        figureRow({figure(t("1337"), 9, Qt::black, centred(QString::number(totals.paidCount), style(14, QColor(0x4C, 0xAF, 0x50)))),
                   figure(t("289"), 9, Qt::black, centred(QString::number(totals.partialCount), style(14, QColor(0x21, 0x96, 0xF3)))),
                   figure(t("1338"), 9, Qt::black, centred(QString::number(totals.pendingCount), style(14, QColor(0xFF, 0x98, 0x00)))),
                   figure(t("1339"), 9, Qt::black,
                          centred(QString::number(totals.collectionRate(), 'f', 1) + QStringLiteral("%"), style(14, QColor(0x8E, 0x24, 0xAA))))}),
        8));
    body.push_back(pdf::spacer(10));

    // The columns are given from the right, as an Arabic page reads them; an English page
    // reads them from the left, as the table is drawn.
    const Qt::LayoutDirection direction = readingDirection();
    // The parameter is a copy of generic type, so one function turns widths, titles and cells
    // alike. All three have to pass through it: with only some reversed, values would stand under
    // the wrong titles. The "#" column is listed last, so it comes out first when reading from the
    // left.
    const auto readingOrder = [direction](auto columns) {
        if (direction == Qt::LeftToRight)
            std::reverse(columns.begin(), columns.end());
        return columns;
    };
    // Nine widths, matching the nine titles and the nine cells of a row. The flexible one belongs
    // to the employee's name and takes the space the fixed columns leave.
    const std::vector<pdf::ColumnWidth> widths = readingOrder(std::vector<pdf::ColumnWidth>{
        pdf::ColumnWidth::points(60), pdf::ColumnWidth::points(50), pdf::ColumnWidth::points(65), pdf::ColumnWidth::points(50),
        pdf::ColumnWidth::points(50), pdf::ColumnWidth::points(65), pdf::ColumnWidth::points(55), pdf::ColumnWidth::flex(1),
        pdf::ColumnWidth::points(25)});
    body.push_back(columnTitles(widths, readingOrder(QStringList{t("868"), t("866"), t("874"), t("865"), t("822"), t("864"),
                                                                 t("863"), t("872"), QStringLiteral("#")}),
                                8));
    std::vector<pdf::TableRow> rows;
    for (size_t i = 0; i < input.salaries.size(); ++i) {
        const EmployeeSalaryModel &s = input.salaries[i];
        const QString status = s.paymentStatus.value_or(QString());
        // The grey default stays for a missing or unknown status; the three known ones replace
        // both text and colour.
        QString statusText = t("726");
        QColor statusColour(0x75, 0x75, 0x75);
        if (status == QLatin1String("paid")) {
            statusText = t("288");
            statusColour = QColor(0x43, 0xA0, 0x47);
        } else if (status == QLatin1String("partially_paid")) {
            statusText = t("289");
            statusColour = QColor(0xFB, 0x8C, 0x00);
        } else if (status == QLatin1String("pending")) {
            statusText = t("781");
            statusColour = QColor(0xE5, 0x39, 0x35);
        }
        pdf::BoxStyle netBox;
        netBox.padding = QMarginsF(2, 2, 2, 2);
        netBox.background = kBadgeBlue;
        netBox.radius = 3;
        netBox.fillWidth = true;
        pdf::TableRow row;
        row.background = alternate(i);
        // The cells are listed in the order of the titles, status first and row number last,
        // before they are turned. The status colour fills the badge here and its text is white.
        row.cells = readingOrder(std::vector<pdf::Block>{badge(statusText, statusColour, Qt::white, 7),
                     amount(amountOf(s.paidAmount), currency, 8, style(7, QColor(0x38, 0x8E, 0x3C))),
                     pdf::box(amount(amountOf(s.netSalary), currency, 8, style(7, kBlueHeader)), netBox),
                     amount(amountOf(s.deductions), currency, 8, style(7, QColor(0xD3, 0x2F, 0x2F), false)),
                     amount(amountOf(s.allowances), currency, 8, style(7, QColor(0x43, 0xA0, 0x47), false)),
                     amount(amountOf(s.basicSalary), currency, 8, style(7)),
                     centred(text(s.salaryMonth) + QStringLiteral("/") + text(s.salaryYear), style(7, {}, false)),
                     pdf::text(input.arabicNames ? text(s.nameAr) : text(s.nameEn), style(7),
                               pdf::TextOptions{pdf::Align::Start, 2, {}}),
                     centred(QString::number(i + 1), style(7))});
        rows.push_back(std::move(row));
    }
    if (!rows.empty())
        body.push_back(pdf::table(widths, std::move(rows), rowsStyle()));
    body.push_back(pdf::spacer(10));
    body.push_back(totalsBox({totalsLine(t("856") + QStringLiteral(" : "), style(11), amount(totals.net, currency, 16, style(12, kBlueHeader))),
                              totalsLine(t("735"), style(11), amount(totals.paid, currency, 16, style(12, QColor(0x38, 0x8E, 0x3C)))),
                              pdf::divider(0.5, kTotalsBorder, 8),
                              totalsLine(t("1340") + QStringLiteral(" : "), style(12, QColor(0xC6, 0x28, 0x28)),
                                         amount(totals.remaining, currency, 18, style(14, QColor(0xD3, 0x2F, 0x2F))))},
                             8));
    // The direction has to be the value the columns were ordered by, so it is passed on and not
    // left to the default.
    return document(std::move(body), pageHeader(company, printDate, t("1334"), filters, 8), direction);
}

// Runs one report from reading the company to the closing dialog, and returns true when the output
// went through without an exception. If no company was obtained or the owner is gone by then, it
// returns false with no dialog and leaves the busy flag as it was.
QCoro::Task<bool> print(Controller *owner, bool *busy, Builder build, QString fileNameKey, CompanySource source)
{
    QPointer<Controller> self(owner);
    std::optional<Company> company;
    // A given source replaces the local database. Either way the result may be empty, which ends
    // the run below.
    if (source) {
        auto reading = source();
        company = co_await reading;
    } else {
        auto reading = SqliteService::runOrNothing([]() -> Company { return readCompany(); });
        company = co_await reading;
    }
    if (!self || !company)
        co_return false;
    *busy = true;
    owner->update();
    bool done = false;
    // Building and output both lie inside the block, so an exception from either is logged, shown
    // as an error and leaves the result false. The busy flag is reset after the block and
    // therefore in both outcomes.
    try {
        MyServices *services = MyServices::find();
        // With the setting on, the document goes to the print dialog; with it off, or without
        // services, it is shared as a PDF.
        const bool autoPrint = services && services->store().boolean(QStringLiteral("auto_print"));
        const CurrencyPicture currency = loadDynamicCurrencyImage();
        // The builder runs after the company has been read, so it gets finished values and need
        // not wait for anything.
        pdf::Document doc = build(*company, printDateText(Clock::current().now()), currency.image);
        if (autoPrint) {
            printing::printWithDialog(doc, pdf::PageFormat::a4(15), trKey(fileNameKey));
        } else {
            // The current time in milliseconds keeps file names of successive reports apart.
            const QString name = trKey(fileNameKey) + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".pdf");
            auto sharing = printing::share(std::move(doc), name);
            co_await sharing;
        }
        CustomDefaultDialogs::success(trKey("24"), trKey("1011"));
        done = true;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
    }
    // The owner may have been destroyed while the sharing was awaited. Neither the flag nor the
    // owner is touched then, but the result is still returned.
    if (self) {
        *busy = false;
        owner->update();
    }
    co_return done;
}

} // namespace employee_reports
