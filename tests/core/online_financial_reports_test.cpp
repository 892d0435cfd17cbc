// The financial reports of Online mode: what each report request carries for the period
// and the branch in the user's reach, which replies are kept, and the A4 report PDFs
// printed from the server's figures, read back as text.
#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_reports_fixture.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

namespace {

const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");
const QString kBranches = QStringLiteral("/api/branches/viewbranches.php");

// Builds a report's path from its name on the server, so "sales" gives
// "/api/reports/sales_report.php". That name can differ from the report's key: the key "inventory"
// goes with "inventory_valuation", and "top_selling" with "top_selling_items".
QString pathOf(const char *report)
{
    return QStringLiteral("/api/reports/") + QString::fromLatin1(report) + QStringLiteral("_report.php");
}

using online_reports_fixture::kReplies;
using online_reports_fixture::kReportFiles;

// Wraps data in a successful reply. The text is pasted in as it stands, so it must itself be valid
// JSON; a bare word would break the whole reply.
QByteArray success(const char *data)
{
    return QByteArray(R"({"status":"success","data":)") + data + '}';
}

// Signs in an admin of branch 2 in March 2026 and answers each report with fixed figures. Tests
// take a ready controller from started(), change the reply, period or branch, then load or print,
// and read the requests and PDFs that were recorded.
class OnlineFinancialReports : public ::testing::Test {
protected:
    // The body runs once all members have been built, so the recorders and the clock whose
    // addresses it installs already exist.
    OnlineFinancialReports()
    {
        env.services().setLang("en");
        env.store().setString("lang", "en");
        crud = connectToLoopback(server);
        online_company::forget();
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        signIn(R"({"id":12,"name":"Amina","user_type":"admin","branch_id":2})");
        server.reply(kBranches, {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"});
        server.reply(kCompany, {200, R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","logo":""}]})"});
        // The table pairs a report's key with its server name: the key finds the reply and the
        // name gives the path.
        for (const auto &[key, file] : kReportFiles)
            server.reply(pathOf(file), {200, success(kReplies.at(QString::fromLatin1(key)))});
        server.reply(pathOf("salaries"), {200, success(R"({"total_salaries":50,"salary_payments_count":1})")});
    }
    // Runs before the members are destroyed, so the services let go of the recorders and the clock
    // while these still exist. The company record is forgotten too, so that the next test reads
    // its own.
    ~OnlineFinancialReports() override
    {
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
        online_company::forget();
    }

    // Makes the given user the only one in the list. The argument must be a whole JSON object, and
    // its id must be 12 to match the stored id.
    void signIn(const char *manager)
    {
        server.reply(kManagers, {200, QByteArray(R"({"status":"success","data":[)") + manager + "]}"});
    }

    // A controller with its user and branches known and this month's period.
    std::unique_ptr<OnlineFinancialReportsControllerImp> started()
    {
        // onInit() is not called here, so no report is loaded yet and a test can count report
        // requests from zero. The user and the branches are read first, then the period is set;
        // with the fixed clock "month" means 1 to 31 March 2026.
        auto c = std::make_unique<OnlineFinancialReportsControllerImp>();
        coro::wait(c->ensureBranchesInitialized());
        c->setPeriod(QStringLiteral("month"));
        return c;
    }

    // Leaves out the requests for users, branches and the company, so the counts and positions in
    // the tests depend on reports alone.
    std::vector<LoopbackServer::Request> reportRequests() const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path.startsWith(QStringLiteral("/api/reports/")))
                out.push_back(r);
        return out;
    }

    // The text of the PDF the print gave, or nothing when it printed none.
    std::optional<QString> printed(OnlineFinancialReportsControllerImp &c, const QString &key)
    {
        // Jobs pile up over a test, so a print is recognised by exactly one more job than before.
        // A print that gave none, or more than one, comes back as nothing.
        const size_t before = printer.jobs.size();
        coro::wait(c.printFinancialReport(key));
        // Checked before the early return, because a failed print must clear the flag as well.
        EXPECT_FALSE(c.isPrinting);
        if (printer.jobs.size() != before + 1)
            return std::nullopt;
        // The key and the language go into the name, so the English and Arabic copies of one
        // report do not share it.
        doctools::keepPdf(printer.jobs.back().pdf, "online_financial_" + key + '_' + Translator::instance().language(), true);
        return doctools::pdfText(printer.jobs.back().pdf);
    }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    // The single-digit minute is on purpose: the reports write this moment without padding, as
    // "15-3-2026 9:5".
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 5))};
    Crud *crud = nullptr;
};

