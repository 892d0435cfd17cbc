// The financial reports controller of Local mode: periods, "Update Report", per-report
// states, and the A4 report PDFs read back as text.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"
#include "local_reports_fixture.h"
#include "platform/dialogs.h"
#include "platform/pdf_render.h"
#include "platform/print_service.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/temp_database.h"
#include "support/test_env.h"
#include "platform/translator.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string_view>

using namespace reports_fixture;

namespace {

// February 2025 (reports_fixture::seedFebruary), printed on the 15th at 09:05.
class FinancialReportsPrint : public ::testing::Test {
protected:
    FinancialReportsPrint()
    {
        Clock::install(&clock);
        t.env().services().setLang("en");
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
    }
    ~FinancialReportsPrint() override
    {
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }

    void seedFebruary() { reports_fixture::seedFebruary(t); }

    void addCompany()
    {
        t.db().execute("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                       "VALUES ('متجر الندى', 'Nada Shop', 'الرياض', '0110000000', '', '', '', '')");
    }

    QString printed(LocalFinancialReportsControllerImp &c, const QString &key)
    {
        const size_t before = printer.jobs.size();
        coro::wait(c.printFinancialReport(key));
        if (printer.jobs.size() != before + 1) {
            ADD_FAILURE() << "no PDF for " << key.toStdString();
            return {};
        }
        doctools::keepPdf(printer.jobs.back().pdf, "financial_" + key + '_' + Translator::instance().language(), true);
        return doctools::pdfText(printer.jobs.back().pdf);
    }

    FixedClock clock{QDateTime(QDate(2025, 2, 15), QTime(9, 5))};
    TempDatabase t;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
};

void expectLines(const QString &text, const QString &key, const std::vector<const char *> &lines)
{
    for (const char *line : lines)
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << key.toStdString() << ": " << line << "\n" << text.toStdString();
}

} // namespace

TEST_F(FinancialReportsPrint, PeriodsFollowTheCalendar)
{
    LocalFinancialReportsControllerImp c;
    struct Case {
        QDate today;
        const char *period;
        QDate start, end;
    };
    for (const Case &k : {Case{{2025, 2, 15}, "month", {2025, 2, 1}, {2025, 2, 28}},
                          Case{{2024, 2, 15}, "month", {2024, 2, 1}, {2024, 2, 29}},
                          Case{{2025, 11, 3}, "quarter", {2025, 10, 1}, {2025, 12, 31}},
                          Case{{2025, 5, 31}, "quarter", {2025, 4, 1}, {2025, 6, 30}},
                          Case{{2025, 5, 31}, "year", {2025, 1, 1}, {2025, 12, 31}}}) {
        clock.set(QDateTime(k.today, QTime(12, 0)));
        c.setPeriod(QString::fromLatin1(k.period));
        EXPECT_EQ(c.startDate, k.start) << k.period;
        EXPECT_EQ(c.endDate, k.end) << k.period;
    }
    // An unknown name keeps the dates; a custom range is stored as given, even reversed.
    c.setPeriod(QStringLiteral("week"));
    EXPECT_EQ(c.startDate, QDate(2025, 1, 1));
    c.setCustomDateRange(QDate(2025, 3, 9), QDate(2025, 3, 1));
    EXPECT_EQ(c.selectedPeriod, "custom");
    EXPECT_EQ(c.startDate, QDate(2025, 3, 9));
    EXPECT_EQ(c.endDate, QDate(2025, 3, 1));
    c.setTopItemsLimit(50);
    c.changeTab(2);
    EXPECT_EQ(c.topItemsLimit, 50);
    EXPECT_EQ(c.currentTabIndex, 2);
    EXPECT_EQ(c.reportTabs.size(), 4);
}

TEST_F(FinancialReportsPrint, UpdateReportLoadsEveryReportForItsPeriodAndPrintsIt)
{
    seedFebruary();
    addCompany();
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    coro::wait(c.loadCompleteReports());
    EXPECT_EQ(c.statusRequest, StatusRequest::success);
    for (const QString &key : financial_report_print::reportKeys()) {
        EXPECT_EQ(c.loaded(key).status, StatusRequest::success) << key.toStdString();
        EXPECT_TRUE(c.isCurrent(key)) << key.toStdString();
    }
    EXPECT_DOUBLE_EQ(c.salesData["total_amount"].get<double>(), 680);

    // Revenue 680 − 100 returns = 580; costs 300 − 50 + 60 + 120 = 430; net 150;
    // margin 150 / 580 = 25.86 %.
    const auto profit = financial_report_print::profitOf(c.profitLossData);
    EXPECT_DOUBLE_EQ(profit.revenue, 580);
    EXPECT_DOUBLE_EQ(profit.costs, 430);

    struct Case {
        const char *key;
        std::vector<const char *> lines;
    };
    const std::vector<Case> cases{
        {"profit_loss",
         {"Profit and Loss Report", "Nada Shop", "Date : 15-2-2025 9:5", "Period : 1/2/2025 - 28/2/2025",
          "From 2025-02-01 To 2025-02-28 (28 Day)", "Profit Margin : 25.86%", "580.00", "430.00", "150.00", "Net Profit",
          "680.0", "100.0", "Purchase Returns", "50.0", "60.0", "120.0", "Taxes Collected"}},
        {"sales",
         {"Sales Report", "Comprehensive Sales Report", "(28 Day)", "680.0", "Invoices Count", "340.00", "Subtotal", "600.0",
          "Total Discounts", "10.0", "Total Taxes", "90.0", "Final Total", "Sales by Payment Method", "Network", "Ali",
          "Best Selling Products (Top 10)", "Cake", "Tea", "Daily Sales (Last 10 Days)", "2025-02-10", "Monday"}},
        {"purchases",
         {"Purchase Report", "Comprehensive Purchase Report", "300.0", "Top Suppliers (Top 10)", "Nile",
          "Top Purchased Products (Top 10)", "Flour", "Daily Purchases (Last 10 Days)", "2025-02-05", "Wednesday"}},
        // Output 60 + 30 = 90 on 590 (the sales charged 680 less their VAT); input 40 on 260;
        // the returns give back 80 × 25 % = 20 and 40 × 25 % = 10: owed (90 − 20) − (40 − 10) = 40.
        {"tax",
         {"Tax Report", "Comprehensive Tax Report", "From 2025-02-01 To 2025-02-28", "Net Tax Summary", "90.00", "40.00",
          "-20.00", "10.00", "Net Tax Payable", "590.00", "680.00", "260.00", "300.00", "Return Taxes", "Amount Due to the Government"}},
        {"expenses",
         {"Expenses Report", "Comprehensive Expense Report", "(28 Day)", "Key Indicators", "Number of Expenses : 1",
          "Expenses Breakdown by Category", "Other", "60.00", "Top 10 Expenses", "Expense title", "2025-02-07"}},
        // Cash in: the cash-paid sale 460; out: the cash purchase 300, the expense 60 and the
        // salary 120 = 480; net −20. Brought forward: January's cash sale 999; closing 979.
        {"cash_flow",
         {"Cash Flow Report", "Comprehensive Cash Flow Report", "460.00", "300.00", "480.00", "Net Flow", "-20.00",
          "999.00", "979.00", "Net Cash Flows", "Closing Balance"}},
        // Cake 200 + 200 over 2 units, Tea 200 over 2 units: revenue 600.
        {"top_selling",
         {"Best Selling Products", "Best Selling Product Report", "Number of Unique Products", "600.00", "Cake", "400.00",
          "Tea", "200.00", "100.00"}},
        // Stock 200 + 500 = 700 over two units: 350 each on average; the items by their
        // English names.
        {"inventory", {"Inventory Report", "700.00", "350.00", "500.00", "200.00", "Cake", "Tea", "Drinks"}},
        // Sales are kept by cashier account, which no employee is linked to: the report says so
        // instead of crediting them to whichever employee shares the account's number.
        {"employee_performance",
         {"Employee Performance", "General Employee Statistics", "Total Active Employees", "Average Base Salary", "120.00",
          "cannot be credited to employees"}},
        {"customers", {"Customer Report", "Ali", "460.00", "Total Revenue"}},
        {"suppliers", {"Supplier Report", "Nile", "300.00", "Total Purchases"}},
        {"returns",
         {"Returns Report", "Comprehensive Returns Report", "Returns Summary", "Recent Sales Returns (Top 15)", "Ali",
          "100.00", "Recent Purchase Returns (Top 15)", "Nile", "50.00", "Return Rate Analysis"}},
    };
    for (const Case &k : cases)
        expectLines(printed(c, QString::fromLatin1(k.key)), QString::fromLatin1(k.key), k.lines);
    // A month with sales never says it had none.
    EXPECT_FALSE(doctools::pdfText(printer.jobs[1].pdf).contains("No Sales Data"));
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Reports_profit_loss_"));
    EXPECT_TRUE(printer.jobs[0].fileName.endsWith(".pdf"));
    EXPECT_EQ(dialogs.snacks.back().message, "Report Printed Successfully");
    EXPECT_FALSE(c.isPrinting);
}

TEST_F(FinancialReportsPrint, AnEmptyMonthWithoutCompanyPrintsZeros)
{
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    // Nothing loaded yet: the print loads the report of the period first.
    const QString pl = printed(c, QStringLiteral("profit_loss"));
    expectLines(pl, "profit_loss", {"Profit and Loss Report", "Profit Margin : 0.00%", "0.00", "Net Profit", "(28 Day)"});
    const QString sales = printed(c, QStringLiteral("sales"));
    expectLines(sales, "sales", {"Comprehensive Sales Report", "Growth Rate : 0.0%", "No Sales Data for the Selected Period"});
    EXPECT_FALSE(sales.contains("Sales by Payment Method"));
    const QString purchases = printed(c, QStringLiteral("purchases"));
    expectLines(purchases, "purchases", {"No Purchase Data for the Selected Period"});
    expectLines(printed(c, QStringLiteral("tax")), "tax", {"Comprehensive Tax Report", "Amount Due to the Government", "0.00"});
    expectLines(printed(c, QStringLiteral("returns")), "returns", {"Comprehensive Returns Report"});
    expectLines(printed(c, QStringLiteral("expenses")), "expenses", {"No Expenses for the Selected Period"});
    expectLines(printed(c, QStringLiteral("top_selling")), "top_selling", {"No product data"});
    expectLines(printed(c, QStringLiteral("cash_flow")), "cash_flow", {"Closing Balance", "0.00"});
    expectLines(printed(c, QStringLiteral("inventory")), "inventory", {"Inventory Report", "0.00"});
    expectLines(printed(c, QStringLiteral("customers")), "customers", {"Customer Report", "0.00"});
    expectLines(printed(c, QStringLiteral("suppliers")), "suppliers", {"Supplier Report", "0.00"});
    EXPECT_EQ(dialogs.snacks.back().message, "Report Printed Successfully");
}

TEST_F(FinancialReportsPrint, FiguresArePrintedOnlyUnderThePeriodTheyWereLoadedFor)
{
    seedFebruary();
    addCompany();
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    coro::wait(c.loadAllReports());
    ASSERT_DOUBLE_EQ(c.salesData["total_amount"].get<double>(), 680);

    // The period moves to January without "Update Report": the print reloads it.
    c.setCustomDateRange(QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_FALSE(c.isCurrent(QStringLiteral("sales")));
    const QString text = printed(c, QStringLiteral("sales"));
    expectLines(text, "sales", {"Period : 1/1/2025 - 31/1/2025", "999.0"});
    EXPECT_FALSE(text.contains("680.0"));
    EXPECT_TRUE(c.isCurrent(QStringLiteral("sales")));

    // A report whose query fails keeps its own failure, whatever loads after it.
    t.db().execute("DROP TABLE purchases_invoice_details");
    coro::wait(c.loadAllReports());
    EXPECT_EQ(c.loaded(QStringLiteral("purchases")).status, StatusRequest::failure);
    EXPECT_EQ(c.loaded(QStringLiteral("expenses")).status, StatusRequest::success);
    EXPECT_EQ(c.loaded(QStringLiteral("purchases")).to, QDate(2025, 2, 28));   // figures still February's
    // ... and is not printed under January.
    coro::wait(c.printFinancialReport(QStringLiteral("purchases")));
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().message, "An Error Occurred While Printing the Report");
    EXPECT_FALSE(c.isPrinting);
}

// With Auto Print on, every report opens the print dialog, as the employees and salaries
// reports do, whatever "printer_configured" says: a shop without a system printer prints
// to a file from it rather than being told the print failed.
TEST_F(FinancialReportsPrint, WithAutoPrintEveryReportOpensThePrintDialog)
{
    seedFebruary();
    addCompany();
    t.store().setBool("auto_print", true);
    t.store().setBool("printer_configured", true);
    printer.installed.clear();
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    for (const QString &key : financial_report_print::reportKeys()) {
        SCOPED_TRACE(key.toStdString());
        const size_t before = printer.jobs.size();
        dialogs.snacks.clear();
        coro::wait(c.printFinancialReport(key));
        ASSERT_EQ(printer.jobs.size(), before + 1);
        EXPECT_EQ(printer.jobs.back().kind, RecordingPrintService::Job::Dialog);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, "Report Printed Successfully");
    }
}

