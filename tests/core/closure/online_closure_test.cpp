// The shift closing of Online mode against a loopback business server: what the close-shift
// screen and the closings history post, what they show when the server says yes, says no
// or gives no answer, that a closing is never sent twice, and the prints read back.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using online_test::reply;
using online_test::settle;

const QString kSummary = QStringLiteral("/api/cashier_closure/get_cashier_summary_by_user.php");
const QString kClose = QStringLiteral("/api/cashier_closure/close_cashier_account.php");
const QString kHistory = QStringLiteral("/api/cashier_closure/get_closures_history.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");
const QString kBranches = QStringLiteral("/api/branches/viewbranches.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// Totals as the server may send them: numbers and numeric texts mixed.
const QByteArray kShift = R"({"status":"success","data":{
 "cash_sales":{"total":"250.50","count":4},"network_sales":{"total":80,"count":2},
 "deferred_sales":{"total":35,"count":1},"exchange_sales":{"total":20,"count":1},
 "cash_returns":{"total":20.5,"count":1},"exchange_returns":{"total":"10","count":1},
 "total_returns":{"total":30.5,"count":2},"last_closure_balance":150,
 "period_info":"2025-04-20 08:00 - 2025-04-20 18:00"}})";

// One closing of yesterday as the history lists it.
const QByteArray kRows = R"({"status":"success","user_type":"admin","data":[
 {"id":12,"branch_name_ar":"الرئيسي","branch_name_en":"Main","cashier_name":"Amina","created_at":"2025-04-19 18:05:00",
  "shift_start_date":"2025-04-19 08:00:00","shift_end_date":"2025-04-19 18:00:00","opening_balance":"150.00",
  "total_cash_sales":"250.50","total_network_sales":80,"total_deferred_sales":35,"total_exchange_sales":20,
  "total_cash_returns":20.5,"total_exchange_returns":10,"total_returns":30.5,"expected_cash":"360.00",
  "actual_cash":"355.00","cash_difference":"-5","total_sales_count":8,"total_returns_count":3,"total_exchange_count":5,
  "cashier_closing_balance":"355.00"},
 {"id":"13","branch_name_ar":"الشمال","branch_name_en":"North","shift_start_date":"2025-04-19 09:00:00",
  "total_cash_sales":100,"cash_difference":0}],
 "totals":{"total_cash_sales":350.5,"total_network_sales":80,"total_deferred_sales":35,"total_returns":30.5,
  "total_expected_cash":460,"total_actual_cash":455,"total_cash_difference":-5}})";

class OnlineClosing : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        crud = connectToLoopback(server, 400ms);
        online_company::forget();
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        env.store().setString("id", "12");
        env.store().setString("name", "Amina");
        env.store().setString("userType", "admin");
        env.store().setString("selected_branch_id", "2");
        env.store().setString("selected_branch_name", "Main");
        server.reply(kManagers, reply(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"));
        server.reply(kBranches, reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
        server.reply(kSummary, reply(kShift));
        server.reply(kHistory, reply(kRows));
        server.reply(kCompany, reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","address":"Riyadh","logo":""}]})"));
    }
    void TearDown() override
    {
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
        Registry::instance().remove<OnlineClosuresHistoryControllerImp>();
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }

    std::vector<LoopbackServer::Request> requestsTo(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            if (it->background != QColor(Qt::green) && it->title != trKey("24"))
                return it->message;
        return {};
    }
    OnlineCashierClosureControllerImp *openCloseShift()
    {
        auto *c = Registry::instance().putNew<OnlineCashierClosureControllerImp>();
        // The summary is asked for at once, unless the screen refuses to open.
        EXPECT_TRUE(QTest::qWaitFor([c] { return c->summaryStatusRequest != StatusRequest::loading; }, 10000));
        return c;
    }
    // Whether a print job came after the `before` first ones, waited for.
    bool printedAfter(size_t before) const
    {
        return QTest::qWaitFor([&] { return printer.jobs.size() > before; }, 10000);
    }
    // Whether the history's latest load came to an end, waited for.
    static bool loaded(const LocalClosuresHistoryControllerImp *c)
    {
        return QTest::qWaitFor([c] { return c->statusRequest != StatusRequest::loading; }, 10000);
    }
    QByteArray sharedPdf() const
    {
        return printer.jobs.empty() || printer.jobs.back().kind != RecordingPrintService::Job::Share ? QByteArray()
                                                                                                      : printer.jobs.back().pdf;
    }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    RecordingPrintService printer;
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(18, 30))};
    Crud *crud = nullptr;
};

} // namespace

