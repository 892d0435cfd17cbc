// The report views drawn from maps handed to them, the way another mode's controller or a
// later load would hand them: each case a map and what a reader must (not) see.
#include "controller/financial_reports/financial_reports_source.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/controller.h"
#include "support/screen_shop.h"
#include "widget/financial_reports/report_views.h"

#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Builds the report views from hand-written JSON maps and checks the texts, colours and accessible
// figures in the resulting widgets. A stub report source answers each view's request for a report
// key with the map and load status the test put there, so no controller or database takes part. A
// test first sets up a shop in one language, then fills the source, builds a view and inspects its
// widget tree. The table-driven tests repeat this for a list of cases, while the others target one
// rule each, such as the balance colour or the marks around a percentage.
class MapSource : public FinancialReportsSource {
public:
    // Keyed by report key, for example "tax" or "customers". A key that is absent stands for a
    // report not loaded yet, which differs from a key holding an empty object: that one counts as
    // loaded.
    std::map<QString, Json> maps;
    // Overrides the status that would otherwise follow from the maps. A failure can be set here
    // for a key that has no map at all.
    std::map<QString, StatusRequest> statuses;
    Controller notifierObject;

    // The member is const inside a const method, while the interface hands out a mutable pointer,
    // hence the cast. The tests here fill the maps before building a view and emit nothing through
    // this object.
    Controller *notifier() const override { return const_cast<Controller *>(&notifierObject); }
    Report report(const QString &key) const override
    {
        // Static, so a report for an unknown key can point at it after this call returns. A view
        // therefore gets an empty object for a missing report instead of a null pointer.
        static const Json empty = Json::object();
        Report r;
        auto it = maps.find(key);
        // The report points into the map rather than holding a copy, so the entry must stay in
        // place as long as a report taken from it is used. Adding other keys to a std::map does
        // not move it.
        r.data = it == maps.end() ? &empty : &it->second;
        auto s = statuses.find(key);
        // An explicit status wins; otherwise a present map means success and a missing one means
        // none. With nothing set, "returns" gives none; with statuses["returns"] = failure it
        // gives failure, map or not.
        r.status = s == statuses.end() ? (it == maps.end() ? StatusRequest::none : StatusRequest::success) : s->second;
        // The period is stamped just on reports that have a map, and it equals periodStart() and
        // periodEnd() below, so a supplied report counts as belonging to the chosen period. A
        // failed report without a map has no dates to name.
        if (it != maps.end()) {
            r.from = QDate(2025, 2, 1);
            r.to = QDate(2025, 2, 28);
            r.current = true;
        }
        return r;
    }
    // The source as a whole reports success whatever the single reports say, so a failure set in
    // statuses reaches a view through its own report alone.
    StatusRequest status() const override { return StatusRequest::success; }
    bool isPrinting() const override { return false; }
    QString selectedPeriod() const override { return QStringLiteral("month"); }
    QDate periodStart() const override { return QDate(2025, 2, 1); }
    QDate periodEnd() const override { return QDate(2025, 2, 28); }
    QStringList groupTitles() const override { return {}; }
    int groupIndex() const override { return 0; }
    int topItemsLimit() const override { return 20; }
    // The setters from here down do nothing: period, group and limit stay at the fixed values
    // above, whatever a view calls.
    void setPeriod(const QString &) override {}
    void setCustomDateRange(const QDate &, const QDate &) override {}
    void changeGroup(int) override {}
    void setTopItemsLimit(int) override {}
    void reload(const QString &) override {}
    void reloadAll() override {}
    void print(const QString &) override {}
};