TEST_F(FinancialReportsPrint, UnknownReportPrintsItsNotice)
{
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    expectLines(printed(c, QStringLiteral("weekly")), "weekly", {"Financial Report", "Report Type Not Available"});
}

TEST_F(FinancialReportsPrint, ArabicPagesNameTheShopAndReportInArabic)
{
    seedFebruary();
    addCompany();
    Translator::instance().setLanguage(QStringLiteral("ar"));
    t.env().services().setLang("ar");
    LocalFinancialReportsControllerImp c;
    c.setPeriod(QStringLiteral("month"));
    struct Case {
        const char *key;
        std::vector<const char *> lines;
    };
    for (const Case &k : {Case{"profit_loss", {"متجر الندى", "تقرير الأرباح والخسائر", "580.00", "150.00", "صافي الربح"}},
                          Case{"tax", {"تقرير الضرائب", "مبلغ مستحق للدولة", "40.00"}},
                          Case{"expenses", {"تقرير المصروفات", "60.00", "عنوان المصروف"}}})
        expectLines(printed(c, QString::fromLatin1(k.key)), QString::fromLatin1(k.key) + "_ar", k.lines);
}

namespace {

// An English page of each report, from figures as SQLite and the server send them:
// long doubles, whole numbers sent as 322.0, counts as 3.0, the Local data's Arabic row names.
TEST_F(FinancialReportsPrint, EnglishPagesPrintAmountsWithTwoDecimalsAndNoArabicRowNames)
{
    struct Case {
        const char *key;
        const char *map;
        std::vector<const char *> lines;
    };
    const std::vector<Case> cases{
        {"profit_loss",
         R"j({"sales_count":3.0,"total_sales":96.88749999999999,"returns_count":0,"total_returns":0,
             "purchases_count":1,"total_purchases":322.0,"expenses_count":0,"total_expenses":0,
             "salary_payments_count":0,"total_salaries":0})j",
         {"96.89", "322.00"}},
        {"cash_flow",
         R"j({"opening_balance":0,"total_inflows":59.8,"total_outflows":3000.0,"net_cash_flow":-2940.2,"closing_balance":-2940.2,
             "cash_inflows":[{"flow_type":"sales","description":"النقد من المبيعات","amount":59.8}],
             "cash_outflows":[{"flow_type":"purchases","description":"النقد للمشتريات","amount":3000.0}]})j",
         {"Cash from Sales", "Cash for Purchases", "59.80", "3000.00"}},
        // Output 90, input 40 (printed as paid), returns 20 and 10, due 40.
        {"tax",
         R"j({"net_tax_calculation":{"total_output_tax":90,"total_input_tax":40,"sales_returns_tax":20,
             "purchase_returns_tax":10,"net_tax_payable":40},
             "tax_summary":[{"tax_type":"sales_tax","tax_description":"ضرائب المبيعات (مستحقة)","transactions_count":3.0,
             "total_before_tax":600,"total_tax_amount":90,"total_after_tax":690,"average_tax_rate":15}]})j",
         {"Sales Taxes", "(Payable)", "90.00", "-20.00", "10.00", "40.00"}},
        {"returns",
         R"j({"returns_summary":[{"return_type":"sales_returns","return_type_name":"مرتجعات المبيعات","total_returns":2,
             "total_amount":12.5}]})j",
         {"Sales Returns", "12.50"}},
        // The largest expenses under their title and category in English.
        {"expenses",
         R"j({"total_expenses":1500,"expenses_count":1,
             "largest_expenses":[{"expense_date":"2025-02-03","expense_category":"إيجار","amount":1500,
             "expense_title":"Shop rent"}]})j",
         {"Expense title", "Rent", "1500.00"}},
        // The stock levels by their English names.
        {"inventory",
         R"j({"inventory_summary":{"total_items":2},
             "stock_analysis":[{"stock_level":"مخزون منخفض","items_count":1,"level_value":40},
             {"stock_level":"نفاد المخزون","items_count":1,"level_value":0}]})j",
         {"Low Stock", "Out of Stock", "40.00"}},
    };
    static const QRegularExpression rawNumber(QStringLiteral("\\d\\.\\d(?!\\d)|\\d\\.\\d{3,}"));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.key);
        financial_report_print::Header header;
        header.reportKey = QString::fromLatin1(k.key);
        header.printTime = QStringLiteral("15-2-2025 9:5");
        const pdf::Rendered pdf = pdf::render(financial_report_print::document(header, Json::parse(k.map), QImage()));
        ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
        const QString text = doctools::pdfText(pdf.bytes);
        expectLines(text, QString::fromLatin1(k.key), k.lines);
        // The profit and loss breakdowns print their figures as they are.
        if (std::string_view(k.key) != "profit_loss") {
            EXPECT_FALSE(text.contains(rawNumber)) << text.toStdString();
        }
        for (QChar c : text)
            ASSERT_FALSE(c.unicode() >= 0x0600 && c.unicode() <= 0x06FF || c.unicode() >= 0xFE70) << text.toStdString();
    }
}

} // namespace