// The summary is asked for the signed-in user at the station's branch; the expected cash is
// the opening plus the cash taken, whatever form the server gives its totals in.
TEST_F(OnlineClosing, TheShiftSummaryOfTheStationsBranch)
{
    auto *c = openCloseShift();
    ASSERT_EQ(requestsTo(kSummary).size(), 1u);
    EXPECT_EQ(requestsTo(kSummary).front().body, "user_id=12&branch_id=2");
    ASSERT_TRUE(c->isSummaryLoaded);
    EXPECT_EQ(c->summaryStatusRequest, StatusRequest::success);
    EXPECT_EQ(c->cashierNameController->text(), "Amina");
    EXPECT_EQ(c->openingBalanceController->text(), "150.00");
    EXPECT_EQ(c->countOf("cash_sales"), "4");

    struct Case {
        const char *opening, *actual;
        double expected, difference;
    } cases[] = {
        {"100", "335", 340, -5},     // 100 + 250.5 + 20 - 20.5 - 10
        {"100", "340", 340, 0},
        {"", "", 240, -240},         // an empty opening counts as 0
        {"-5", "240", 240, 0},       // a negative opening is refused, and counts as 0 meanwhile
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.opening);
        c->openingBalanceController->setText(QString::fromLatin1(k.opening));
        c->actualCashController->setText(QString::fromLatin1(k.actual));
        EXPECT_NEAR(c->getExpectedCash(), k.expected, 1e-9);
        EXPECT_NEAR(c->getCashDifference(), k.difference, 1e-9);
    }
}

// A refusal, a server error and a station without a branch each say so and load nothing.
TEST_F(OnlineClosing, ASummaryThatFailsClaimsNothing)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply answer;
        QString told;
    };
    const Case cases[] = {
        {"refused", reply(R"({"status":"fail","message":"لا توجد وردية مفتوحة"})"), QString::fromUtf8("لا توجد وردية مفتوحة")},
        {"refused without a message", reply(R"({"status":"fail"})"), trKey("625")},
        {"HTTP 500", {500, "oops", "text/plain"}, trKey("626")},
        {"a summary that is not a map", reply(R"({"status":"success","data":[]})"), trKey("625")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kSummary, k.answer);
        auto *c = openCloseShift();
        EXPECT_FALSE(c->isSummaryLoaded);
        EXPECT_NE(c->summaryStatusRequest, StatusRequest::success);
        EXPECT_EQ(lastError(), k.told);
        EXPECT_DOUBLE_EQ(c->getExpectedCash(), 0);
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    }

    // No branch at this station: the warning, home, and no request at all.
    env.store().remove("selected_branch_id");
    const int before = server.requestCount();
    auto *c = openCloseShift();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_FALSE(c->isSummaryLoaded);
    EXPECT_EQ(lastError(), trKey("1351"));
    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front().what, "clearAllAndOpen");
    EXPECT_EQ(window.calls.front().route, "/onlineHome");
}