// Looks for each piece anywhere in the text, without regard to order. On failure it prints the
// whole text, since the layout of a PDF is hard to guess from one missing figure.
void expectLines(const QString &text, const QString &key, const std::vector<const char *> &lines)
{
    for (const char *line : lines)
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << key.toStdString() << ": " << line << "\n" << text.toStdString();
}

} // namespace

TEST_F(OnlineFinancialReports, EveryReportIsAskedForThePeriodAndTheChosenBranch)
{
    auto c = started();
    ASSERT_TRUE(c->canViewAllBranches());
    EXPECT_EQ(c->branchIdForApi(), 2);
    // Sends thirteen requests, one after another in the order of the table below.
    coro::wait(c->loadCompleteReports());
    EXPECT_EQ(c->statusRequest, StatusRequest::success);

    const QByteArray period = "from_date=2026-03-01&to_date=2026-03-31";
    // The checks go by position, so this order is part of what is tested. Two entries differ from
    // the rest: the inventory valuation has no period, and the top-selling request puts its limit
    // before the branch, at 20 until it is changed.
    const std::vector<std::pair<QString, QByteArray>> expected{
        {pathOf("profit_loss"), period + "&branch_id=2"},
        {pathOf("sales"), period + "&branch_id=2"},
        {pathOf("purchases"), period + "&branch_id=2"},
        {pathOf("expenses"), period + "&branch_id=2"},
        {pathOf("salaries"), period + "&branch_id=2"},
        {pathOf("cash_flow"), period + "&branch_id=2"},
        {pathOf("inventory_valuation"), "branch_id=2"},
        {pathOf("top_selling_items"), period + "&limit=20&branch_id=2"},
        {pathOf("customers"), period + "&branch_id=2"},
        {pathOf("suppliers"), period + "&branch_id=2"},
        {pathOf("returns"), period + "&branch_id=2"},
        {pathOf("tax"), period + "&branch_id=2"},
        {pathOf("employee_performance"), period + "&branch_id=2"},
    };
    const auto asked = reportRequests();
    // Stops the test if the counts differ, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(asked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(asked[i].method, "POST");
        EXPECT_EQ(asked[i].path, expected[i].first);
        EXPECT_EQ(asked[i].body, expected[i].second) << expected[i].first.toStdString();
    }
    // A loaded report has to be successful, to match the present period and branch, and to hold
    // some data. These are separate states, as later tests show.
    for (const QString &key : financial_report_print::reportKeys()) {
        EXPECT_EQ(c->loaded(key).status, StatusRequest::success) << key.toStdString();
        EXPECT_TRUE(c->isCurrent(key)) << key.toStdString();
        EXPECT_FALSE(c->reportData(key)->empty()) << key.toStdString();
    }
    EXPECT_EQ(c->getBranchNameForReport(), "Main");

    // "All" asks without a branch; the limit goes with the next top-selling request.
    c->selectedBranchId = QStringLiteral("all");
    c->setTopItemsLimit(50);
    // Changing the branch is enough to make the loaded figures out of date, before any new request
    // is sent.
    EXPECT_FALSE(c->isCurrent(QStringLiteral("sales")));
    EXPECT_EQ(c->getBranchNameForReport(), "All Branches");
    coro::wait(c->loadAllReports());
    coro::wait(c->getTopSellingItemsReport());
    coro::wait(c->getInventoryValuationReport());
    const auto again = reportRequests();
    // Seven more: loadAllReports() sends the five basic reports as numbers 13 to 17, the
    // top-selling request is number 18 and the inventory valuation number 19.
    ASSERT_EQ(again.size(), expected.size() + 7);
    EXPECT_EQ(again[13].body, period);
    EXPECT_EQ(again[18].body, period + "&limit=50");
    // Without a period and without a branch nothing is left to send, so the body is empty.
    EXPECT_EQ(again[19].body, "");
    EXPECT_TRUE(c->isCurrent(QStringLiteral("sales")));
    EXPECT_FALSE(c->isCurrent(QStringLiteral("tax")));   // still branch 2's

    // The five figures of the screen come from the profit and loss reply.
    EXPECT_DOUBLE_EQ(c->getTotalRevenue(), 1420.5);
    // Costs of 550 taken from revenue of 1420.50 leave 870.50, and 870.5 / 1420.5 is about 61.2812
    // percent. The margin is a percentage and not a fraction, and is compared with a small
    // tolerance because it does not come out even.
    EXPECT_DOUBLE_EQ(c->getTotalCosts(), 550);
    EXPECT_DOUBLE_EQ(c->getNetProfit(), 870.5);
    EXPECT_NEAR(c->getProfitMargin(), 61.2813, 1e-4);
}

