// The Online counter screen: the shared sales screen with the server's items, a cashier's
// branch scope, scans landing in the cart and the sale posted to the server. With
// MORVITH_SHOTS set to a folder, the walk leaves pictures there in both languages.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_invoice_add_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "core/functions/built_in_text.h"
#include "core/functions/money.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "support/quiet.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/online_station_replies.h"
#include "support/settle.h"
#include "support/station_restart.h"
#include "support/key_stream.h"
#include "support/shown_texts.h"
#include "support/temp_database.h"
#include "support/typed_vat_rates.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/placeholder_page.h"
#include "widget/general/account_controls.h"
#include "core/class/unknown_writes.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using screen_test::waitUntil;

const QString kSaveSale = QStringLiteral("/api/sales_invoice/add_sales_invoice.php");

class OnlineSalesScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        MyTranslation::install();
        signIn();
        db.store().setString("selected_branch_id", "3");
        LocaleController::ensure().changLanguage("en");
        Clock::install(&clock);
        connectToLoopback(server);
        replyAsBranchThreeServer(server, QStringLiteral("sales_invoice"));
        server.reply("/api/sales_invoice/viewallinvoiceitems.php",
                     {.body = R"({"status":"success","data":[
                         {"items_id":"11","items_name_ar":"شاي","items_name_en":"Tea","items_barcode":" 6281000000011 ",
                          "items_categories_id":"4","units":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"2.5"}]},
                         {"items_id":"12","items_name_ar":"قهوة","items_name_en":"Coffee","items_barcode":"6281000000028",
                          "items_categories_id":"4"}]})"});
        server.reply("/api/items/get_units.php",
                     {.body = R"({"status":"success","data":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"2.5","quantity":"10"}]})"});
        server.reply("/api/items/get_addons.php",
                     {.body = R"({"status":"success","data":[{"addons_name_ar":"سكر","addons_name_en":"Sugar","addons_price":"0.5","quantity":"1"}]})"});

        Router &router = Router::instance();
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineSalesInvoiceAdd"), &OnlineSalesInvoiceAdd::create, {}});
        for (const char *path : {"/onlineSalesInvoiceView", "/onlineHome", "/onlineLogin"})
            router.addPage({QString::fromLatin1(path), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
        window.resize(1280, 800);
    }
    void TearDown() override
    {
        // The Online frame reads the station's branch: it goes before the settings do.
        Router::instance().clearAllAndOpen("/onlineHome");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        SalesLineDialogPresenter::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    LocalSalesInvoiceAdd *open()
    {
        Router::instance().clearAllAndOpen("/onlineSalesInvoiceView");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Router::instance().clearAllAndOpen("/onlineSalesInvoiceAdd");
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        auto *screen = qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage());
        waitUntil([this] { return picker() && picker()->allItems().size() == 2; });
        return screen;
    }
    // The screen in one language in the barcode cart, the messages before it forgotten.
    LocalCustomSalesInvoiceCartBarcodeMode *openBarcodeCart(const char *lang)
    {
        LocaleController::ensure().changLanguage(lang);
        LocalSalesInvoiceAdd *screen = open();
        dialogs.snacks.clear();
        return screen ? qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen->barcodeCart()) : nullptr;
    }
    // The cashier as the sign-in leaves them.
    static void signIn()
    {
        SettingsStore &store = MyServices::find()->store();
        for (const auto &[key, value] : {std::pair{"id", "7"}, {"userName", "cashier"}, {"name", "Cashier"}, {"userType", "user"}})
            store.setString(key, value);
    }
    // Closed and started again over the same settings file.
    void restart()
    {
        Router::instance().clearAllAndOpen("/onlineHome");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restartStation();
        LocaleController::ensure().changLanguage("en");
        connectToLoopback(server);
    }
    LocalSalesCartController *cart() { return Registry::instance().find<LocalSalesCartController>(); }
    LocalSalesInvoiceAddControllerImp *picker() { return Registry::instance().find<LocalSalesInvoiceAddControllerImp>(); }
    LocalAddToCartDialog *lineDialog()
    {
        const auto layers = OverlayLayer::openLayers(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
    }
    void scan(const QString &code)
    {
        for (QChar c : code) {
            clock.set(clock.now().addMSecs(5));
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, c.toLatin1());
        }
        clock.set(clock.now().addMSecs(5));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Return);
    }
    std::vector<LoopbackServer::Request> requestsTo(const QString &path)
    {
        std::vector<LoopbackServer::Request> out;
        for (const LoopbackServer::Request &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // The visible button of the screen with that accessible name.
    QAbstractButton *visibleButton(const QString &name)
    {
        for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
            if (b->accessibleName() == name && b->isVisible())
                return b;
        return nullptr;
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QTest::qWait(80);
        window.grab().save(dir + "/" + name + ".png");
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    LoopbackServer server;
    MainWindow window;
};

} // namespace

TEST_F(OnlineSalesScreen, TheSharedScreenRunsOnTheServersItemsAndCart)
{
    LocalSalesInvoiceAdd *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode(), LocalSalesInvoiceAdd::Mode::online);
    EXPECT_NE(qobject_cast<CustomOnlineMainLayout *>(screen->frame()), nullptr);
    EXPECT_NE(qobject_cast<OnlineSalesCartController *>(cart()), nullptr);
    EXPECT_NE(qobject_cast<OnlineSalesInvoiceAddControllerImp *>(picker()), nullptr);
    EXPECT_EQ(screen->itemCount()->text(), "2 " + trKey("1010"));
    // A cashier's lists are asked for his own branch.
    const auto loads = requestsTo("/api/sales_invoice/viewallinvoiceitems.php");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].body, "user_type=user&branch_id=3");
    // A search that finds nothing offers the quick add-item dialog, on the server's item form.
    QTest::keyClicks(screen->searchField(), "zzz");
    ASSERT_TRUE(screen->itemsLayout()->addProductButton()->isVisibleTo(screen));
    screen->itemsLayout()->addProductButton()->click();
    LocalQuickAddItemDialog *quick = screen_test::waitForShown<LocalQuickAddItemDialog>();
    ASSERT_NE(quick, nullptr);
    // Its categories are the server's.
    waitUntil([quick] { return quick->categoryBox()->count() == 1; });
    EXPECT_EQ(quick->categoryBox()->count(), 1);
    EXPECT_EQ(quick->categoryBox()->itemData(0).toString(), "4");
    quick->cancelButton()->click();
}