namespace {

// The report's pages as text, and how many pictures they draw, from a map as a loader
// leaves it; the currency sign is a small red square.
struct PrintedReport {
    QString text;
    int pictures = 0;
};

int picturesIn(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file.fileName()});
    p.waitForFinished(60000);
    int n = 0;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        n += QString::fromLatin1(line).simplified().split(QLatin1Char(' ')).value(2) == QLatin1String("image");
    return n;
}

PrintedReport printReport(const char *key, const Json &map, bool withCurrency = true)
{
    financial_report_print::Header header;
    header.reportKey = QString::fromLatin1(key);
    header.printTime = QStringLiteral("15-2-2025 9:5");
    QImage currency;
    if (withCurrency) {
        currency = QImage(12, 12, QImage::Format_RGB32);
        currency.fill(Qt::red);
    }
    const pdf::Rendered pdf = pdf::render(financial_report_print::document(header, map, currency));
    EXPECT_TRUE(pdf.ok()) << pdf.error.toStdString();
    return {doctools::pdfText(pdf.bytes), picturesIn(pdf.bytes)};
}

// The amounts of a report that carry the currency sign: the pictures of its pages with
// the sign, less those without it.
int signedAmounts(const char *key, const Json &map)
{
    return printReport(key, map).pictures - printReport(key, map, false).pictures;
}

