// The people reports: customers, suppliers, employees.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print_parts.h"

#include "core/localization/report_texts.h"
#include "platform/translator.h"

using namespace pdf;

namespace financial_report_print::parts {

using namespace reading;

namespace {

// Figure: two decimals; Figure1: one decimal, both without the currency; Percent: two
// decimals and "%"; Rounded: an amount without decimals.
enum class Kind { Text, Count, Amount, Average, PaymentChoice, Figure, Figure1, Percent, Rounded };

// A cell's colour read from its own entry.
using ColourOf = QColor (*)(const Json &entry);

// One table column, filled in by position in the brace lists below, so the order of these members
// is part of every table's meaning. A column with only a header and a field, such as {"1097",
// "phone"}, is plain text, not bold and without a colour of its own.
struct Column {
    // A translation key, turned into text by trKey when the table is built, so the tables
    // themselves hold no text in a particular language.
    const char *header;
    // The key looked up in each entry of the list. It has to match the data's spelling exactly.
    const char *field;
    Kind kind = Kind::Text;
    bool bold = false;
    // Left as {}, it is the same invalid QColor that cell and amount take as their default, so it
    // asks for no particular colour.
    QColor colour;
    // Being last, it can be given only after a placeholder for the colour, as in {"1276",
    // "performance_rating", Kind::Text, true, {}, performanceRatingColour}.
    ColourOf colourOf = nullptr;   // when set, instead of `colour`
};

const QColor kRatingGreen(0x4C, 0xAF, 0x50), kRatingLightGreen(0x8B, 0xC3, 0x4A), kRatingBlue(0x21, 0x96, 0xF3),
    kRatingOrange(0xFF, 0x98, 0x00), kRatingRed(0xF4, 0x43, 0x36), kRatingGrey(0x9E, 0x9E, 0x9E),
    kRatingPurple(0x9C, 0x27, 0xB0);

// The rating words the reports give, each with its colour; any other text is grey.
QColor ratingColour(const QString &label, bool weakIsRed)
{
    // The words are compared whole, so the order of the tests does not matter: the longer word
    // that begins like "جيد" cannot be taken for it. Spelling and diacritics must agree with the
    // data, and the comparison is with the Arabic text whatever the page's language is.
    if (label == QStringLiteral("ممتاز"))
        return kRatingGreen;
    if (label == QStringLiteral("جيد جداً"))
        return kRatingLightGreen;
    if (label == QStringLiteral("جيد"))
        return kRatingBlue;
    if (label == QStringLiteral("مقبول"))
        return kRatingOrange;
    // weakIsRed tells which of the two lowest words gets the red. With true this one is red and
    // the next one grey; with false it is the other way round. The four words above keep their
    // colours in both cases.
    if (label == QStringLiteral("ضعيف"))
        return weakIsRed ? kRatingRed : kRatingGrey;
    if (label == QStringLiteral("يحتاج تحسين"))
        return weakIsRed ? kRatingGrey : kRatingRed;
    return kRatingGrey;
}

// Has the signature of ColourOf, like the other colour functions here, so a column can point to
// it. It reads the field itself, so the column's field and the key named here must be kept in
// step.
QColor performanceRatingColour(const Json &e)
{
    return ratingColour(reading::text(e, "performance_rating"), true);
}

// Passes false, so for closures "يحتاج تحسين" is the red word and "ضعيف" falls to grey, the
// reverse of the performance and department ratings.
QColor accuracyRatingColour(const Json &e)
{
    return ratingColour(reading::text(e, "accuracy_rating"), false);
}

QColor departmentRatingColour(const Json &e)
{
    return ratingColour(reading::text(e, "department_rating"), true);
}

// Activity levels have words of their own, compared whole like the ratings, with purple for a
// level above green. A level not named here comes out grey and its text is still printed, since
// the colour does not decide what the cell says.
QColor activityLevelColour(const Json &e)
{
    const QString level = reading::text(e, "activity_level");
    if (level == QStringLiteral("نشاط استثنائي"))
        return kRatingPurple;
    if (level == QStringLiteral("نشاط عالي"))
        return kRatingGreen;
    if (level == QStringLiteral("نشاط جيد"))
        return kRatingBlue;
    if (level == QStringLiteral("نشاط مقبول"))
        return kRatingOrange;
    if (level == QStringLiteral("نشاط ضعيف"))
        return kRatingRed;
    return kRatingGrey;
}

// The limit itself counts as good: 90 is green and 89.9 is red. The test uses the number from the
// entry, not the two-decimal text shown in the cell.
QColor accuracyColour(const Json &e)
{
    return reading::number(e, "accuracy_percentage") >= 90 ? kRatingGreen : kRatingRed;
}

// A ratio of exactly 2 is green and 1.9 is orange. There is no red step, so even a ratio of 0
// stays orange.
QColor revenueToSalaryColour(const Json &e)
{
    return reading::number(e, "revenue_to_salary_ratio") >= 2 ? kRatingGreen : kRatingOrange;
}

// One titled table described as data: which list to read, how to colour it, how many entries to
// show and with which columns. addSection turns it into blocks, so a new table in a report body
// needs just another description.
struct ListSection {
    const char *list;
    const char *title;
    QColor titleColour, headBackground;
    // Counts entries from the start of the list. With 10 and a list of 25, entries 0 to 9 are
    // printed; a list of 4 is printed whole.
    size_t limit;   // 0: every entry
    std::vector<Column> columns;   // left to right
};

// Takes the column by value because the colour is overwritten below; the section's own column is
// shared by all rows and must stay as it was.
Block valueCell(const Json &e, Column c, const QImage &currency)
{
    // Settled before the switch, so a colour read from the entry reaches the kinds that use a
    // colour without each case having to ask for it.
    if (c.colourOf)
        c.colour = c.colourOf(e);
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a Kind is added. Until it gets its own case, such a kind would be printed as plain
    // text by the last return.
    switch (c.kind) {
    case Kind::Count:
        return cell(count(e, c.field), c.bold, c.colour);
    case Kind::Amount:
        // Size 8 instead of the default 9 that amount would use, as these tables have up to ten
        // columns side by side.
        return amount(fixed(e, c.field), currency, 8, c.bold, c.colour);
    case Kind::Average:
        return amount(fixed(e, c.field), currency, 8, c.bold, c.colour);
    case Kind::PaymentChoice:
        // The text is worked out from the whole entry, so the column's field, bold and colour have
        // no effect for this kind.
        return cell(paymentChoiceText(e));
    case Kind::Figure:
        return cell(fixed(e, c.field), c.bold, c.colour);
    case Kind::Figure1:
        return cell(fixed(e, c.field, 1), c.bold, c.colour);
    case Kind::Percent:
        return cell(fixed(e, c.field) + QLatin1Char('%'), c.bold, c.colour);
    case Kind::Rounded:
        // The 0 asks for no decimals, while the currency image stays, unlike in the Figure kinds.
        return amount(fixed(e, c.field, 0), currency, 8, c.bold, c.colour);
    case Kind::Text:
        break;
    }
    return cell(reading::text(e, c.field), c.bold, c.colour);
}

// Appends title, table and gap to out, or nothing at all. The callers can therefore name every
// list a report may have and leave it to the data which of them appear.
void addSection(std::vector<Block> &out, const Json &m, const ListSection &section, const QImage &currency)
{
    const Json &entries = list(m, section.list);
    // Leaving before anything is added keeps a title or a gap from standing on the page without a
    // table.
    if (entries.empty())
        return;
    // Heading and rows are both built by walking section.columns in the same order, which is what
    // keeps each figure under its own heading.
    std::vector<QString> head;
    for (const Column &c : section.columns)
        head.push_back(trKey(c.header));
    std::vector<TableRow> rows;
    // Entries are taken in the order the data gives them. Nothing is sorted here, so a "top" table
    // is right only if its list arrives already ranked.
    for (size_t i = 0; i < entries.size() && (section.limit == 0 || i < section.limit); ++i) {
        TableRow r;
        for (const Column &c : section.columns)
            r.cells.push_back(valueCell(entries[i], c, currency));
        rows.push_back(std::move(r));
    }
    out.push_back(titled(trKey(section.title), section.titleColour));
    out.push_back(grid(head, std::move(rows), section.headBackground));
    // The gap belongs to the section, so a skipped list leaves no extra space between its
    // neighbours.
    out.push_back(spacer(10));
}

// One line of a statistics box: a figure under `field` with its label. Unlike a Column it
// describes a row, and its values come from a single object instead of a list.
struct Stat {
    const char *field;
    const char *label;
    // statsBox only tells Count from the rest; whatever else is given here is printed as an amount
    // with the currency.
    Kind kind;
    QColor colour;
};

// Builds the coloured panel that opens the customers and suppliers reports. The two callers differ
// in their lines and colours but share the title and the two column headings.
Block statsBox(const Json &stats, const std::vector<Stat> &lines, const QImage &currency, const QColor &background,
               const QColor &border)
{
    std::vector<TableRow> rows;
    // The figure is put first and its label second, so the label stands to the right of the
    // figure. The headings passed to grid follow the same order and must be swapped along with the
    // cells.
    for (const Stat &l : lines)
        rows.push_back(line({l.kind == Kind::Count ? cell(count(stats, l.field), false, l.colour)
                                                    : amount(fixed(stats, l.field), currency, 9, false, l.colour),
                             cell(trKey(l.label))}));
    return panel({titled(trKey("1199")), grid({trKey("1186"), trKey("688")}, std::move(rows), QColor(0xEE, 0xEE, 0xEE))},
                 background, border);
}

} // namespace

// The statistics box comes first and is added without a test for an empty object; the list tables
// after it appear only when they have entries.
std::vector<Block> customersBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1198")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    out.push_back(statsBox(object(m, "general_stats"),
                           {{"total_active_customers", "1200", Kind::Count, {}},
                            {"total_invoices", "1089", Kind::Count, {}},
                            {"total_revenue", "963", Kind::Amount, kGreen},
                            {"average_invoice_value", "1201", Kind::Amount, {}},
                            {"total_outstanding_balance", "1202", Kind::Amount, kRed}},
                           currency, QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    // The order here is the order on the page. Columns run from left to right, so the customer's
    // name, given last, stands at the right edge where a right-to-left reader begins. The two top
    // lists show the same fields and put the one they are ranked by, in bold and colour, next to
    // the phone.
    const std::vector<ListSection> sections{
        {"top_by_revenue", "1203", QColor(0x2E, 0x7D, 0x32), QColor(0xC8, 0xE6, 0xC9), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"286", "invoices_count", Kind::Count},
          {"963", "total_revenue", Kind::Amount, true, kGreen}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"top_by_frequency", "1204", QColor(0x15, 0x65, 0xC0), QColor(0xBB, 0xDE, 0xFB), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"963", "total_revenue", Kind::Amount},
          {"286", "invoices_count", Kind::Count, true, QColor(0x21, 0x96, 0xF3)}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"customers_with_balances", "1093", QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCD, 0xD2), 15,
         {{"1205", "total_deferred_amount", Kind::Amount}, {"1206", "deferred_invoices_count", Kind::Count},
          {"1207", "outstanding_balance", Kind::Amount, true, kRed}, {"1097", "phone"}, {"1156", "customer_name"}}},
        {"customers_report", "1208", QColor(), kHeaderRow, 15,
         {{"75", "current_balance", Kind::Amount}, {"1209", "total_payments", Kind::Amount},
          {"422", "total_purchases", Kind::Amount}, {"278", "total_invoices", Kind::Count}, {"1097", "phone"},
          {"418", "customer_name"}}},
    };
    for (const ListSection &section : sections)
        addSection(out, m, section, currency);
    return out;
}