TEST_F(OnlineFinancialReports, AUserOutsideAdministrationOnlyEverAsksForTheOwnBranch)
{
    struct Case {
        const char *name;
        QByteArray managers;   // the reply of the user list
        std::optional<QByteArray> body;   // the sales request; none: nothing may be asked
        QString label;
        // When nothing is asked: how the load ended, and the words said of it.
        StatusRequest refused = StatusRequest::failure;
        QString message = {};
    };
    const QByteArray period = "from_date=2026-03-01&to_date=2026-03-31";
    const std::vector<Case> cases{
        {"cashier of North", R"({"status":"success","data":[{"id":12,"name":"Omar","user_type":"cashier","branch_id":3}]})",
         period + "&branch_id=3", "North"},
        {"cashier without branch", R"({"status":"success","data":[{"id":12,"name":"Omar","user_type":"cashier"}]})", std::nullopt,
         "Branch not specified", StatusRequest::failure, "No branch assigned. Please contact the administrator."},
        // A user who could not be read is no user without a branch: the report's read failed.
        {"user list failing", R"(oops)", std::nullopt, "Main", StatusRequest::serverFailure, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A reply that is not a JSON object is sent with HTTP 500, so "oops" plays a failing
        // server while the other two cases answer with 200.
        server.reply(kManagers, {k.managers.startsWith('{') ? 200 : 500, k.managers});
        const int before = int(reportRequests().size());
        // A new controller for each case, because started() is where the user is read.
        auto c = started();
        c->selectedBranchId = QStringLiteral("all");   // the filter cannot widen the reach
        coro::wait(c->getSalesReport());
        const auto asked = reportRequests();
        if (k.body) {
            ASSERT_EQ(int(asked.size()), before + 1);
            // The cashier's own branch 3 is sent, although the filter says "all" and the station's
            // selected branch is 2.
            EXPECT_EQ(asked.back().body, *k.body);
            EXPECT_EQ(c->loaded(QStringLiteral("sales")).status, StatusRequest::success);
        } else {
            EXPECT_EQ(int(asked.size()), before);
            // The two refusals are told apart: a user known to have no branch ends in failure with
            // words for that user, while an unreadable user list ends in serverFailure with no
            // message.
            EXPECT_EQ(c->loaded(QStringLiteral("sales")).status, k.refused);
            EXPECT_EQ(c->loaded(QStringLiteral("sales")).message, k.message);
            EXPECT_TRUE(c->salesData.empty());
            // ... and nothing is printed either.
            EXPECT_FALSE(printed(*c, QStringLiteral("sales")));
            EXPECT_EQ(dialogs.snacks.back().message, "An Error Occurred While Printing the Report");
        }
        // The label is compared only where the user could be read. Wrapping the name in a
        // QByteArray makes this compare the text and not two pointers.
        if (QByteArray(k.name) != "user list failing")
            EXPECT_EQ(c->getBranchNameForReport(), k.label);
    }
}

TEST_F(OnlineFinancialReports, EachReportPrintsTheServersFigures)
{
    auto c = started();
    // Everything is loaded up front, so the prints below work from figures already held for March
    // and branch 2.
    coro::wait(c->loadCompleteReports());
    // A report's key and pieces of text its PDF must contain. The expected figures fit together:
    // in the cash flow 460.00 - 300.00 = 160.00, which takes 1000.00 to 1160.00, and in the tax
    // report 15% of 90.00 is 13.50.
    struct Case {
        const char *key;
        std::vector<const char *> lines;
    };
    // Revenue 1500.5 − 80 returns = 1420.50; costs 400 + 100 + 50 = 550; margin 870.5 / 1420.5.
    const std::vector<Case> cases{
        {"profit_loss",
         {"Profit and Loss Report", "Nada Shop", "Main", "Date : 15-3-2026 9:5", "Period : 1/3/2026 - 31/3/2026",
          "From 2026-03-01 To 2026-03-31 (31 Day)", "1420.50", "550.00", "870.50", "Profit Margin : 61.28%", "1500.5",
          "Taxes Collected", "15.5", "Network", "Expenses by Category", "Rent", "Daily Sales (Last 10 Days)", "1200.5",
          "2026-03-09"}},
        {"sales",
         {"Comprehensive Sales Report", "(31 Day)", "Growth Rate : -3.3%", "1500.50", "125.04", "Total Taxes", "100.5", "Ali",
          "250.3", "Tea", "12.5", "Monday", "2026-03-02", "Cash Customer", "101"}},
        {"purchases",
         {"Comprehensive Purchase Report", "Growth Rate : 12.50%", "800", "Nile", "Flour", "13", "Thursday", "2026-03-05",
          "Credit"}},
        {"expenses",
         {"Comprehensive Expense Report", "Number of Expenses : 3", "53.33", "3.50%", "160.00", "Expense title", "Other",
          "62.50%", "March rent", "Monthly Expenses", "February 2026", "March 2026"}},
        {"cash_flow",
         {"Comprehensive Cash Flow Report", "From 2026-03-01 To 2026-03-31", "Cash sales", "460.00", "Cash purchases", "300.00",
          "-12.50", "160.00", "1000.00", "1160.00"}},
        {"inventory", {"Inventory Report", "700.00", "25", "28.00", "12.50%", "Drinks", "Cake", "500.00", "Tea", "Juice"}},
        {"top_selling",
         {"Best Selling Product Report", "Number of Unique Products", "600.00", "50.00", "Cake", "400.00", "Sweets", "Tea",
          "200.00", "25.00", "Not Specified"}},
        {"customers", {"Customer Report", "1500.50", "125.04", "250.00", "Ali", "0501", "1001.00", "Sara"}},
        {"suppliers", {"Supplier Report", "Nile", "800.00", "Delta", "2026-03-03", "300.00", "Cash"}},
        {"returns",
         {"Comprehensive Returns Report", "Sales returns", "100.00", "50.00", "12.50%", "6.67%", "R1", "Ali", "P1", "Not Specified",
          "Tea", "40.00", "Damaged"}},
        {"tax", {"Comprehensive Tax Report", "1200.50", "200.00", "-250.50", "Refundable Amount", "250.50", "VAT 15%", "15.00%", "90.00", "13.50"}},
        {"employee_performance",
         {"Employee Performance", "General Employee Statistics", "12", "3000.00", "1500.50", "Salem", "375.13",
          "Employee Performance in Salaries and Commissions", "3045.00", "Department Performance (with Ratings and Productivity)",
          "6000.00", "0.25", "Position and Job Performance", "Cashier", "750.25", "2.0", "Most Active Employees", "1235",
          "Sales Employees Inactive for the Specified Period", "Hind", "EMP-7", "Karim", "EMP-9"}},
    };
    for (const Case &k : cases) {
        const std::optional<QString> text = printed(*c, QString::fromLatin1(k.key));
        // Stops here when nothing was printed, since the text is used on the next lines.
        ASSERT_TRUE(text) << k.key;
        expectLines(*text, QString::fromLatin1(k.key), k.lines);
        // The dash is how a report marks a figure it could not read, so its absence means that no
        // figure was marked that way.
        EXPECT_FALSE(text->contains(QStringLiteral("—"))) << k.key;
    }
    // The first job belongs to the first case, profit_loss; moving the cases around would change
    // the name expected here.
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Reports_profit_loss_"));
    EXPECT_EQ(dialogs.snacks.back().message, "Report Printed Successfully");
    // Printing asks for nothing but the company: every report was loaded for this period.
    EXPECT_EQ(reportRequests().size(), 13u);

    // The same reports in Arabic, for a person to look at.
    Translator::instance().setLanguage(QStringLiteral("ar"));
    // The language is held in three places, the translator, the services and the store, and all
    // are switched so that texts, company name and branch name agree.
    env.services().setLang("ar");
    env.store().setString("lang", "ar");
    for (const Case &k : cases) {
        const std::optional<QString> text = printed(*c, QString::fromLatin1(k.key));
        ASSERT_TRUE(text) << k.key;
        // The company and the branch each have a name in both languages, and the Arabic report has
        // to use the Arabic one.
        EXPECT_TRUE(text->contains(QStringLiteral("متجر الندى"))) << k.key;
        EXPECT_TRUE(text->contains(QStringLiteral("الرئيسي"))) << k.key;
    }
    // The translator is one instance shared by the whole process, so English is put back for the
    // tests that follow.
    Translator::instance().setLanguage(QStringLiteral("en"));
}

TEST_F(OnlineFinancialReports, FiguresArePrintedOnlyUnderThePeriodAndBranchTheyWereLoadedFor)
{
    auto c = started();
    coro::wait(c->getSalesReport());
    ASSERT_EQ(c->salesData["total_amount"], "1500.50");

    // April: the server fails; March's figures stay but are not printed under April.
    c->setCustomDateRange(QDate(2026, 4, 1), QDate(2026, 4, 30));
    // Set after the period changes and before the print, because the print itself asks for April's
    // figures and has to meet this failure.
    server.reply(pathOf("sales"), {500, "oops", "text/plain"});
    EXPECT_FALSE(printed(*c, QStringLiteral("sales")));
    // The request shows that the print noticed the figures were March's and tried to load April's
    // before giving up.
    EXPECT_EQ(reportRequests().back().body, "from_date=2026-04-01&to_date=2026-04-30&branch_id=2");
    EXPECT_EQ(dialogs.snacks.back().message, "An Error Occurred While Printing the Report");
    EXPECT_EQ(c->salesData["total_amount"], "1500.50");
    // The status tells how the latest load ended, while the end date on the next line still
    // describes the figures that are held. Reading the status alone would suggest that nothing is
    // there.
    EXPECT_EQ(c->loaded(QStringLiteral("sales")).status, StatusRequest::failure);
    EXPECT_EQ(c->loaded(QStringLiteral("sales")).to, QDate(2026, 3, 31));

    // Back in March but on branch North: the print loads North's figures first.
    c->setPeriod(QStringLiteral("month"));
    c->selectedBranchId = QStringLiteral("3");
    // The print sends the request itself when the held figures are for another branch, so North's
    // answer must be in place before it.
    server.reply(pathOf("sales"), {200, R"({"status":"success","data":{"total_amount":"77.25","invoice_count":1}})"});
    const std::optional<QString> north = printed(*c, QStringLiteral("sales"));
    ASSERT_TRUE(north);
    EXPECT_EQ(reportRequests().back().body, "from_date=2026-03-01&to_date=2026-03-31&branch_id=3");
    expectLines(*north, "sales", {"77.25", "North", "Period : 1/3/2026 - 31/3/2026"});
    // Branch 2's total is still in memory when the print starts, so this makes sure it did not
    // slip into North's report.
    EXPECT_FALSE(north->contains(QStringLiteral("1500.50")));

    // Of two loads of one report, only the later answer counts, whichever arrives last.
    server.reply(pathOf("sales"), {200, R"({"status":"success","data":{"total_amount":"1"}})", "application/json", 400ms});
    const int asked = server.requestCount();
    // Started but not waited for: the task is kept so that it can run alongside the second load
    // and be finished further down.
    auto first = c->getSalesReport();
    // The first load's request is at the server before it is given another answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() > asked; }, 10000));
    server.reply(pathOf("sales"), {200, R"({"status":"success","data":{"total_amount":"2"}})"});
    coro::wait(c->getSalesReport());
    // The older load is waited for as well, so its late answer has been dealt with before the
    // checks. The total must still be "2"; a "1" would mean that the late answer had overwritten
    // the newer one.
    coro::wait(std::move(first));
    EXPECT_EQ(c->salesData["total_amount"], "2");
    EXPECT_EQ(c->loaded(QStringLiteral("sales")).status, StatusRequest::success);
}

TEST_F(OnlineFinancialReports, ABadReplyIsAFailureAndKeepsWhatWasLoaded)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
    };
    // Each reply lacks something a report needs: a success status, data that is an object,
    // readable JSON or a good HTTP code. Unlike the save of an expense, a report sent with HTTP
    // 500 is refused even though its body says success.
    const std::vector<Case> cases{
        {"refused", {200, R"({"status":"failure","message":"لا توجد بيانات"})"}},
        {"data a list", {200, R"({"status":"success","data":[]})"}},
        {"data missing", {200, R"({"status":"success"})"}},
        {"data null", {200, R"({"status":"success","data":null})"}},
        {"no status", {200, R"({"data":{"total_amount":"9"}})"}},
        {"HTTP 500", {500, R"({"status":"success","data":{"total_amount":"9"}})"}},
        {"not JSON", {200, "<html>fatal error</html>", "text/html"}},
        {"empty body", {200, "", "application/json"}},
        {"a list", {200, R"([{"status":"success"}])"}},
    };
    auto c = started();
    coro::wait(c->getTaxReport());
    // A copy taken before the bad replies, to compare with what the controller still holds after
    // each one.
    const Json loaded = c->taxData;
    ASSERT_FALSE(loaded.empty());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(pathOf("tax"), k.reply);
        // Both reports get the same bad reply. Tax already holds figures, which must survive,
        // while sales was not loaded before and must stay empty, so each case covers both
        // situations.
        server.reply(pathOf("sales"), k.reply);
        coro::wait(c->getTaxReport());
        coro::wait(c->getSalesReport());
        EXPECT_EQ(c->statusRequest, StatusRequest::failure);
        EXPECT_EQ(c->loaded(QStringLiteral("tax")).status, StatusRequest::failure);
        // Some of these replies carry no message of their own, so the controller has to supply
        // words for them.
        EXPECT_FALSE(c->loaded(QStringLiteral("tax")).message.isEmpty());
        EXPECT_EQ(c->taxData, loaded);
        EXPECT_TRUE(c->salesData.empty());
        EXPECT_TRUE(c->isCurrent(QStringLiteral("tax")));   // what is held is still this period's
        EXPECT_FALSE(printed(*c, QStringLiteral("sales")));
        EXPECT_EQ(dialogs.snacks.back().message, "An Error Occurred While Printing the Report");
    }
    // This is the message left by the last case, the reply that is a list. A case added after it
    // would change what is expected here.
    EXPECT_EQ(c->loaded(QStringLiteral("tax")).message, online_texts::notReached());
}