bool hasFigure(const QString &text, const QString &figure)
{
    return text.contains(QRegularExpression(QStringLiteral("(?<![\\d.])") + QRegularExpression::escape(figure)
                                            + QStringLiteral("(?![\\d.])")));
}

} // namespace

// The tax paid on purchases is printed as paid, not as a deduction; a tax total that is
// missing or unreadable counts as 0.00 in the summary and in the result.
TEST_F(FinancialReportsPrint, TaxSummaryPrintsTheInputTaxAsPaidAndAnUnreadableTotalAsZero)
{
    const PrintedReport paid = printReport(
        "tax", Json::parse(R"({"net_tax_calculation":{"total_output_tax":90,"total_input_tax":150,"net_tax_payable":-60}})"));
    EXPECT_TRUE(hasFigure(paid.text, QStringLiteral("150.00"))) << paid.text.toStdString();
    EXPECT_FALSE(paid.text.contains(QStringLiteral("-150.00"))) << paid.text.toStdString();
    EXPECT_TRUE(paid.text.contains(QStringLiteral("-60.00"))) << paid.text.toStdString();
    EXPECT_TRUE(paid.text.contains(QStringLiteral("Refundable Amount"))) << paid.text.toStdString();

    for (const char *totals : {R"({"total_output_tax":"abc","total_input_tax":"","net_tax_payable":"n/a"})",
                               R"({"total_output_tax":null,"total_input_tax":"—","net_tax_payable":"abc"})",
                               R"({"net_tax_payable":"abc"})"}) {
        SCOPED_TRACE(totals);
        const PrintedReport unreadable = printReport("tax", Json{{"net_tax_calculation", Json::parse(totals)}});
        EXPECT_FALSE(unreadable.text.contains(QStringLiteral("—"))) << unreadable.text.toStdString();
        EXPECT_EQ(unreadable.text.count(QRegularExpression(QStringLiteral("(?<![\\d.])0\\.00(?![\\d])"))), 4)
            << unreadable.text.toStdString();
        EXPECT_TRUE(unreadable.text.contains(QStringLiteral("Amount Due to the Government"))) << unreadable.text.toStdString();
    }
}