// Follows the customers report step by step, with the suppliers' keys and two more tables: payment
// methods and new suppliers.
std::vector<Block> suppliersBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{heading(trKey("1210")), textBlock(simplePeriod(m), 10, false, kGrey), spacer(8)};
    out.push_back(statsBox(object(m, "general_stats"),
                           {{"total_active_suppliers", "1211", Kind::Count, {}},
                            {"total_invoices", "1089", Kind::Count, {}},
                            {"total_purchases", "975", Kind::Amount, kGreen},
                            {"average_invoice_value", "1201", Kind::Amount, {}},
                            {"total_outstanding_balance", "1202", Kind::Amount, kRed}},
                           currency, QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7)));
    // Field names are not uniform across the lists: the top lists read "total_purchases", the new
    // suppliers "total_purchased". The payment method table has limit 0, so no method is cut off,
    // while the others stop at 10 or 15 rows.
    const std::vector<ListSection> sections{
        {"top_by_purchases", "1213", QColor(0x2E, 0x7D, 0x32), QColor(0xC8, 0xE6, 0xC9), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"286", "invoices_count", Kind::Count},
          {"975", "total_purchases", Kind::Amount, true, kGreen}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"top_by_frequency", "1214", QColor(0x15, 0x65, 0xC0), QColor(0xBB, 0xDE, 0xFB), 10,
         {{"970", "average_invoice_amount", Kind::Average}, {"975", "total_purchases", Kind::Amount},
          {"286", "invoices_count", Kind::Count, true, QColor(0x21, 0x96, 0xF3)}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"suppliers_with_balances", "1215", QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCD, 0xD2), 15,
         {{"1205", "total_deferred_amount", Kind::Amount}, {"1206", "deferred_invoices_count", Kind::Count},
          {"1207", "outstanding_balance", Kind::Amount, true, kRed}, {"1097", "phone"}, {"1168", "supplier_name"}}},
        {"payment_method_analysis", "1104", QColor(0x6A, 0x1B, 0x9A), QColor(0xE1, 0xBE, 0xE7), 0,
         {{"1216", "total_amount", Kind::Amount, true, QColor(0x9C, 0x27, 0xB0)}, {"286", "invoices_count", Kind::Count},
          {"1217", "unique_suppliers", Kind::Count}, {"274", "selected_payment_method", Kind::PaymentChoice}}},
        {"new_suppliers", "1218", QColor(0xEF, 0x6C, 0x00), QColor(0xFF, 0xE0, 0xB2), 10,
         {{"975", "total_purchased", Kind::Amount, false, QColor(0xFF, 0x98, 0x00)}, {"1219", "purchases_count", Kind::Count},
          {"1220", "registration_date"}, {"1097", "phone"}, {"1168", "supplier_name"}}},
    };
    for (const ListSection &section : sections)
        addSection(out, m, section, currency);
    return out;
}