// Gathers what a reader sees under a widget into one string to search: label texts, then table
// cells row by row, then pie slice labels. Accessible names and style sheets are not included, so
// tests about those look at the widgets directly.
QString textsOf(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        out << l->text();
    // Reads the table items, not the widgets laid over the cells; labels inside such widgets were
    // already collected by the loop above. Each cell must have an item, since item() gives null
    // for a cell that was never set.
    for (QTableWidget *t : root->findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                out << t->item(r, c)->text();
    // Slice labels belong to the chart's series and are not QLabel children, so they need their
    // own pass. Line breaks become spaces and the other tags are dropped, so a label broken over
    // two lines reads as "Revenue 7500".
    for (QChartView *v : root->findChildren<QChartView *>())
        for (QAbstractSeries *s : v->chart()->series())
            if (auto *pie = qobject_cast<QPieSeries *>(s))
                for (QPieSlice *slice : pie->slices())
                    out << slice->label().replace(QStringLiteral("<br>"), QStringLiteral(" ")).remove(QRegularExpression(QStringLiteral("<[^>]*>")));  // rich text
    // The separator keeps neighbouring texts apart; without it a "1" followed by "50.00" would
    // read as "150.00" and satisfy the wrong expectation.
    QString all = out.join(QStringLiteral(" | "));
    // Removes the left-to-right mark and the embedding's opening and closing characters. They are
    // invisible but would split a plain search such as "Average : 33.3" if they stood around the
    // figure.
    for (QChar mark : {QChar(0x200E), QChar(0x202A), QChar(0x202C)})
        all.remove(mark);
    return all;
}

// One row of the table-driven test: a map, the view drawn from it, and the texts that must and
// must not turn up in it.
struct Case {
    const char *name;
    // The report key the map is stored under. It has to be the key the view asks for, otherwise
    // the view sees an empty report.
    const char *key;
    Json map;
    // Returns a widget without an owner; the test takes it over and deletes it. A case may stack
    // several views into one widget, as the profit and loss case does.
    std::function<QWidget *(MapSource &)> view;
    std::vector<const char *> shown;
    // Compared as case-sensitive substrings, so a forbidden "rent" catches the stored key shown
    // raw but lets the translated "Rent" through.
    std::vector<const char *> notShown;
};

TEST(FinancialReportViews, EachViewShowsItsMapAsAnOwnerReadsIt)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    using namespace report_views;
    // Figures worked out from the maps: sales 0.30 less purchases 1.30 give -1.00, and -1.00 /
    // 0.30 is -333.33%; 10 + 4 tax transactions give 14; stock worth 700 over 2 items averages
    // 350.00, and a level of 500 is 71.43% of it. Weekday numbers start at Sunday = 0, so "3" is
    // Wednesday. Rounding depends on the figure: 1999.6 shows as 2000, 96.456 as 96.5%.
    const std::vector<Case> cases{
        // One profit: returns come off the revenue; the margin and KPIs in two decimals.
        {"profit and loss",
         "profit_loss",
         Json{{"total_sales", 0.1 + 0.2}, {"total_returns", 0}, {"total_purchases", 1.3}, {"total_expenses", 0}, {"total_salaries", 0},
              {"tax_collected", 0}},
         [](MapSource &s) { return column({profitLossSummary(s), kpiCards(s), quickStats(s)}); },
         {"0.30", "1.30", "-1.00", "Loss", "-333.33%"},
         {"0.30000000000000004", "Taxes", "-0.00"}},
        {"revenue chart",
         "profit_loss",
         Json{{"total_sales", 7500}, {"total_returns", 0}, {"total_purchases", 2500}},
         [](MapSource &s) { return revenueChart(s); },
         {"Revenue 7500", "Costs 2500"},
         {"Profit"}},
        // Refundable tax shows without a sign; no meaningless sum of output and input tax.
        {"tax refundable",
         "tax",
         Json{{"period", {{"from_date", "2025-02-01"}, {"to_date", "2025-02-28"}}},
              {"net_tax_calculation", {{"total_output_tax", 150}, {"total_input_tax", 200}, {"net_tax_payable", -50}}},
              {"tax_summary", Json::array({{{"tax_type", "sales_tax"}, {"transactions_count", 10}, {"total_tax_amount", 150}},
                                           {{"tax_type", "purchase_tax"}, {"transactions_count", 4}, {"total_tax_amount", 200}}})},
              {"returns_tax", Json::array({{{"total_returns_count", 0}}})}},
         [](MapSource &s) { return taxReport(s); },
         {"From 2025-02-01 To 2025-02-28", "150.00", "200.00", "50.00", "Refundable Amount", "14", "Not Specified"},
         {"-50.00", "350.00", "Return Taxes", "Total Taxes"}},
        // The application's own Arabic names of its rows read in the screen's language.
        {"tax rows named",
         "tax",
         Json{{"tax_summary", Json::array({{{"tax_type", "sales_tax"}, {"tax_description", "ضرائب المبيعات (مستحقة)"},
                                            {"total_tax_amount", 45}},
                                           {{"tax_type", "purchases_tax"}, {"tax_description", "ضرائب المشتريات (قابلة للاسترداد)"},
                                            {"total_tax_amount", 60}}})}},
         [](MapSource &s) { return taxReport(s); },
         {"Sales Taxes (Payable)", "Purchase Taxes (Recoverable)"},
         {"ضرائب"}},
        {"return rows named",
         "returns",
         Json{{"returns_summary", Json::array({{{"return_type", "sales_returns"}, {"return_type_name", "مرتجعات المبيعات"},
                                                {"total_returns", 2}, {"total_amount", 30}},
                                               {{"return_type", "purchase_returns"}, {"return_type_name", "مرتجعات المشتريات"},
                                                {"total_returns", 1}, {"total_amount", 10}}})}},
         [](MapSource &s) { return returnsReport(s); },
         {"Sales Returns", "Purchase Returns"},
         {"مرتجعات"}},
        // A settled balance reads the same on both party views: green, never black. The
        // customers' averages in the two top lists have one decimal, the amounts two.
        {"parties",
         "customers",
         Json{{"customers_report", Json::array({{{"customer_name", "Ali"}, {"current_balance", 0}},
                                                {{"customer_name", "Sara"}, {"current_balance", 0.004}}})},
              {"top_by_revenue", Json::array({{{"customer_name", "Ali"}, {"total_revenue", 245.55}, {"average_invoice_amount", 245.55},
                                                {"invoices_count", 1}}})},
              {"top_by_frequency", Json::array({{{"customer_name", "Sara"}, {"total_revenue", 100}, {"average_invoice_amount", 100.0 / 3},
                                                  {"invoices_count", 3}}})}},
         [](MapSource &s) { return customersReport(s); },
         {"Ali", "Sara", "245.55", "Average : 245.6", "Average : 33.3", "100.00", "Not Specified"},
         {"Average : 245.55", "33.33"}},
        // The inventory shows no "0 out of stock" it does not know; the average is worked out.
        {"inventory",
         "inventory",
         Json{{"summary", {{"total_inventory_value", 700}, {"total_items_count", 2}}},
              {"stock_analysis", Json::array({{{"stock_level", "مخزون منخفض"}, {"items_count", 1}, {"level_value", 500}}})}},
         [](MapSource &s) { return inventoryReport(s); },
         {"350.00", "Low Stock", "71.43%"},
         {"Low Items", "Out of Stock Items", "مخزون منخفض"}},
        // Months and weekdays by name.
        // A category outside the fixed list (the stored "other" included) reads as "other", and
        // an English screen names the fixed ones in English.
        {"expense categories",
         "expenses",
         Json{{"categories", Json::array({{{"expense_category", "rent"}, {"category_total", 10}},
                                          {{"expense_category", "آخرى"}, {"category_total", 5}},
                                          {{"expense_category", "إيجار"}, {"category_total", 20}}})}},
         [](MapSource &s) { return expensesBreakdown(s); },
         {"Other", "Rent", "20.00"},
         {"rent", "آخرى", "Not Specified"}},
        // The largest expenses name their category in English too.
        {"largest expenses",
         "expenses",
         Json{{"largest_expenses", Json::array({{{"expense_title", "Shop rent"}, {"expense_category", "إيجار"}, {"amount", 1500},
                                                 {"expense_date", "2025-02-03"}}})}},
         [](MapSource &s) { return expensesBreakdown(s); },
         {"Shop rent", "Rent", "1500.00"},
         {"إيجار"}},
        {"expenses",
         "expenses",
         Json{{"monthly_expenses", Json::array({{{"month_name", "01"}, {"year", "2025"}, {"monthly_total", 10}},
                                                {{"month_name", "02"}, {"year", "2025"}, {"monthly_total", 20}}})},
              {"daily_expenses", Json::array({{{"expense_date", "2025-02-05"}, {"day_name", "3"}, {"daily_count", 2}, {"daily_total", 20}}})},
              {"expense_count", 3}},
         [](MapSource &s) { return expensesBreakdown(s); },
         {"January 2025", "February 2025", "Wednesday (2 Expenses)", "Number of Expenses"},
         {}},
        // Employees linked to cashier accounts get their sections and rating badges.
        {"employee performance",
         "employee_performance",
         Json{{"employee_user_link", true},
              {"sales_performance", Json::array({{{"employee_name", "Salem"}, {"total_sales_amount", 1500}, {"calculated_commission", 12.5},
                                                   {"total_sales", 12}, {"highest_sale", 1999.6}, {"performance_rating", "جيد"}}})},
              {"closure_performance", Json::array({{{"employee_name", "Huda"}, {"accuracy_percentage", 96.456}}})},
              {"most_active_employees", Json::array({{{"employee_name", "Salem"}, {"total_activity_score", 7}}})}},
         [](MapSource &s) { return employeePerformanceReport(s); },
         {"Salem", "1500.00", "Commission : 12.50", "Sales : 12", "Highest : 2000", "جيد", "96.5% Accuracy", "Huda", "7"},
         {"cannot be credited"}},
    };
    for (const Case &k : cases) {
        // A fresh source for each case, so a map left by an earlier one cannot supply figures to
        // this view.
        MapSource source;
        source.maps[QString::fromLatin1(k.key)] = k.map;
        // Declared after the source, so the widget is destroyed first and never outlives the
        // source it was built from.
        std::unique_ptr<QWidget> w(k.view(source));
        const QString shown = textsOf(w.get());
        // The expected texts are decoded as UTF-8 because some are Arabic; the keys are plain
        // ASCII, for which Latin-1 is enough. A miss prints the whole collected text, which shows
        // what was drawn instead.
        for (const char *t : k.shown)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << k.name << ": " << t << "\n" << shown.toStdString();
        for (const char *t : k.notShown)
            EXPECT_FALSE(shown.contains(QString::fromUtf8(t))) << k.name << ": " << t << "\n" << shown.toStdString();
    }
}

