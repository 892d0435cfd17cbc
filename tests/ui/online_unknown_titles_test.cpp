// Every Online write whose answer does not say whether it was stored is told the same way
// on its screen, in the screen's language: under the warning title, with the one wording
// of an unknown outcome, never as an error; a sale or purchase locked by it and saved again
// says what to do instead, under the same title. The screens are opened through the app's
// routes against the loopback server.
#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/shared/branches_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "support/answering_dialogs.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "support/settle.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/form_screen_base.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using screen_test::waitUntil;

// An answer that does not say what became of the write.
struct Answer {
    // Goes into the failure trace together with the write's name, so each text has to differ from
    // the others.
    const char *name;
    LoopbackServer::Reply reply;
    // When true, `reply` is left unused: the test puts a HangUpFront before the server for this
    // path instead of scripting an answer.
    bool dropped = false;   // the server reads the request and closes without an answer
};

// Each write is tried against every entry, in this order. The third has a body that parses as JSON
// but lacks the "status" key, so it is well formed and still says nothing about the record.
const Answer kAnswers[] = {
    {"HTML 503", {.status = 503, .body = "<html><body>Service Unavailable</body></html>", .contentType = "text/html"}},
    {"redirect", {.status = 302, .body = ""}},
    {"a reply without a status", {.body = R"({"message":"ok"})"}},
    {"connection dropped after the request was read", {}, true},
};

// Presses the Delete of the last row that offers one, as the user does, and confirms.
bool pressLastDelete(QWidget *page)
{
    // Rows are walked from the bottom, so a table of three is tried as 2, 1, 0. The label is
    // looked up through trKey, which keeps the match right in either language.
    for (CustomDataTable *table : page->findChildren<CustomDataTable *>())
        for (int r = table->rowCount() - 1; r >= 0; --r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->cellActions(r, c).contains(trKey("34")) && table->pressAction(r, c, trKey("34"))) {
                    // The branches ask on the screen itself; the other lists through the dialogs.
                    screen_test::settle(3);
                    // The search starts at the window because the question need not be a child of
                    // the page. Hidden buttons of the same name are passed over.
                    for (QPushButton *yes : page->window()->findChildren<QPushButton *>(QStringLiteral("questionYes")))
                        if (yes->isVisible()) {
                            yes->click();
                            // The click may tear the question down, and the list holds plain
                            // pointers, so none of them is touched afterwards.
                            break;
                        }
                    // True means the action was pressed, even when no question was found on the
                    // screen.
                    return true;
                }
    return false;
}

// A list whose rows are read before Delete is offered.
bool rowsShown(QWidget *page)
{
    for (CustomDataTable *table : page->findChildren<CustomDataTable *>())
        if (table->rowCount() > 0)
            return true;
    return false;
}