// Prints in two stages. The statistics and the summary do not need the link between accounts and
// employees as a whole; all the lists do. Without the link the body ends early with a notice in
// place of the lists.
std::vector<Block> employeePerformanceBody(const Json &m, const QImage &currency)
{
    std::vector<Block> out{textBlock(trKey("1265"), 16, true), textBlock(simplePeriod(m), 12, false, kGrey), spacer(8)};
    // Sales, closures and returns are kept by cashier account; only a source that links
    // those accounts to employees may credit them to anyone.
    const bool linked = m.is_object() && m.value("employee_user_link", Json(false)) == Json(true);
    // Shared by the panels and the tables below, so that one colour stands for the same thing in
    // both, such as orange for inactive sales staff and returns.
    const QColor blue(0x21, 0x96, 0xF3), indigo(0x3F, 0x51, 0xB5), grey(0x9E, 0x9E, 0x9E), purple(0x9C, 0x27, 0xB0),
        orange(0xFF, 0x98, 0x00), cyan(0x00, 0xBC, 0xD4);
    // An empty object adds no panel, not even one with a heading and no figures.
    if (const Json &stats = object(m, "employee_statistics"); !stats.empty()) {
        struct Row {
            const char *field, *label;
            QColor colour;
            // Marks a count that can be known only by matching cashier accounts to employees.
            // Plain staff counts have false and are printed in either case.
            bool perEmployeeSales;
        };
        std::vector<TableRow> rows;
        // Each element is written out as Row{...} because the loop needs one common type to deduce
        // for the braced list.
        for (const Row &r : {Row{"total_active_employees", "1267", blue, false}, Row{"employees_with_sales", "1268", kGreen, true},
                             Row{"employees_with_closures", "1269", blue, true},
                             Row{"sales_finance_employees", "1227", indigo, false},
                             Row{"support_department_employees", "1231", grey, false},
                             Row{"total_departments", "1270", purple, false}, Row{"total_positions", "1271", orange, false}}) {
            // The link holds only when the report is an object whose "employee_user_link" is the
            // boolean true; a missing key counts as false. Without it two of the seven rows drop
            // out, those for employees with sales and with closures, and the other five remain.
            if (r.perEmployeeSales && !linked)
                continue;
            rows.push_back(line({cell(count(stats, r.field), false, r.colour), cell(trKey(r.label))}));
        }
        // Added after the loop so that the average salary closes the table, set apart by the
        // heading row's shade. It comes from the staff records' own figure and so needs no link.
        rows.push_back(line({amount(fixed(stats, "average_basic_salary"), currency, 9, true, kRed),
                             cell(trKey("1272"), true)},
                            kHeaderRow));
        // The company's sales and commissions here are summed through the same accounts.
        std::vector<Block> parts{titled(trKey("1266")), grid({trKey("1186"), trKey("688")}, std::move(rows))};
        // These totals go into the same panel, which is why the parts are collected in a vector
        // first and wrapped only afterwards.
        if (linked) {
            parts.push_back(spacer(6));
            parts.push_back(grid({trKey("1186"), trKey("1273")},
                                 {line({amount(fixed(stats, "total_company_sales"), currency, 9, true, kGreen),
                                        cell(trKey("1229"))}),
                                  line({amount(fixed(stats, "total_actual_commissions"), currency, 9, true, cyan),
                                        cell(trKey("1230"))})}));
        }
        out.push_back(panel(std::move(parts),
                            QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9)));
    }
    // The name declared in the condition lives only inside this block, so the panel cannot be
    // confused with the statistics above, which hold similar counts.
    if (const Json &summary = object(m, "performance_summary"); !summary.empty()) {
        std::vector<TableRow> rows;
        struct Row {
            const char *field, *label;
            QColor colour;
        };
        // The inactive and support counts come from the summary's own fields, not from the lengths
        // of the lists printed further down. Those lists stop at 20 rows, so with 35 inactive
        // employees this row can say 35 above a table of 20.
        for (const Row &r : {Row{"active_sales_employees", "1233", kGreen}, Row{"active_finance_employees", "1234", blue},
                             Row{"inactive_sales_employees_count", "1235", orange},
                             Row{"inactive_finance_employees_count", "1236", kRed}, Row{"support_employees_count", "1231", grey}})
            rows.push_back(line({cell(count(summary, r.field), false, r.colour), cell(trKey(r.label))}));
        out.push_back(panel({titled(trKey("1232")), grid({trKey("1044"), trKey("1274")}, std::move(rows))},
                            QColor(0xF3, 0xE5, 0xF5), QColor(0xCE, 0x93, 0xD8)));
    }
    // Ends the report for an unlinked source. Every addSection call below relies on this return:
    // none of them tests the link again, so a list moved above this point would be printed without
    // it.
    if (!linked) {
        // An English sentence reads left to right on the right-to-left page, its full stop
        // at its end.
        TextOptions sentence{.align = Align::Center};
        if (Translator::instance().language() == QLatin1String("en"))
            sentence.direction = Qt::LeftToRight;
        const Block notice = pdf::text(trKey(report_texts::noEmployeeLinkKey()),
                                       {.size = 11, .bold = true, .color = QColor(0xC6, 0x28, 0x28)}, sentence);
        // Fills the page's width, so the notice takes the place of the tables as a band of its
        // own.
        out.push_back(box(notice,
                          {.padding = QMarginsF(10, 10, 10, 10), .fillWidth = true, .background = QColor(0xFF, 0xEB, 0xEE),
                           .border = {1, QColor(0xEF, 0x9A, 0x9A)}}));
        return out;
    }
    // The rating stands at the left edge and the employee's name at the right. The {} before the
    // colour function fills the place of the fixed colour, which is not used when a function is
    // set.
    addSection(out, m,
               {"sales_performance", "1275", QColor(), kHeaderRow, 15,
                {{"1276", "performance_rating", Kind::Text, true, {}, performanceRatingColour}, {"1277", "calculated_commission", Kind::Amount, false, kGreen},
                 {"1278", "lowest_sale", Kind::Amount}, {"1279", "highest_sale", Kind::Amount, false, kGreen},
                 {"1280", "average_sale_amount", Kind::Amount}, {"670", "total_sales_amount", Kind::Amount, true, QColor(0x2E, 0x7D, 0x32)},
                 {"997", "total_sales", Kind::Count}, {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    // Rating and percentage are coloured separately, one by its word and the other by the limit of
    // 90, so the two cells of a row may differ in colour.
    addSection(out, m,
               {"closure_performance", "1281", QColor(), kHeaderRow, 15,
                {{"1283", "accuracy_rating", Kind::Text, true, {}, accuracyRatingColour},
                 {"1284", "accuracy_percentage", Kind::Percent, true, {}, accuracyColour},
                 {"1285", "perfect_closures", Kind::Count, false, kGreen},
                 {"1286", "average_cash_difference", Kind::Amount}, {"670", "total_handled_sales", Kind::Amount},
                 {"566", "total_handled_returns", Kind::Amount, false, orange}, {"1287", "total_closures", Kind::Count},
                 {"995", "employee_name", Kind::Text, true}}},
               currency);
    // The lists a source that keeps payroll, departments and positions with the sales adds.
    const QColor darkPurple(0x6A, 0x1B, 0x9A), darkOrange(0xEF, 0x6C, 0x00), red = kRed;
    // From here on a source without such lists simply gets no tables, because addSection adds
    // nothing for an empty list.
    addSection(out, m,
               {"salary_performance", "1238", darkPurple, QColor(0xE1, 0xBE, 0xE7), 15,
                {{"1288", "total_expected_income", Kind::Amount, true, purple},
                 {"1277", "calculated_commission", Kind::Amount, false, kGreen}, {"1289", "employee_sales_amount", Kind::Amount},
                 {"997", "employee_sales_count", Kind::Count}, {"1290", "average_monthly_salary", Kind::Amount},
                 {"807", "basic_salary", Kind::Amount}, {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    // Limit 0 prints all departments, where the employee and position tables are cut. The ratio is
    // a Figure, not an Amount, since it is a plain number that must not carry the currency.
    addSection(out, m,
               {"department_performance", "1291", QColor(0x28, 0x35, 0x93), QColor(0xC5, 0xCA, 0xE9), 0,
                {{"1292", "department_rating", Kind::Text, true, {}, departmentRatingColour},
                 {"1293", "revenue_per_active_employee", Kind::Amount},
                 {"1294", "active_sales_employees", Kind::Count, false, kGreen},
                 {"1295", "revenue_to_salary_ratio", Kind::Figure, true, {}, revenueToSalaryColour}, {"856", "total_department_salaries", Kind::Amount, false, red},
                 {"1296", "average_sale_per_transaction", Kind::Amount},
                 {"963", "total_department_revenue", Kind::Amount, true, kGreen}, {"997", "total_department_sales", Kind::Count},
                 {"1297", "employees_count", Kind::Count}, {"1298", "department_name", Kind::Text, true}}},
               currency);
    // Sales per employee is an average of a count, so it has one decimal and no currency, while
    // the revenue beside it is an amount.
    addSection(out, m,
               {"position_performance", "1299", QColor(0x4E, 0x34, 0x2E), QColor(0xD7, 0xCC, 0xC8), 15,
                {{"1244", "sales_per_employee", Kind::Figure1, false, blue}, {"1245", "revenue_per_employee", Kind::Amount, true},
                 {"842", "average_position_salary", Kind::Amount, false, red},
                 {"1296", "average_sale_per_transaction", Kind::Amount},
                 {"963", "total_position_revenue", Kind::Amount, true, QColor(0x79, 0x55, 0x48)},
                 {"997", "total_position_sales", Kind::Count}, {"1297", "employees_count", Kind::Count}, {"805", "department_name"},
                 {"806", "position_name", Kind::Text, true}}},
               currency);
    // This table has ten columns, the widest in the report; its sales total is printed without
    // decimals. The level's colour comes from its word and not from the scores in the same row.
    addSection(out, m,
               {"most_active_employees", "1300", darkOrange, QColor(0xFF, 0xCC, 0x80), 15,
                {{"1301", "activity_level", Kind::Text, true, {}, activityLevelColour}, {"1289", "total_sales_amount", Kind::Rounded, false, kGreen},
                 {"1302", "weighted_activity_score", Kind::Count, true, orange},
                 {"1303", "total_activity_score", Kind::Count, true, purple}, {"566", "returns_handled", Kind::Count},
                 {"1304", "closures_count", Kind::Count}, {"420", "sales_count", Kind::Count}, {"806", "position_name"},
                 {"805", "department_name"}, {"995", "employee_name", Kind::Text, true}}},
               currency);
    // The three staff lists below share these seven columns. The two parameters colour the
    // closures and the sales, so each list can stress the figure that matters to it; {} leaves a
    // figure without a colour of its own. Each call returns a new vector, which the caller may
    // change freely.
    const auto staffColumns = [](const QColor &closures, const QColor &sales) {
        return std::vector<Column>{{"1116", "returns_count", Kind::Count},   {"1287", "closures_count", Kind::Count, false, closures},
                                   {"997", "sales_count", Kind::Count, false, sales}, {"806", "position_name"},
                                   {"805", "department_name"}, {"782", "employee_code"},
                                   {"995", "employee_name", Kind::Text, true}};
    };
    // The sales count is the coloured one here, in red, and the closures stay plain; the finance
    // list below does the reverse with orange.
    addSection(out, m,
               {"inactive_sales_employees", "1305", QColor(0xC6, 0x28, 0x28), QColor(0xEF, 0x9A, 0x9A), 20,
                staffColumns({}, red)},
               currency);
    addSection(out, m,
               {"inactive_finance_employees", "1306", darkOrange, QColor(0xFF, 0xCC, 0x80), 20, staffColumns(orange, {})},
               currency);
    std::vector<Column> support = staffColumns({}, {});
    // Inserted at the front because columns run from left to right: the sales amount becomes the
    // leftmost of eight and the employee's name stays at the right edge. The insertion works on
    // this list's own copy, so the two tables above keep seven columns.
    support.insert(support.begin(), Column{"1308", "total_sales_amount", Kind::Amount, false, grey});
    // The columns are moved into the section, so `support` must not be used after this call.
    addSection(out, m,
               {"support_department_employees", "1307", QColor(0x42, 0x42, 0x42), QColor(0xE0, 0xE0, 0xE0), 20, std::move(support)},
               currency);
    return out;
}

} // namespace financial_report_print::parts