// A scan (its barcode stored with blanks around it) opens the add-to-cart dialog with the
// server's unit and add-ons; the line lands in the cart and the sale reaches the server.
TEST_F(OnlineSalesScreen, AScanLandsInTheCartAndTheSaleIsPosted)
{
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocaleController::ensure().changLanguage(lang);
        LocalSalesInvoiceAdd *screen = open();
        ASSERT_NE(screen, nullptr);
        scan("6281000000011");
        waitUntil([this] { return lineDialog() != nullptr; });
        LocalAddToCartDialog *d = lineDialog();
        ASSERT_NE(d, nullptr);
        shot(QStringLiteral("online_sale_dialog_%1").arg(lang));
        d->padKey("2")->click();
        d->submitButton()->click();
        waitUntil([this] { return cart() && !cart()->cartItems().empty(); });
        ASSERT_EQ(cart()->cartItems().size(), 1u);
        EXPECT_EQ(cart()->cartItems()[0].items.itemsId, "11");
        EXPECT_EQ(cart()->cartItems()[0].quantity, 2);
        EXPECT_DOUBLE_EQ(cart()->cartItems()[0].price, 2.5);
        // An unknown code says so and adds nothing.
        scan("999");
        EXPECT_EQ(cart()->cartItems().size(), 1u);
        shot(QStringLiteral("online_sale_screen_%1").arg(lang));

        const std::size_t before = requestsTo(kSaveSale).size();
        LocalSalesPaymentDialog *payment = LocalSalesPaymentDialog::open(cart(), screen);
        ASSERT_NE(payment, nullptr);
        payment->saveButton()->click();
        waitUntil([this] { return cart()->cartItems().empty(); });
        EXPECT_EQ(requestsTo(kSaveSale).size(), before + 1);
        EXPECT_TRUE(cart()->cartItems().empty());
        LocalSalesSuccessDialog *done = nullptr;
        waitUntil([&] {
            for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
                if (auto *d = qobject_cast<LocalSalesSuccessDialog *>(layer->card()))
                    done = d;
            return done != nullptr;
        });
        ASSERT_NE(done, nullptr);
        shot(QStringLiteral("online_sale_saved_%1").arg(lang));
        if (QByteArray(lang) == "ar") {
            // Home is the Online home.
            done->homeButton()->click();
            waitUntil([] { return Router::instance().currentRoute() == QLatin1String("/onlineHome"); });
            EXPECT_EQ(Router::instance().currentRoute(), "/onlineHome");
        } else {
            done->newInvoiceButton()->click();
        }
        QApplication::processEvents();
    }
}

// Without the station's branch nothing can be sold: the screen says so and goes home.
TEST_F(OnlineSalesScreen, AStationWithoutABranchIsSentHome)
{
    db.store().remove("selected_branch_id");
    Router::instance().clearAllAndOpen("/onlineSalesInvoiceAdd");
    waitUntil([] { return Router::instance().currentRoute() == QLatin1String("/onlineHome"); });
    EXPECT_EQ(Router::instance().currentRoute(), "/onlineHome");
    ASSERT_FALSE(dialogs.questions.empty());
    EXPECT_EQ(dialogs.questions.back().title, trKey("483"));
    EXPECT_EQ(dialogs.questions.back().message, trKey("1352"));
    EXPECT_EQ(dialogs.questions.back().yes, trKey("1353"));
}

// The customer dialog lists the server's customers, and a pick reaches the cart.
TEST_F(OnlineSalesScreen, TheCustomerDialogListsTheServersCustomers)
{
    server.reply("/api/customers/viewcustomers.php",
                 {.body = R"({"status":"success","data":[{"id":"21","name":"سالم","balance":"0","branch_id":"3"}]})"});
    LocalSalesInvoiceAdd *screen = open();
    ASSERT_NE(screen, nullptr);
    LocalCustomSalesCustomerDialog *d = LocalCustomSalesCustomerDialog::open(cart(), screen);
    ASSERT_NE(d, nullptr);
    waitUntil([d] { return !d->rows().isEmpty(); });
    ASSERT_EQ(d->rows().size(), 1);
    d->rows().front()->click();
    ASSERT_TRUE(cart()->selectedCustomer());
    EXPECT_EQ(cart()->selectedCustomer()->id, QStringLiteral("21"));
    EXPECT_EQ(cart()->customerNameController()->text(), "سالم");
}

