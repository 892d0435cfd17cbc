// The Online purchase screen: the shared purchase screen with the server's items and
// units, a user's branch scope, a scan landing in the cart and the purchase posted to the
// server. With MORVITH_SHOTS set to a folder, it leaves pictures there in both languages.
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_add_controller.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_add.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/key_stream.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_station_replies.h"
#include "support/purchase_screen_kit.h"
#include "support/settle.h"
#include "support/station_restart.h"
#include "support/temp_database.h"
#include "support/zatca_support.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/placeholder_page.h"
#include "widget/general/account_controls.h"
#include "core/class/unknown_writes.h"
#include "core/class/server_write.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_barcode_mode.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/constant/link_api.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using screen_test::waitUntil;

void settle()
{
    screen_test::settle(5);
}

using purchase_screen_kit::openLineDialog;

// Looks the cart up afresh on each call, because a screen opened again brings its own controller.
// Asking for the Local type also finds the Online controller, which derives from it. Null when
// nothing is registered, so tests that navigate assert it before use.
LocalPurchasesCartController *cart() { return Registry::instance().find<LocalPurchasesCartController>(); }
LocalPurchasesInvoiceAddControllerImp *picker()
{
    return Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
}

// A user of branch 3 at a station of branch 3, against the loopback server.
struct OnlinePurchaseStation {
    // The members go in reverse order after the destructor's body has run: the server first, then
    // the dialogs, then the database.
    TempDatabase t;
    RecordingDialogs dialogs;
    LoopbackServer server;

    // The flag picks the language of the supplier names. Items and units carry both languages in
    // their replies, while a supplier has a single name.
    explicit OnlinePurchaseStation(bool arabic = true)
    {
        Dialogs::install(&dialogs);
        // These settings make the signed-in user number 7 with the role user in branch 3. They
        // come back in the requests: user_type=user&branch_id=3 when the items load, and
        // branch_id=3&user_id=7 at the start of a posted purchase.
        t.store().setString("id", "7");
        t.store().setString("userType", "user");
        t.store().setString("selected_branch_id", "3");
        t.store().setBool("use_barcode", true);
        connectToLoopback(server);
        replyAsBranchThreeServer(server, QStringLiteral("purchases_invoice"));
        // Two items are the sign the tests wait for: a screen counts as loaded once the picker
        // holds both.
        server.reply("/api/purchases_invoice/viewallinvoiceitems.php",
                     {.body = R"({"status":"success","data":[
                         {"items_id":"11","items_name_ar":"شاي أخضر","items_name_en":"Green Tea","items_barcode":"6281000000011",
                          "items_categories_id":"4"},
                         {"items_id":"12","items_name_ar":"مياه معدنية","items_name_en":"Mineral Water",
                          "items_barcode":"6281000000028","items_categories_id":"4"}]})"});
        // The same two units are given for whichever item is asked, so a test that cares which
        // item was meant has to read the request's body.
        server.reply("/api/items/get_units.php",
                     {.body = R"({"status":"success","data":[
                         {"unit_name_ar":"كرتون","unit_name_en":"Carton","unit_price":"30","quantity":"10"},
                         {"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"1","quantity":"1"}]})"});
        server.reply("/api/supplier/viewsupplier.php",
                     {.body = arabic ? R"({"status":"success","data":[{"id":"9","name":"مؤسسة النور","balance":"1200","branch_id":"3"},
                                          {"id":"10","name":"شركة الماء","balance":"-250.5","branch_id":"3"}]})"
                                     : R"({"status":"success","data":[{"id":"9","name":"Al Noor Trading","balance":"1200","branch_id":"3"},
                                          {"id":"10","name":"Water Co","balance":"-250.5","branch_id":"3"}]})"});
        server.reply("/api/company_info/viewcompanyinfo.php",
                     {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الأمل","name_en":"Hope Store"}]})"});
    }
    // The registry is emptied while the database, dialogs and server still exist. The dialogs were
    // installed by address, so they are taken out before the member they point to is destroyed.
    ~OnlinePurchaseStation()
    {
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    // Returns copies of the requests made to exactly this path. The log covers the station's whole
    // life, so a test with several steps compares a count with the one before the step, or keeps a
    // running total.
    std::vector<LoopbackServer::Request> requestsTo(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const LoopbackServer::Request &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
};

} // namespace