// The two views present a balance differently, one as a table cell's foreground and the other in a
// label's style sheet, so the same colour is read in two ways.
TEST(FinancialReportViews, BalanceColoursFollowOneRuleOnBothPartyViews)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    MapSource source;
    // Two rows on either side of the boundary: exactly zero, and one hundredth above it.
    source.maps["customers"] = Json{{"customers_report", Json::array({{{"customer_name", "A"}, {"current_balance", 0}},
                                                                      {{"customer_name", "B"}, {"current_balance", 0.01}}})}};
    source.maps["suppliers"] = Json{{"suppliers_report", Json::array({{{"supplier_name", "S"}, {"current_balance", 0}}})}};
    std::unique_ptr<QWidget> customers(report_views::customersReport(source));
    auto *table = customers->findChild<QTableWidget *>(QStringLiteral("customersTable"));
    ASSERT_NE(table, nullptr);
    // Column 5 holds the balance. The colour is taken from the item itself, so it is there without
    // the widget being shown.
    const QColor settled = table->item(0, 5)->foreground().color();
    // The same green as the "#4caf50" looked for in the suppliers' label further down; the two
    // must change together.
    EXPECT_EQ(settled, QColor(0x4C, 0xAF, 0x50));
    // A balance of 0.01 is already owed and turns red, so the settled colour does not stretch to
    // the smallest amount that two decimals can show.
    EXPECT_EQ(table->item(1, 5)->foreground().color(), QColor(0xF4, 0x43, 0x36));
    std::unique_ptr<QWidget> suppliers(report_views::suppliersReport(source));
    // Starts false, so the test also fails when no label with a zero balance is found at all.
    bool greenZero = false;
    for (QLabel *l : suppliers->findChildren<QLabel *>(QStringLiteral("amount")))
        if (l->text().contains(QStringLiteral("Balance : 0.00")))
            greenZero = l->styleSheet().contains(QStringLiteral("#4caf50"));
    EXPECT_TRUE(greenZero);
}

