/*
 * Drives the online returns screens through their own fields and buttons against a loopback server
 * with scripted replies, then checks both what the screens show and which requests reached the
 * server. Search, return and history of one side share a single path, so a test scripts the next
 * reply just before the step that needs it and tells the requests apart by their bodies. Questions
 * to the user are answered by a dialogs object installed before the screen is used. The middle
 * tests follow a return whose outcome is unknown: it is held outside the screen, asked about when
 * made again, and let go once the history is opened. The last ones check quantities and rounding
 * of partial and whole returns.
 */
#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"
#include "support/answering_dialogs.h"
#include "support/kept_returns.h"
#include "support/online_screens.h"
#include "support/station_restart.h"
#include "widget/general/custom_online_main_layout.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The sums agree with each other: 3 × 10.5 + 1 × 4 = 35.5, 15 % of it is 5.325, kept as 5.33, and
// 35.5 + 5.33 = 40.83. Keep them in step when changing a line. The second line has a null unit, so
// a line without one is drawn as well.
const QByteArray kInvoice = R"({"status":"success","invoice":{"id":7,"customer_name":"محمد أحمد",
 "customer_tax_number":"310000000000003","created_at":"2026-03-04 10:00:00","selected_payment_method":"cash",
 "total_amount":35.5,"tax_percent":15,"discount_percent":0,"tax_amount":5.33,"discount_amount":0,"final_amount":40.83,
 "paid_amount":40.83,"remaining_amount":0,"has_returns":0},
 "items":[{"id":70,"invoice_id":7,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كوب"},
          {"id":71,"invoice_id":7,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":null}]})";

// One row, with its amounts partly as numbers and partly as text: "25.00" with "15.00" percent
// gives the 28.75 sent as a number. The history test expects exactly this one row and a first
// figure of 1, which is total_returns.
const QByteArray kList = R"({"status":"success","data":[{"id":31,"created_at":"2026-03-05 10:00:00",
 "final_return_amount":28.75,"total_return_amount":"25.00","tax_return_percent":"15.00","refund_method":"نقدي",
 "return_reason":"منتج معيب","original_invoice_number":7,"items_count":2,"customer_name":"محمد أحمد"}],
 "statistics":{"total_returns":1,"total_amount":28.75,"today_returns":0}})";

// Says yes to the return and no to its print.
struct ReturnWithoutPrint : RecordingDialogs {
    // The base is called first for its recording, and its own answer is dropped. The answer hangs
    // on the message text alone, compared with key 496 as translated at the moment of the
    // question, so it holds in whichever language is set.
    bool confirm(const QString &title, const QString &message, const QString &yes, const QString &no) override
    {
        RecordingDialogs::confirm(title, message, yes, no);
        return message != trKey("496");
    }
};

