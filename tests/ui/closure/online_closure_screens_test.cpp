// The Online closing screens against a loopback server, in both languages (pictures under
// MORVITH_SHOTS): the close-shift screen follows the counted cash, the report shows the
// server's closing, the history lists the server's closings with their branch.
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "core/functions/valid_input.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure_report.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "support/answering_dialogs.h"
#include "support/online_screens.h"
#include "support/station_restart.h"
#include "widget/general/custom_table_view_screen.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using screen_test::settle;

// Signs in an administrator of branch 2 and gives the loopback server fixed replies for what the
// screens read. The address that closes a shift gets no reply here: each test that sends a closing
// sets its own.
class OnlineClosureScreens : public OnlineScreensTest {
protected:
    void SetUp() override
    {
        connectServer();
        // User 12 and branch 2 match the manager and branch replies below, so the stored sign-in
        // and the server's data agree.
        env.store().setString(QStringLiteral("id"), QStringLiteral("12"));
        env.store().setString(QStringLiteral("name"), QStringLiteral("Amina"));
        env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
        env.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("2"));
        server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                     {200, R"({"status":"success","data":[{"id":12,"user_type":"admin","branch_id":2}]})"});
        server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},
                                                         {"id":3,"name_ar":"الشمال","name_en":"North"}]})"});
        // Some totals are strings ("250.50") and others numbers (80), so the screen has to read
        // both forms.
        server.reply(QStringLiteral("/api/cashier_closure/get_cashier_summary_by_user.php"),
                     {200, R"({"status":"success","data":{"cash_sales":{"total":"250.50","count":4},
                       "network_sales":{"total":80,"count":2},"deferred_sales":{"total":35,"count":1},
                       "exchange_sales":{"total":20,"count":1},"cash_returns":{"total":20.5,"count":1},
                       "exchange_returns":{"total":10,"count":1},"total_returns":{"total":30.5,"count":2},
                       "last_closure_balance":100,"period_info":"2025-04-20 08:00 - 2025-04-20 18:00"}})"});
        // The second closing leaves out most fields, so the list must cope with missing amounts.
        // The totals are given apart from the rows: their 350.5 of cash sales is not the 250.50
        // the rows add up to.
        server.reply(QStringLiteral("/api/cashier_closure/get_closures_history.php"),
                     {200, R"({"status":"success","data":[
                       {"id":12,"branch_name_ar":"الرئيسي","branch_name_en":"Main","cashier_name":"Amina",
                        "shift_start_date":"2025-04-19 08:00:00","shift_end_date":"2025-04-19 18:00:00",
                        "opening_balance":"150.00","total_cash_sales":"250.50","total_network_sales":80,
                        "total_deferred_sales":35,"total_returns":30.5,"expected_cash":"360.00","actual_cash":"355.00",
                        "cash_difference":"-5","total_sales_count":8,"total_returns_count":3,"total_exchange_count":5},
                       {"id":13,"branch_name_ar":"الشمال","branch_name_en":"North","cashier_name":"Omar","cash_difference":0}],
                       "totals":{"total_cash_sales":350.5,"total_network_sales":80,"total_deferred_sales":35,
                        "total_returns":30.5,"total_expected_cash":460,"total_actual_cash":455,"total_cash_difference":-5}})"});
    }
    // The registry and the server address outlive a single test, so the controllers are taken out
    // and the address is cleared for the next one.
    void TearDown() override
    {
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
        Registry::instance().remove<OnlineClosuresHistoryControllerImp>();
        OnlineScreensTest::TearDown();
        AppLink::setServer({});
    }
};

} // namespace