// Every amount of the profit and loss report carries the currency sign, and every one is
// in cents, the breakdowns as the summary: no residue of binary sums, no "96.8875".
TEST_F(FinancialReportsPrint, ProfitAndLossSignsEveryAmountAndBreaksDownTheFiguresInCents)
{
    const Json map = Json::parse(R"({"sales_count":3,"total_sales":0.30000000000000004,"returns_count":1,
        "total_returns":12.500000001,"tax_collected":15.5,"purchases_count":2,"total_purchases":1500,
        "expenses_count":4,"total_expenses":96.88749999999999,"salary_payments_count":1,"total_salaries":1500.0})");
    const PrintedReport printed = printReport("profit_loss", map);
    const QString &text = printed.text;
    // Summary: revenue 0.3 − 12.5 returns = −12.20, costs 1500 + 96.8875 + 1500 = 3096.89,
    // net −3109.09.
    for (const char *figure : {"-12.20", "3096.89", "-3109.09"})
        EXPECT_TRUE(hasFigure(text, QString::fromLatin1(figure))) << figure << "\n" << text.toStdString();
    // Breakdowns: the same figures to the cent.
    for (const char *figure : {"0.30", "12.50", "15.50", "1500.00", "96.89"})
        EXPECT_TRUE(hasFigure(text, QString::fromLatin1(figure))) << figure << "\n" << text.toStdString();
    for (const char *residue : {"0.30000000000000004", "12.500000001", "96.88749999999999", "96.8875", "1500.0", "0.3"})
        EXPECT_FALSE(hasFigure(text, QString::fromLatin1(residue))) << residue << "\n" << text.toStdString();
    // Three summary amounts, three of the revenue breakdown, three of the costs.
    EXPECT_EQ(signedAmounts("profit_loss", map), 9);
}