// The shared screen on the server's side: the Online frame and controllers, the lists of
// the user's branch, a scan that opens the dialog with the server's units and lands in
// the cart, and Save posting the purchase.
TEST(OnlinePurchaseScreen, AScanLandsInTheCartAndThePurchaseReachesTheServer)
{
    OnlinePurchaseStation s;
    {
        // Declared after the station, so the screen is destroyed first, while the registry and the
        // server it uses still stand.
        OnlinePurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // The list arrives from the server after the screen is shown. A scan made earlier would
        // have no item to match.
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        EXPECT_EQ(screen.mode(), LocalPurchasesInvoiceAdd::Mode::online);
        EXPECT_NE(qobject_cast<CustomOnlineMainLayout *>(screen.frame()), nullptr);
        EXPECT_NE(qobject_cast<OnlinePurchasesCartController *>(cart()), nullptr);
        EXPECT_NE(qobject_cast<OnlinePurchasesInvoiceAddControllerImp *>(picker()), nullptr);
        const auto loads = s.requestsTo("/api/purchases_invoice/viewallinvoiceitems.php");
        ASSERT_EQ(loads.size(), 1u);
        // The body shows the scope: the role and branch come from the settings the station stored.
        EXPECT_EQ(loads[0].body, "user_type=user&branch_id=3");
        ASSERT_TRUE(screen.barcodeMode());

        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen.cartArea();
        area->barcodeField()->setFocus();
        settle();
        // Keys go to whichever widget has the focus, looked up for every key, as a real scanner's
        // would. Sending them straight to the scan field would hide a focus that had moved away.
        for (const char c : std::string("6281000000011"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog opens only after the units request is answered, so it cannot be expected
        // right after Return.
        waitUntil([] { return openLineDialog() != nullptr; });
        PurchaseLineDialog *dialog = openLineDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->unitChooser(), nullptr);
        EXPECT_EQ(dialog->unitChooser()->count(), 2);
        const auto units = s.requestsTo("/api/items/get_units.php");
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0].body, "items_id=11");
        // 2 at a cost of 12.5 makes 25, which is the total_amount=25.0 looked for in the posted
        // body.
        dialog->quantityField()->setText("2");
        dialog->costField()->setText("12.5");
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(cart()->lineCount(), 1);
        EXPECT_EQ(cart()->cartItems()[0].quantity, 2);
        EXPECT_EQ(area->table()->item(0, 1)->text(), "2");

        InvoiceDialogCard *options = screen.showInvoiceOptionsDialog(&screen);
        ASSERT_NE(options, nullptr);
        QTest::mouseClick(options->findChild<QPushButton *>("save"), Qt::LeftButton);
        // Waits for two things, because the request is in the server's log before its answer has
        // been handled. The emptied cart is what shows that the success came back and was acted
        // on.
        waitUntil([&] { return !s.requestsTo("/api/purchases_invoice/add_purchases_invoice.php").empty() && cart()->lineCount() == 0; });
        const auto posts = s.requestsTo("/api/purchases_invoice/add_purchases_invoice.php");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_TRUE(posts[0].body.startsWith("branch_id=3&user_id=7&total_amount=25.0&")) << posts[0].body.toStdString();
        EXPECT_EQ(cart()->lineCount(), 0);
        // The presenter is reached through its interface, so the cast checks that the real dialogs
        // are installed before the last one shown is read.
        auto *saved = dynamic_cast<PurchaseSavedDialogs *>(PurchaseSuccessPresenter::current());
        ASSERT_NE(saved, nullptr);
        waitUntil([saved] { return saved->last && saved->last->isOpen(); });
        EXPECT_TRUE(saved->last && saved->last->isOpen());
    }
}

// The item's units are read before its dialog opens: a reply that is no success opens it
// without a unit choice and adds a line without a unit; a request that fails opens nothing,
// and the scanner listens again.
TEST(OnlinePurchaseScreen, AFailedUnitsRequestOpensNoDialog)
{
    // The flag opens tells the two kinds of failure apart: an answer that is readable but no
    // success still lets the user add the item, while an HTTP error or a body that is not JSON
    // does not.
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool opens;
    };
    const Case cases[] = {
        {"no success", {.body = R"({"status":"failure"})"}, true},
        {"HTTP 500", {.status = 500, .body = "oops", .contentType = "text/plain"}, false},
        {"not JSON", {.body = "<html>", .contentType = "text/html"}, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new station for each case, so the cart and the request log start empty and nothing of
        // the case before it counts.
        OnlinePurchaseStation s;
        // Replaces the ordinary units reply the station has just set for the same path. It has to
        // be in place before the scan, since that is when the units are asked for.
        s.server.reply("/api/items/get_units.php", k.reply);
        OnlinePurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        ASSERT_EQ(picker()->allItems().size(), 2u);
        // Hands the code to the cart area directly, so this test does not depend on the window
        // being active or on the focus.
        screen.cartArea()->scan("6281000000011");
        // Seeing the request proves that the scan was taken up. The settle after it gives the
        // answer time to be handled, which matters for the cases where no dialog is expected and
        // there is nothing to wait for.
        waitUntil([&] { return !s.requestsTo("/api/items/get_units.php").empty(); });
        settle();
        PurchaseLineDialog *dialog = openLineDialog();
        EXPECT_EQ(dialog != nullptr, k.opens);
        if (dialog) {
            EXPECT_EQ(dialog->unitChooser(), nullptr);
            dialog->costField()->setText("4");
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            settle();
            ASSERT_EQ(cart()->lineCount(), 1);
            // Without a unit choice the line must hold no unit at all, rather than an empty or
            // made-up one.
            EXPECT_FALSE(cart()->cartItems()[0].unit.has_value());
        } else {
            EXPECT_EQ(cart()->lineCount(), 0);
        }
        // Checked on both paths: after the dialog was saved and after none opened. A listener left
        // off here would lose the next scan.
        EXPECT_TRUE(picker()->barcodeListenerActive());
    }
}