TEST_F(OnlineClosureScreens, CloseShiftReportAndHistoryInBothLanguages)
{
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        {
            OnlineCashierClosure screen;
            screen.resize(1000, 1500);
            screen.show();
            settle(15);
            // The summary comes from the server after the screen is shown, and the figures below
            // depend on it, so the test stops if it has not arrived.
            ASSERT_TRUE(screen.controller()->isSummaryLoaded);
            // The opening float is proposed from last_closure_balance, 100.
            EXPECT_EQ(screen.openingField()->text(), "100.00");
            QTest::keyClicks(screen.actualField(), "335");
            // Network sales (80) and deferred sales (35) bring no cash into the drawer and stay
            // out. total_returns is left out as well, since its 30.5 is already the 20.5 and 10
            // subtracted.
            EXPECT_EQ(screen.expectedLabel()->text(), "340.00");   // 100 + 250.5 + 20 - 20.5 - 10
            // 335 counted less 340 expected.
            EXPECT_EQ(screen.differenceLabel()->text(), "-5.00");
            shot(&screen, "online_close_shift_" + lang);
        }
        // Taken out so that the other language's pass does not begin with this controller's state.
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
        {
            // The row agrees with itself: expected cash is 100 + 100 + 20 - 10 - 5 = 205, and
            // 212.25 counted leaves 7.25 over.
            const QVariantMap row{{"created_at", "2025-04-20 18:05:00"}, {"total_cash_sales", 100.0},
                                  {"total_network_sales", 50.0}, {"total_deferred_sales", 30.0},
                                  {"total_exchange_sales", 20.0}, {"total_cash_returns", 10.0},
                                  {"total_exchange_returns", 5.0}, {"total_sales_count", 6}, {"total_returns_count", 2},
                                  {"opening_balance", 100.0}, {"expected_cash", 205.0}, {"actual_cash", 212.25},
                                  {"cash_difference", 7.25}, {"cashier_closing_balance", 212.25}};
            OnlineCashierClosureReport report(QVariantMap{{"closure_id", 31}, {"closure_data", row}, {"branch_name", "Main"}});
            report.resize(1000, 1500);
            report.show();
            settle(10);
            QStringList values;
            for (QLabel *l : report.findChildren<QLabel *>(QStringLiteral("value")))
                values << l->text();
            // Total sales, total returns, both net sales, the difference with its sign, the network.
            for (const char *expected : {"31", "200.00", "15.00", "155.00", "185.00", "+7.25", "50.00"})
                EXPECT_TRUE(values.contains(QString::fromLatin1(expected))) << expected << " in " << values.join('|').toStdString();
            shot(&report, "online_closure_report_" + lang);
        }
        {
            OnlineClosuresHistoryView screen;
            screen.resize(1100, 900);
            screen.show();
            settle(15);
            EXPECT_TRUE(screen.cashierField()->isVisible());
            ASSERT_NE(screen.branchFilter(), nullptr);
            // There is nothing to print until a day has been picked and its closings have loaded.
            EXPECT_FALSE(screen.printButton()->isEnabled());
            screen.pickDate(true, QDate(2025, 4, 19));
            settle(15);
            EXPECT_TRUE(screen.printButton()->isEnabled());
            ASSERT_EQ(screen.controller()->closures.size(), 2u);
            EXPECT_TRUE(screen.totalsCard()->isVisible());
            shot(&screen, "online_closures_history_" + lang);
            // The test deletes this dialog itself once it has been read.
            QDialog *details = screen.detailsDialog(screen.controller()->closures.front());
            details->show();
            settle(5);
            EXPECT_NE(details->findChild<QPushButton *>(QStringLiteral("print")), nullptr);
            QStringList values;
            // The left-to-right mark (U+200E) is invisible but part of the text, so it is removed
            // before amounts are compared as plain strings.
            for (QLabel *l : details->findChildren<QLabel *>(QStringLiteral("value")))
                values << l->text().remove(QChar(0x200E));
            // The server sent "-5"; the dialog shows it with two decimals.
            EXPECT_TRUE(values.contains("-5.00")) << values.join('|').toStdString();
            EXPECT_TRUE(values.contains(lang == QLatin1String("ar") ? QStringLiteral("الرئيسي") : QStringLiteral("Main")));
            shot(details, "online_closure_details_" + lang);
            delete details;

            // Typing a closing number loads once the typing pauses.
            const int before = server.requestCount();
            QTest::keyClicks(screen.numberField(), "12");
            settle(3);
            // Two keys have been pressed and nothing has been sent yet.
            EXPECT_EQ(server.requestCount(), before);
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == before + 1; }, 10000));
            settle(10);
            // Checked again after a further wait: both key presses together lead to one request,
            // not one each.
            EXPECT_EQ(server.requestCount(), before + 1);
            // The ampersands on both sides make this match the whole field: neither id=123 nor
            // branch_id=12 would pass.
            EXPECT_TRUE(server.lastRequest().body.contains("&id=12&"));
        }
        Registry::instance().remove<OnlineClosuresHistoryControllerImp>();
    }
}