// The closing posts the six fields once; the report gets the reply's own closure number and
// record, and the screen never sends the closing again.
TEST_F(OnlineClosing, AClosingIsPostedOnceAndOpensItsReport)
{
    server.reply(kClose, reply(R"({"status":"success","closure_id":31,"data":{"id":99,"total_cash_sales":250.5,"cash_difference":-5}})"));
    auto *c = openCloseShift();
    c->openingBalanceController->setText("150.00");
    c->actualCashController->setText("355");
    c->notesController->setText("درج + صندوق");
    coro::wait(c->closeCashierAccount());
    ASSERT_EQ(requestsTo(kClose).size(), 1u);
    EXPECT_EQ(requestsTo(kClose).front().body,
              "cashier_name=Amina&user_id=12&branch_id=2&opening_balance=150.00&actual_cash=355&notes="
              "%D8%AF%D8%B1%D8%AC+%2B+%D8%B5%D9%86%D8%AF%D9%88%D9%82");
    EXPECT_EQ(c->closeStatusRequest, StatusRequest::success);
    EXPECT_TRUE(c->closingLocked);
    EXPECT_EQ(c->closedId, 31);
    ASSERT_EQ(window.calls.size(), 2u);
    EXPECT_EQ(window.calls[0].what, "back");
    EXPECT_EQ(window.calls[1].route, "/onlineCashierClosureReport");
    EXPECT_EQ(window.calls[1].arguments.value("closure_id").toLongLong(), 31);
    EXPECT_EQ(window.calls[1].arguments.value("branch_name").toString(), "Main");
    EXPECT_DOUBLE_EQ(window.calls[1].arguments.value("closure_data").toMap().value("total_cash_sales").toDouble(), 250.5);
    EXPECT_EQ(dialogs.snacks.back().message, trKey("628"));

    // Pressed again, through the confirmation too: nothing more is sent.
    coro::wait(c->closeCashierAccount());
    coro::wait(c->requestClosing());
    EXPECT_EQ(requestsTo(kClose).size(), 1u);
}

// A closing stored without a readable number is no "Closing Number : 0": the success says
// its number could not be read and the closures history shows it.
TEST_F(OnlineClosing, AClosingSavedWithoutAReadableNumberSaysSo)
{
    for (const char *id : {R"("closure_id":null,)", "", R"("closure_id":[31],)", R"("closure_id":"x",)"}) {
        SCOPED_TRACE(id);
        server.reply(kClose, reply(QByteArray(R"({"status":"success",)") + id + R"("data":{"id":99,"total_cash_sales":250.5}})"));
        window.calls.clear();
        dialogs.snacks.clear();
        auto *c = openCloseShift();
        c->actualCashController->setText("355");
        coro::wait(c->closeCashierAccount());
        EXPECT_EQ(c->closeStatusRequest, StatusRequest::success);
        EXPECT_TRUE(c->closingLocked);
        EXPECT_EQ(lastError(), QString());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().title, trKey("24"));
        EXPECT_EQ(dialogs.snacks.back().message, trKey("628") + QLatin1Char('\n') + online_texts::savedNumberUnread());
        ASSERT_EQ(window.calls.size(), 1u);
        EXPECT_EQ(window.calls[0].route, "/onlineClosuresHistoryView");
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    }
}

// A closing is judged by what the reply says, whatever its HTTP status.
TEST_F(OnlineClosing, ASuccessAnswerClosesTheShiftWhateverTheHttpStatus)
{
    for (const int status : {201, 400, 500}) {
        SCOPED_TRACE(status);
        server.reply(kClose, {status, R"({"status":"success","closure_id":32})", "application/json"});
        window.calls.clear();
        auto *c = openCloseShift();
        c->actualCashController->setText("355");
        coro::wait(c->closeCashierAccount());
        EXPECT_EQ(c->closeStatusRequest, StatusRequest::success);
        EXPECT_TRUE(c->closingLocked);
        EXPECT_EQ(c->closedId, 32);
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    }
}