// Table amounts carry the shop's currency sign like every other amount of the views.
TEST(FinancialReportViews, TableAmountsCarryTheCurrencySign)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    MapSource source;
    source.maps["customers"] = Json{{"customers_report", Json::array({{{"customer_name", "Ali"}, {"total_purchases", 150},
                                                                       {"total_payments", 100}, {"current_balance", 50}}})}};
    source.maps["top_selling"] = Json{{"top_items", Json::array({{{"product_name", "Tea"}, {"total_quantity_sold", 3},
                                                                  {"total_revenue", 30}, {"average_price", 10}}})}};
    // Hides the outer Case inside this test. Each row names a table by its object name and lists
    // the columns whose first row must hold a money figure.
    struct Case {
        const char *table;
        std::function<QWidget *(MapSource &)> view;
        std::vector<std::pair<int, const char *>> amounts;   // column, figure
    } cases[] = {
        {"customersTable", [](MapSource &s) { return report_views::customersReport(s); }, {{3, "150.00"}, {4, "100.00"}, {5, "50.00"}}},
        {"topItemsTable", [](MapSource &s) { return report_views::topSellingReport(s); }, {{2, "30.00"}, {3, "10.00"}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.table);
        std::unique_ptr<QWidget> w(k.view(source));
        auto *table = w->findChild<QTableWidget *>(QString::fromLatin1(k.table));
        // The lines below dereference the table, so a missing one has to end the test here rather
        // than merely be recorded.
        ASSERT_NE(table, nullptr);
        for (const auto &[column, figure] : k.amounts) {
            // A money cell consists of two parts, a widget with the figure and the currency image,
            // and the item underneath. Both are checked, because either could be filled without
            // the other.
            QWidget *cell = table->cellWidget(0, column);
            ASSERT_NE(cell, nullptr) << column;
            auto *value = cell->findChild<QLabel *>(QStringLiteral("amount"));
            ASSERT_NE(value, nullptr) << column;
            // The comparison below is for equality, so the invisible embedding characters around
            // the figure have to go first.
            QString shown = value->text();
            shown.remove(QChar(0x202A)).remove(QChar(0x202C));
            EXPECT_EQ(shown, QString::fromLatin1(figure));
            EXPECT_NE(cell->findChild<DynamicCurrencyImage *>(), nullptr) << column;
            // The item carries the bare figure under the accessible text role, so the amount can
            // still be read from the table model, without the currency image.
            EXPECT_EQ(table->item(0, column)->data(Qt::AccessibleTextRole).toString(), QString::fromLatin1(figure));
        }
    }
}