// The best sellers print the first 15 products; a product's missing quantity is 0 and its
// missing average price 0.00.
TEST_F(FinancialReportsPrint, TopSellingPrintsFifteenProductsWithZerosForWhatIsMissing)
{
    Json items = Json::array();
    for (int i = 1; i <= 20; ++i)
        items.push_back({{"product_name", QStringLiteral("Item%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                         {"total_quantity_sold", 3},
                         {"total_revenue", 30},
                         {"average_price", 10},
                         {"category_name", "Drinks"}});
    const PrintedReport many = printReport("top_selling", Json{{"top_items", items}});
    EXPECT_TRUE(many.text.contains(QStringLiteral("Item15"))) << many.text.toStdString();
    EXPECT_FALSE(many.text.contains(QStringLiteral("Item16"))) << many.text.toStdString();

    const Json bare = Json::parse(R"({"summary":{"unique_products":1,"total_quantity":3,"total_revenue":30,"average_unit_price":10},
        "top_items":[{"product_name":"Tea","total_revenue":30}]})");
    const PrintedReport one = printReport("top_selling", bare);
    EXPECT_TRUE(hasFigure(one.text, QStringLiteral("0"))) << one.text.toStdString();
    EXPECT_TRUE(hasFigure(one.text, QStringLiteral("0.00"))) << one.text.toStdString();
    EXPECT_TRUE(one.text.contains(QStringLiteral("Not Specified"))) << one.text.toStdString();
    // The badge, the average and total of the summary, the row's revenue and average price.
    EXPECT_EQ(signedAmounts("top_selling", bare), 5);
}

namespace {

// The pixels of a rendered report near one colour (text edges are blended, so near).
int pixelsOf(const Json &map, const QColor &colour)
{
    financial_report_print::Header header;
    header.reportKey = QStringLiteral("employee_performance");
    header.printTime = QStringLiteral("15-2-2025 9:5");
    const pdf::Rendered pdf = pdf::render(financial_report_print::document(header, map, QImage()));
    EXPECT_TRUE(pdf.ok()) << pdf.error.toStdString();
    int n = 0;
    for (int page = 1; page <= int(doctools::pdfPageSizes(pdf.bytes).size()); ++page) {
        const QImage image = doctools::pdfPageImage(pdf.bytes, page, 100).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                         + std::abs(c.blue() - colour.blue()) < 40;
            }
    }
    return n;
}

} // namespace