namespace {

// The Online purchase screen routed in the window, the other routes it leads to as
// placeholders.
void showPurchaseScreenIn(MainWindow &window, std::initializer_list<const char *> others)
{
    // The router is one object for the whole program, so pages of an earlier test are cleared
    // before the new host is set. No route is opened here; the caller does that. The caller must
    // also clear the pages again before its window goes.
    Router &router = Router::instance();
    router.clearPages();
    router.setHost(window.pages());
    router.addPage({QStringLiteral("/onlinePurchasesInvoiceAdd"), &OnlinePurchasesInvoiceAdd::create, {}});
    for (const char *path : others)
        router.addPage({QString::fromLatin1(path), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
    window.resize(1280, 800);
    window.show();
}

} // namespace

// A purchase of unknown outcome is held for the station: entered again after a sign-out
// (whose question says a record may have been saved) or after a restart it asks, and "no"
// sends nothing; the purchase invoices list read lets it go.
TEST(OnlinePurchaseScreen, APurchaseOfUnknownOutcomeIsHeldThroughASignOutAndARestart)
{
    OnlinePurchaseStation s;
    const QString kSave = QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php");
    MainWindow window;
    Router &router = Router::instance();
    showPurchaseScreenIn(window, {"/onlineHome", "/onlineLogin"});
    // Signs the same user in again by writing the settings directly. It is needed after the first
    // restart and after the logout. The second restart does without it, so the settings have to
    // survive that one.
    const auto station = [] {
        SettingsStore &store = MyServices::find()->store();
        for (const auto &[key, value] : {std::pair{"id", "7"}, {"userType", "user"}, {"selected_branch_id", "3"}, {"mode", "online"}})
            store.setString(key, value);
    };
    // Leaves the purchase screen and runs the deletions still waiting, so no page outlives the
    // services it was built on. The restarted station is then connected to the same loopback
    // server, whose request log carries on across the restart.
    const auto restart = [&] {
        router.clearAllAndOpen("/onlineHome");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restartStation();
        connectToLoopback(s.server);
    };
    // Counts the questions about an unknown outcome by how their text starts; other questions are
    // ignored. The count runs over the whole test: 1 after the sign-out, 2 after the restart, 3
    // once the user agrees.
    const auto asked = [&] {
        int n = 0;
        for (const auto &q : s.dialogs.questions)
            n += q.message.startsWith(unknown_writes::questionText());
        return n;
    };
    // Enters the same purchase each time: 2 of item 11 at 30, without a unit. The same contents
    // are what lets the held purchase be recognised. The menu route builds a new screen, so the
    // wait for the items comes before the cart is used.
    const auto enterAndSave = [&] {
        router.openFromMenu("/onlinePurchasesInvoiceAdd");
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        ASSERT_NE(cart(), nullptr);
        cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 2, std::nullopt, 30);
        coro::wait(cart()->saveInvoice());
    };
    restart();
    station();
    // A 503 with an HTML page does not say whether the purchase was stored, so the outcome has to
    // count as unknown.
    s.server.reply(kSave, {.status = 503, .body = "<html>down</html>", .contentType = "text/html"});
    enterAndSave();
    ASSERT_EQ(s.requestsTo(kSave).size(), 1u);
    ASSERT_TRUE(cart()->outcomeUnknown());

    // This answer is for the question asked on a later save. The logout dialog is a widget of its
    // own and is answered by answerYes below.
    s.dialogs.answer = false;
    LogoutDialog *logout = LogoutDialog::open(&window);
    ASSERT_NE(logout, nullptr);
    QStringList said;
    for (QLabel *l : logout->findChildren<QLabel *>())
        said << l->text();
    EXPECT_TRUE(said.join('\n').contains(unknown_writes::heldNotice())) << said.join(" | ").toStdString();
    logout->answerYes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(router.currentRoute(), "/onlineLogin");
    station();
    enterAndSave();
    // Still one request: the purchase was entered again, the question was asked, and "no" kept it
    // from being sent.
    EXPECT_EQ(s.requestsTo(kSave).size(), 1u);
    EXPECT_EQ(asked(), 1);

    restart();
    enterAndSave();
    // Nothing held in memory alone would pass here, since the station has been restarted between
    // the two saves.
    EXPECT_EQ(s.requestsTo(kSave).size(), 1u);
    EXPECT_EQ(asked(), 2);

    // The user says it was not saved: it goes.
    s.dialogs.answer = true;
    s.server.reply(kSave, {.body = R"({"status":"success","invoice_id":"58"})"});
    // The "no" left the cart filled, so it is saved again without entering anything. The question
    // comes a third time, and "yes" sends the second request.
    coro::wait(cart()->saveInvoice());
    EXPECT_EQ(s.requestsTo(kSave).size(), 2u);
    EXPECT_EQ(asked(), 3);
    settle();
    // The window is local but the router is not, so the page is left and deleted and the routes
    // are cleared before the window is destroyed.
    router.clearAllAndOpen("/onlineHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    router.clearPages();
    window.hide();
    QApplication::processEvents();
}

// A purchase saved, then its screen left (Escape) before the answer: an answer that does
// not say whether it was stored is still told, under the one warning title, and the same
// purchase entered again asks before it goes.
TEST(OnlinePurchaseScreen, APurchaseLeftWhileOnItsWayIsToldAndHeldWhenItsOutcomeIsUnknown)
{
    OnlinePurchaseStation s;
    const QString kSave = QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php");
    MainWindow window;
    Router &router = Router::instance();
    showPurchaseScreenIn(window, {"/onlinePurchasesInvoiceView", "/onlineHome"});
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    restartStation();
    connectToLoopback(s.server);
    SettingsStore &store = MyServices::find()->store();
    for (const auto &[key, value] : {std::pair{"id", "7"}, {"userType", "user"}, {"selected_branch_id", "3"}, {"mode", "online"}})
        store.setString(key, value);
    // Puts the invoices list under the purchase screen, so that Escape has a page to go back to.
    const auto enter = [&] {
        router.clearAllAndOpen("/onlinePurchasesInvoiceView");
        router.push("/onlinePurchasesInvoiceAdd");
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        ASSERT_NE(cart(), nullptr);
        cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 2, std::nullopt, 30);
    };
    // The delay of 600 ms keeps the answer away long enough for the screen to be left while the
    // request is on its way.
    s.server.reply(kSave, {.status = 503, .body = "<html>down</html>", .contentType = "text/html",
                           .delay = std::chrono::milliseconds(600)});
    enter();
    // The task starts running at the call and is not waited for yet. It is kept in a variable so
    // that it can be waited for once the screen has gone.
    QCoro::Task<void> saving = cart()->saveInvoice();
    // Presses Escape until the route changes, at most five times, because a press may be used up
    // inside the screen before one leaves it. The focus is looked up again each time, with the
    // window as the fallback when nothing has it.
    for (int i = 0; i < 5 && router.currentRoute() == QLatin1String("/onlinePurchasesInvoiceAdd"); ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
    }
    ASSERT_NE(router.currentRoute(), QLatin1String("/onlinePurchasesInvoiceAdd"));
    // Deletes the page now rather than at some later turn of the event loop, so the save really
    // finishes without its screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    coro::wait(std::move(saving));
    waitUntil([&] { return !s.dialogs.snacks.empty(); });
    ASSERT_EQ(s.requestsTo(kSave).size(), 1u);
    ASSERT_FALSE(s.dialogs.snacks.empty());
    EXPECT_EQ(s.dialogs.snacks.back().title, trKey("483"));
    EXPECT_EQ(s.dialogs.snacks.back().message, online_texts::outcomeUnknown());

    s.dialogs.answer = false;
    // The same purchase on a new screen. With the answer "no" the count stays at 1, and the last
    // question recorded must be the one about the unknown outcome.
    enter();
    coro::wait(cart()->saveInvoice());
    EXPECT_EQ(s.requestsTo(kSave).size(), 1u);
    ASSERT_FALSE(s.dialogs.questions.empty());
    EXPECT_TRUE(s.dialogs.questions.back().message.startsWith(unknown_writes::questionText()));
    router.clearAllAndOpen("/onlineHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    router.clearPages();
    window.hide();
    QApplication::processEvents();
}

// A purchase saved, then its screen left (Escape) before the answer: a purchase the server
// stored, or refused, is told wherever the user is, in their language, as one of unknown
// outcome is.
TEST(OnlinePurchaseScreen, APurchaseLeftWhileOnItsWayIsToldWhenItIsStoredOrRefused)
{
    const QString kSave = QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php");
    // The title is a translation key, resolved when it is compared, so one row serves both
    // languages.
    struct Answer {
        const char *name;
        QByteArray body;
        const char *title;
    };
    const Answer answers[] = {{"stored", R"({"status":"success","invoice_id":"58"})", "24"},
                              {"refused", R"({"status":"error","message":"Supplier closed"})", "105"}};
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        ZatcaScopedTexts texts(lang);
        for (const Answer &a : answers) {
            SCOPED_TRACE(lang.toStdString() + ", " + a.name);
            // A new station per answer keeps the counts simple: one request and one snack are
            // expected in each of the four rounds of two languages and two answers.
            OnlinePurchaseStation s(lang == QLatin1String("ar"));
            // The language is set in the services as well as in the texts, before the screen is
            // built, so the message can be compared with trKey in that language.
            s.t.env().services().setLang(lang);
            s.t.store().setString("mode", "online");
            s.t.store().setBool("use_barcode", false);
            MainWindow window;
            Router &router = Router::instance();
            showPurchaseScreenIn(window, {"/onlinePurchasesInvoiceView", "/onlineHome"});
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            router.clearAllAndOpen("/onlinePurchasesInvoiceView");
            router.push("/onlinePurchasesInvoiceAdd");
            waitUntil([] { return picker() && picker()->allItems().size() == 2; });
            ASSERT_NE(cart(), nullptr);
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 2, std::nullopt, 30);
            // The answer itself is clear this time; the delay alone puts it after the screen has
            // been left.
            s.server.reply(kSave, {.body = a.body, .delay = std::chrono::milliseconds(600)});
            QCoro::Task<void> saving = cart()->saveInvoice();
            for (int i = 0; i < 5 && router.currentRoute() == QLatin1String("/onlinePurchasesInvoiceAdd"); ++i) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
                QApplication::processEvents();
            }
            ASSERT_NE(router.currentRoute(), QLatin1String("/onlinePurchasesInvoiceAdd"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            coro::wait(std::move(saving));
            waitUntil([&] { return !s.dialogs.snacks.empty(); });
            EXPECT_EQ(s.requestsTo(kSave).size(), 1u);
            // Exactly one: the result must be told once, not a second time by something left of
            // the closed screen.
            ASSERT_EQ(s.dialogs.snacks.size(), 1u);
            EXPECT_EQ(s.dialogs.snacks.back().title, trKey(a.title));
            EXPECT_FALSE(s.dialogs.snacks.back().message.isEmpty());
            // The success message has a fixed text and is compared in full. For the refusal it is
            // enough that the message is not empty. Making one side a std::string compares the
            // characters, not the addresses of the two literals.
            if (a.title == std::string("24"))
                EXPECT_EQ(s.dialogs.snacks.back().message, trKey("139"));
            // Cleared inside the loop, because the next round builds another window and hands it
            // to the same router.
            router.clearAllAndOpen("/onlineHome");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            router.clearPages();
            window.hide();
            QApplication::processEvents();
        }
    }
}

// The barcode cart in both modes. Up and Down typed into the scan field: Online they select
// a line as they do in the table, Local they stay there and do nothing. The focus leaving
// both the scan field and the table stops the listening at once, and the focus coming back
// keeps it stopped. Enter in the edit dialog's quantity does nothing of its own; Enter in
// its cost saves.
// A purchase whose outcome is unknown stays locked on the screen, and the purchase screen
// opened again, by Back and Add or through the menu, starts from an empty cart: the
// next purchase goes alone, and the old one never goes again.
TEST(OnlinePurchaseScreen, APurchaseOfUnknownOutcomeIsNeverSentAgain)
{
    OnlinePurchaseStation s;
    const QString kSave = QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php");
    // Stands before the server and drops the connection when a purchase is posted, which a canned
    // reply cannot do. Requests it hangs up on are counted by the front, the others by the server.
    HangUpFront front(s.server);
    front.hangUpOn(kSave);
    MainWindow window;
    Router &router = Router::instance();
    showPurchaseScreenIn(window, {"/onlinePurchasesInvoiceView", "/onlineHome"});
    // When hangUp is set, the round goes through the front and its reply is left at the default,
    // as the purchase is cut off before it could be answered.
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    const std::vector<Outcome> outcomes = {
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>down</html>", .contentType = "text/html"}},
        {"connection dropped after the request was read", {}, true},
        {"redirect", {.status = 302, .body = ""}},
    };
    const auto waitForItems = [] { waitUntil([] { return picker() && picker()->allItems().size() == 2; }); };
    // The way out of the locked screen and back in. An ASSERT inside follow ends that function
    // alone, so the checks after the call still run.
    struct Way {
        const char *name;
        std::function<void()> follow;
    };
    const std::vector<Way> ways = {
        {"Back to the purchase invoices list, then Add", [&] {
             auto *screen = qobject_cast<LocalPurchasesInvoiceAdd *>(router.currentPage());
             ASSERT_NE(screen, nullptr);
             ASSERT_NE(screen->frame()->backButton(), nullptr);
             screen->frame()->backButton()->click();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(router.currentRoute(), "/onlinePurchasesInvoiceView");
             router.push("/onlinePurchasesInvoiceAdd");
             waitForItems();
         }},
        {"the menu there and back", [&] {
             router.openFromMenu("/onlineHome");
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             router.openFromMenu("/onlinePurchasesInvoiceAdd");
             waitForItems();
         }},
    };
    // A purchase is counted by the server or by the front, depending on the round, so both counts
    // are added. The sum grows over all six rounds and is compared with its value at the start of
    // the round.
    const auto saves = [&] { return int(s.requestsTo(kSave).size()) + front.hungUpCount(kSave); };
    for (const Outcome &outcome : outcomes) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(outcome.name) + ", " + way.name);
            router.clearAllAndOpen("/onlinePurchasesInvoiceView");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Set before the screen is opened, so its items are loaded through the same address.
            // The front therefore has to let the item list pass while it cuts off the purchase.
            AppLink::setServer(outcome.hangUp ? front.url(QStringLiteral("/api")) : s.server.url(QStringLiteral("/api")));
            router.push("/onlinePurchasesInvoiceAdd");
            waitForItems();
            ASSERT_NE(cart(), nullptr);
            const int before = saves();
            s.server.reply(kSave, outcome.reply);
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 2, std::nullopt, 30);
            coro::wait(cart()->saveInvoice());
            ASSERT_TRUE(cart()->outcomeUnknown());
            // A second save on the locked screen must add nothing: with before = 4 the count is 5
            // after the first save and stays at 5.
            coro::wait(cart()->saveInvoice());
            EXPECT_EQ(saves(), before + 1);

            way.follow();
            QApplication::processEvents();
            // The cart is looked up again, as the way just followed built a new screen. Its cart
            // must be empty and free of the old lock.
            ASSERT_NE(cart(), nullptr);
            EXPECT_TRUE(cart()->cartItems().empty());
            EXPECT_FALSE(cart()->outcomeUnknown());
            // Back to the server itself, so the next purchase can be answered even after a round
            // in which the front hung up.
            AppLink::setServer(s.server.url(QStringLiteral("/api")));
            s.server.reply(kSave, {.body = R"({"status":"success","invoice_id":"58"})"});
            coro::wait(cart()->saveInvoice());
            EXPECT_EQ(saves(), before + 1);   // an empty cart sends nothing
            // The same item, quantity and price as the purchase of unknown outcome. The count
            // rises by one and the cart empties, so this purchase went once and the old one did
            // not go with it.
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 2, std::nullopt, 30);
            coro::wait(cart()->saveInvoice());
            EXPECT_EQ(saves(), before + 2);
            EXPECT_TRUE(cart()->cartItems().empty());
            settle();
        }
    }
    router.clearAllAndOpen("/onlineHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    router.clearPages();
    window.hide();
    QApplication::processEvents();
}