// The best sellers read a count sent as text as a number, and show 0 and 0.00 for a
// product whose quantity and average price the report does not give.
TEST(FinancialReportViews, TopSellersLeaveNoFigureBlank)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    MapSource source;
    // Written as raw JSON to fix the types: the unique product count is a string while the
    // revenues are numbers. Saffron appears in the revenue list alone, so it has no quantity, and
    // Tea appears in both lists.
    source.maps["top_selling"] = Json::parse(R"({"summary":{"unique_products":"7","total_revenue":530},
        "top_by_quantity":[{"product_name":"Tea","total_quantity":3}],
        "top_by_revenue":[{"product_name":"Saffron","total_revenue":500},{"product_name":"Tea","total_revenue":30}]})");
    std::unique_ptr<QWidget> w(report_views::topSellingReport(source));
    // The summary count is looked for among accessible names, where caption and value form one
    // text.
    QStringList names;
    for (QWidget *child : w->findChildren<QWidget *>())
        names << child->accessibleName();
    EXPECT_TRUE(names.contains(QStringLiteral("Unique Products : 7"))) << names.join(" | ").toStdString();
    auto *table = w->findChild<QTableWidget *>(QStringLiteral("topItemsTable"));
    ASSERT_NE(table, nullptr);
    // Two rows from three entries: Tea, present in both lists, is merged into one row. The count
    // must hold before the cells of row 1 are read.
    ASSERT_EQ(table->rowCount(), 2);
    // Saffron leads with a revenue of 500 against Tea's 30, although it has no quantity.
    EXPECT_EQ(table->item(0, 0)->text(), "Saffron");
    EXPECT_EQ(table->item(0, 1)->text(), "0");
    ASSERT_NE(table->item(0, 3), nullptr);
    EXPECT_EQ(table->item(0, 3)->data(Qt::AccessibleTextRole).toString(), "0.00");
    EXPECT_EQ(table->item(1, 1)->text(), "3");
    // Neither list gives an average price, so Tea's is worked out from its merged row: 30 / 3 =
    // 10.00. Saffron has no quantity to divide by and shows 0.00 above.
    EXPECT_EQ(table->item(1, 3)->data(Qt::AccessibleTextRole).toString(), "10.00");
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(table->item(r, 4)->text(), "Not Specified");
}