// The Online sales screen holds a sale under way over a visit to another screen as the
// Local one does: away through the menu and back, the lines and the customer are there.
TEST_F(OnlineSalesScreen, ASaleUnderWayOutlivesAVisitToAnotherScreen)
{
    open();
    ASSERT_NE(cart(), nullptr);
    cart()->addToCart(picker()->allItems().front(), 2, QString("Piece"), 2.5);
    CustomersModel customer;
    customer.id = QStringLiteral("5");
    customer.name = QStringLiteral("Salem Ali");
    cart()->selectCustomer(customer);
    Router::instance().openFromMenu("/onlineHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Router::instance().openFromMenu("/onlineSalesInvoiceAdd");
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<OnlineSalesCartController *>(cart()), nullptr);
    ASSERT_EQ(cart()->lineCount(), 1);
    EXPECT_EQ(cart()->cartItems()[0].quantity, 2);
    EXPECT_EQ(cart()->customerNameController()->text(), "Salem Ali");
}

// After a sale whose outcome is unknown the cashier follows the message (Delete All, or
// Back to the invoices list and Add Sales Invoice again) and rings up the next sale, in
// both cart modes of the screen, whatever left the outcome unknown. The old lines are never
// sent again: Back discards the sale with the screen, and the screen opened again, through
// the list or the menu, starts from an empty cart.
TEST_F(OnlineSalesScreen, TheNextSaleIsSentAfterDeleteAllOrTheInvoicesList)
{
    HangUpFront front(server);
    front.hangUpOn(kSaveSale);
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    const std::vector<Outcome> outcomes = {
        {"HTTP 500", {.status = 500, .body = "oops"}},
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>down</html>", .contentType = "text/html"}},
        {"connection dropped after the request was read", {}, true},
        {"redirect", {.status = 302, .body = ""}},
    };
    struct Way {
        const char *name;
        std::function<void()> follow;
    };
    const std::vector<Way> ways = {
        {"Delete All", [this] {
             // The cart panel's button, or the barcode cart's.
             QAbstractButton *all = visibleButton(trKey("129"));
             if (!all)
                 all = visibleButton(trKey("251"));
             ASSERT_NE(all, nullptr);
             all->click();
         }},
        {"Back to the invoices list, then Add Sales Invoice", [this] {
             auto *screen = qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage());
             ASSERT_NE(screen, nullptr);
             ASSERT_NE(screen->frame()->backButton(), nullptr);
             screen->frame()->backButton()->click();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(Router::instance().currentRoute(), "/onlineSalesInvoiceView");
             Router::instance().push("/onlineSalesInvoiceAdd");
             waitUntil([this] { return picker() && picker()->allItems().size() == 2; });
         }},
        {"the menu there and back", [this] {
             Router::instance().openFromMenu("/onlineHome");
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             Router::instance().openFromMenu("/onlineSalesInvoiceAdd");
             waitUntil([this] { return picker() && picker()->allItems().size() == 2; });
         }},
    };
    const auto saves = [&] { return int(requestsTo(kSaveSale).size()) + front.hungUpCount(kSaveSale); };
    for (const Outcome &outcome : outcomes) {
        for (const bool barcode : {false, true}) {
            for (const Way &way : ways) {
                SCOPED_TRACE(std::string(outcome.name) + (barcode ? ", barcode cart, " : ", cart panel, ") + way.name);
                Router::instance().clearAllAndOpen("/onlineHome");
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                db.store().setBool("use_barcode", barcode);
                AppLink::setServer(outcome.hangUp ? front.url(QStringLiteral("/api")) : server.url(QStringLiteral("/api")));
                ASSERT_NE(open(), nullptr);
                ASSERT_NE(cart(), nullptr);
                const int before = saves();
                server.reply(kSaveSale, outcome.reply);
                cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
                coro::wait(cart()->saveInvoice());
                ASSERT_TRUE(cart()->outcomeUnknown());
                coro::wait(cart()->saveInvoice());
                EXPECT_EQ(saves(), before + 1);

                way.follow();
                QApplication::processEvents();
                ASSERT_NE(cart(), nullptr);
                EXPECT_TRUE(cart()->cartItems().empty());
                EXPECT_FALSE(cart()->outcomeUnknown());
                // The next customer's two teas go alone.
                AppLink::setServer(server.url(QStringLiteral("/api")));
                server.reply(kSaveSale, {.body = R"({"status":"success","invoice_id":"58"})"});
                coro::wait(cart()->saveInvoice());
                EXPECT_EQ(saves(), before + 1);   // an empty cart sends nothing
                cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
                coro::wait(cart()->saveInvoice());
                ASSERT_EQ(saves(), before + 2);
                QString posted;
                for (const auto &[name, value] : online_test::fieldsOf(requestsTo(kSaveSale).back().body))
                    if (name == "items")
                        posted = value;
                const Json items = json::parse(posted);
                ASSERT_EQ(items.size(), 1u);
                EXPECT_EQ(items[0].value("quantity", Json()), Json(2));
                EXPECT_TRUE(cart()->cartItems().empty());
            }
        }
    }
}