TEST(PurchaseBarcodeCart, ScanFieldArrowsListeningAndTheEditDialogsEnterInBothModes)
{
    // One station serves both modes. Local comes first, and the screen of a round is destroyed
    // before the next one is built.
    OnlinePurchaseStation s;
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "Online" : "Local");
        std::unique_ptr<LocalPurchasesInvoiceAdd> screen(online ? new OnlinePurchasesInvoiceAdd
                                                                : new LocalPurchasesInvoiceAdd);
        screen->resize(1280, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        settle();
        ASSERT_TRUE(screen->barcodeMode());
        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen->cartArea();
        // The same item in three units gives three separate lines, at indexes 0 to 2, so the first
        // and the last can be told apart below.
        for (const char *unit : {"كرتون", "حبة", "كيس"})
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 1, QString::fromUtf8(unit), 2);
        settle();

        area->barcodeField()->setFocus();
        settle();
        // Online, Down from the scan field selects the first line, index 0, and moves the focus to
        // the table. Local, the index stays at -1 and so does the focus.
        QTest::keyClick(area->barcodeField(), Qt::Key_Down);
        EXPECT_EQ(area->selectedIndex(), online ? 0 : -1);
        EXPECT_EQ(QApplication::focusWidget(), online ? static_cast<QWidget *>(area->table()) : area->barcodeField());
        // Escape brings the focus back from the table to the scan field, so that Up starts from
        // the field as well. Up then enters the table from the end: index 2 of three lines.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), area->barcodeField());
        QTest::keyClick(area->barcodeField(), Qt::Key_Up);
        EXPECT_EQ(area->selectedIndex(), online ? 2 : -1);
        settle();

        ASSERT_TRUE(picker()->barcodeListenerActive());
        // Gives the focus to the screen itself, which is neither the scan field nor the table. The
        // check before it makes sure that the listening was on, so the change is due to the focus.
        screen->setFocus();
        settle();
        EXPECT_FALSE(picker()->barcodeListenerActive());
        area->barcodeField()->setFocus();
        settle();
        EXPECT_FALSE(picker()->barcodeListenerActive());

        picker()->showEditCartItemDialog(area, 0);
        settle();
        PurchaseLineDialog *dialog = openLineDialog();
        ASSERT_NE(dialog, nullptr);
        // The edit dialog must open with the quantity focused, as the Enter pressed next is meant
        // for that field.
        ASSERT_EQ(QApplication::focusWidget(), dialog->quantityField());
        dialog->quantityField()->setText("5");
        QTest::keyClick(dialog->quantityField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(openLineDialog(), dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog->quantityField());
        // The cart still holds 1 although the field says 5: Enter in the quantity neither saved
        // nor moved on. The 5 arrives once Enter is pressed in the cost.
        EXPECT_EQ(cart()->cartItems()[0].quantity, 1);
        dialog->costField()->setText("3");
        QTest::keyClick(dialog->costField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(openLineDialog(), nullptr);
        EXPECT_EQ(cart()->cartItems()[0].quantity, 5);
        // Empties the cart so that the lines of this mode are not left for the next one.
        cart()->clearCart();
    }
}