// Percentages after an Arabic caption keep the sign after the figure, and the best
// sellers' revenue badge carries the currency sign.
TEST(FinancialReportViews, ArabicLinesKeepFiguresAndSignsInOrder)
{
    screen_test::ScreenShop shop(QStringLiteral("ar"));
    MapSource source;
    // One source serves the three views; each reads its own key, so the maps do not disturb one
    // another.
    source.maps["expenses"] = Json{{"categories", Json::array({{{"expense_category", "إيجار"}, {"category_total", 10},
                                                               {"category_average", 10}, {"percentage", 100.0}}})}};
    source.maps["tax"] = Json{{"tax_summary", Json::array({{{"tax_type", "sales_tax"}, {"average_tax_rate", 15}}})}};
    source.maps["sales"] = Json{{"payment_methods", Json::array({{{"selected_payment_method", "cash"}, {"amount", 10},
                                                                   {"count", 1}, {"percentage", 50.0}}})}};
    // Collects label texts as they are. textsOf() cannot be used here, as it strips the very
    // characters this test looks for.
    const auto shown = [](QWidget *w) {
        QStringList out;
        for (QLabel *l : w->findChildren<QLabel *>())
            out << l->text();
        return out.join(QStringLiteral(" | "));
    };
    // U+202A opens a left-to-right embedding and U+202C closes it. Inside the pair the digits and
    // the percent sign keep their order even though the line runs right to left.
    const QChar lre(0x202A), pdf(0x202C);
    std::unique_ptr<QWidget> expenses(report_views::expensesBreakdown(source));
    // Searches for the mark, figure, sign and closing mark as one piece, so a percent sign left
    // outside the embedding fails. Decimals are part of it: shares show one, the average tax rate
    // below shows two.
    EXPECT_TRUE(shown(expenses.get()).contains(lre + QStringLiteral("100.0%") + pdf)) << shown(expenses.get()).toStdString();
    std::unique_ptr<QWidget> tax(report_views::taxReport(source));
    EXPECT_TRUE(shown(tax.get()).contains(lre + QStringLiteral("15.00%") + pdf)) << shown(tax.get()).toStdString();
    std::unique_ptr<QWidget> sales(report_views::salesSection(source));
    EXPECT_TRUE(shown(sales.get()).contains(lre + QStringLiteral("50.0%") + pdf)) << shown(sales.get()).toStdString();

    // No map was given under "top_selling", so this view is drawn from an empty report; the
    // revenue badge has to be present even then.
    std::unique_ptr<QWidget> top(report_views::topSellingReport(source));
    bool badgeSigned = false;
    // Finds the badge by the start of its translated caption, then looks for the currency image
    // beneath the label's parent, since the two sit side by side.
    for (QLabel *l : top->findChildren<QLabel *>())
        if (l->text().startsWith(trKey("1087")))
            badgeSigned = l->parentWidget()->findChild<DynamicCurrencyImage *>() != nullptr;
    EXPECT_TRUE(badgeSigned);
}