// Ways to sign in for the tests below. The id 12 put in the store has to match the manager in the
// scripted reply, and that manager's branch_id 2 has to match the scripted branch; change one and
// the others must follow.
class OnlineReturnsScreens : public OnlineScreensTest {
protected:
    // The administrator of branch 2 signed in over the server, in English; each return
    // confirmed, none printed.
    void signInToReturn()
    {
        connectServer();
        // Only the address is handed over, so the object is a member of the fixture and outlives
        // the screens built in the test body.
        Dialogs::install(&returnWithoutPrint);
        online_company::forget();
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
        // Scripted before a screen is built, so the manager and branch can be answered whenever
        // they are first asked for.
        replyTheAdminsBranch();
        language(QStringLiteral("en"));
    }
    // Started again over the station's settings file, the administrator signed in.
    void restartSignedIn()
    {
        // The same loopback server is connected again after the restart, so its scripted replies
        // and its log of requests carry over from the run before.
        restartStation();
        connectToLoopback(server);
        online_company::forget();
        // Looked up through MyServices after the restart, so the identity is written to the store
        // of the station now running and not to one held from before it.
        SettingsStore &store = MyServices::find()->store();
        store.setString("id", "12");
        store.setString("userType", "admin");
    }
    // The administrator and the branch, as the server has them.
    void replyTheAdminsBranch()
    {
        server.reply("/api/managers/viewmanagers.php",
                     {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    }

    // Installed by signInToReturn, which the quantity and rounding tests call; the tests about
    // unknown outcomes install an answering object of their own.
    ReturnWithoutPrint returnWithoutPrint;
};

} // namespace

// The Online returns screens are the local ones in the Online frame: a number searched on
// the server and a line ticked, then the branch's history with its figures, in both
// languages.
TEST_F(OnlineReturnsScreens, CreationAndHistoryInBothLanguages)
{
    // Signs in without installing a dialogs object: this test ticks a line but never confirms the
    // return, so no question needs an answer.
    connectServer();
    online_company::forget();
    env.store().setString("id", "12");
    env.store().setString("userType", "admin");
    server.reply("/api/managers/viewmanagers.php",
                 {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"});
    server.reply("/api/branches/viewbranches.php", {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        // The search on the add screen and the list on the history screen go to this same path, so
        // the reply is set to the invoice here and replaced by the list further down, once the add
        // screen is gone.
        server.reply("/api/sales_invoice/returns_sales_invoice.php", {200, kInvoice});
        {
            OnlineReturnsSalesInvoiceAdd screen;
            screen.resize(1000, 900);
            screen.show();
            screen_test::settle();
            EXPECT_TRUE(qobject_cast<CustomOnlineMainLayout *>(screen.frame()));
            EXPECT_EQ(screen.frame()->title(), trKey("469"));
            screen.invoiceNumberField()->setText(QStringLiteral("7"));
            QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
            // Gives the answer up to 100 short rounds of the event loop and stops as soon as the
            // invoice is there. Running out is not an error here; the ASSERT_TRUE after it reports
            // that.
            for (int i = 0; i < 100 && !screen.controller()->returnedInvoice(); ++i)
                screen_test::settle(1);
            screen_test::settle();
            ASSERT_TRUE(screen.controller()->returnedInvoice());
            // The typed 7 has to go out as invoice_barcode. This also proves that the search was
            // the last request, with nothing sent after it by the screen.
            EXPECT_EQ(server.lastRequest().body, QByteArray("invoice_barcode=7"));
            auto picks = screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
            ASSERT_EQ(picks.size(), 2);
            picks[0]->click();
            screen_test::settle();
            // The summary panel is checked only after a line has been ticked; the picture taken
            // next is meant to show it.
            ASSERT_TRUE(screen.summaryPanel());
            shot(&screen, QStringLiteral("online_returns_add_") + lang);
        }
        server.reply("/api/sales_invoice/returns_sales_invoice.php", {200, kList});
        {
            OnlineReturnsSalesInvoiceView screen;
            screen.resize(1000, 800);
            screen.show();
            // Waits for rows instead of a fixed time. It relies on kList having a row: with an
            // empty list it would use up all 100 rounds.
            for (int i = 0; i < 100 && screen.controller()->filteredReturns().empty(); ++i)
                screen_test::settle(1);
            screen_test::settle();
            EXPECT_TRUE(qobject_cast<CustomOnlineMainLayout *>(screen.frame()));
            ASSERT_EQ(screen.controller()->filteredReturns().size(), 1u);
            EXPECT_EQ(server.lastRequest().body, QByteArray("user_type=admin&get_returns=true"));
            // The left-to-right mark U+200E is taken out before comparing, so the check is on the
            // digits and not on how the label keeps their direction in Arabic.
            EXPECT_EQ(screen.statistic(0)->text().remove(QChar(0x200E)), QStringLiteral("1"));
            shot(&screen, QStringLiteral("online_returns_history_") + lang);
        }
        // Takes the history controller out of the registry so that the next language starts
        // without the one used in this pass, whose rows would end the wait above before a new
        // answer came.
        Registry::instance().remove<OnlineReturnsSalesInvoiceViewControllerImp>();
    }
}

// A return whose answer did not say whether it was stored clears the screen; the same
// return found and ticked again, on the same screen or on one opened anew, is not sent
// again unless the user says it was not saved, or the returns history has been opened.
// Both sides, whatever left the outcome unknown.
TEST_F(OnlineReturnsScreens, AReturnOfUnknownOutcomeIsNotSentTwiceUnchanged)
{
    connectServer();
    // A second address for the program to talk to, which reads a request and then drops the
    // connection. What it dropped is listed in hungUp(), apart from the requests of the server
    // itself.
    HangUpFront front(server);
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    online_company::forget();
    env.store().setString("id", "12");
    env.store().setString("userType", "admin");
    server.reply("/api/managers/viewmanagers.php",
                 {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"});
    server.reply("/api/branches/viewbranches.php", {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    language(QStringLiteral("en"));

    const QByteArray purchaseInvoice = R"({"status":"success","invoice":{"id":9,"supplier_name":"مؤسسة النور",
 "supplier_tax_number":"","created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":35.5,
 "tax_percent":15,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":35.5,"paid_amount":35.5,
 "remaining_amount":0},
 "items":[{"id":90,"invoice_id":9,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كرتون"},
          {"id":91,"invoice_id":9,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":"كيس"}]})";
    const QByteArray purchaseList = R"({"status":"success","data":[{"id":41,"created_at":"2026-03-05 10:00:00",
 "final_return_amount":21,"total_return_amount":"21.00","tax_return_percent":"0","refund_method":"نقدي",
 "return_reason":"تالف","original_invoice_number":9,"items_count":1,"supplier_name":"مؤسسة النور"}],
 "statistics":{"total_returns":1,"total_amount":21,"today_returns":0}})";
    // What differs between sales and purchases. The screens are handled through their common Local
    // base types, so one body tests both; forgetHistory is a function because the registry removes
    // a controller by its type, which a plain value could not carry.
    struct Side {
        const char *name;
        QString path;
        QByteArray invoice, list;
        std::function<std::unique_ptr<LocalReturnsInvoiceAdd>()> add;
        std::function<std::unique_ptr<LocalReturnsInvoiceView>()> history;
        std::function<void()> forgetHistory;
    };
    const std::vector<Side> sides = {
        {"sales", QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"), kInvoice, kList,
         [] { return std::make_unique<OnlineReturnsSalesInvoiceAdd>(); },
         [] { return std::make_unique<OnlineReturnsSalesInvoiceView>(); },
         [] { Registry::instance().remove<OnlineReturnsSalesInvoiceViewControllerImp>(); }},
        {"purchases", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"), purchaseInvoice, purchaseList,
         [] { return std::make_unique<OnlineReturnsPurchasesInvoiceAdd>(); },
         [] { return std::make_unique<OnlineReturnsPurchasesInvoiceView>(); },
         [] { Registry::instance().remove<OnlineReturnsPurchasesInvoiceViewControllerImp>(); }},
    };
    // An answer to a confirmed return. With hangUp set the reply is left at its default, since the
    // request then goes to the dropping address instead.
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    // Four ways of not saying whether the return was stored. The last one is the subtle case: it
    // names a return_invoice_id, yet without a status it still counts as unknown and not as saved.
    const std::vector<Outcome> outcomes = {
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"}},
        {"connection dropped after the request was read", {}, true},
        {"redirect", {.status = 302, .body = ""}},
        {"a map without a status", {.body = R"({"return_invoice_id":"31"})"}},
    };
    const LoopbackServer::Reply saved{200, R"({"status":"success","return_invoice_id":"31","created_at":"2026-03-05 10:00:00"})"};
    for (const Side &side : sides) {
        for (const Outcome &outcome : outcomes) {
            SCOPED_TRACE(std::string(side.name) + " answered " + outcome.name);
            // Started afresh for each of the eight pairs of side and outcome, so the expected
            // counts of 1, 2 and 3 questions below hold in each pair.
            answering.askedAboutUnknown = 0;
            answering.notSaved = false;
            // Counts returns sent, not requests. Searches and lists use the same path, so the body
            // must carry original_invoice_id; a dropped request is found in the front's list,
            // hence the two loops. Each comparison adds 0 or 1.
            const auto submits = [&] {
                int n = 0;
                for (const auto &r : server.requests())
                    n += r.path == side.path && r.body.contains("original_invoice_id");
                for (const auto &r : front.hungUp())
                    n += r.path == side.path && r.body.contains("original_invoice_id");
                return n;
            };
            // The logs run on from one pair to the next, so each count below is taken relative to
            // this one: first + 1 after the first return, first + 2 after the user says it was not
            // saved, first + 3 after the history.
            const int first = submits();
            // Finds the invoice, ticks its first line and presses Confirm Return.
            const auto returnTheTea = [&](LocalReturnsInvoiceAdd &screen, const Outcome &answer) {
                // The search must reach the server that has the invoice, even when the call before
                // this one pointed the program at the dropping address.
                AppLink::setServer(server.url(QStringLiteral("/api")));
                server.reply(side.path, {200, side.invoice});
                // The reply is chosen by path, not by number, so 7 brings back invoice 9 on the
                // purchases side.
                screen.invoiceNumberField()->setText(QStringLiteral("7"));
                QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
                for (int i = 0; i < 100 && !screen.controller()->returnedInvoice(); ++i)
                    screen_test::settle(1);
                screen_test::settle();
                ASSERT_TRUE(screen.controller()->returnedInvoice());
                auto picks = screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
                ASSERT_EQ(picks.size(), 2);
                picks[0]->click();
                screen_test::settle();
                // Swapped only now that the invoice is on the screen; set any earlier, the search
                // itself would get the outcome meant for the return.
                server.reply(side.path, answer.reply);
                // The program is pointed at the dropping address just for the confirmation, and
                // back at the server at the end of the lambda.
                if (answer.hangUp) {
                    front.hangUpOn(side.path);
                    AppLink::setServer(front.url(QStringLiteral("/api")));
                }
                auto *confirm = screen.findChild<QPushButton *>(QStringLiteral("confirmReturn"));
                ASSERT_TRUE(confirm);
                // Taken before the click, so that the wait below can tell a new return from those
                // already in the log.
                const int before = submits();
                confirm->click();
                for (int i = 0; i < 100 && screen.controller()->isBusy(); ++i)
                    screen_test::settle(1);
                // When the user answers "no" nothing is sent, and this wait runs through its 20
                // rounds. That is intended: a return sent late would still be counted before the
                // caller checks that there was none.
                for (int i = 0; i < 20 && submits() == before; ++i)
                    screen_test::settle(1);
                screen_test::settle();
                AppLink::setServer(server.url(QStringLiteral("/api")));
            };
            {
                std::unique_ptr<LocalReturnsInvoiceAdd> screen = side.add();
                screen->resize(1000, 900);
                screen->show();
                screen_test::settle();
                returnTheTea(*screen, outcome);
                // An ASSERT because the rest of the case builds on it: without a first return sent
                // there is nothing held to ask about.
                ASSERT_EQ(submits(), first + 1);
                // The invoice has left the screen although the outcome is not known, which is why
                // the same return has to be searched and ticked again below.
                EXPECT_FALSE(screen->controller()->returnedInvoice());
                ASSERT_FALSE(answering.snacks.empty());
                EXPECT_EQ(answering.snacks.back().message, online_texts::outcomeUnknown());
                EXPECT_EQ(answering.snacks.back().title, trKey("483"));
                // The same return again on the same screen: asked, and "no" sends nothing.
                returnTheTea(*screen, outcome);
                EXPECT_EQ(submits(), first + 1);
                EXPECT_EQ(answering.askedAboutUnknown, 1);
            }
            {
                // A returns screen opened anew: asked again; "it was not saved" sends it.
                std::unique_ptr<LocalReturnsInvoiceAdd> screen = side.add();
                // A different screen object, so a question asked here shows that the hold is not
                // kept by the screen that sent the return.
                screen->resize(1000, 900);
                screen->show();
                screen_test::settle();
                returnTheTea(*screen, outcome);
                EXPECT_EQ(submits(), first + 1);
                EXPECT_EQ(answering.askedAboutUnknown, 2);
                // From here the dialog answers that the return was not saved. The next attempt is
                // asked about as the third question and then sent, making first + 2. It ends in
                // the same unknown outcome, so a return is held again when the history is opened
                // below.
                answering.notSaved = true;
                returnTheTea(*screen, outcome);
                EXPECT_EQ(submits(), first + 2);
                EXPECT_EQ(answering.askedAboutUnknown, 3);
                answering.notSaved = false;
            }
            // Needed before the history is built, as the path still answers with the outcome of
            // the last return.
            server.reply(side.path, {200, side.list});
            {
                // The returns history shows whether it was stored.
                std::unique_ptr<LocalReturnsInvoiceView> history = side.history();
                history->show();
                for (int i = 0; i < 100 && history->controller()->filteredReturns().empty(); ++i)
                    screen_test::settle(1);
                // A row on the screen shows that the list did arrive, so the release checked next
                // follows a history that was really read and not a failed load.
                EXPECT_FALSE(history->controller()->filteredReturns().empty());
            }
            // Done after the history screen is destroyed, so the next pair on this side does not
            // begin with this pair's rows.
            side.forgetHistory();
            {
                std::unique_ptr<LocalReturnsInvoiceAdd> screen = side.add();
                screen->resize(1000, 900);
                screen->show();
                screen_test::settle();
                // The same return once more, now answered as saved. After the history was opened
                // it goes out without a question: the sent count rises to first + 3 while the
                // questions stay at 3. Being saved, it also leaves nothing held for the next pair.
                returnTheTea(*screen, {"saved", saved});
                EXPECT_EQ(submits(), first + 3);
                EXPECT_EQ(answering.askedAboutUnknown, 3);
                screen_test::settle(10);
            }
        }
    }
    // The front is local to this test, so the address the program uses is left on the server and
    // not on one that ends with this scope.
    AppLink::setServer(server.url(QStringLiteral("/api")));
}

// A return of unknown outcome stays held for the station through a restart, on both sides,
// after a redirect or a reply that dropped: found and ticked again on the returns screen of
// the program started again, it asks, and "no" sends nothing.
TEST_F(OnlineReturnsScreens, AReturnOfUnknownOutcomeStaysHeldThroughARestart)
{
    // No sign-in at this point: each case below begins with restart(), which connects and signs in
    // again.
    connectServer();
    HangUpFront front(server);
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    language(QStringLiteral("en"));
    const QByteArray purchaseInvoice = R"({"status":"success","invoice":{"id":9,"supplier_name":"مؤسسة النور",
 "created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":35.5,"tax_percent":15,
 "discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":35.5,"paid_amount":35.5,"remaining_amount":0},
 "items":[{"id":90,"invoice_id":9,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كرتون"},
          {"id":91,"invoice_id":9,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":"كيس"}]})";
    // The same idea as in the test before, without the list and history, because the hold is
    // released here by a direct call to unknown_writes.
    struct Side {
        const char *name;
        QString path;
        QByteArray invoice;
        std::function<std::unique_ptr<LocalReturnsInvoiceAdd>()> add;
    };
    const std::vector<Side> sides = {
        {"sales", QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"), kInvoice,
         [] { return std::make_unique<OnlineReturnsSalesInvoiceAdd>(); }},
        {"purchases", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"), purchaseInvoice,
         [] { return std::make_unique<OnlineReturnsPurchasesInvoiceAdd>(); }},
    };
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    const std::vector<Outcome> outcomes = {
        {"redirect", {.status = 302, .body = ""}},
        {"connection dropped after the request was read", {}, true},
    };
    const auto restart = [this] { restartSignedIn(); };
    // Once is enough for all the cases, since the server object stays the same through the
    // restarts.
    replyTheAdminsBranch();
    for (const Side &side : sides) {
        for (const Outcome &outcome : outcomes) {
            SCOPED_TRACE(std::string(side.name) + " answered " + outcome.name);
            answering.askedAboutUnknown = 0;
            // The server and the front both outlive the restarts, so one count covers the run that
            // sent the return and the run after it.
            const auto submits = [&] {
                int n = 0;
                for (const auto &r : server.requests())
                    n += r.path == side.path && r.body.contains("original_invoice_id");
                for (const auto &r : front.hungUp())
                    n += r.path == side.path && r.body.contains("original_invoice_id");
                return n;
            };
            // A returns screen of this run: finds the invoice, ticks its first line and
            // presses Confirm Return.
            const auto returnTheTea = [&] {
                // Built inside the lambda and destroyed at its end, so no screen is alive while
                // the station is restarted and nothing can be remembered by one.
                std::unique_ptr<LocalReturnsInvoiceAdd> screen = side.add();
                screen->resize(1000, 900);
                screen->show();
                screen_test::settle();
                AppLink::setServer(server.url(QStringLiteral("/api")));
                server.reply(side.path, {200, side.invoice});
                screen->invoiceNumberField()->setText(QStringLiteral("7"));
                QTest::keyClick(screen->invoiceNumberField(), Qt::Key_Return);
                for (int i = 0; i < 100 && !screen->controller()->returnedInvoice(); ++i)
                    screen_test::settle(1);
                ASSERT_TRUE(screen->controller()->returnedInvoice());
                auto picks = screen->linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
                ASSERT_EQ(picks.size(), 2);
                picks[0]->click();
                screen_test::settle();
                // As the search and the return share the path, the outcome is scripted only after
                // the invoice was found and ticked.
                server.reply(side.path, outcome.reply);
                if (outcome.hangUp) {
                    front.hangUpOn(side.path);
                    AppLink::setServer(front.url(QStringLiteral("/api")));
                }
                const int before = submits();
                screen->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
                for (int i = 0; i < 100 && screen->controller()->isBusy(); ++i)
                    screen_test::settle(1);
                // In the second run nothing should be sent, so this loop is expected to use all
                // its rounds and so give a late return the time to show up.
                for (int i = 0; i < 20 && submits() == before; ++i)
                    screen_test::settle(1);
                screen_test::settle();
                AppLink::setServer(server.url(QStringLiteral("/api")));
            };
            // Each case starts from a fresh run. The count is read after it, so first holds what
            // earlier cases sent.
            restart();
            const int first = submits();
            returnTheTea();
            ASSERT_EQ(submits(), first + 1);
            // This is the restart under test. The return was sent and left unknown in the run
            // before; now the count must stay at first + 1 and one question must have been asked,
            // which needs the hold to have been read back from what the station stored.
            restart();
            returnTheTea();
            EXPECT_EQ(submits(), first + 1);
            EXPECT_EQ(answering.askedAboutUnknown, 1);
            // Let go for the next case, as the returns history would.
            unknown_writes::listOpened(QString::fromLatin1(side.name == std::string("sales") ? unknown_writes::kSalesReturn
                                                                                             : unknown_writes::kPurchaseReturn));
        }
    }
    AppLink::setServer(server.url(QStringLiteral("/api")));
}

// A return confirmed, then its screen gone before the answer: an answer that does not say
// whether it was stored is still told, under the one warning title, and the same return
// made again asks before it goes.
TEST_F(OnlineReturnsScreens, AReturnLeftWhileOnItsWayIsToldAndHeldWhenItsOutcomeIsUnknown)
{
    // Sales only, and with the server alone: the answer here comes late instead of being dropped,
    // so no front is needed.
    connectServer();
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    restartSignedIn();
    language(QStringLiteral("en"));
    replyTheAdminsBranch();
    const QString path = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
    // Counts from the start of the test, so the expected number is a plain 1 throughout.
    const auto submits = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path && r.body.contains("original_invoice_id");
        return n;
    };
    // Finds the invoice, ticks its first line and presses Confirm Return.
    const auto confirmTheTea = [&](OnlineReturnsSalesInvoiceAdd &screen) {
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();
        server.reply(path, {200, kInvoice});
        screen.invoiceNumberField()->setText(QStringLiteral("7"));
        QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
        for (int i = 0; i < 100 && !screen.controller()->returnedInvoice(); ++i)
            screen_test::settle(1);
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        auto picks = screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
        ASSERT_EQ(picks.size(), 2);
        picks[0]->click();
        screen_test::settle();
        // The 600 ms delay leaves time to see the request arrive and destroy the screen before the
        // answer is given. Shorten it and the answer may come while the screen is still there,
        // which would test something else.
        server.reply(path, {.status = 503, .body = "<html>down</html>", .contentType = "text/html",
                            .delay = std::chrono::milliseconds(600)});
        // Returns right after the click without waiting for the answer, unlike the helpers of the
        // tests above; the caller decides what happens while it is on its way.
        screen.findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
    };
    // Title and message must both match, and matches are counted, so a warning told twice fails as
    // much as one not told.
    const auto warnings = [&] {
        int n = 0;
        for (const auto &snack : answering.snacks)
            n += snack.title == trKey("483") && snack.message == online_texts::outcomeUnknown();
        return n;
    };
    {
        auto screen = std::make_unique<OnlineReturnsSalesInvoiceAdd>();
        confirmTheTea(*screen);
        // The request must have reached the server before the screen goes; otherwise the return
        // might never have been sent and there would be no outcome to tell.
        for (int i = 0; i < 100 && submits() == 0; ++i)
            screen_test::settle(1);
        ASSERT_EQ(submits(), 1);
        // Proves that the answer is still awaited at the moment the screen is destroyed on the
        // next line.
        ASSERT_TRUE(screen->controller()->isBusy());
        screen.reset();
    }
    // The warning can only come after the delayed answer, so it is waited for with no returns
    // screen left to show it.
    for (int i = 0; i < 100 && warnings() == 0; ++i)
        screen_test::settle(1);
    EXPECT_EQ(warnings(), 1);

    // "No" to the question: the count of sent returns must stay at 1, with one question asked.
    answering.notSaved = false;
    OnlineReturnsSalesInvoiceAdd again;
    confirmTheTea(again);
    screen_test::settle();
    EXPECT_EQ(submits(), 1);
    EXPECT_EQ(answering.askedAboutUnknown, 1);
    // Lets the held return go, as opening the history would, so it is not left behind by this
    // test.
    unknown_writes::listOpened(QString::fromLatin1(unknown_writes::kSalesReturn));
    // The answering object is local to the test, so the dialogs are told to drop it before it is
    // destroyed.
    Dialogs::install(nullptr);
}

namespace {

// Searches the invoice on the screen, ticks each line and raises it by its plus `raises`
// times, as a person does.
void pickOnScreen(LocalReturnsInvoiceAdd &screen, const std::vector<int> &raises)
{
    // raises has one entry for each line to tick, in the order of the lines. Ticking alone starts
    // a line at 1, so {0} returns one piece and {2} presses the plus twice after the tick.
    screen.invoiceNumberField()->setText(QStringLiteral("8"));
    QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
    // Waits for the invoice and for the controller to be idle, so the lines are not clicked while
    // the search is still finishing.
    screen_test::waitUntil([&] { return screen.controller()->returnedInvoice().has_value() && !screen.controller()->isBusy(); });
    screen_test::settle();
    ASSERT_TRUE(screen.controller()->returnedInvoice());
    for (size_t i = 0; i < raises.size(); ++i) {
        // The boxes and plus buttons are looked up again for each click, so a card rebuilt after
        // the last click is not reached through an old pointer.
        screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick")).at(int(i))->click();
        screen_test::settle();
        for (int n = 0; n < raises[i]; ++n) {
            screen.linesArea()->findChildren<QToolButton *>(QStringLiteral("plus")).at(int(i))->click();
            screen_test::settle();
        }
    }
}

// Needs the summary panel, so a line must be ticked first. Callers look for the amount inside the
// text instead of comparing it whole, as the label may hold more than the digits.
QString shownTotal(LocalReturnsInvoiceAdd &screen)
{
    return screen.summaryPanel()->findChild<QWidget *>(QStringLiteral("returnTotal"))->findChild<QLabel *>()->text();
}

// Confirms on the screen and waits for the return to be sent and answered.
void confirmOnScreen(LocalReturnsInvoiceAdd &screen, LoopbackServer &server, const QString &path)
{
    // The body has to start with original_invoice_id=, which leaves out the searches made on the
    // same path.
    const auto sent = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path && r.body.startsWith("original_invoice_id=");
        return n;
    };
    const int before = sent();
    screen.summaryPanel()->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
    // Both parts are needed: the count shows that the return reached the server, and the emptied
    // invoice shows that the screen has dealt with the answer.
    screen_test::waitUntil([&] { return sent() > before && !screen.controller()->returnedInvoice(); });
    screen_test::settle();
}

// Goes through the returns in the order they were sent and lets a later value replace an earlier
// one under the same key, so after three returns final_return_amount is that of the third. The map
// is empty when no return was sent, which a caller can check for.
QMap<QString, QString> lastReturnSent(const LoopbackServer &server, const QString &path)
{
    QMap<QString, QString> fields;
    for (const auto &r : server.requests())
        if (r.path == path && r.body.startsWith("original_invoice_id="))
            for (const auto &[key, value] : online_test::fieldsOf(r.body))
                fields[key] = value;
    return fields;
}

// Search and return both go here, so the tests below use it both for scripting replies and for
// finding the return sent.
const QString kSalesReturns = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");

} // namespace

// 2.75 kg of cheese sold: the plus takes the return to 2 kg and then to the 2.75 sold, no
// further; the whole line goes back, and with it the whole sale.
TEST_F(OnlineReturnsScreens, AKgLineComesBackWholeWhateverItsFraction)
{
    signInToReturn();
    // 2.75 × 12.40 = 34.10, with VAT 5.115: 39.22.
    server.reply(kSalesReturns, {200, R"({"status":"success","return_invoice_id":"41","invoice":{"id":8,"branch_id":"2",
 "customer_name":null,"created_at":"2026-03-04 10:00:00","selected_payment_method":"cash","total_amount":34.1,
 "tax_percent":15,"tax_amount":5.12,"discount_amount":0,"final_amount":39.22,"paid_amount":39.22,"remaining_amount":0},
 "items":[{"id":80,"invoice_id":8,"product_name":"جبن","quantity":2.75,"unit_price":12.4,"total_price":34.1,"unit":"كغ"}]})"});
    // The reply scripted above holds return_invoice_id beside the invoice, so it answers both the
    // search and the confirmation and needs no swap in between.
    OnlineReturnsSalesInvoiceAdd screen;
    screen.resize(1000, 900);
    screen.show();
    screen_test::settle();
    // Two presses after the tick: 1 to 2, then 2 to 2.75, because a full step to 3 would pass the
    // quantity sold.
    pickOnScreen(screen, {2});
    auto *card = screen.linesArea()->findChildren<QLabel *>(QStringLiteral("returnQuantity")).at(0);
    EXPECT_EQ(card->text().remove(QChar(0x200E)), QStringLiteral("2.75"));
    // At the sold quantity the plus is switched off, so a third press could not take the return
    // beyond 2.75.
    EXPECT_FALSE(screen.linesArea()->findChildren<QToolButton *>(QStringLiteral("plus")).at(0)->isEnabled());
    EXPECT_TRUE(shownTotal(screen).contains(QStringLiteral("39.22"))) << shownTotal(screen).toStdString();
    confirmOnScreen(screen, server, kSalesReturns);
    const QMap<QString, QString> sent = lastReturnSent(server, kSalesReturns);
    ASSERT_FALSE(sent.isEmpty());
    // return_items travels as JSON text inside a form field, so it is parsed before reading.
    // Comparing doubles for equality works here because 2.75 has an exact binary form.
    EXPECT_EQ(Json::parse(sent["return_items"].toStdString()).at(0).at("return_quantity").get<double>(), 2.75);
    // The amount sent equals the sale's final_amount, 34.1 × 1.15 = 39.215 taken as 39.22, so a
    // whole return leaves nothing over.
    EXPECT_EQ(sent["final_return_amount"], QStringLiteral("39.22"));
}

// Three pieces at 1.03 with 15 % VAT, 3.55 in all, returned one at a time through the
// screen against a server that keeps each return: the first two are 1.18 each, the last
// takes the 1.19 that remains, on the screen and in the return sent.
TEST_F(OnlineReturnsScreens, TheLastOfASaleReturnedInPartsTakesWhatRemains)
{
    signInToReturn();
    // 3 × 1.03 = 3.09 with VAT of 0.4635, kept as 0.46, makes 3.55. One piece alone is 1.03 × 1.15
    // = 1.1845, so 1.18, and three of those give 3.54, a hundredth short of the sale.
    KeptReturns kept(server, kSalesReturns,
                     Json::parse(R"({"id":8,"branch_id":"2","customer_name":null,"created_at":"2026-03-04 10:00:00",
 "selected_payment_method":"cash","total_amount":3.09,"tax_percent":15,"tax_amount":0.46,"discount_amount":0,
 "final_amount":3.55,"paid_amount":3.55,"remaining_amount":0})"),
                     Json::parse(R"([{"id":80,"invoice_id":8,"product_name":"جهاز","quantity":3,"unit_price":1.03,
 "total_price":3.09,"unit":null}])"));
    // The expected amounts in order of return: 3.55 − 1.18 − 1.18 leaves 1.19 for the last. The
    // order matters, as each pass builds on the returns kept from the ones before.
    for (const char *net : {"1.18", "1.18", "1.19"}) {
        SCOPED_TRACE(kept.kept());
        // Called before the search of each pass, so the invoice is answered with the earlier
        // returns taken into account.
        kept.serve();
        OnlineReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();
        // Ticked and not raised, so exactly one piece goes back in each pass and the third pass
        // takes the last one.
        pickOnScreen(screen, {0});
        ASSERT_TRUE(screen.summaryPanel());
        EXPECT_TRUE(shownTotal(screen).contains(QLatin1String(net))) << shownTotal(screen).toStdString();
        confirmOnScreen(screen, server, kSalesReturns);
        // The screen total was checked before confirming; this checks that the same amount was
        // sent, so the two cannot round differently unnoticed.
        EXPECT_EQ(lastReturnSent(server, kSalesReturns).value(QStringLiteral("final_return_amount")), QLatin1String(net));
    }
}
