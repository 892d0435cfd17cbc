// Group 2 of the financial reports: customers and suppliers.
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/financial_reports/report_views.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

using namespace report_kit;

namespace report_views {

namespace {

// The fallback stands in for an absent or null value, or for an entry that is no object. A value
// that is there but empty counts as given, so an empty phone stays blank instead of turning into
// the fallback.
QString nameOr(const Json &e, const char *key, const QString &fallback)
{
    const QString name = text(e, key);
    return e.is_object() && e.contains(key) && !e[key].is_null() ? name : fallback;
}

// A party's balance is what is still owed (by the customer, or to the supplier): above
// zero it is due and red, at zero or below it is settled and green, in both views.
QColor balanceColour(double balance)
{
    return balance > 0 ? colour::red : colour::green;
}

// A card of an entry per row, the rows added in turns when the screen asks for it.
QWidget *section(const QString &icon, const QString &title, const QColor &colour, std::vector<Json> rows,
                 std::function<QWidget *(const Json &)> entry)
{
    // card() makes the layout and hands it back through this pointer, which is why it starts as
    // null. The box is returned at once, yet addEntries may fill it later, after the report page
    // has been built. The entry function must therefore own what it uses: the callers capture the
    // fallback text by value and pass rows that are copies.
    QVBoxLayout *in = nullptr;
    QWidget *box = card(in);
    in->addWidget(titleRow(icon, title, colour));
    addEntries(in, std::move(rows), std::move(entry));
    return box;
}

// Stacks one or two lines in a tinted entry box. The second may be null, for entries that say
// everything in one line, while the first is added unchecked and has to be a widget. Both then
// belong to the box through its layout.
QWidget *box2(const QColor &hue, QWidget *first, QWidget *second)
{
    QVBoxLayout *in = nullptr;
    QWidget *b = entryBox(in, hue);
    in->addWidget(first);
    if (second)
        in->addWidget(second);
    return b;
}

} // namespace

QWidget *customersReport(const FinancialReportsSource &source)
{
    // Declared first so that it is destroyed last, after the return expression has built the whole
    // page. The style sheets asked for below are held until then and set when the widgets already
    // have their parents.
    const SheetsAtEnd sheets;
    // The local report has to stay until the end of the function, since m, stats and the lists
    // below are references into its data. Whatever runs later, as the entry functions may, must
    // not hold on to them.
    const auto report = source.report(QStringLiteral("customers"));
    const Json &m = *report.data;
    const Json &stats = object(m, "general_stats");
    // Used wherever a customer has no name or phone. The lambdas take it by value because they may
    // run after this function has returned.
    const QString na = trKey("457");

    QVBoxLayout *in = nullptr;
    QWidget *summary = card(in, QColor(0xF3, 0xE5, 0xF5));
    in->addWidget(label(trKey("936"), 14, true, colour::darkPurple));
    // Laid out two to a row, so these five cards fill two rows and leave the last alone in the
    // left half of its own row on a left-to-right screen. The final flag asks for the currency
    // sign: false for the two counts, true for the amounts.
    in->addWidget(pairs({statCard(trKey("968"), count(stats, "total_active_customers"), colour::blue, QStringLiteral("people"), false),
                         statCard(trKey("1089"), count(stats, "total_invoices"), colour::green, QStringLiteral("receipt"), false),
                         statCard(trKey("969"), money(stats, "total_revenue"), colour::green, QStringLiteral("money"), true),
                         statCard(trKey("970"), money(stats, "average_invoice_value"), colour::orange, QStringLiteral("chart"), true),
                         statCard(trKey("971"), money(stats, "total_outstanding_balance"), colour::red, QStringLiteral("payments"), true)}));
    // Collected in the order in which column() gets them at the end: the banner and the summary
    // first, then the sections that have data.
    std::vector<QWidget *> parts{periodBanner(reportPeriodText(object(m, "period"))), summary};

    // An empty list leaves out its whole section, title included. The first five rows are taken in
    // the order the report gives them, as nothing is sorted here; a ranking has to come ready in
    // the data.
    if (const Json &top = list(m, "top_by_revenue"); !top.empty()) {
        parts.push_back(section(QStringLiteral("person"), trKey("1090"), colour::darkAmber, rowsOf(top, 5), [na](const Json &e) {
            return box2(colour::amber,
                        ends(label(nameOr(e, "customer_name", na), 10, true), amount(money(e, "total_revenue"), 11, colour::darkAmber)),
                        spread({labelled(trKey("1091"), nameOr(e, "phone", na)), labelled(trKey("1065"), count(e, "invoices_count")),
                                labelled(trKey("1059"), oneDecimal(number(e, "average_invoice_amount")))}));
        }));
    }
    if (const Json &top = list(m, "top_by_frequency"); !top.empty()) {
        parts.push_back(section(QStringLiteral("redo"), trKey("1092"), colour::darkBlue, rowsOf(top, 5), [na](const Json &e) {
            // Phone and average share one small line under the name, so the box below needs no
            // second line and gets null for it.
            QWidget *middle = column({label(nameOr(e, "customer_name", na), 10, true),
                                      label(labelled(trKey("1091"), nameOr(e, "phone", na)) + QStringLiteral(" | ")
                                                + labelled(trKey("1059"), oneDecimal(number(e, "average_invoice_amount"))),
                                            9, false, colour::greyText)},
                                     2);
            // equalRow gives both parts the same stretch, which would let the badge grow to half
            // the row. The next line undoes that for the badge, and the name column takes the
            // width left over.
            QWidget *start = equalRow({badge(count(e, "invoices_count"), QColor(0x90, 0xCA, 0xF9), colour::darkBlue), middle}, 8);
            // Item 0 is the badge because equalRow adds its parts in order with nothing before
            // them. If the parts are reordered, or a null is put first, this reaches another
            // widget or none at all, so the index must change along with the list above.
            start->layout()->itemAt(0)->widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            return box2(colour::blue, ends(start, amount(money(e, "total_revenue"), 11, colour::blue)), nullptr);
        }));
    }
    if (const Json &due = list(m, "customers_with_balances"); !due.empty()) {
        parts.push_back(section(QStringLiteral("warning"), trKey("1093"), colour::darkRed, rowsOf(due, 5), [na](const Json &e) {
            return box2(colour::red,
                        ends(label(nameOr(e, "customer_name", na), 10, true), amount(money(e, "outstanding_balance"), 11, colour::red)),
                        spread({labelled(trKey("1091"), nameOr(e, "phone", na)), labelled(trKey("1094"), count(e, "deferred_invoices_count")),
                                labelled(trKey("1095"), money(e, "total_deferred_amount"))}));
        }));
    }
    // Unlike the sections above, the table is filled here and now and never goes through
    // addEntries, so its rows can be read straight from the report without copying them.
    if (const Json &all = list(m, "customers_report"); !all.empty()) {
        QVBoxLayout *c = nullptr;
        QWidget *box = card(c);
        QWidget *title = titleRow(QStringLiteral("notes"), trKey("1096"), colour::darkGreen);
        c->addWidget(title, 0, Qt::AlignHCenter);
        // At most ten customers are shown: 12 in the report give 10 rows, 3 give 3. The same
        // number sizes the table, bounds the loop and sets the fixed height further down, so the
        // three stay in step.
        const int rows = int(std::min<size_t>(all.size(), 10));
        auto *table = new QTableWidget(rows, 6);
        table->setObjectName(QStringLiteral("customersTable"));
        table->setHorizontalHeaderLabels({trKey("70"), trKey("1097"), trKey("286"), trKey("975"), trKey("1098"), trKey("1099")});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        for (int r = 0; r < rows; ++r) {
            const Json &e = all[size_t(r)];
            // Read once so that the figure in the last column and its colour come from the same
            // value.
            const double balance = number(e, "current_balance");
            // These three are plain text for columns 0 to 2, in the order of the headers. The
            // amounts in columns 3 to 5 need a cell widget for the currency sign and go through
            // amountCell instead.
            const QStringList cells{nameOr(e, "customer_name", na), nameOr(e, "phone", na), count(e, "total_invoices")};
            for (int col = 0; col < 3; ++col)
                table->setItem(r, col, new QTableWidgetItem(cells[col]));
            amountCell(table, r, 3, money(e, "total_purchases"));
            amountCell(table, r, 4, money(e, "total_payments"));
            amountCell(table, r, 5, money(balance), balanceColour(balance), true);
        }
        // Tall enough for the header and every row, plus a few pixels to spare, so the table does
        // not scroll by itself inside the page. With a header of 25 and 3 rows of 30 that makes 25
        // + 90 + 4 = 119. The hidden vertical header still supplies the row height.
        table->setFixedHeight(table->horizontalHeader()->height() + rows * table->verticalHeader()->defaultSectionSize() + 4);
        // With the bar off, a row outside the fixed height could not be reached by it, so a change
        // to the row heights has to go into the sum above as well.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c->addWidget(table);
        parts.push_back(box);
    }
    return view(report, column(parts));
}

// Put together in the same way as customersReport, with the same rules for the lifetime of the
// report and for what the lambdas capture. The full list of suppliers comes as entry cards here,
// not as a table.
QWidget *suppliersReport(const FinancialReportsSource &source)
{
    const SheetsAtEnd sheets;
    const auto report = source.report(QStringLiteral("suppliers"));
    const Json &m = *report.data;
    const Json &stats = object(m, "general_stats");
    const QString na = trKey("457");
    // Fetched ahead of its section because the summary needs its size too. The summary counts the
    // whole list while the section shows five at most: with 8 new suppliers the card says 8 and
    // five are listed.
    const Json &fresh = list(m, "new_suppliers");

    QVBoxLayout *in = nullptr;
    QWidget *summary = card(in, QColor(0xE8, 0xF5, 0xE9));
    in->addWidget(label(trKey("937"), 14, true, colour::darkGreen));
    in->addWidget(pairs({statCard(trKey("974"), count(stats, "total_active_suppliers"), colour::green, QStringLiteral("people"), false),
                         statCard(trKey("1089"), count(stats, "total_invoices"), colour::blue, QStringLiteral("receipt"), false),
                         statCard(trKey("975"), money(stats, "total_purchases"), colour::orange, QStringLiteral("bag"), true),
                         statCard(trKey("976"), money(stats, "average_invoice_value"), colour::purple, QStringLiteral("chart"), true),
                         statCard(trKey("977"), money(stats, "total_outstanding_balance"), colour::red, QStringLiteral("payments"), true),
                         statCard(trKey("1100"), QString::number(fresh.size()), colour::teal, QStringLiteral("badge"), false)}));
    std::vector<QWidget *> parts{periodBanner(reportPeriodText(object(m, "period")), QColor(0xE8, 0xF5, 0xE9), colour::darkGreen), summary};

    // The phone goes through text() here and in the sections below, without the fallback that the
    // customers' phones get, so the "not given" text stands for a missing supplier name but not
    // for a missing phone.
    if (const Json &top = list(m, "top_by_purchases"); !top.empty()) {
        parts.push_back(section(QStringLiteral("arrow_up"), trKey("978"), colour::darkGreen, rowsOf(top, 5), [na](const Json &e) {
            return box2(colour::green,
                        ends(label(nameOr(e, "supplier_name", na), 10, true), amount(money(e, "total_purchases"), 11, colour::green)),
                        spread({labelled(trKey("1065"), count(e, "invoices_count")), labelled(trKey("1059"), money(e, "average_invoice_amount")),
                                text(e, "phone")}));
        }));
    }
    if (const Json &top = list(m, "top_by_frequency"); !top.empty()) {
        parts.push_back(section(QStringLiteral("redo"), trKey("1101"), colour::darkBlue, rowsOf(top, 5), [na](const Json &e) {
            return box2(colour::blue,
                        ends(label(nameOr(e, "supplier_name", na), 10, true),
                             badge(count(e, "invoices_count") + ' ' + trKey("644"), QColor(0x90, 0xCA, 0xF9), colour::darkBlue)),
                        ends(amount(labelled(trKey("1102"), money(e, "total_purchases")), 9, colour::greyText, false, 16),
                             label(text(e, "phone"), 9, false, colour::greyText)));
        }));
    }
    if (const Json &due = list(m, "suppliers_with_balances"); !due.empty()) {
        parts.push_back(section(QStringLiteral("warning"), trKey("1103"), colour::darkRed, rowsOf(due, 5), [na](const Json &e) {
            QWidget *middle = column({label(nameOr(e, "supplier_name", na), 10, true),
                                      label(labelled(trKey("1094"), count(e, "deferred_invoices_count")) + QStringLiteral(" - ") + text(e, "phone"),
                                            9, false, colour::greyText)},
                                     2);
            return box2(colour::red, ends(middle, amount(money(e, "outstanding_balance"), 11, colour::red)), nullptr);
        }));
    }
    // No limit is passed, so the default of rowsOf applies in place of the five used elsewhere.
    // The lambda captures nothing because paymentChoice brings its own fallback text.
    if (const Json &methods = list(m, "payment_method_analysis"); !methods.empty()) {
        parts.push_back(section(QStringLiteral("payments"), trKey("1104"), colour::darkPurple, rowsOf(methods), [](const Json &e) {
            QWidget *start = column({label(paymentChoice(e), 10, true),
                                     label(labelled(trKey("1105"), count(e, "unique_suppliers")) + QStringLiteral(" | ")
                                               + labelled(trKey("1058"), count(e, "invoices_count")),
                                           9, false, colour::greyText)},
                                    2);
            return box2(colour::purple, ends(start, amount(money(e, "total_amount"), 11, colour::purple)), nullptr);
        }));
    }
    if (!fresh.empty()) {
        parts.push_back(section(QStringLiteral("badge"), trKey("1100"), colour::darkTeal, rowsOf(fresh, 5), [na](const Json &e) {
            // The registration date is wrapped by ltr() so that its parts keep their order on a
            // right-to-left screen.
            return box2(colour::teal,
                        ends(label(nameOr(e, "supplier_name", na), 10, true), label(ltr(text(e, "registration_date")), 10, true, colour::darkTeal)),
                        equalRow({label(labelled(trKey("1106"), count(e, "purchases_count")), 9, false, colour::greyText),
                                  amount(labelled(trKey("1107"), money(e, "total_purchased")), 9, colour::greyText, false, 16),
                                  label(text(e, "phone"), 9, false, colour::greyText)}));
        }));
    }
    if (const Json &all = list(m, "suppliers_report"); !all.empty()) {
        // The empty icon makes titleRow leave the picture out, and the empty colour leaves the
        // title in the default text colour. The {} passed to amount() below works the same way. Of
        // the full list, the first five suppliers are shown.
        parts.push_back(section(QString(), trKey("1108"), {}, rowsOf(all, 5), [na](const Json &e) {
            // Kept in a variable because the amount and its colour below must agree.
            const double balance = number(e, "current_balance");
            QWidget *start = column({label(labelled(trKey("1065"), count(e, "total_invoices")), 9, true),
                                     amount(labelled(trKey("1106"), money(e, "total_purchases")), 9, {}, true, 16)},
                                    2);
            QWidget *end = column({amount(labelled(trKey("1109"), money(e, "total_payments")), 9, {}, true, 16),
                                   amount(labelled(trKey("1110"), money(balance)), 9, balanceColour(balance), true, 12)},
                                  2);
            return box2(colour::grey, ends(label(nameOr(e, "supplier_name", na), 10, true), label(text(e, "phone"), 9, false, colour::greyText)),
                        ends(start, end));
        }));
    }
    return view(report, column(parts));
}

} // namespace report_views
