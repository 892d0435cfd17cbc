// The return screens reached through the menu as a shop uses them: a return is started,
// the returns history looked at (as the message after an unknown outcome advises), and a
// return started again, whose search must still find the invoice.
#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"
#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "platform/clock.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "screen/local_screen/local_returns/local_returns_invoice_view.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"
#include "support/answering_dialogs.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/routed_screens.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "widget/general/placeholder_page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using screen_test::settle;
using screen_test::waitUntil;

// The figures add up the way an invoice's must: 3 at 10.5 is 31.5, plus 1 at 4 gives 35.5, and
// with no tax or discount the final and paid amounts are the same and nothing remains. The second
// line has a null unit, which the purchase below does not, so the sales road also covers a line
// without one.
const QByteArray kSale = R"({"status":"success","invoice":{"id":501,"customer_name":"محمد أحمد",
 "customer_tax_number":"","created_at":"2026-03-04 10:00:00","selected_payment_method":"cash",
 "total_amount":35.5,"tax_percent":0,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":35.5,
 "paid_amount":35.5,"remaining_amount":0},
 "items":[{"id":70,"invoice_id":501,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كوب"},
          {"id":71,"invoice_id":501,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":null}]})";
const QByteArray kPurchase = R"({"status":"success","invoice":{"id":501,"supplier_name":"مؤسسة النور",
 "supplier_tax_number":"","created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":35.5,
 "tax_percent":0,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":35.5,"paid_amount":35.5,
 "remaining_amount":0},
 "items":[{"id":90,"invoice_id":501,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كرتون"},
          {"id":91,"invoice_id":501,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":"كيس"}]})";
// The history's answer has a list and statistics where the search's answer has an invoice and
// items. Both are asked of the same path, so the test has to put the right one in place before
// each step.
const QByteArray kNoReturns = R"({"status":"success","data":[],"statistics":{"total_returns":0,"total_amount":0,"today_returns":0}})";

// One pass of the test. A local road leaves path and invoice empty, and the empty path is what the
// test reads as "not online", so an online road must have a path.
struct Road {
    const char *name;
    QString add, history;
    QString path;          // Online: the endpoint of the search, the return and the history
    QByteArray invoice;    // Online: the invoice the search answers
    bool refusedFirst;     // a return refused by the server before the history is looked at
};

// Holds everything a road needs. Members are destroyed in reverse order, so the window goes first,
// while the dialogs, the clock, the server and the database it was used with still exist; a new
// member the screens depend on belongs above the window.
class ReturnsMenuRoad : public RoutedScreensTest {
protected:
    ReturnsMenuRoad() : RoutedScreensTest(QStringLiteral("returns_road_")) {}

    void SetUp() override
    {
        enterLanguage(&dialogs, &clock);
        connectToLoopback(server);
        // The signed-in user is manager 1, and the replies below agree with it: that manager
        // belongs to branch 2, which is the one branch the server lists.
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        server.reply("/api/managers/viewmanagers.php",
                     {200, R"({"status":"success","data":[{"id":1,"name":"Amina","user_type":"admin","branch_id":2}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
        // The router is one object for the whole program, so pages and an access check left by an
        // earlier test are dropped before this window becomes its host. Without that, a route
        // could be refused or built by another test's factory.
        Router &router = Router::instance();
        router.clearPages();
        router.setAccessCheck({});
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/home"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("10")); }, {}});
        // Each factory returns a different screen type, so the inner lambda names QWidget * as its
        // result to give them one signature. It takes make by value because the router calls it
        // long after this helper has returned; a reference would dangle.
        const auto page = [&router](const char *name, auto make) {
            router.addPage({QString::fromLatin1(name), [make](const QVariantMap &) -> QWidget * { return make(); }, {}});
        };
        page("/localReturnsSalesInvoiceAdd", [] { return new LocalReturnsSalesInvoiceAdd; });
        page("/localReturnsSalesInvoiceView", [] { return new LocalReturnsSalesInvoiceView; });
        page("/localReturnsPurchasesInvoiceAdd", [] { return new LocalReturnsPurchasesInvoiceAdd; });
        page("/localReturnsPurchasesInvoiceView", [] { return new LocalReturnsPurchasesInvoiceView; });
        page("/onlineReturnsSalesInvoiceAdd", [] { return new OnlineReturnsSalesInvoiceAdd; });
        page("/onlineReturnsSalesInvoiceView", [] { return new OnlineReturnsSalesInvoiceView; });
        page("/onlineReturnsPurchasesInvoiceAdd", [] { return new OnlineReturnsPurchasesInvoiceAdd; });
        page("/onlineReturnsPurchasesInvoiceView", [] { return new OnlineReturnsPurchasesInvoiceView; });
        window.resize(1280, 860);
        window.show();
        // The menu routes are opened from a window that already shows a page, as in use, and not
        // from an empty stack.
        router.clearAllAndOpen(QStringLiteral("/home"));
        settle(2);
    }
    void TearDown() override { leave(window); }

    // The route chosen from the menu; the pages it closes go at once.
    LocalReturnsInvoiceAdd *openAdd(const QString &route, QPointer<LocalReturnsInvoiceAddController> &controller)
    {
        Router::instance().openFromMenu(route);
        // The online add screens are reached through this same base type. Any other page, or none,
        // gives null here, which callers must check before using the screen.
        auto *screen = qobject_cast<LocalReturnsInvoiceAdd *>(Router::instance().currentPage());
        // Watched before the closed pages are deleted: their going must not take it along.
        controller = screen ? screen->controller() : nullptr;
        // Pages closed with deleteLater are destroyed only when their DeferredDelete event is
        // delivered, which ordinary event processing inside a test may not do. Sending those
        // events for every receiver makes the old page and its controller go now, at the moment
        // when the new controller could be lost with them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(4);
        return screen;
    }
    bool search(LocalReturnsInvoiceAdd &screen, const QString &number)
    {
        // Needs a screen that holds no invoice yet: the wait ends as soon as one is present, so a
        // result left from an earlier search would count as found. Each caller searches once on a
        // screen it has just opened.
        screen.invoiceNumberField()->setText(number);
        screen.searchButton()->click();
        waitUntil([&] { return screen.controller()->returnedInvoice().has_value(); }, 3000);
        settle(2);
        // Read again after the wait, so a search still unanswered after 3000 ms comes back as
        // false and fails the caller's assertion.
        return screen.controller()->returnedInvoice().has_value();
    }

    // A sale and a purchase of tea 3 and sugar 1 in the shop's own database.
    void seedLocal()
    {
        // Writes the same goods and amounts as the online replies, 31.5 for tea and 4 for sugar
        // making 35.5, so one set of expectations fits both modes. The invoice ids the database
        // hands out are kept in m_sale and m_purchase, because the local roads search by them.
        const qint64 category = t.addCategory();
        const qint64 tea = t.addItem(category, "شاي", "Tea");
        const qint64 sugar = t.addItem(category, "سكر", "Sugar");
        t.addStock(tea, "default", 10);
        t.addStock(sugar, "default", 10);
        const QString customer = QString::number(t.addCustomer("محمد أحمد"));
        const QString supplier = QString::number(t.addSupplier("مؤسسة النور"));
        m_sale = t.db().insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, "
                               "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
                               "VALUES (?, 35.5, 0, 0, 35.5, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')",
                               {customer});
        // Both lines go in with one statement, so the invoice id is bound twice, once before each
        // product id.
        t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, ?, 'شاي', 3, 10.5, 31.5, ''), (?, ?, 'سكر', 1, 4, 4, '')",
                      {m_sale, QString::number(tea), m_sale, QString::number(sugar)});
        m_purchase = t.db().insert("INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, "
                                   "final_amount, selected_payment_method, created_at) "
                                   "VALUES (?, 35.5, 0, 0, 35.5, 'cash', '2026-03-01T09:00:00.000')",
                                   {supplier});
        t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, ?, 'شاي', 3, 10.5, 31.5, ''), (?, ?, 'سكر', 1, 4, 4, '')",
                      {m_purchase, QString::number(tea), m_purchase, QString::number(sugar)});
    }

    TempDatabase t;
    LoopbackServer server;
    // The sale is dated one day before this moment and the purchase four days before it, whatever
    // day the test runs.
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    AnsweringDialogs dialogs;
    MainWindow window;
    qint64 m_sale = 0, m_purchase = 0;
};

} // namespace

// Create Return, the returns history, Create Return again, then Search: the screen opened
// last keeps its own controller while the first one is let go, and finds the invoice. Both
// sides, both modes, in Online also after a return the server refused.
TEST_P(ReturnsMenuRoad, CreateReturnAgainAfterTheHistoryStillSearches)
{
    // Seeding once is enough for all the roads: the one return that is confirmed is an online one
    // answered with an error, so no road uses up the quantities another needs.
    seedLocal();
    const QString sales = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
    const QString purchases = QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php");
    const std::vector<Road> roads = {
        {"local sales", QStringLiteral("/localReturnsSalesInvoiceAdd"), QStringLiteral("/localReturnsSalesInvoiceView"), {}, {}, false},
        {"local purchases", QStringLiteral("/localReturnsPurchasesInvoiceAdd"), QStringLiteral("/localReturnsPurchasesInvoiceView"), {}, {}, false},
        {"online sales", QStringLiteral("/onlineReturnsSalesInvoiceAdd"), QStringLiteral("/onlineReturnsSalesInvoiceView"), sales, kSale, false},
        {"online purchases", QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"), QStringLiteral("/onlineReturnsPurchasesInvoiceView"), purchases, kPurchase, false},
        {"online sales after a refused return", QStringLiteral("/onlineReturnsSalesInvoiceAdd"),
         QStringLiteral("/onlineReturnsSalesInvoiceView"), sales, kSale, true},
        {"online purchases after a refused return", QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"),
         QStringLiteral("/onlineReturnsPurchasesInvoiceView"), purchases, kPurchase, true},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const bool online = !road.path.isEmpty();
        // Online the number is the id in both canned invoices. Locally the route decides:
        // "/localReturnsPurchasesInvoiceAdd" does not contain "Sales", so it takes m_purchase.
        const QString number = online ? QStringLiteral("501")
                                      : QString::number(road.add.contains(QLatin1String("Sales")) ? m_sale : m_purchase);
        if (online)
            server.reply(road.path, {200, road.invoice});

        QPointer<LocalReturnsInvoiceAddController> first;
        LocalReturnsInvoiceAdd *screen = openAdd(road.add, first);
        ASSERT_TRUE(screen);
        if (road.refusedFirst) {
            ASSERT_TRUE(search(*screen, number));
            // The check boxes exist only once the search has filled the lines, hence the assertion
            // before. Ticking the first line gives the return something to send.
            screen->linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick")).at(0)->click();
            settle(2);
            // Set after the search and before the confirmation, since both go to the same path and
            // the search needed the invoice.
            server.reply(road.path, {200, R"({"status":"error","message":"refused"})"});
            const int before = int(server.requests().size());
            screen->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
            // Both halves are needed. The request count alone would end the wait when the request
            // arrives, before the refusal is handled, and isBusy alone could be false before the
            // sending has begun.
            waitUntil([&] { return int(server.requests().size()) > before && !screen->controller()->isBusy(); }, 3000);
            settle(2);
            // Fails the road if the click sent nothing, for then no return would have been refused
            // and the pass would equal the plain online one.
            ASSERT_GT(int(server.requests().size()), before);
        }

        if (online)
            server.reply(road.path, {200, kNoReturns});
        // Leaving through the menu closes the add screen, with its found invoice or refused
        // return, before the second one is opened.
        Router::instance().openFromMenu(road.history);
        settle(6);
        ASSERT_TRUE(qobject_cast<LocalReturnsInvoiceView *>(Router::instance().currentPage()));

        if (online)
            server.reply(road.path, {200, road.invoice});
        QPointer<LocalReturnsInvoiceAddController> again;
        screen = openAdd(road.add, again);
        ASSERT_TRUE(screen);
        // The pointer was set before the deferred deletions ran and clears itself when its object
        // is destroyed, so null here means the closed page took the new screen's controller with
        // it.
        ASSERT_TRUE(again) << "the screen opened last lost its controller";
        EXPECT_EQ(screen->controller(), again.data());
        // Counted after the screen has opened and settled, so requests made by the opening are
        // left out. If 4 had come in by now, the search is the one at index 4.
        const int before = int(server.requests().size());
        ASSERT_TRUE(search(*screen, number));
        // Tea and sugar: each seeded or canned invoice has two lines.
        EXPECT_EQ(screen->controller()->invoiceItems().size(), 2u);
        if (online) {
            ASSERT_GT(int(server.requests().size()), before);
            // The search, then the invoice's earlier returns.
            EXPECT_EQ(server.requests()[std::size_t(before)].body, QByteArray("invoice_barcode=501"));
        }
        shot(screen, road.name);
        // Going home and destroying the closed pages gives the next road the same start as the
        // first, with no controller left over from this one.
        Router::instance().openFromMenu(QStringLiteral("/home"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(2);
    }
}

// All six roads run once for each language, twelve passes in total. The parameter is also what
// tells the two runs apart in the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, ReturnsMenuRoad, ::testing::Values("ar", "en"));