// The parameter is the language code. Each test gets its own server, store and window, but the
// router, registry, translator, clock and dialogs are shared by the process, so SetUp points them
// at this fixture and TearDown lets go of them.
class OnlineUnknownTitles : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The list answers are in place before the app is connected, so the first screen opened
        // already finds them.
        online_walk::answerEveryList(server);
        connectToLoopback(server, std::chrono::milliseconds(800));
        online_company::forget();
        // The installed dialogs and clock are members of this fixture, held by address. TearDown
        // has to install null again before they are destroyed.
        Dialogs::install(&dialogs);
        Clock::install(&clock);
        // The first element is spelled std::pair because it alone gives the list its type; the
        // braced ones after it could not be deduced by themselves.
        for (const auto &[k, v] : {std::pair{"mode", "online"}, {"online_step", "2"}, {"id", "1"}, {"userName", "admin"},
                                   {"name", "Admin"}, {"userType", "admin"}, {"selected_branch_id", "3"},
                                   {"selected_branch_name", "Main"}})
            env.store().setString(k, v);
        // The e-invoicing link switched off: a customer with only a name is saved.
        env.store().setBool("link_zatca", false);
        MyTranslation::install();
        // Chosen before any page is built, so the texts on the screens and the trKey values they
        // are compared with come from the same language.
        LocaleController::ensure().changLanguage(GetParam());
        QApplication::setLayoutDirection(QByteArray(GetParam()) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // Pages of an earlier test are dropped first, then the access check and the host are
        // replaced, and the app's routes are registered last, against this window.
        Router::instance().clearPages();
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override
    {
        // Pages go first, while the window, the store and the server they use still exist.
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        // processEvents does not by itself run deferred deletions posted at this level, so they
        // are sent explicitly before the shared objects are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppLink::setServer({});
        Translator::instance().setLanguage(QString());
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Goes through the home screen first, so a route that is already showing is left and built
    // anew, as happens when the same write is tried with the next answer. Deferred deletions are
    // flushed after each step to keep old widgets from being found beside the new ones.
    QWidget *open(const QString &route)
    {
        Router::instance().clearAllAndOpen(QStringLiteral("/onlineHome"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // EXPECT and not ASSERT, since a gtest ASSERT needs a function returning void. The caller
        // checks the page it gets back.
        EXPECT_TRUE(Router::instance().clearAllAndOpen(route));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return Router::instance().currentPage();
    }
    // Adds the requests hung up on by the front to those recorded by the server, so one count
    // serves both kinds of answer. The HTTP method is not looked at, and callers compare with an
    // earlier count instead of expecting a fixed number.
    int posts(const QString &path, const HangUpFront &front) const
    {
        int n = front.hungUpCount(path);
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }

    // Members are destroyed in reverse order: the window goes first, the server and this
    // environment last.
    TestEnv env;
    LoopbackServer server;
    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(10, 0))};
    AnsweringDialogs dialogs;
    MainWindow window;
};

// Looked up at every call instead of being kept. It may be null, so the senders assert it before
// first use; saveAgain runs after them and does not check.
LocalSalesCartController *saleCart() { return Registry::instance().find<LocalSalesCartController>(); }
LocalPurchasesCartController *purchaseCart() { return Registry::instance().find<LocalPurchasesCartController>(); }

// One write: the screen it is made on, where it goes, and how the user makes it there.
struct Write {
    const char *name;
    QString route;
    // The full path including /api, used both to script the answer and to count requests. The
    // server address given to AppLink ends in /api already.
    QString path;
    // An ASSERT inside one of these leaves the lambda only. The test body goes on and fails at its
    // own checks.
    std::function<void(QWidget *page)> send;
    // Save pressed again on a cart locked by the unknown outcome, and what it says then:
    // its own instruction, under the same title.
    std::function<void()> saveAgain{};
    // Called whenever saveAgain is set, so the two are given together; calling an empty
    // std::function throws.
    std::function<QString()> lockedText{};
};

// Twelve writes, each tried with four answers, make 48 rounds per language. A new write needs only
// an entry here, provided the scripted lists fill its screen.
std::vector<Write> writes()
{
    const auto deleteRow = [](QWidget *page) {
        // The wait's result is not checked: if no row appears in time, pressLastDelete finds
        // nothing and the assertion below reports it.
        waitUntil([page] { return rowsShown(page); });
        ASSERT_TRUE(pressLastDelete(page));
    };
    return {
        {"shift closing", QStringLiteral("/onlineCashierClosure"),
         QStringLiteral("/api/cashier_closure/close_cashier_account.php"),
         [](QWidget *page) {
             auto *screen = qobject_cast<LocalCashierClosure *>(page);
             ASSERT_TRUE(screen);
             waitUntil([screen] { return screen->controller()->isSummaryLoaded; });
             // keyClicks adds to what the field holds, so without clearing it a leftover 0 would
             // become part of the amount typed.
             screen->actualField()->clear();
             QTest::keyClicks(screen->actualField(), "335");
             screen->closeButton()->click();
         }},
        {"category delete", QStringLiteral("/onlineCategoriesView"), QStringLiteral("/api/categories/deletecategories.php"),
         deleteRow},
        // The kitchen printer of a category, as its settings dialog saves it.
        {"category printer", QStringLiteral("/onlineCategoriesView"), QStringLiteral("/api/categories/update_printer.php"),
         [](QWidget *page) {
             waitUntil([page] { return rowsShown(page); });
             auto *screen = qobject_cast<LocalCategoriesView *>(page);
             ASSERT_TRUE(screen);
             // Rows on the screen do not prove that this list is filled, and front() on an empty
             // vector is undefined.
             ASSERT_FALSE(screen->controller()->allCategories.empty());
             // A copy: the changes below leave the controller's own list as it was, and reach the
             // app through savePrinter.
             CategoriesModel category = screen->controller()->allCategories.front();
             category.enablePrinting = true;
             category.printerType = QStringLiteral("network");
             category.printerIp = QStringLiteral("192.168.1.50");
             screen->savePrinter(category);
         }},
        {"manager delete", QStringLiteral("/onlineViewManagers"), QStringLiteral("/api/managers/deletemanagers.php"),
         deleteRow},
        {"branch delete", QStringLiteral("/onlineBranchesView"), QStringLiteral("/api/branches/deletebranches.php"),
         deleteRow},
        {"item delete", QStringLiteral("/onlineItemsView"), QStringLiteral("/api/items/deleteitems.php"), deleteRow},
        {"customer delete", QStringLiteral("/onlineCustomersView"), QStringLiteral("/api/customers/deletecustomers.php"),
         deleteRow},
        {"supplier delete", QStringLiteral("/onlineSupplierView"), QStringLiteral("/api/supplier/deletesupplier.php"),
         deleteRow},
        // A form's save: the customer typed in.
        {"customer add", QStringLiteral("/onlineCustomersAdd"), QStringLiteral("/api/customers/addcustomers.php"),
         [](QWidget *page) {
             auto *form = qobject_cast<LocalPartyFormPage *>(page);
             ASSERT_TRUE(form);
             // The branch it is written under is the signed-in user's, once read.
             BranchesMixinBase *branches = form->controller()->branchState();
             ASSERT_TRUE(branches);
             waitUntil([branches] { return branches->branchesInitialized && branches->currentManager; });
             form->controller()->field("name")->setText(QStringLiteral("Huda"));
             form->form()->submitButton()->click();
         }},
        {"employee delete", QStringLiteral("/onlineEmployeesView"), QStringLiteral("/api/employee/employee_delete.php"),
         deleteRow},
        {"sale", QStringLiteral("/onlineSalesInvoiceAdd"), QStringLiteral("/api/sales_invoice/add_sales_invoice.php"),
         [](QWidget *) {
             // The picker may not be registered yet when the page opens, so null counts as not
             // ready.
             waitUntil([] {
                 auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
                 return picker && !picker->allItems().empty();
             });
             ASSERT_TRUE(saleCart());
             saleCart()->addToCart(cartItem(1, "شاي أخضر", "Green tea"), 2, std::nullopt, 59.8);
             // Runs the save to its end before returning, unlike the senders that click a button
             // and return while their request may still be on its way.
             coro::wait(saleCart()->saveInvoice());
         },
         [] { coro::wait(saleCart()->saveInvoice()); }, &LocalSalesCartController::unknownOutcomeText},
        {"purchase", QStringLiteral("/onlinePurchasesInvoiceAdd"),
         QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php"),
         [](QWidget *) {
             waitUntil([] {
                 auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
                 return picker && !picker->allItems().empty();
             });
             ASSERT_TRUE(purchaseCart());
             // Two of the item at 30. An item has to be in the cart for there to be an invoice to
             // send.
             purchaseCart()->addToCart(cartItem(1, "شاي أخضر", "Green tea"), 2, std::nullopt, 30);
             coro::wait(purchaseCart()->saveInvoice());
         },
         [] { coro::wait(purchaseCart()->saveInvoice()); }, &LocalPurchasesCartController::unknownOutcomeText},
    };
}

} // namespace