// A sale of unknown outcome is held for the station, whatever left it unknown: the same sale
// rung up after a sign-out (whose question says a record may have been saved) or after a
// restart asks, and "no" sends nothing; the cashier's answer that it was not saved lets it go.
TEST_F(OnlineSalesScreen, ASaleOfUnknownOutcomeIsHeldThroughASignOutAndARestart)
{
    HangUpFront front(server);
    front.hangUpOn(kSaveSale);
    struct Outcome {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
    };
    const std::vector<Outcome> outcomes = {
        {"connection dropped after the request was read", {}, true},
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>down</html>", .contentType = "text/html"}},
        {"a reply without a status", {.body = R"({"message":"ok","invoice_id":"57"})"}},
        {"redirect", {.status = 302, .body = ""}},
    };
    const auto saves = [&] { return int(requestsTo(kSaveSale).size()) + front.hungUpCount(kSaveSale); };
    const auto asked = [&] {
        int n = 0;
        for (const auto &q : dialogs.questions)
            n += q.message.startsWith(unknown_writes::questionText());
        return n;
    };
    // Onto the station's settings file, as the program runs.
    restart();
    signIn();
    for (const auto &[key, value] : {std::pair{"mode", "online"}, {"selected_branch_id", "3"}})
        MyServices::find()->store().setString(key, value);
    for (const Outcome &outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        const int before = saves();
        const int askedBefore = asked();
        AppLink::setServer(outcome.hangUp ? front.url(QStringLiteral("/api")) : server.url(QStringLiteral("/api")));
        server.reply(kSaveSale, outcome.reply);
        const auto ringUpAndSave = [&] {
            ASSERT_NE(open(), nullptr);
            ASSERT_NE(cart(), nullptr);
            cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
            coro::wait(cart()->saveInvoice());
        };
        ringUpAndSave();
        ASSERT_EQ(saves(), before + 1);
        ASSERT_TRUE(cart()->outcomeUnknown());

        dialogs.answer = false;
        LogoutDialog *logout = LogoutDialog::open(&window);
        ASSERT_NE(logout, nullptr);
        QStringList said;
        for (QLabel *l : logout->findChildren<QLabel *>())
            said << l->text();
        EXPECT_TRUE(said.join('\n').contains(unknown_writes::heldNotice())) << said.join(" | ").toStdString();
        logout->answerYes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Router::instance().currentRoute(), "/onlineLogin");
        signIn();
        ringUpAndSave();
        EXPECT_EQ(saves(), before + 1);
        EXPECT_EQ(asked(), askedBefore + 1);

        restart();
        AppLink::setServer(outcome.hangUp ? front.url(QStringLiteral("/api")) : server.url(QStringLiteral("/api")));
        ringUpAndSave();
        EXPECT_EQ(saves(), before + 1);
        EXPECT_EQ(asked(), askedBefore + 2);

        // The cashier says it was not saved: it goes.
        dialogs.answer = true;
        AppLink::setServer(server.url(QStringLiteral("/api")));
        server.reply(kSaveSale, {.body = R"({"status":"success","invoice_id":"58"})"});
        coro::wait(cart()->saveInvoice());
        EXPECT_EQ(saves(), before + 2);
        EXPECT_EQ(asked(), askedBefore + 3);
        EXPECT_TRUE(cart()->cartItems().empty());
    }
}

// Two sales of unknown outcome rung up one after the other are each held: the second does
// not release the first, and either rung up again asks before it goes.
TEST_F(OnlineSalesScreen, EverySaleOfUnknownOutcomeIsHeldNotOnlyTheLast)
{
    HangUpFront front(server);
    front.hangUpOn(kSaveSale);
    // Onto the station's settings file, as the program runs.
    restart();
    signIn();
    for (const auto &[key, value] : {std::pair{"mode", "online"}, {"selected_branch_id", "3"}})
        MyServices::find()->store().setString(key, value);
    AppLink::setServer(front.url(QStringLiteral("/api")));
    const auto ringUpAndSave = [&](qint64 quantity) {
        ASSERT_NE(open(), nullptr);
        ASSERT_NE(cart(), nullptr);
        // A sale held back stays in its cart: the next one starts from an empty cart.
        cart()->clearCart();
        cart()->addToCart(cartItem(11, "شاي", "Tea"), quantity, std::nullopt, 2.5);
        coro::wait(cart()->saveInvoice());
    };
    const auto asked = [&] {
        int n = 0;
        for (const auto &q : dialogs.questions)
            n += q.message.startsWith(unknown_writes::questionText());
        return n;
    };
    ringUpAndSave(2);
    ASSERT_EQ(front.hungUpCount(kSaveSale), 1);
    ringUpAndSave(3);
    ASSERT_EQ(front.hungUpCount(kSaveSale), 2);
    dialogs.answer = false;
    for (const qint64 quantity : {2, 3}) {
        SCOPED_TRACE(quantity);
        const int before = asked();
        ringUpAndSave(quantity);
        EXPECT_EQ(front.hungUpCount(kSaveSale), 2);
        EXPECT_EQ(asked(), before + 1);
    }
    dialogs.answer = true;
    AppLink::setServer(server.url(QStringLiteral("/api")));
}