// A refusal or an error keeps the typed fields and lets the cashier try again; a closing
// sent without an answer may be stored, so it is never sent again from this screen.
TEST_F(OnlineClosing, AClosingThatFailsClaimsNothing)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply answer;
        QString told;
        bool locked;
    };
    const Case cases[] = {
        {"refused", reply(R"({"status":"fail","message":"الوردية مغلقة"})"), QString::fromUtf8("الوردية مغلقة"), false},
        {"refused without a message", reply(R"({"status":"error"})"), trKey("629"), false},
        {"HTTP 500 saying why", {500, R"({"status":"fail","message":"الوردية مغلقة"})", "application/json"},
         QString::fromUtf8("الوردية مغلقة"), false},
        {"HTTP 400", {400, "oops", "text/plain"}, online_texts::serverError(), false},
        // A server error may come after the closing was stored.
        {"HTTP 500", {500, "oops", "text/plain"}, QString(), true},
        {"no answer in time", {200, R"({"status":"success","closure_id":5})", "application/json", 1500ms}, QString(), true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kClose, k.answer);
        window.calls.clear();
        auto *c = openCloseShift();
        c->actualCashController->setText("355");
        const size_t before = requestsTo(kClose).size();
        coro::wait(c->closeCashierAccount());
        EXPECT_EQ(requestsTo(kClose).size(), before + 1);
        EXPECT_EQ(c->closingLocked, k.locked);
        EXPECT_NE(c->closeStatusRequest, StatusRequest::success);
        EXPECT_EQ(c->actualCashController->text(), "355");
        EXPECT_TRUE(window.calls.empty()) << "no report for a closing not known to be stored";
        if (!k.told.isEmpty())
            EXPECT_EQ(lastError(), k.told);
        coro::wait(c->closeCashierAccount());
        EXPECT_EQ(requestsTo(kClose).size(), before + (k.locked ? 1 : 2));
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
        settle(1300ms * k.locked);
    }
}

// An administrator's history posts every filter and his branch choice; the totals and rows
// are the server's; an error reply leaves the list as it was.
TEST_F(OnlineClosing, TheHistoryPostsTheFiltersAndKeepsTheListOnAFailure)
{
    auto *c = Registry::instance().putNew<OnlineClosuresHistoryControllerImp>();
    // The opening reads the user and the branches, and lists nothing.
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->branchState()->branchesInitialized; }, 10000));
    ASSERT_TRUE(loaded(c));
    EXPECT_TRUE(requestsTo(kHistory).empty()) << "nothing is listed before a filter is set";
    c->fromDate = QDate(2025, 4, 19);
    c->applyFilters();
    ASSERT_TRUE(loaded(c));
    ASSERT_EQ(requestsTo(kHistory).size(), 1u);
    EXPECT_EQ(requestsTo(kHistory).back().body,
              "branch_id=&user_id=12&user_type=admin&cashier_name=&id=&from_date=2025-04-19&to_date=");
    EXPECT_TRUE(c->hasActiveFilters);
    ASSERT_EQ(c->closures.size(), 2u);
    EXPECT_DOUBLE_EQ(c->closuresTotals.value("total_cash_sales", 0.0), 350.5);

    c->closuresIdFilterController->setText("12");
    c->cashierFilterController->setText("Amina & co");
    c->applyBranchFilter("3");
    ASSERT_TRUE(loaded(c));
    EXPECT_EQ(requestsTo(kHistory).back().body,
              "branch_id=3&user_id=12&user_type=admin&cashier_name=Amina+%26+co&id=12&from_date=2025-04-19&to_date=");

    for (const LoopbackServer::Reply &failing : {reply(R"({"status":"fail","message":"رفض"})"), LoopbackServer::Reply{500, "x", "text/plain"}}) {
        server.reply(kHistory, failing);
        coro::wait(c->getData());
        EXPECT_NE(c->statusRequest, StatusRequest::success);
        EXPECT_EQ(c->closures.size(), 2u);
    }

    // Back to "all" with the other filters cleared: no filter in force, an empty branch.
    c->clearFilters();
    EXPECT_EQ(c->selectedBranchFilter, "all");
    EXPECT_TRUE(c->closures.empty());
    c->applyBranchFilter("2");
    EXPECT_TRUE(c->hasActiveFilters);
    c->applyBranchFilter("all");
    EXPECT_FALSE(c->hasActiveFilters);
}