// The employee performance report's closings table has its "Accuracy %" column, green at
// 90 or more and red below; the appraisal, accuracy and department ratings and the
// revenue-to-salaries ratio carry the colours of their values.
TEST_F(FinancialReportsPrint, EmployeePerformanceColoursAccuracyRatingsAndTheRevenueToSalaries)
{
    const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36), orange(0xFF, 0x98, 0x00);
    const auto closures = [](double accuracy, const char *rating) {
        return Json{{"employee_user_link", true},
                    {"closure_performance", Json::array({{{"employee_name", "Huda"}, {"total_closures", 3},
                                                          {"accuracy_percentage", accuracy}, {"accuracy_rating", rating}}})}};
    };
    financial_report_print::Header header;
    header.reportKey = QStringLiteral("employee_performance");
    const pdf::Rendered printed = pdf::render(financial_report_print::document(header, closures(96.456, "ممتاز"), QImage()));
    ASSERT_TRUE(printed.ok());
    const QString text = doctools::pdfText(printed.bytes);
    // The heading reads right to left on the page: "% Accuracy" to pdftotext.
    EXPECT_TRUE(text.contains(QStringLiteral("% Accuracy")) || text.contains(QStringLiteral("Accuracy %"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("96.46%"))) << text.toStdString();

    // 96 % and "excellent" are green; 80 % and "needs improvement" red.
    EXPECT_GT(pixelsOf(closures(96.456, "ممتاز"), green), pixelsOf(closures(80, "يحتاج تحسين"), green) + 20);
    EXPECT_GT(pixelsOf(closures(80, "يحتاج تحسين"), red), pixelsOf(closures(96.456, "ممتاز"), red) + 20);

    const auto department = [](double ratio, const char *rating) {
        return Json{{"employee_user_link", true},
                    {"department_performance", Json::array({{{"department_name", "Sales"}, {"department_rating", rating},
                                                             {"revenue_to_salary_ratio", ratio}}})}};
    };
    EXPECT_GT(pixelsOf(department(2.5, "ممتاز"), green), pixelsOf(department(1.5, "ضعيف"), green) + 20);
    EXPECT_GT(pixelsOf(department(1.5, "ضعيف"), orange), pixelsOf(department(2.5, "ممتاز"), orange) + 10);
    EXPECT_GT(pixelsOf(department(1.5, "ضعيف"), red), pixelsOf(department(2.5, "ممتاز"), red) + 10);

    const auto sales = [](const char *rating) {
        return Json{{"employee_user_link", true},
                    {"sales_performance", Json::array({{{"employee_name", "Huda"}, {"performance_rating", rating}}})}};
    };
    EXPECT_GT(pixelsOf(sales("جيد"), QColor(0x21, 0x96, 0xF3)), pixelsOf(sales("ضعيف"), QColor(0x21, 0x96, 0xF3)) + 10);
}