// The cashier presses Save and leaves the sales screen (Escape) while the sale is on its
// way. An answer that does not say whether it was stored is still told, under the one
// warning title, and the same sale rung up again asks before it goes.
TEST_F(OnlineSalesScreen, ASaleLeftWhileOnItsWayIsToldAndHeldWhenItsOutcomeIsUnknown)
{
    restart();
    signIn();
    for (const auto &[key, value] : {std::pair{"mode", "online"}, {"selected_branch_id", "3"}})
        MyServices::find()->store().setString(key, value);
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocaleController::ensure().changLanguage(lang);
        server.reply(kSaveSale, {.status = 503, .body = "<html>down</html>", .contentType = "text/html",
                                 .delay = std::chrono::milliseconds(600)});
        const std::size_t before = requestsTo(kSaveSale).size();
        const std::size_t snacksBefore = dialogs.snacks.size();
        const std::size_t questionsBefore = dialogs.questions.size();
        LocalSalesInvoiceAdd *screen = open();
        ASSERT_NE(screen, nullptr);
        cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
        LocalSalesPaymentDialog *payment = LocalSalesPaymentDialog::open(cart(), screen);
        ASSERT_NE(payment, nullptr);
        // Escape until the sales screen is gone, which discards its cart.
        const auto leave = [this] {
            for (int i = 0; i < 5 && Router::instance().currentRoute() == QLatin1String("/onlineSalesInvoiceAdd"); ++i) {
                QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
                QTest::keyClick(target, Qt::Key_Escape);
                QApplication::processEvents();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        payment->saveButton()->click();
        leave();
        ASSERT_NE(Router::instance().currentRoute(), QLatin1String("/onlineSalesInvoiceAdd"));
        waitUntil([&] { return dialogs.snacks.size() > snacksBefore; });
        ASSERT_EQ(requestsTo(kSaveSale).size(), before + 1);
        ASSERT_GT(dialogs.snacks.size(), snacksBefore);
        EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());

        // The same sale again: asked, and "no" sends nothing.
        dialogs.answer = false;
        screen = open();
        ASSERT_NE(screen, nullptr);
        cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
        payment = LocalSalesPaymentDialog::open(cart(), screen);
        ASSERT_NE(payment, nullptr);

        payment->saveButton()->click();

        waitUntil([&] { return dialogs.questions.size() > questionsBefore; });
        EXPECT_EQ(requestsTo(kSaveSale).size(), before + 1);
        ASSERT_GT(dialogs.questions.size(), questionsBefore);
        EXPECT_TRUE(dialogs.questions.back().message.startsWith(unknown_writes::questionText()));
        leave();
        dialogs.answer = true;
        // As the invoices list does once read.
        unknown_writes::listOpened(QString::fromLatin1(unknown_writes::kSale));
        Router::instance().clearAllAndOpen("/onlineSalesInvoiceView");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The cashier presses Save and leaves the sales screen (Escape) while the sale is on its
// way: a sale the server stored, or refused, is told wherever the cashier is, in their
// language, as one of unknown outcome is.
TEST_F(OnlineSalesScreen, ASaleLeftWhileOnItsWayIsToldWhenItIsStoredOrRefused)
{
    struct Answer {
        const char *name;
        QByteArray body;
        const char *title;
    };
    const Answer answers[] = {{"stored", R"({"status":"success","invoice_id":"58"})", "24"},
                              {"refused", R"({"status":"error","message":"Out of stock"})", "105"}};
    for (const char *lang : {"en", "ar"}) {
        LocaleController::ensure().changLanguage(lang);
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(lang) + ", " + a.name);
            server.reply(kSaveSale, {.body = a.body, .delay = std::chrono::milliseconds(600)});
            const std::size_t before = requestsTo(kSaveSale).size();
            const std::size_t snacksBefore = dialogs.snacks.size();
            LocalSalesInvoiceAdd *screen = open();
            ASSERT_NE(screen, nullptr);
            cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
            LocalSalesPaymentDialog *payment = LocalSalesPaymentDialog::open(cart(), screen);
            ASSERT_NE(payment, nullptr);
            payment->saveButton()->click();
            for (int i = 0; i < 5 && Router::instance().currentRoute() == QLatin1String("/onlineSalesInvoiceAdd"); ++i) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
                QApplication::processEvents();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_NE(Router::instance().currentRoute(), QLatin1String("/onlineSalesInvoiceAdd"));
            waitUntil([&] { return dialogs.snacks.size() > snacksBefore; });
            EXPECT_EQ(requestsTo(kSaveSale).size(), before + 1);
            ASSERT_EQ(dialogs.snacks.size(), snacksBefore + 1);
            EXPECT_EQ(dialogs.snacks.back().title, trKey(a.title));
            EXPECT_FALSE(dialogs.snacks.back().message.isEmpty());
            if (a.title == std::string("24"))
                EXPECT_EQ(dialogs.snacks.back().message, trKey("139"));
        }
    }
}