// A cashier's history is his own branch's: it is never asked for without it.
TEST_F(OnlineClosing, ACashiersHistoryWaitsForHisBranch)
{
    env.store().setString("userType", "cashier");
    server.reply(kManagers, {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"cashier","branch_id":3}]})",
                             "application/json", 200ms});
    auto *c = Registry::instance().putNew<OnlineClosuresHistoryControllerImp>();
    c->toDate = QDate(2025, 4, 20);
    c->applyFilters();
    ASSERT_TRUE(loaded(c));
    ASSERT_EQ(requestsTo(kHistory).size(), 1u);
    EXPECT_EQ(requestsTo(kHistory).front().body,
              "branch_id=3&user_id=12&user_type=cashier&cashier_name=&id=&from_date=&to_date=2025-04-20");
    Registry::instance().remove<OnlineClosuresHistoryControllerImp>();

    // A cashier the server knows without a branch: nothing is asked for.
    server.reply(kManagers, reply(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"cashier"}]})"));
    c = Registry::instance().putNew<OnlineClosuresHistoryControllerImp>();
    c->toDate = QDate(2025, 4, 20);
    c->applyFilters();
    ASSERT_TRUE(loaded(c));
    EXPECT_EQ(requestsTo(kHistory).size(), 1u);
    EXPECT_TRUE(c->closures.empty());
    EXPECT_EQ(lastError(), trKey("1351"));
}

// One listed closing printed again the next day: its own date, the return invoices counted
// as such, the closing number as a whole number; then the list as a landscape report with
// its branch column.
TEST_F(OnlineClosing, PrintsReadBack)
{
    auto *c = Registry::instance().putNew<OnlineClosuresHistoryControllerImp>();
    c->fromDate = QDate(2025, 4, 19);
    c->applyFilters();
    ASSERT_TRUE(loaded(c));
    ASSERT_EQ(c->closures.size(), 2u);

    QSignalSpy shown(c, &LocalClosuresHistoryController::detailsReady);
    coro::wait(c->viewClosureDetails(13));
    ASSERT_EQ(shown.size(), 1);
    coro::wait(c->viewClosureDetails(77));
    EXPECT_EQ(shown.size(), 1) << "a closing not listed opens nothing";

    c->printClosure(77);
    EXPECT_EQ(lastError(), trKey("698"));
    EXPECT_TRUE(printer.jobs.empty());

    c->printClosure(12);
    ASSERT_TRUE(printedAfter(0));
    QByteArray pdf = sharedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(printer.jobs.back().fileName, "Cashier_Closing_Report_12.pdf");
    doctools::keepPdf(pdf, QStringLiteral("online_closure_a4"), true);
    QString text = doctools::pdfText(pdf).simplified();
    for (const char *expected : {"Nada Shop", "Cashier Account Closing Report", "2025-04-19 18:05", "250.50", "Amina",
                                 "3 Number of Return Invoices", "5 Number of Exchange Sales Invoices", "-5.0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("2025-04-20")) << "a reprint shows the closing's own date";
    EXPECT_FALSE(text.contains("12.00"));

    // The roll.
    env.store().setString("paper_size", QStringLiteral("حراري"));
    const size_t printed = printer.jobs.size();
    c->printClosure(12);
    ASSERT_TRUE(printedAfter(printed));
    pdf = sharedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    text = doctools::pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("3 Number of Return Invoices :")) << text.toStdString();

    // The list on A4 landscape with its branches.
    env.store().setString("paper_size", QStringLiteral("A4"));
    coro::wait(c->printClosuresHistory());
    pdf = sharedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(printer.jobs.back().fileName, "Closings_Report20250420.pdf");
    doctools::keepPdf(pdf, QStringLiteral("online_closures_history"), true);
    EXPECT_GT(doctools::pdfPageSizes(pdf).first().width(), doctools::pdfPageSizes(pdf).first().height());
    text = doctools::pdfText(pdf).simplified();
    for (const char *expected : {"Closings Report", "Branch", "Main", "North", "Amina", "350.50", "2025-04-19"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // No company on the server: the print still goes out, with an empty header.
    server.reply(kCompany, reply(R"({"status":"fail"})"));
    online_company::forget();
    printer.jobs.clear();
    c->printClosure(12);
    ASSERT_TRUE(printedAfter(0));
    EXPECT_FALSE(sharedPdf().isEmpty());
}