TEST_P(OnlineUnknownTitles, EveryWriteOfUnknownOutcomeIsToldUnderOneTitleInOneWording)
{
    // The same record sent again after an unknown outcome asks first: the user says it
    // was not saved, so each answer below reaches the server.
    dialogs.notSaved = true;
    for (const Write &w : writes()) {
        for (const Answer &answer : kAnswers) {
            SCOPED_TRACE(std::string(w.name) + ", " + answer.name);
            // A new front for each round, so its count of dropped requests starts at zero. It
            // carries traffic only when the answer is a dropped connection.
            HangUpFront front(server);
            if (answer.dropped) {
                front.hangUpOn(w.path);
                AppLink::setServer(front.url(QStringLiteral("/api")));
            } else {
                server.reply(w.path, answer.reply);
            }
            // Opened after the address is settled, so the page's reads and its write go the same
            // way.
            QWidget *page = open(w.route);
            ASSERT_TRUE(page);
            // Counted after the page has opened and just before sending, so earlier rounds on the
            // same path do not matter.
            const int before = posts(w.path, front);
            // Messages shown while the page was opening must not be taken for the answer to the
            // write.
            dialogs.snacks.clear();
            w.send(page);
            // Both are needed: the count rises when the request arrives, the message comes only
            // once its answer has been handled.
            waitUntil([&] { return posts(w.path, front) > before && !dialogs.snacks.empty(); });
            screen_test::settle(4);
            // Checked after settling, so a second request sent by itself would show: from 3
            // before, 4 passes and 5 fails.
            EXPECT_EQ(posts(w.path, front), before + 1);
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
            EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
            if (w.saveAgain) {
                dialogs.snacks.clear();
                w.saveAgain();
                screen_test::settle(4);
                // The locked cart sends nothing: the count is still the one reached by the first
                // save.
                EXPECT_EQ(posts(w.path, front), before + 1);
                ASSERT_FALSE(dialogs.snacks.empty());
                EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
                EXPECT_EQ(dialogs.snacks.back().message, w.lockedText());
            }
            // The front is destroyed at the end of this round, so the app is pointed back at the
            // server first. If an ASSERT leaves the test early, TearDown resets the address.
            AppLink::setServer(server.url(QStringLiteral("/api")));
            online_walk::answerEveryList(server);
        }
    }
}

// Without this the TEST_P above would not run. Each language gets a fixture of its own, read
// through GetParam.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineUnknownTitles, ::testing::Values("en", "ar"));