// A press (a scan, a cart line's edit) whose item's units or add-ons the server could not
// give (an error status, a dropped connection, a reply that is not JSON, no connection)
// opens no dialog: no line is sold at the price of the item's record and the cart is
// untouched. The failure is said in the screen's language, and once the server answers
// the same press opens the dialog with the item's units.
TEST_F(OnlineSalesScreen, ALineDialogWhoseUnitsOrAddonsCouldNotBeReadSaysSoAndOpensNone)
{
    const QString unitsPath = QStringLiteral("/api/items/get_units.php");
    const QString addonsPath = QStringLiteral("/api/items/get_addons.php");
    const LoopbackServer::Reply units = online_test::ok(R"([{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"2.5","quantity":"10"}])");
    const LoopbackServer::Reply addons = online_test::ok(R"([{"addons_name_ar":"سكر","addons_name_en":"Sugar","addons_price":"0.5","quantity":"1"}])");
    // Requests that still find the connection; below zero: every one does.
    int reachable = -1;
    Crud::find()->setInternetCheck([&reachable](QString) -> QCoro::Task<std::optional<bool>> {
        if (reachable < 0)
            co_return true;
        co_return reachable-- > 0;
    });
    struct Failure {
        const char *name;
        LoopbackServer::Reply reply;
        bool hangUp = false;
        bool offline = false;
    };
    const std::vector<Failure> failures = {
        {"HTTP 500", {.status = 500, .body = R"({"status":"failure"})"}},
        {"connection dropped", {}, true},
        {"a reply that is not JSON", {.body = "<html>busy</html>", .contentType = "text/html"}},
        {"no connection", {}, false, true},
    };
    struct Press {
        const char *name;
        bool editsALine;
        std::function<void()> press;
    };
    const std::vector<Press> presses = {
        {"a scan", false, [this] { scan("6281000000011"); }},
        {"a cart line's edit", true, [this] {
             const auto tiles = window.findChildren<LocalCustomSalesCartItemsTile *>();
             ASSERT_EQ(tiles.size(), 1);
             tiles.front()->editButton()->click();
         }},
    };
    for (const char *lang : {"en", "ar"}) {
        for (const Failure &failure : failures) {
            for (const Press &press : presses) {
                for (const QString &failing : {unitsPath, addonsPath}) {
                    SCOPED_TRACE(std::string(lang) + ", " + failure.name + ", " + press.name + ", "
                                 + failing.toStdString());
                    LocaleController::ensure().changLanguage(lang);
                    server.reply(unitsPath, units);
                    server.reply(addonsPath, addons);
                    reachable = -1;
                    ASSERT_NE(open(), nullptr);
                    cart()->clearCart();
                    if (press.editsALine)
                        cart()->addToCart(picker()->allItems().front(), 3, QString("Piece"), 2.25);
                    QApplication::processEvents();
                    HangUpFront front(server);
                    if (failure.hangUp) {
                        front.hangUpOn(failing);
                        AppLink::setServer(front.url(QStringLiteral("/api")));
                    } else if (failure.offline) {
                        reachable = failing == unitsPath ? 0 : 1;
                    } else {
                        server.reply(failing, failure.reply);
                    }
                    const std::size_t told = dialogs.snacks.size();
                    press.press();
                    waitUntil([&] { return dialogs.snacks.size() > told || lineDialog() != nullptr; });
                    ASSERT_TRUE(station_test::quiet());   // every read of the press has answered
                    EXPECT_EQ(lineDialog(), nullptr) << "a dialog with " << lineDialog()->state()->units().size()
                                                     << " units";
                    EXPECT_EQ(dialogs.snacks.size(), told + 1);
                    if (dialogs.snacks.size() > told)
                        EXPECT_EQ(dialogs.snacks.back().message, trKey("read_failed"));
                    ASSERT_EQ(cart()->cartItems().size(), press.editsALine ? 1u : 0u);
                    if (press.editsALine) {
                        EXPECT_EQ(cart()->cartItems()[0].quantity, 3);
                        EXPECT_DOUBLE_EQ(cart()->cartItems()[0].price, 2.25);
                    }
                    for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
                        layer->dismiss();

                    // The server answers again: the same press opens the dialog on the item's unit.
                    AppLink::setServer(server.url(QStringLiteral("/api")));
                    server.reply(unitsPath, units);
                    server.reply(addonsPath, addons);
                    reachable = -1;
                    press.press();
                    waitUntil([this] { return lineDialog() != nullptr; });
                    LocalAddToCartDialog *d = lineDialog();
                    ASSERT_NE(d, nullptr);
                    EXPECT_EQ(d->state()->units().size(), 1u);
                    EXPECT_EQ(d->state()->addons().size(), 1u);
                    EXPECT_EQ(d->state()->priceText(), press.editsALine ? QStringLiteral("2.25") : QStringLiteral("2.50"));
                    for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
                        layer->dismiss();
                    QApplication::processEvents();
                    cart()->clearCart();
                }
            }
        }
    }
}

// Replies can come back out of order: the late answers for an item scanned first never
// fill the dialog of the one scanned after it, which alone opens, on its own unit.
TEST_F(OnlineSalesScreen, OnlyTheLastScanOpensItsDialogWithItsOwnItemsUnits)
{
    const QString unitsPath = QStringLiteral("/api/items/get_units.php");
    const QString addonsPath = QStringLiteral("/api/items/get_addons.php");
    ASSERT_NE(open(), nullptr);
    int opened = 0;
    QObject::connect(picker(), &LocalSalesInvoiceAddControllerImp::lineDialogOpened, [&opened] { ++opened; });
    server.reply(unitsPath, online_test::reply(R"({"status":"success","data":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"2.5","quantity":"10"}]})",
                                               std::chrono::milliseconds(500)));
    const std::size_t asked = requestsTo(unitsPath).size();
    scan("6281000000011");
    waitUntil([&] { return requestsTo(unitsPath).size() > asked; });
    server.reply(unitsPath, online_test::ok(R"([{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":"7","quantity":"10"}])"));
    server.reply(addonsPath, online_test::ok(R"([{"addons_name_ar":"حليب","addons_name_en":"Milk","addons_price":"1","quantity":"1"},
                                                  {"addons_name_ar":"هيل","addons_name_en":"Cardamom","addons_price":"0.5","quantity":"1"}])"));
    scan("6281000000028");
    waitUntil([this] { return lineDialog() != nullptr; });
    ASSERT_NE(lineDialog(), nullptr);
    // Tea's late units come in meanwhile.
    ASSERT_TRUE(station_test::quiet());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(OverlayLayer::openLayers(&window).size(), 1);
    LocalAddToCartDialog *d = lineDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state()->item().itemsId, "12");
    ASSERT_EQ(d->state()->units().size(), 1u);
    EXPECT_EQ(d->state()->units().front().unitNameEn, "Cup");
    EXPECT_EQ(d->state()->addons().size(), 2u);
    EXPECT_EQ(d->state()->priceText(), QStringLiteral("7.00"));
    d->padKey("1")->click();
    d->submitButton()->click();
    waitUntil([this] { return !cart()->cartItems().empty(); });
    ASSERT_EQ(cart()->cartItems().size(), 1u);
    EXPECT_EQ(cart()->cartItems()[0].items.itemsId, "12");
    EXPECT_EQ(cart()->cartItems()[0].unit, QStringLiteral("Cup"));
    EXPECT_DOUBLE_EQ(cart()->cartItems()[0].price, 7);
}

