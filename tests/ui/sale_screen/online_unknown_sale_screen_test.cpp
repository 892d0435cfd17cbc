// The Online counter after a sale whose outcome is unknown: the cashier follows the
// message (Delete All, or Back to the invoices list) and rings up the next sale, in both
// cart modes of the screen.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_station_replies.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/placeholder_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using screen_test::waitUntil;

// Rings up sales on the Online counter against a loopback server and counts the save requests that
// reach it. The fixture signs a cashier in through the stored settings, scripts the server's
// replies and hands the router the sale screen plus two placeholder pages. The test then makes a
// save fail with status 500, checks that saving again sends nothing, follows one way out and saves
// successfully. The cart controller is looked up in the registry, the request count comes from the
// server's log, and both carry the result of one step to the next.
const QString kSave = QStringLiteral("/api/sales_invoice/add_sales_invoice.php");

// The members are public because the lambdas in the test reach them through an OnlineUnknownSale
// reference. Protected members would be refused there, even inside a test class derived from this
// one.
class OnlineUnknownSale : public ::testing::Test {
public:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        MyTranslation::install();
        db.store().setString("id", "7");
        db.store().setString("userName", "cashier");
        db.store().setString("name", "Cashier");
        db.store().setString("userType", "user");
        db.store().setString("selected_branch_id", "3");
        LocaleController::ensure().changLanguage("en");
        Clock::install(&clock);
        connectToLoopback(server);
        replyAsBranchThreeServer(server, QStringLiteral("sales_invoice"));
        // A catalogue of exactly one item: open() takes a count of 1 as the sign that the picker
        // has loaded, so a second item here needs a change there.
        server.reply("/api/sales_invoice/viewallinvoiceitems.php",
                     {.body = R"({"status":"success","data":[
                         {"items_id":"11","items_name_ar":"شاي","items_name_en":"Tea","items_barcode":"6281000000011",
                          "items_categories_id":"4"}]})"});
        Router &router = Router::instance();
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineSalesInvoiceAdd"), &OnlineSalesInvoiceAdd::create, {}});
        for (const char *path : {"/onlineSalesInvoiceView", "/onlineHome"})
            router.addPage({QString::fromLatin1(path), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
        window.resize(1280, 800);
    }
    void TearDown() override
    {
        // Leaving for the home page gives up the sale screen, and the posted deletions are then
        // delivered by hand, so the screen is gone before the registry is cleared below.
        Router::instance().clearAllAndOpen("/onlineHome");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        // The clock and the dialogs recorder are members of the fixture and were installed by
        // address, so both are taken out before they are destroyed.
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    LocalSalesInvoiceAdd *open()
    {
        Router::instance().clearAllAndOpen("/onlineSalesInvoiceAdd");
        window.show();
        auto *screen = qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage());
        // The picker is tested for null first because the wait may start before its controller is
        // registered.
        waitUntil([this] { return picker() && picker()->allItems().size() == 1; });
        return screen;
    }
    // Looked up anew on each call: reopening the screen can put another controller in the
    // registry, so a pointer kept across a change of route could dangle.
    LocalSalesCartController *cart() { return Registry::instance().find<LocalSalesCartController>(); }
    LocalSalesInvoiceAddControllerImp *picker() { return Registry::instance().find<LocalSalesInvoiceAddControllerImp>(); }
    int saves() const
    {
        // Counts over the server's whole log, which runs on through the rounds of the test;
        // callers compare with a count taken earlier.
        int n = 0;
        for (const LoopbackServer::Request &r : server.requests())
            n += r.path == kSave;
        return n;
    }
    // The visible button of the screen with that accessible name.
    QAbstractButton *button(const QString &name)
    {
        for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
            if (b->accessibleName() == name && b->isVisible())
                return b;
        // Null is an ordinary answer here: the Delete All step uses it to try the other cart's
        // name.
        return nullptr;
    }

    // Destroyed in reverse order: the window goes first, while the server, clock, dialogs and
    // database still exist.
    TempDatabase db;
    RecordingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    LoopbackServer server;
    MainWindow window;
};

} // namespace

TEST_F(OnlineUnknownSale, TheNextSaleIsSentAfterDeleteAllOrTheInvoicesList)
{
    struct Way {
        const char *name;
        std::function<void(OnlineUnknownSale &)> follow;
        std::size_t linesLeft;   // the lines the next save sends without more being added
    };
    const std::vector<Way> ways = {
        {"Delete All", [](OnlineUnknownSale &t) {
             // The cart panel's button, or the barcode cart's.
             QAbstractButton *all = t.button(trKey("129"));
             if (!all)
                 all = t.button(trKey("251"));
             // A failed ASSERT leaves the lambda alone, not the test. The cart size check after
             // follow() then fails as well, because the line is still in the cart.
             ASSERT_NE(all, nullptr);
             all->click();
         }, 0},
        {"Back to the invoices list", [](OnlineUnknownSale &t) {
             auto *screen = qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage());
             ASSERT_NE(screen, nullptr);
             ASSERT_NE(screen->frame()->backButton(), nullptr);
             screen->frame()->backButton()->click();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(Router::instance().currentRoute(), "/onlineSalesInvoiceView");
             // The held sale comes back, no longer locked: the list showed whether it was stored.
             t.open();
         }, 1},
    };
    // Two cart modes times two ways make four rounds, all on one fixture.
    for (const bool barcode : {false, true}) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(barcode ? "barcode cart, " : "cart panel, ") + way.name);
            Router::instance().clearAllAndOpen("/onlineHome");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Stored while the home page is showing, so the screen that open() builds next starts
            // in this mode.
            db.store().setBool("use_barcode", barcode);
            ASSERT_NE(open(), nullptr);
            ASSERT_NE(cart(), nullptr);
            // With two requests a round, this is 0, 2, 4 and 6 over the four rounds.
            const int before = saves();
            server.reply(kSave, {.status = 500, .body = "oops"});
            cart()->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
            coro::wait(cart()->saveInvoice());
            ASSERT_TRUE(cart()->outcomeUnknown());
            // The second save must stay in the station: the server may have stored the first one,
            // and sending it again could record the sale twice.
            coro::wait(cart()->saveInvoice());
            EXPECT_EQ(saves(), before + 1);

            way.follow(*this);
            QApplication::processEvents();
            // Fetched again because the way through the invoices list has replaced the screen.
            ASSERT_NE(cart(), nullptr);
            EXPECT_EQ(cart()->cartItems().size(), way.linesLeft);
            EXPECT_FALSE(cart()->outcomeUnknown());
            server.reply(kSave, {.body = R"({"status":"success","invoice_id":"58"})"});
            // After Delete All the cart is empty and needs a new line. After the invoices list the
            // held line is still there and is sent as it stands, which shows the lock has gone.
            if (cart()->cartItems().empty())
                cart()->addToCart(cartItem(11, "شاي", "Tea"), 1, std::nullopt, 2.5);
            coro::wait(cart()->saveInvoice());
            EXPECT_EQ(saves(), before + 2);
            EXPECT_TRUE(cart()->cartItems().empty());
        }
    }
}