TEST(FinancialReportViews, AFailedReportSaysSoEvenWithoutEarlierFigures)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    MapSource source;
    // A failure with no map: the view gets an empty object and no dates, so it has no earlier
    // period to refer to.
    source.statuses["returns"] = StatusRequest::failure;
    std::unique_ptr<QWidget> w(report_views::returnsReport(source));
    EXPECT_TRUE(textsOf(w.get()).contains("This report could not be loaded."));
    // With the failure gone and still no map, the status falls back to none, which must read
    // differently from a failure. A second view is built for it instead of refreshing the first.
    source.statuses.clear();
    std::unique_ptr<QWidget> fresh(report_views::returnsReport(source));
    EXPECT_TRUE(textsOf(fresh.get()).contains("Not loaded for this period yet"));
}

} // namespace

// The invoices card of the sales and purchases sections drew five values a row with no
// heading over them: it now names its columns, in the screen's language, above the rows.
TEST(FinancialReportViews, TheInvoicesCardNamesItsFiveColumns)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    MapSource source;
    // One list serves both sections, so the row carries a customer and a supplier name; the
    // heading of each section tells which of them it is about.
    const Json invoices = Json::array({{{"id", 17}, {"created_at", "2025-02-03 10:00:00"}, {"customer_name", "Ali"},
                                        {"supplier_name", "Nile"}, {"final_amount", 115}, {"selected_payment_method", "cash"}}});
    source.maps["sales"] = Json{{"invoices", invoices}};
    source.maps["purchases"] = Json{{"invoices", invoices}};
    // A section together with its column captions, in the order they must appear.
    struct Side {
        std::function<QWidget *(MapSource &)> view;
        QStringList heading;
    };
    for (const Side &side : {Side{[](MapSource &s) { return report_views::salesSection(s); },
                                  {"Invoice Number", "Date", "Customer", "Amount", "Payment Method"}},
                             Side{[](MapSource &s) { return report_views::purchasesSection(s); },
                                  {"Invoice Number", "Date", "Supplier", "Amount", "Payment Method"}}}) {
        SCOPED_TRACE(side.heading.join(' ').toStdString());
        std::unique_ptr<QWidget> view(side.view(source));
        QWidget *heading = view->findChild<QWidget *>(QStringLiteral("invoicesHeading"));
        // Stops before the heading is searched, and prints the view's texts to show what was drawn
        // without it.
        ASSERT_NE(heading, nullptr) << textsOf(view.get()).toStdString();
        QStringList names;
        for (QLabel *l : heading->findChildren<QLabel *>())
            names << l->text();
        // Compares the whole list, so a missing, extra or swapped caption fails. findChildren()
        // returns labels with the same parent in the order they were added to it.
        EXPECT_EQ(names, side.heading);
        // The invoice number proves that the row itself was drawn too, not just a heading over an
        // empty card.
        EXPECT_TRUE(textsOf(view.get()).contains(QStringLiteral("17"))) << textsOf(view.get()).toStdString();
    }
}