// As at a Local counter, a counted cash or float longer than an expense's amount is
// refused in words and never sent.
TEST_F(OnlineClosureScreens, AnAmountLongerThanAnExpensesIsNotSent)
{
    // Answers the program's questions in place of a user, so no dialog stops the test.
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    const QString path = QStringLiteral("/api/cashier_closure/close_cashier_account.php");
    // The server would accept the closing, so if nothing arrives it is the screen that held it
    // back.
    server.reply(path, {200, R"({"status":"success","closure_id":"31"})"});
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        OnlineCashierClosure screen;
        screen.resize(1000, 1500);
        screen.show();
        settle(15);
        ASSERT_TRUE(screen.controller()->isSummaryLoaded);
        // Each field is overlong in its turn. The counted cash is first set back to 335, so in the
        // second round the opening float alone is wrong.
        for (QLineEdit *field : {screen.actualField(), screen.openingField()}) {
            screen.actualField()->clear();
            QTest::keyClicks(screen.actualField(), "335");
            field->clear();
            // Twenty digits, against the limit of 10 named in the message below.
            QTest::keyClicks(field, "99999999999999999999");
            screen.closeButton()->click();
            settle(10);
            // The server's list covers the whole test, so this also looks back over the earlier
            // rounds and the other language.
            for (const auto &r : server.requests())
                EXPECT_NE(r.path, path);
            bool said = false;
            // A hidden label with the right text does not count: the user must be able to see the
            // refusal.
            for (QLabel *l : screen.findChildren<QLabel *>())
                said = said || (l->isVisible() && l->text() == lengthAtMostText(10));
            EXPECT_TRUE(said);
        }
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    }
}

// A closing sent without an answer that says locks its screen; the close-shift screen
// opened again with the same figures does not send it again unless the user says it was
// not saved, or the closures history has been opened.
TEST_F(OnlineClosureScreens, AClosingOfUnknownOutcomeIsNotSentTwiceUnchanged)
{
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    language(QStringLiteral("en"));
    const QString path = QStringLiteral("/api/cashier_closure/close_cashier_account.php");
    // Counts the closings that reached the server, as the comparison adds 1 for each matching
    // path.
    const auto closings = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    };
    // Enters the same 335 each time, because a held closing is recognised by its unchanged
    // figures. The field is cleared first, since typed keys add to what is there.
    const auto closeWith = [&](OnlineCashierClosure &screen, const LoopbackServer::Reply &answer) {
        server.reply(path, answer);
        screen.actualField()->clear();
        QTest::keyClicks(screen.actualField(), "335");
        const int before = closings();
        screen.closeButton()->click();
        // Ends as soon as a closing arrives. When none is expected it runs through all its passes,
        // which gives a wrong request time to show up.
        for (int i = 0; i < 60 && closings() == before; ++i)
            settle(1);
        settle(10);
    };
    // Opens a new screen and presses its close button the given number of times.
    const auto closeShift = [&](const LoopbackServer::Reply &answer, int times) {
        OnlineCashierClosure screen;
        screen.resize(1000, 1500);
        screen.show();
        settle(15);
        EXPECT_TRUE(screen.controller()->isSummaryLoaded);
        for (int i = 0; i < times; ++i)
            closeWith(screen, answer);
        // Without this the next screen could inherit the lock of this one, and the test could not
        // tell that lock from the question asked on reopening.
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    };
    // An HTML error page does not say whether the closing was saved, so its outcome is unknown.
    const LoopbackServer::Reply errorPage{.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"};
    closeShift(errorPage, 2);
    EXPECT_EQ(closings(), 1);   // the screen's own lock
    // The second press was stopped without a question.
    EXPECT_EQ(answering.askedAboutUnknown, 0);
    // The screen opened again: asked, and "no" sends nothing.
    closeShift(errorPage, 1);
    EXPECT_EQ(closings(), 1);
    EXPECT_EQ(answering.askedAboutUnknown, 1);
    // The user now says that the closing was not saved, so it goes out again. It meets the same
    // error page and is of unknown outcome once more.
    answering.notSaved = true;
    closeShift(errorPage, 1);
    EXPECT_EQ(closings(), 2);
    EXPECT_EQ(answering.askedAboutUnknown, 2);
    // Back to "no", so that the closing sent at the end can only go out because no question is
    // asked.
    answering.notSaved = false;
    {
        // The history read (a day picked) lets the closing go.
        OnlineClosuresHistoryView history;
        history.show();
        settle(5);
        history.pickDate(true, QDate(2025, 4, 19));
        // Picking the day starts the load, and the test needs it to have succeeded before it
        // closes the shift again.
        for (int i = 0; i < 60 && history.controller()->statusRequest != StatusRequest::success; ++i)
            settle(1);
        EXPECT_EQ(history.controller()->statusRequest, StatusRequest::success);
    }
    Registry::instance().remove<OnlineClosuresHistoryControllerImp>();
    closeShift({200, R"({"status":"success","closure_id":"31"})"}, 1);
    // One from the first screen, one after "not saved" and one after the history was read.
    EXPECT_EQ(closings(), 3);
    EXPECT_EQ(answering.askedAboutUnknown, 2);
}