TEST_F(OnlineFinancialReports, FiguresThatCannotBeReadAreMarkedAndRowsOfTheWrongShapeStopThePrint)
{
    auto c = started();
    // A figure that is no number prints as a dash, never as a made-up 0; grouped figures read.
    server.reply(pathOf("cash_flow"), {200, success(R"({"period":{"from_date":"2026-03-01"},"total_inflows":"1,200.50",
        "net_cash_flow":"abc","cash_inflows":[{"amount":"abc","description":"Till"}],"cash_outflows":{"x":1}})")});
    // The load accepts all of this, because the data is an object; odd values inside it are dealt
    // with at the print.
    coro::wait(c->getCashFlowReport());
    const std::optional<QString> flow = printed(*c, QStringLiteral("cash_flow"));
    ASSERT_TRUE(flow);
    // "1,200.50" loses its comma and prints as 1200.50, while "abc" becomes the dash. The row
    // "Till" is still laid out despite its unreadable amount, and cash_outflows being an object
    // where a list belongs does not stop the print.
    expectLines(*flow, "cash_flow", {"1200.50", "Till", "—"});

    // A list row that is not a record cannot be laid out: nothing is printed.
    server.reply(pathOf("sales"), {200, success(R"({"total_amount":"5","payment_methods":[5]})")});
    coro::wait(c->getSalesReport());
    // The load still counts as a success, since the shape of the rows is not judged until the
    // report is laid out.
    EXPECT_EQ(c->loaded(QStringLiteral("sales")).status, StatusRequest::success);
    EXPECT_FALSE(printed(*c, QStringLiteral("sales")));
    EXPECT_EQ(dialogs.snacks.back().message, "An Error Occurred While Printing the Report");

    // Without the company record the reports still print, under the other name or none.
    server.reply(kCompany, {200, R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى"}]})"});
    // The report is in English but the record has just an Arabic name, so that name is used in
    // place of a blank.
    const std::optional<QString> oneName = printed(*c, QStringLiteral("cash_flow"));
    ASSERT_TRUE(oneName);
    EXPECT_TRUE(oneName->contains(QStringLiteral("متجر الندى")));
    // The company is held both by online_company and by the controller. Both copies are dropped,
    // so that the print has to ask again and meet the HTTP 500.
    online_company::forget();
    c->companyInfo.reset();
    server.reply(kCompany, {500, "oops", "text/plain"});
    EXPECT_TRUE(printed(*c, QStringLiteral("cash_flow")));
    // An unknown report key prints its one line under the general title.
    const std::optional<QString> unknown = printed(*c, QStringLiteral("weekly"));
    // An unknown key still gives a PDF, so a wrong key shows in the text of the report and not as
    // a failed print.
    ASSERT_TRUE(unknown);
    expectLines(*unknown, "weekly", {"Financial Report", "Report Type Not Available"});
}

TEST_F(OnlineFinancialReports, StartingUpWaitsForTheUserThenLoadsThisMonthsBasicReports)
{
    // Made directly and not through started(), because the start-up sequence of onInit() is what
    // this test watches.
    auto c = std::make_unique<OnlineFinancialReportsControllerImp>();
    // Until onInit() runs there is no period, so the dates are invalid and not today's.
    EXPECT_FALSE(c->startDate.isValid());
    EXPECT_EQ(c->reportTabs.size(), 4);
    c->onInit();
    // onInit() returns before its loads are finished. Salaries is the last of the five basic
    // reports, so its success means that the other four have been asked for too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->loaded(QStringLiteral("salaries")).status == StatusRequest::success; }, 10000));
    EXPECT_EQ(c->selectedPeriod, "month");
    EXPECT_EQ(c->startDate, QDate(2026, 3, 1));
    EXPECT_EQ(c->endDate, QDate(2026, 3, 31));
    // Stops the test if no company was loaded, since the next line reads through it.
    ASSERT_TRUE(c->companyInfo);
    EXPECT_EQ(c->companyInfo->nameEn, "Nada Shop");

    // The user and the branches come first; then the five basic reports, one after another.
    QStringList paths;
    // The company request is left out, so the list compared below does not depend on when the
    // company is read.
    for (const auto &r : server.requests())
        if (r.path != kCompany)
            paths << r.path;
    // The user and the branches have to come first, because they decide which branch the reports
    // may ask for. The exact list also shows that no advanced report was requested.
    EXPECT_EQ(paths, (QStringList{kManagers, kBranches, pathOf("profit_loss"), pathOf("sales"), pathOf("purchases"),
                                  pathOf("expenses"), pathOf("salaries")}));
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_TRUE(c->cashFlowData.empty());   // the advanced reports wait for "Update Report"
}