// A search that finds nothing offers the quick add-item dialog on the server's item form;
// an item saved there reloads the screen's items from the server.
TEST(OnlinePurchaseScreen, QuickAddUsesTheServersFormAndReloadsTheItems)
{
    OnlinePurchaseStation s;
    // The search field and its box for no match are used here, so the barcode mode the station
    // turns on is switched off before the screen is built.
    s.t.store().setBool("use_barcode", false);
    {
        OnlinePurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        QTest::keyClicks(screen.searchField(), "zzz");
        settle();
        auto *add = screen.noMatchBox()->findChild<QPushButton *>("addNewItem");
        ASSERT_NE(add, nullptr);
        // findChild finds hidden widgets too, so it is the visibility that shows the offer was
        // made.
        ASSERT_TRUE(add->isVisibleTo(&screen));
        add->click();
        LocalQuickAddItemDialog *quick = screen_test::waitForShown<LocalQuickAddItemDialog>();
        ASSERT_NE(quick, nullptr);
        // The categories arrive after the dialog is shown. The one expected has the id 4, the
        // category of both items the server lists.
        waitUntil([quick] { return quick->categoryBox()->count() == 1; });
        EXPECT_EQ(quick->categoryBox()->itemData(0).toString(), "4");
        quick->cancelButton()->click();

        // Counted just before the signal, so that the reload can be told from the load made when
        // the screen opened.
        const std::size_t loads = s.requestsTo("/api/purchases_invoice/viewallinvoiceitems.php").size();
        auto *form = Registry::instance().find<OnlineItemsAddControllerImp>();
        ASSERT_NE(form, nullptr);
        // The dialog was cancelled, so the signal of a finished save is sent by hand. This checks
        // the link from the form to the screen's reload, not the saving itself.
        Q_EMIT form->quickAddSaved();
        waitUntil([&] { return s.requestsTo("/api/purchases_invoice/viewallinvoiceitems.php").size() > loads; });
        // The wait ends at one more request or several; this line asks for exactly one.
        EXPECT_EQ(s.requestsTo("/api/purchases_invoice/viewallinvoiceitems.php").size(), loads + 1);
    }
}