// The English notice that sales cannot be credited reads left to right on the
// right-to-left page: its full stop ends the sentence.
TEST_F(FinancialReportsPrint, TheEnglishNoticeOfAnUnlinkedPerformanceReportEndsWithItsFullStop)
{
    const PrintedReport printed = printReport("employee_performance", Json::object());
    const QString text = printed.text.simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("linked to an employee."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".employee"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".Sales"))) << text.toStdString();
}

// The Local report ranks by revenue and by quantity, without categories: every row says
// its category is not specified, and a product missing from the quantity ranking prints 0
// and 0.00, never a blank. A count sent as text is read as a number.
TEST_F(FinancialReportsPrint, TopSellingOfTheLocalRankingsLeavesNoCellBlank)
{
    const Json local = Json::parse(R"({"summary":{"unique_products":"7","total_quantity":3,"total_revenue":530,
        "average_unit_price":10},
        "top_by_quantity":[{"product_name":"Tea","total_quantity":3}],
        "top_by_revenue":[{"product_name":"Saffron","total_revenue":500},{"product_name":"Tea","total_revenue":30}]})");
    const PrintedReport printed = printReport("top_selling", local);
    EXPECT_EQ(printed.text.count(QStringLiteral("Not Specified")), 2) << printed.text.toStdString();
    EXPECT_TRUE(hasFigure(printed.text, QStringLiteral("7"))) << printed.text.toStdString();
    const qsizetype saffron = printed.text.indexOf(QStringLiteral("Saffron"));
    const qsizetype tea = printed.text.indexOf(QStringLiteral("Tea"), saffron);
    ASSERT_GE(saffron, 0);
    ASSERT_GT(tea, saffron);
    const QString saffronRow = printed.text.mid(saffron, tea - saffron);
    EXPECT_TRUE(hasFigure(saffronRow, QStringLiteral("0"))) << saffronRow.toStdString();
    EXPECT_TRUE(hasFigure(saffronRow, QStringLiteral("0.00"))) << saffronRow.toStdString();
    // The badge, two of the summary, and the revenue and average price of both rows.
    EXPECT_EQ(signedAmounts("top_selling", local), 7);

    for (const char *unreadable : {R"("12.0")", R"("abc")", "null"}) {
        SCOPED_TRACE(unreadable);
        const Json summary = Json::parse(std::string(R"({"summary":{"unique_products":)") + unreadable + "}}");
        EXPECT_EQ(financial_report_print::reading::wholeCount(summary["summary"], "unique_products"), 0);
    }
}