// The barcode cart with fixed prices off, in both languages: a scan in the barcode field
// opens its own item's dialog, never the edit of the line the scan selects; a scan while a
// dialog is open adds that item first, or, with nothing typed, is refused in words and the
// open item stays.
TEST_F(OnlineSalesScreen, ScansInTheBarcodeCartOpenTheirOwnItemAndNeverDropAnOpenOne)
{
    db.store().setBool("use_barcode", true);
    db.store().setBool("use_fixed_price", false);
    const QString tea = QStringLiteral("6281000000011"), coffee = QStringLiteral("6281000000028");
    const auto dialogOf = [this](const QString &barcode) -> LocalAddToCartDialog * {
        const auto isIt = [&] {
            LocalAddToCartDialog *d = lineDialog();
            return d && d->state()->kind() == SalesLineDialogState::Kind::addToCart
                   && d->state()->item().itemsBarcode.value_or(QString()).trimmed() == barcode;
        };
        waitUntil(isIt);
        return isIt() ? lineDialog() : nullptr;
    };
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocalCustomSalesInvoiceCartBarcodeMode *mode = openBarcodeCart(lang);
        ASSERT_NE(mode, nullptr);
        key_stream::KeyStream keys(&window);

        QTest::mouseClick(mode->scanField(), Qt::LeftButton);
        keys.scan(tea);
        LocalAddToCartDialog *d = dialogOf(tea);
        ASSERT_NE(d, nullptr);
        d->padKey("1")->click();
        d->submitButton()->click();
        waitUntil([this] { return lineDialog() == nullptr; });
        ASSERT_EQ(cart()->lineCount(), 1);

        QTest::mouseClick(mode->scanField(), Qt::LeftButton);
        keys.scan(coffee);
        d = dialogOf(coffee);
        ASSERT_NE(d, nullptr);
        d->padKey("2")->click();
        keys.scan(tea);
        d = dialogOf(tea);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(cart()->lineCount(), 2);
        EXPECT_EQ(cart()->cartItems()[1].items.itemsId, "12");
        EXPECT_EQ(cart()->cartItems()[1].quantity, 2);

        const std::size_t shown = dialogs.snacks.size();
        keys.scan(coffee);
        EXPECT_EQ(dialogOf(tea), d);
        EXPECT_EQ(cart()->lineCount(), 2);
        // Its Quantity is empty: that is what the scan is told, once.
        ASSERT_EQ(dialogs.snacks.size(), shown + 1);
        EXPECT_EQ(dialogs.snacks[shown].message,
                  builtInText("لم يُضف الباركود %1: أدخل %2 للصنف المفتوح أولاً (أو ألغه) ثم امسح مرة أخرى.",
                              "Barcode %1 was not added: enter the %2 of the open item first (or cancel it), then scan again.")
                      .arg(coffee, trKey("59")));
        d->cancelButton()->click();
        waitUntil([this] { return lineDialog() == nullptr; });
        cart()->clearCart();
    }
}

// The Online counter hears keys as the Local one does: a person's digits in the discount,
// at 31 ms a key held 20 ms or two at a scanner's pace, stay there with their Enter; an
// unknown code is named and leaves the barcode field empty for the next scan.
TEST_F(OnlineSalesScreen, APersonsKeysStayWhereTypedAndTheBarcodeFieldEmptiesAfterEachScan)
{
    db.store().setBool("use_barcode", true);
    db.store().setBool("use_fixed_price", false);
    const QString tea = QStringLiteral("6281000000011"), unknown = QStringLiteral("9990001112223");
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocalCustomSalesInvoiceCartBarcodeMode *mode = openBarcodeCart(lang);
        ASSERT_NE(mode, nullptr);
        key_stream::KeyStream keys(&window);

        QLineEdit *discount = qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage())->bottomBar()->discountField();
        for (const auto &[typed, gap, hold] : {std::tuple{tea, 31, 20}, {QStringLiteral("72"), 10, 1}}) {
            SCOPED_TRACE(typed.toStdString());
            discount->setFocus();
            discount->selectAll();
            keys.wait(600);
            keys.typeHeld(typed, gap, hold, gap);
            EXPECT_EQ(discount->text(), typed.left(12));   // as far as the field takes
            EXPECT_EQ(lineDialog(), nullptr);
        }
        // A discount above a hundred is refused as typed; nothing is said of a code.
        for (const RecordingDialogs::Snack &s : dialogs.snacks)
            EXPECT_EQ(s.message, LocalSalesCartController::discountRangeText());
        dialogs.snacks.clear();

        QTest::mouseClick(mode->scanField(), Qt::LeftButton);
        keys.scan(unknown);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks[0].message, trKey("262") + unknown + trKey("261"));
        EXPECT_EQ(mode->scanField()->text(), "");
        QTest::mouseClick(mode->scanField(), Qt::LeftButton);
        keys.scan(tea);
        waitUntil([this] { return lineDialog() != nullptr; });
        ASSERT_NE(lineDialog(), nullptr);
        EXPECT_EQ(lineDialog()->state()->item().itemsId, "11");
        EXPECT_EQ(mode->scanField()->text(), "");
        lineDialog()->cancelButton()->click();
        waitUntil([this] { return lineDialog() == nullptr; });
        discount->clear();
    }
}