// The screen in both languages, as pictures for a person to look at.
TEST(OnlinePurchaseScreenPictures, BothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        const bool ar = code == QLatin1String("ar");
        OnlinePurchaseStation s(ar);
        ZatcaScopedTexts texts(code);
        s.t.env().services().setLang(code);
        // The direction belongs to the whole application, so it is set back after the loop for the
        // tests that follow.
        QApplication::setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        for (const bool barcode : {true, false}) {
            s.t.store().setBool("use_barcode", barcode);
            s.t.store().setBool("show_images", false);
            OnlinePurchasesInvoiceAdd screen;
            screen.resize(1366, 820);
            screen.show();
            waitUntil([] { return picker() && picker()->allItems().size() == 2; });
            settle();
            // Three lines with different units and one without: 3 x 28.5, 12 x 1.25 and 48 x 0.75
            // come to 85.5 + 15 + 36 = 136.5.
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 3, ar ? "كرتون" : "Carton", 28.5);
            cart()->addToCart(cartItem(11, "شاي أخضر", "Green Tea"), 12, ar ? "حبة" : "Piece", 1.25);
            cart()->addToCart(cartItem(12, "مياه معدنية", "Mineral Water"), 48, std::nullopt, 0.75);
            settle();
            screen.grab().save(dir + "/online_purchase_" + (barcode ? "barcode" : "grid") + "_" + code + ".png");
            // The dialogs are pictured once for each language, over the barcode screen; the grid
            // round ends with its one picture.
            if (!barcode)
                continue;
            picker()->showAddToCartDialog(&screen, cartItem(11, "شاي أخضر", "Green Tea"));
            waitUntil([] { return openLineDialog() != nullptr; });
            settle();
            screen.grab().save(dir + "/online_purchase_add_line_" + code + ".png");
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
            auto *suppliers = LocalCustomPurchasesSupplierDialog::openFor(&screen, cart());
            // The dialog opens before its suppliers have arrived, so the picture waits for the
            // first rows.
            waitUntil([suppliers] { return !suppliers->rows().isEmpty(); });
            settle();
            screen.grab().save(dir + "/online_purchase_supplier_" + code + ".png");
            QTest::mouseClick(suppliers->rows().front(), Qt::LeftButton);
            settle();
            // Shown from a notice made here, without saving the purchase, so its number and amount
            // do not have to match the cart.
            SavedPurchaseNotice notice{.invoiceNumber = "57", .paymentMethod = "deferred", .finalAmount = 143.75};
            PurchaseSuccessPresenter::current()->show(cart(), notice);
            settle();
            screen.grab().save(dir + "/online_purchase_saved_" + code + ".png");
        }
        // The controllers go while this language's texts are still in place, since the texts are
        // destroyed before the station.
        Registry::instance().clear();
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// Online too, a second scan while the add-to-cart dialog is open (5 ms a key, the quantity
// focused) is the next item, never typing; and one over the saved-purchase dialog starts
// the next purchase with its item.
TEST(OnlinePurchaseScreen, AScanWhileADialogIsOpenIsOneItem)
{
    OnlinePurchaseStation s;
    {
        OnlinePurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        waitUntil([] { return picker() && picker()->allItems().size() == 2; });
        key_stream::KeyStream keys(&screen);
        // Gives the item's name in the open dialog, or an empty text when none is open. Comparing
        // names works whether the second scan refills the dialog or replaces it.
        const auto shownItem = [] {
            PurchaseLineDialog *dialog = openLineDialog();
            return dialog ? dialog->findChild<QLabel *>("itemName")->text() : QString();
        };
        screen.cartArea()->barcodeField()->setFocus();
        keys.scan("6281000000011");
        waitUntil([&] { return !shownItem().isEmpty(); });
        ASSERT_EQ(shownItem(), "شاي أخضر");
        // The quantity has the focus, so this is where the digits of the next scan would end up if
        // they were taken for typing.
        ASSERT_EQ(QApplication::focusWidget(), openLineDialog()->quantityField());
        keys.scan("6281000000028");
        waitUntil([&] { return shownItem() == "مياه معدنية"; });
        EXPECT_EQ(shownItem(), "مياه معدنية");
        // A quantity of 1 shows that no digit was typed into it, and the empty cart shows that the
        // first item was dropped, not added, when the second took its place.
        EXPECT_EQ(openLineDialog()->quantityField()->text(), "1");
        EXPECT_EQ(cart()->lineCount(), 0);
        PurchaseLineDialogPresenter::current()->closeOpenDialog();
        settle();

        SavedPurchaseNotice notice{.invoiceNumber = "5", .paymentMethod = "cash", .finalAmount = 25};
        // The saved-purchase dialog is shown directly, as the scan over it is what matters here,
        // not the saving.
        PurchaseSuccessPresenter::current()->show(cart(), notice);
        auto *saved = dynamic_cast<PurchaseSavedDialogs *>(PurchaseSuccessPresenter::current());
        ASSERT_TRUE(saved && saved->last && saved->last->isOpen());
        keys.scan("6281000000011");
        waitUntil([&] { return !shownItem().isEmpty(); });
        // The dialog counts as closed if it has been deleted or if it merely is no longer open.
        EXPECT_TRUE(!saved->last || !saved->last->isOpen());
        EXPECT_EQ(shownItem(), "شاي أخضر");
    }
}