// A closing of unknown outcome stays held for the station through a restart, after a
// redirect or a reply that dropped: the close-shift screen of the program started again
// asks, and "no" sends nothing, until the closures history has been opened.
TEST_F(OnlineClosureScreens, AClosingOfUnknownOutcomeStaysHeldThroughARestart)
{
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    language(QStringLiteral("en"));
    // Stands between the station and the server, and cuts the connection on the closing path.
    HangUpFront front(server);
    const QString path = QStringLiteral("/api/cashier_closure/close_cashier_account.php");
    front.hangUpOn(path);
    // A closing cut off by the front does not show in the server's list, so both counts are added.
    const auto closings = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n + front.hungUpCount(path);
    };
    // Starts the station again and points it at the front or straight at the server. Connection
    // and sign-in are set up again afterwards, with the same user and branch as in SetUp.
    const auto restart = [&](bool hangUp) {
        restartStation();
        connectToLoopback(server);
        AppLink::setServer(hangUp ? front.url(QStringLiteral("/api")) : server.url(QStringLiteral("/api")));
        // Asked for after the restart, so the values go into the settings of the new run.
        SettingsStore &store = MyServices::find()->store();
        for (const auto &[key, value] : {std::pair{"id", "12"}, {"name", "Amina"}, {"userType", "admin"}, {"selected_branch_id", "2"}})
            store.setString(QString::fromLatin1(key), QString::fromLatin1(value));
    };
    const auto closeShift = [&](const LoopbackServer::Reply &answer) {
        server.reply(path, answer);
        OnlineCashierClosure screen;
        screen.resize(1000, 1500);
        screen.show();
        // Waits for the summary itself, as the time it takes after a restart may vary.
        for (int i = 0; i < 60 && !screen.controller()->isSummaryLoaded; ++i)
            settle(1);
        EXPECT_TRUE(screen.controller()->isSummaryLoaded);
        screen.actualField()->clear();
        QTest::keyClicks(screen.actualField(), "335");
        const int before = closings();
        screen.closeButton()->click();
        for (int i = 0; i < 60 && closings() == before; ++i)
            settle(1);
        settle(10);
        Registry::instance().remove<OnlineCashierClosureControllerImp>();
    };
    // One way for a closing to end without an answer. With hangUp set, the front cuts the
    // connection and the reply goes unused.
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    const std::vector<Outcome> outcomes = {
        {"redirect", {.status = 302, .body = ""}},
        {"connection dropped after the request was read", {}, true},
    };
    for (const Outcome &outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        answering.askedAboutUnknown = 0;
        restart(outcome.hangUp);
        // Closings add up across the outcomes, so each one is measured from its own starting
        // count.
        const int first = closings();
        closeShift(outcome.reply);
        ASSERT_EQ(closings(), first + 1);
        // The screen and its controller are already gone and the station starts anew, so only what
        // was kept through the restart can hold the closing back.
        restart(outcome.hangUp);
        closeShift(outcome.reply);
        EXPECT_EQ(closings(), first + 1);
        // The one question comes from the second screen, and the answer "no" is why the count
        // above did not move.
        EXPECT_EQ(answering.askedAboutUnknown, 1);
        {
            // The history read (a day picked) lets the closing go.
            OnlineClosuresHistoryView history;
            // This also prepares the next outcome: its first closing has the same figures and
            // would be held if this one were not let go.
            history.show();
            settle(5);
            history.pickDate(true, QDate(2025, 4, 19));
            for (int i = 0; i < 60 && history.controller()->statusRequest != StatusRequest::success; ++i)
                settle(1);
            EXPECT_EQ(history.controller()->statusRequest, StatusRequest::success);
        }
        Registry::instance().remove<OnlineClosuresHistoryControllerImp>();
    }
    // The front ends with this test, so the address must not be left pointing at it.
    AppLink::setServer(server.url(QStringLiteral("/api")));
}