// The card and cash of an Online card sale must add up to the net, as at a Local counter:
// a shortfall or a card above the net is refused and nothing goes to the server.
TEST_F(OnlineSalesScreen, ACardSaleIsSentOnlyWhenItsAmountsAddUp)
{
    const struct {
        const char *card;
        const char *cash;   // nullptr: no cash typed
        bool sent;
    } cases[] = {{"5", "3", false}, {"100", nullptr, false}, {"5", "6.5", true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.card) + " + " + (k.cash ? k.cash : "-"));
        LocalSalesInvoiceAdd *screen = open();
        ASSERT_NE(screen, nullptr);
        cart()->clearCart();   // the refused sale before outlives the visit
        cart()->setTaxEnabled(false);
        cart()->addToCart(cartItem(11, "شاي", "Tea"), 1, std::nullopt, 11.5);
        const std::size_t before = requestsTo(kSaveSale).size();
        LocalSalesPaymentDialog *payment = LocalSalesPaymentDialog::open(cart(), screen);
        ASSERT_NE(payment, nullptr);
        ASSERT_TRUE(payment->numberPadShown());
        payment->optionButton("network_payment")->click();
        while (!payment->receivedField()->text().isEmpty())
            payment->padKey("⌫")->click();
        for (QChar c : QString::fromLatin1(k.card))
            payment->padKey(QString(c))->click();
        if (k.cash) {
            payment->activate(LocalSalesPaymentDialog::Field::cash);
            for (QChar c : QString::fromLatin1(k.cash))
                payment->padKey(QString(c))->click();
        }
        payment->saveButton()->click();
        if (k.sent) {
            waitUntil([&] { return cart()->cartItems().empty(); });
            EXPECT_EQ(requestsTo(kSaveSale).size(), before + 1);
        } else {
            // Refused before anything is on its way.
            EXPECT_FALSE(cart()->isSaving());
            QApplication::processEvents();
            EXPECT_EQ(requestsTo(kSaveSale).size(), before);
            EXPECT_EQ(cart()->cartItems().size(), 1u);
            EXPECT_FALSE(dialogs.snacks.empty());
            if (!dialogs.snacks.empty())
                EXPECT_EQ(dialogs.snacks.back().message,
                          k.cash ? trKey("605") : LocalSalesCartController::cardAboveNetText());
        }
        Router::instance().clearAllAndOpen("/onlineSalesInvoiceView");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The Online counter bounds the VAT rate as the Local one does, e-invoicing off: a refused
// rate is never sent.
TEST_F(OnlineSalesScreen, TheVatRateIsBoundWithEInvoicingOff)
{
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocaleController::ensure().changLanguage(lang);
        typed_vat_rates::walk(window, dialogs, open(), [&] { return int(requestsTo(kSaveSale).size()); });
    }
    const auto sent = requestsTo(kSaveSale);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(sent.back().body.contains("tax_percent=14.99")) << sent.back().body.toStdString();
}

// Change Language with the Online sales screen open: the barcode cart speaks the new
// language at once, Arabic to English and back.
TEST_F(OnlineSalesScreen, ChangeLanguageRedrawsTheOpenCart)
{
    db.store().setBool("use_barcode", true);
    for (const char *from : {"ar", "en"}) {
        const char *to = QByteArray(from) == "ar" ? "en" : "ar";
        SCOPED_TRACE(std::string(from) + " to " + to);
        QApplication::setLayoutDirection(QByteArray(from) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        LocalCustomSalesInvoiceCartBarcodeMode *mode = openBarcodeCart(from);
        ASSERT_NE(mode, nullptr);
        LocaleController::ensure().changLanguage(to);
        QApplication::setLayoutDirection(QByteArray(to) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::processEvents();
        expectSwitchedTexts(mode, QString::fromLatin1(from), QString::fromLatin1(to), {"414", "247", "189", "253", "254"});
    }
}

// The server's price of three decimals is shown and charged whole in the shared dialog,
// typed over or fixed: three at 77,014.105 are 231,042.32, the line rounded once.
TEST_F(OnlineSalesScreen, AServerPriceOfThreeDecimalsIsChargedWhole)
{
    server.reply("/api/items/get_units.php",
                 {.body = R"({"status":"success","data":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"77014.105","quantity":"10"}]})"});
    for (const char *lang : {"en", "ar"})
        for (const bool fixed : {false, true}) {
            SCOPED_TRACE(std::string(lang) + (fixed ? " fixed" : " typed"));
            db.store().setBool("use_fixed_price", fixed);
            LocaleController::ensure().changLanguage(lang);
            QApplication::setLayoutDirection(QByteArray(lang) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            LocalSalesInvoiceAdd *screen = open();
            ASSERT_NE(screen, nullptr);
            picker()->showAddToCartDialog(screen, picker()->allItems().front());
            waitUntil([&] { return lineDialog() != nullptr; });
            LocalAddToCartDialog *d = lineDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(fixed ? d->priceDisplay()->text() : d->priceField()->text(), QStringLiteral("77014.105"));
            d->padKey(QStringLiteral("3"))->click();
            EXPECT_EQ(d->totalLabel()->text(), QStringLiteral("231042.32"));
            d->submitButton()->click();
            waitUntil([&] { return lineDialog() == nullptr; });
            ASSERT_EQ(cart()->lineCount(), 1);
            EXPECT_DOUBLE_EQ(cart()->cartItems()[0].price, 77014.105);
            EXPECT_EQ(money_round::text(cart()->cartItems()[0].total()), QStringLiteral("231042.32"));
            EXPECT_EQ(money_round::text(cart()->totalAmount()), QStringLiteral("231042.32"));
            cart()->clearCart();
        }
}
