// The Online sales invoices screen over a loopback server, in both languages: the
// server's invoices on the shared invoices screen with the branch filter, the lines of a
// young invoice changed through the server, and the add-line dialog over the server's items.
#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"
#include "core/class/crud.h"
#include "core/localization/my_translation.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_view.h"
#include "support/answering_dialogs.h"
#include "support/invoice_lines.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/test_env.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/online/online_sales_invoice_dialogs.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/services/sqlite_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString kDetails = QStringLiteral("/api/sales_invoice/get_invoice_details.php");
const QString kUpdate = QStringLiteral("/api/sales_invoice/update_invoice_detail.php");

// Builds the server's detail reply for invoice 12 with two lines, juice and green tea. Only the
// juice line's total is worked out here; the caller passes invoice totals that fit. With quantity
// 2 the lines are 2 * 30 + 4 = 64 and 36, so the total is 100, the tax at 15 percent 15 and the
// net 115. With quantity 3 they are 94 and 36, which gives 130, 19.5 and 149.5.
QByteArray invoiceReply(bool ar, double quantity, double total, double tax, double net)
{
    const Json invoice{
        {"id", 12}, {"branch_id", "3"}, {"customer_name", ar ? "سارة أحمد" : "Sara Ahmed"},
        {"delivery_number", "0551234567"}, {"created_at", "2026-03-03T11:00:00"},
        {"selected_payment_method", "deferred"}, {"total_amount", total}, {"tax_percent", 15},
        {"discount_percent", 0}, {"tax_amount", tax}, {"discount_amount", 0}, {"final_amount", net},
        {"paid_amount", 30},
        {"details", Json::array({Json{{"id", 71}, {"product_name", ar ? "عصير برتقال" : "Orange juice"},
                                      {"quantity", quantity}, {"unit_price", 30}, {"addons_price", 4},
                                      {"total_price", quantity * 30 + 4}, {"unit", ar ? "كوب" : "Cup"},
                                      {"addons", Json::array({Json{{"addons_name", ar ? "ثلج" : "Ice"},
                                                                   {"addons_price", 2}, {"addons_quantity", 2}}})}},
                                 Json{{"id", 72}, {"product_name", ar ? "شاي أخضر" : "Green tea"}, {"quantity", 1},
                                      {"unit_price", 36}, {"addons_price", 0}, {"total_price", 36}, {"unit", ""},
                                      {"addons", Json::array()}}})},
        {"payments", Json::array({Json{{"paid_amount", 30}, {"payment_method", "cash"}, {"payment_date", "2026-03-03"}}})}};
    return QByteArray::fromStdString(Json{{"status", "success"}, {"data", invoice}}.dump());
}

// Holds one run of the screen: a loopback server with its replies, recorded dialogs, a fixed clock
// and the view in its window. The constructor prepares everything but makes no view, so a test can
// change replies or stored rows before calling open(). It changes process-wide state (translator,
// dialogs, clock, layout direction, registry), which the destructor puts back, so two of these
// must not live at once.
struct OnlineInvoicesScreen {
    TestEnv env;
    LoopbackServer server;
    AnsweringDialogs dialogs;
    // Four hours after invoice 12 was created, so that the invoice has the same age on whatever
    // day the test runs.
    FixedClock clock{QDateTime(QDate(2026, 3, 3), QTime(15, 0))};
    // Filled by its initializer, before the constructor body replaces the tables, so the
    // destructor can restore the earlier ones.
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QWidget window;
    OnlineSalesInvoiceView *view = nullptr;
    bool ar = false;

    explicit OnlineInvoicesScreen(const QString &code)
    {
        ar = code == QLatin1String("ar");
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(code);
        env.services().setLang(code);
        QApplication::setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        // The clock and the dialogs are members installed by address; the destructor takes both
        // out before they are destroyed.
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        connectToLoopback(server);
        for (const auto &[k, v] : {std::pair{"id", "7"}, {"userType", "admin"}, {"mode", "online"},
                                   {"selected_branch_id", "3"}, {"name", "Huda"}})
            env.store().setString(k, v);
        server.reply("/api/managers/viewmanagers.php",
                     {.body = R"({"status":"success","data":[{"id":7,"name":"Huda","user_type":"admin","branch_id":3}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {.body = R"({"status":"success","data":[{"id":3,"name_ar":"الرئيسي","name_en":"Main"},{"id":4,"name_ar":"الشمال","name_en":"North"}]})"});
        // Three invoices, 12, 11 and 10, in branches 3, 4 and 3: no filter shows three, and a
        // filter on branch 4 leaves only invoice 11.
        server.reply("/api/sales_invoice/view_all_invoices.php",
                     {.body = ar ? R"({"status":"success","data":[
                          {"id":12,"branch_id":"3","customer_name":"سارة أحمد","delivery_number":"0551234567","created_at":"2026-03-03T11:00:00","selected_payment_method":"deferred","final_amount":"115.00"},
                          {"id":11,"branch_id":"4","customer_name":"عمر","created_at":"2026-03-02T10:00:00","selected_payment_method":"cash","final_amount":"57.50"},
                          {"id":10,"branch_id":"3","customer_name":"سارة أحمد","created_at":"2026-03-01T09:00:00","selected_payment_method":"cash","final_amount":"23.00"}]})"
                                 : R"({"status":"success","data":[
                          {"id":12,"branch_id":"3","customer_name":"Sara Ahmed","delivery_number":"0551234567","created_at":"2026-03-03T11:00:00","selected_payment_method":"deferred","final_amount":"115.00"},
                          {"id":11,"branch_id":"4","customer_name":"Omar","created_at":"2026-03-02T10:00:00","selected_payment_method":"cash","final_amount":"57.50"},
                          {"id":10,"branch_id":"3","customer_name":"Sara Ahmed","created_at":"2026-03-01T09:00:00","selected_payment_method":"cash","final_amount":"23.00"}]})"});
        // This reply is set for the path, whichever invoice the request names. A test that needs
        // different lines for different invoices has to set a handler that looks at the request
        // body.
        server.reply(kDetails, {.body = invoiceReply(ar, 2, 100, 15, 115)});
        server.reply("/api/company_info/viewcompanyinfo.php",
                     {.body = R"({"status":"success","data":[{"id":1,"name_ar":"متجر الأمل","name_en":"Al Amal Store","address":"Riyadh","phone":"0112345678","return_date":"7","tax_number":"300000000000003","logo":""}]})"});
        // One item with a single unit at 4.5, so the add-line dialog has exactly one product and
        // one price to offer.
        server.reply("/api/items/viewitems.php",
                     {.body = R"({"status":"success","data":[{"items_id":5,"items_name_ar":"كعكة","items_name_en":"Cake","units":[{"unit_name_ar":"قطعة","unit_name_en":"Piece","unit_price":"4.5"}],"addons":[{"addons_id":9,"addons_name_ar":"قشطة","addons_name_en":"Cream","addons_price":"1"}]}]})"});
    }
    ~OnlineInvoicesScreen()
    {
        // The view goes first, while the registry, dialogs and clock it may still use are in
        // place. Deleting it here also removes it from its parent window, so it is not deleted
        // twice; if open() was never called the pointer is null and nothing happens.
        delete view;
        QApplication::processEvents();
        Registry::instance().clear();
        Dialogs::install(nullptr);
        Clock::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(QString());
        Translator::instance().setTables(savedTables);
    }
    // Makes the window's layout and the view, then waits until the controller holds an invoice,
    // which means that the list and the first details have arrived. Call it once per fixture, as
    // the layout is created here; reopen() makes later views.
    void open()
    {
        window.resize(1280, 1250);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new OnlineSalesInvoiceView(&window);
        layout->addWidget(view);
        window.show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return c()->currentInvoice().has_value(); }, 5000));
        settle();
    }
    // Left, and opened again from the menu.
    void reopen()
    {
        // The old view and whatever it left for deferred deletion go before the new one is made,
        // so the two never overlap. What the new screen still knows of earlier writes must
        // therefore have been kept outside the view.
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        view = new OnlineSalesInvoiceView(&window);
        window.layout()->addWidget(view);
        view->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return c()->currentInvoice().has_value(); }, 5000));
        settle();
    }
    // Looks the controller up through the current view at each call. A pointer kept from before
    // reopen() would belong to the deleted view, and before open() there is no view to ask.
    OnlineSalesInvoiceViewControllerImp *c() { return view->controller(); }
    // Runs the event loop for about 200 ms with the default ten rounds of 20 ms. Checks that
    // nothing was sent rely on it, since a stray request needs time to show up.
    void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
    // Saves a picture of the window only if the environment variable names a folder, for example
    // online_sales_invoices_card_ar.png; otherwise it does nothing.
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (!dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/online_sales_invoices_%1_%2.png").arg(name, ar ? "ar" : "en"));
    }
};

} // namespace

// Builds the page through its route and not through the fixture's open(), so it covers the route
// table and the lifetime of the controller: registered while the page lives, gone from the
// registry once the page is deleted.
TEST(OnlineSalesInvoicesScreen, TheRouteOpensTheServersInvoices)
{
    OnlineInvoicesScreen s(QStringLiteral("en"));
    RoutePage route;
    for (const RoutePage &page : onlineRoutes())
        if (page.name == "/onlineSalesInvoiceView")
            route = page;
    // If no route has the name, the default RoutePage is left with an empty builder and the test
    // stops here before calling it.
    ASSERT_TRUE(route.builder);
    std::unique_ptr<QWidget> built(route.builder({}));
    auto *page = qobject_cast<OnlineSalesInvoiceView *>(built.get());
    ASSERT_TRUE(page);
    EXPECT_TRUE(Registry::instance().has<OnlineSalesInvoiceViewControllerImp>());
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->controller()->currentInvoice().has_value(); }, 5000));
    EXPECT_EQ(page->controller()->filteredCount(), 3);
    // Destroys the page now, not at the end of the scope, so that the registry can be checked
    // afterwards.
    built.reset();
    EXPECT_FALSE(Registry::instance().has<OnlineSalesInvoiceViewControllerImp>());
}

// Goes through one session per language: filter by branch, clear, find invoice 12 again, change a
// line, then open the add-line dialog. The steps share one screen, so each starts from the state
// the one before it left.
TEST(OnlineSalesInvoicesScreen, BranchFilterLineChangeAndAddLineInBothLanguages)
{
    for (const QString code : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(code.toStdString());
        OnlineInvoicesScreen s(code);
        s.open();
        ASSERT_EQ(s.c()->filteredCount(), 3);
        ASSERT_EQ(s.c()->currentInvoice()->id, 12);
        EXPECT_FALSE(s.c()->editLocked());
        s.shot("card");

        // The administrator's branch filter lists the server's branches and narrows the list.
        BranchFilterWidget *filter = s.view->branchFilter();
        ASSERT_TRUE(filter);
        // The branches come from the server, so the filter offers its choice only some time after
        // the screen has opened.
        EXPECT_TRUE(QTest::qWaitFor([filter] { return filter->shows() == BranchFilterWidget::Shows::Choice; }, 3000));
        ASSERT_EQ(filter->shows(), BranchFilterWidget::Shows::Choice);
        EXPECT_EQ(filter->entryValues(), (QStringList{"all", "3", "4"}));
        filter->comboBox()->setCurrentIndex(2);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand. Index 2 is the entry "4", after "all" and "3".
        Q_EMIT filter->comboBox()->activated(2);
        // Both conditions are needed: before the filter starts, isFiltering() is false as well,
        // and the wait would end too early.
        EXPECT_TRUE(QTest::qWaitFor([&s] { return !s.c()->isFiltering() && s.c()->filtersActive(); }, 3000));
        s.settle();
        EXPECT_EQ(s.c()->filteredCount(), 1);
        EXPECT_EQ(s.server.lastRequest().body, "id=11");   // North's one sale asked for whole
        EXPECT_TRUE(s.view->tableSection() && s.view->tableSection()->isVisible());
        s.shot("branch_filter");
        // Drops the branch filter first, because invoice 12 belongs to branch 3 and would not be
        // found under branch 4.
        s.view->clearAllButton()->click();
        s.view->searchField()->setText("12");
        EXPECT_TRUE(QTest::qWaitFor([&s] { return s.c()->currentInvoice() && s.c()->currentInvoice()->id == 12; }, 3000));
        s.settle();

        // A line's quantity changed in its dialog goes to the server; the card shows the
        // server's totals afterwards.
        OnlineInvoiceDetailsSection *lines = s.view->detailsSection();
        ASSERT_TRUE(lines);
        ASSERT_EQ(invoice_lines_test::rows(lines) >= 2, true);
        // Presses the button with key "32" in the first row, the juice line; it opens the quantity
        // and price dialog.
        ASSERT_TRUE(invoice_lines_test::click(lines, 0, "32"));
        QApplication::processEvents();
        auto layers = OverlayLayer::openLayers(&s.window);
        ASSERT_FALSE(layers.isEmpty());
        auto *edit = qobject_cast<OnlineCustomQuantityPriceEditDialog *>(layers.front()->card());
        ASSERT_TRUE(edit);
        s.shot("edit_line");
        // Set before saving, because the invoice is read again after the write. The update itself
        // carries no totals to this test: 149.5 can only appear if the screen took it from this
        // second read.
        s.server.reply(kDetails, {.body = invoiceReply(s.ar, 3, 130, 19.5, 149.5)});
        edit->quantityField()->setText("3");
        edit->saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&s] { return s.c()->currentInvoice()->finalAmount.value_or(0) == 149.5; }, 3000));
        s.settle();
        EXPECT_DOUBLE_EQ(s.c()->currentInvoice()->finalAmount.value_or(0), 149.5);
        // Adds one for each request to the update path, as a true comparison counts as 1. Exactly
        // one is expected, so a write sent twice fails here.
        int updates = 0;
        for (const LoopbackServer::Request &r : s.server.requests())
            updates += r.path == kUpdate;
        EXPECT_EQ(updates, 1);
        s.shot("after_edit");

        // The add-line dialog offers the server's items of the invoice's branch.
        lines = s.view->detailsSection();
        // The section was asked for again just above, since the invoice has been read anew since
        // the earlier pointer was taken.
        lines->addItemButton()->click();
        QApplication::processEvents();
        layers = OverlayLayer::openLayers(&s.window);
        ASSERT_FALSE(layers.isEmpty());
        auto *add = qobject_cast<OnlineCustomAddInvoiceItemDialog *>(layers.front()->card());
        ASSERT_TRUE(add);
        // The dialog loads its items from the server, so products() is read only once loading has
        // ended.
        EXPECT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 3000));
        ASSERT_EQ(add->products().size(), 1u);
        // Only part of the Arabic name, and the English one in lower case: the suggestions have to
        // find "Cake" from "cake".
        add->searchField()->setText(s.ar ? QStringLiteral("كعك") : QStringLiteral("cake"));
        QApplication::processEvents();
        add->chooseItem(add->suggestions(add->searchField()->text()).at(0));
        add->quantityField()->setText("2");
        QApplication::processEvents();
        // The field shows the price of one unit; the quantity of 2 does not turn it into 9.
        EXPECT_EQ(add->priceField()->text(), "4.5");
        s.shot("add_line");
        // Closed without saving, so this part of the test adds no line.
        add->close();
        s.settle();
    }
}

namespace {

// A write of a line of the shown invoice, made through its row's button or the add-line
// dialog as a user makes it.
struct LineWrite {
    // Used in the trace output, and by some tests to leave out "line removal", so a changed name
    // has to be changed there too.
    const char *name;
    // The endpoint this write goes to; the tests count the requests on this path to tell how often
    // it was sent.
    QString path;
    // Does the whole user action up to the final button. The checks inside return only from this
    // function when they fail, so the calling test runs on after a failed press.
    std::function<void(OnlineInvoicesScreen &)> press;  // the row's button and its card
    // The argument is true for Arabic texts. The result goes out as the detail reply once the
    // write is meant to have been stored.
    std::function<QByteArray(bool)> stored;            // the invoice once it was made
    // Must be false for the invoice as first opened, with quantity 2 and two lines, and true for
    // the one built by stored; otherwise a wait on it would end before anything was read again.
    std::function<bool(const SalesInvoiceModel &)> showsStored;
};

// Returns the three writes in the form the tests loop over, so that each rule is checked for
// change, removal and addition alike.
std::vector<LineWrite> lineWrites()
{
    const QString kDelete = QStringLiteral("/api/sales_invoice/delete_invoice_detail.php");
    // The invoice as the server has it once the juice line went.
    const auto withoutJuice = [](bool ar) {
        // Takes the usual reply and drops the juice line, which leaves green tea at 36; 15 percent
        // tax is 5.4 and the net 41.4.
        Json reply = Json::parse(invoiceReply(ar, 2, 100, 15, 115).toStdString());
        Json &invoice = reply["data"];
        invoice["details"].erase(0);
        invoice["total_amount"] = 36;
        invoice["tax_amount"] = 5.4;
        invoice["final_amount"] = 41.4;
        return QByteArray::fromStdString(reply.dump());
    };
    // The invoice as the server has it once two cakes were added.
    const auto withCake = [](bool ar) {
        // Adds a third line, 2 * 4.5 = 9, and leaves the invoice totals alone, as the check for
        // this write looks only at the number of lines.
        Json reply = Json::parse(invoiceReply(ar, 2, 100, 15, 115).toStdString());
        reply["data"]["details"].push_back(Json{{"id", 73}, {"product_name", "Cake"}, {"quantity", 2}, {"unit_price", 4.5},
                                                {"addons_price", 0}, {"total_price", 9}, {"unit", "Piece"},
                                                {"addons", Json::array()}});
        return QByteArray::fromStdString(reply.dump());
    };
    return {
        {"quantity change", kUpdate,
         [](OnlineInvoicesScreen &s) {
             ASSERT_TRUE(invoice_lines_test::click(s.view->detailsSection(), 0, "32"));
             QApplication::processEvents();
             const auto layers = OverlayLayer::openLayers(&s.window);
             ASSERT_FALSE(layers.isEmpty());
             auto *edit = qobject_cast<OnlineCustomQuantityPriceEditDialog *>(layers.front()->card());
             ASSERT_TRUE(edit);
             edit->quantityField()->setText("3");
             edit->saveButton()->click();
         },
         [](bool ar) { return invoiceReply(ar, 3, 130, 19.5, 149.5); },
         [](const SalesInvoiceModel &i) { return i.details.front().quantity.value_or(0) == 3; }},
        {"line removal", kDelete,
         [](OnlineInvoicesScreen &s) {
             ASSERT_TRUE(invoice_lines_test::click(s.view->detailsSection(), 0, "34"));
             QApplication::processEvents();
             const auto layers = OverlayLayer::openLayers(&s.window);
             ASSERT_FALSE(layers.isEmpty());
             // The row's button only opens a confirmation; the removal is sent by the button in
             // it, found by its object name "delete".
             auto *remove = layers.front()->card()->findChild<QPushButton *>(QStringLiteral("delete"));
             ASSERT_TRUE(remove);
             remove->click();
         },
         withoutJuice, [](const SalesInvoiceModel &i) { return i.details.size() == 1; }},
        {"line addition", QStringLiteral("/api/sales_invoice/add_sales_invoice_details.php"),
         [](OnlineInvoicesScreen &s) {
             s.view->detailsSection()->addItemButton()->click();
             QApplication::processEvents();
             const auto layers = OverlayLayer::openLayers(&s.window);
             ASSERT_FALSE(layers.isEmpty());
             auto *add = qobject_cast<OnlineCustomAddInvoiceItemDialog *>(layers.front()->card());
             ASSERT_TRUE(add);
             ASSERT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 3000));
             const QString cake = s.ar ? QStringLiteral("كعك") : QStringLiteral("cake");
             // Checked before at(0), which would throw on an empty list and end the test without a
             // readable reason.
             ASSERT_FALSE(add->suggestions(cake).empty());
             add->chooseItem(add->suggestions(cake).at(0));
             add->quantityField()->setText("2");
             QApplication::processEvents();
             add->saveButton()->click();
         },
         withCake, [](const SalesInvoiceModel &i) { return i.details.size() == 3; }},
    };
}

} // namespace

// A line change, removal or addition whose answer did not say whether it was made is not
// sent again: the invoice is read again at once and its lines show what the server stored, so
// the user sees whether it was stored before touching the line again. The same button
// pressed while the answer is still on its way sends nothing more.
TEST(OnlineSalesInvoicesScreen, ALineChangeOfUnknownOutcomeShowsTheInvoiceAsStored)
{
    const std::vector<LineWrite> writes = lineWrites();
    // One way the server may answer a write. unknown says whether the user must be told that the
    // outcome is not known; hangUp sends the app through the front that drops the connection, in
    // which case reply is not what decides the outcome.
    struct Answer {
        const char *name;
        LoopbackServer::Reply reply;
        bool unknown = true;
        bool hangUp = false;
    };
    LoopbackServer::Reply late{.body = R"({"status":"success"})"};
    // Long enough for the second press, 100 ms after the first, to fall well before the answer,
    // and short enough for the 4000 ms wait below.
    late.delay = std::chrono::milliseconds(1200);
    // The order matters: the first entry is the one that is also run in Arabic. The last two
    // expect no message of an unknown outcome, even the one with status 500, whose body states
    // success.
    const std::vector<Answer> answers = {
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"}},
        {"connection dropped after the request was read", {}, true, true},
        {"redirect", {.status = 302, .body = ""}},
        {"a map without a status", {.body = R"({"message":"ok"})"}},
        {"HTTP 500 with a success body", {.status = 500, .body = R"({"status":"success"})"}, false},
        {"an answer still on its way", late, false},
    };
    for (const QString code : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Three writes with six answers each make 18 runs in English; Arabic adds three, one for
        // each write. The first answer is recognised by its address, which works because the loop
        // variable is a reference into the vector.
        for (const LineWrite &w : writes) {
            for (const Answer &a : answers) {
                // The words once in Arabic; the rule is the same in both.
                if (code == QLatin1String("ar") && &a != &answers.front())
                    continue;
                SCOPED_TRACE(code.toStdString() + ", " + w.name + " answered " + a.name);
                OnlineInvoicesScreen s(code);
                HangUpFront front(s.server);
                // Only the write is dropped; the detail read must still get through the front, or
                // the lines could not show what was stored.
                front.hangUpOn(w.path);
                s.open();
                ASSERT_TRUE(s.view->detailsSection());
                ASSERT_EQ(s.c()->currentInvoice()->details.size(), 2u);
                // Both replies are changed after open(), so the screen first shows the old two
                // lines and can show the stored ones only by reading again.
                s.server.reply(w.path, a.reply);
                s.server.reply(kDetails, {.body = w.stored(s.ar)});
                if (a.hangUp)
                    AppLink::setServer(front.url(QStringLiteral("/api")));
                // Counts writes on both roads, those dropped at the front and those that reached
                // the server, so one sum holds for every answer. From here on the name hides the
                // vector of the same name; w still refers to an entry of that vector.
                const auto writes = [&] {
                    int n = front.hungUpCount(w.path);
                    for (const LoopbackServer::Request &r : s.server.requests())
                        n += r.path == w.path;
                    return n;
                };
                w.press(s);
                if (a.reply.delay.count() > 0) {
                    // Pressed again at once, before the answer came.
                    QTest::qWait(100);
                    w.press(s);
                }
                // The detail reply already holds the stored state, so this becomes true as soon as
                // the invoice is read again, without any further press.
                EXPECT_TRUE(QTest::qWaitFor([&] { return w.showsStored(*s.c()->currentInvoice()); }, 4000));
                s.settle();
                EXPECT_EQ(writes(), 1);
                EXPECT_TRUE(w.showsStored(*s.c()->currentInvoice()));
                // Looks at the last message only, and treats no message at all as not told; that
                // is the expected result for the answers with unknown set to false.
                const bool toldUnknown = !s.dialogs.snacks.empty() && s.dialogs.snacks.back().message == online_texts::outcomeUnknown();
                EXPECT_EQ(toldUnknown, a.unknown);
                // The server address is shared by the whole process, and the front is destroyed
                // before the fixture, so the app is pointed back at the server first.
                AppLink::setServer(s.server.url(QStringLiteral("/api")));
            }
        }
    }
}

// The server fell over after reading a line's write, and the invoice cannot be read again
// either: the lines shown are not the server's, so the same write from the same button is
// not sent again unless the user answers that it was not saved.
TEST(OnlineSalesInvoicesScreen, ALineWriteOfUnknownOutcomeIsNotSentAgainBeforeTheInvoiceIsSeen)
{
    // A way for the user to see the invoice's lines again after the server has come back.
    struct Road {
        const char *name;
        std::function<void(OnlineInvoicesScreen &)> seeAgain;
    };
    const std::vector<Road> roads = {
        {"the invoice found again by its number", [](OnlineInvoicesScreen &s) {
             // Remembers how many requests there were, so that only a detail read made after this
             // point counts as having seen the invoice again.
             const int reads = int(s.server.requests().size());
             // Another number is typed first, so that entering 12 is a real change of the search
             // and leads to a new read.
             s.view->searchField()->setText("1");
             s.settle();
             s.view->searchField()->setText("12");
             EXPECT_TRUE(QTest::qWaitFor([&] {
                 for (std::size_t i = std::size_t(reads); i < s.server.requests().size(); ++i)
                     if (s.server.requests()[i].path == kDetails)
                         return !s.c()->readingInvoice() && s.c()->currentInvoice() && s.c()->currentInvoice()->id == 12;
                 return false;
             }, 3000));
         }},
        {"the invoices screen opened anew", [](OnlineInvoicesScreen &s) { s.reopen(); }},
    };
    for (const LineWrite &w : lineWrites()) for (const Road &road : roads) {
        SCOPED_TRACE(std::string(w.name) + ", then " + road.name);
        OnlineInvoicesScreen s(QStringLiteral("en"));
        HangUpFront front(s.server);
        front.hangUpOn(w.path);
        // The detail read is dropped too, so the screen cannot learn what was stored. The app is
        // switched to the front only after open(), which leaves the first read untouched.
        front.hangUpOn(kDetails);
        s.open();
        ASSERT_EQ(s.c()->currentInvoice()->details.size(), 2u);
        AppLink::setServer(front.url(QStringLiteral("/api")));
        const auto writes = [&] { return front.hungUpCount(w.path); };
        w.press(s);
        // Waits for the write, for at least one failed read after it and for the reading to end,
        // so the next press meets a screen that has finished trying.
        EXPECT_TRUE(QTest::qWaitFor([&] { return writes() == 1 && front.hungUpCount(kDetails) > 0 && !s.c()->readingInvoice(); }, 4000));
        s.settle();
        ASSERT_EQ(writes(), 1);
        // Any message may be the one looked for, not just the last, because the failed read
        // follows the write here.
        bool toldUnknown = false;
        for (const auto &snack : s.dialogs.snacks)
            toldUnknown |= snack.message == online_texts::outcomeUnknown();
        EXPECT_TRUE(toldUnknown);
        // The same again: asked, and "no" sends nothing.
        w.press(s);
        s.settle();
        EXPECT_EQ(writes(), 1);
        // The question was put once and the count of writes stayed at 1. A press that was silently
        // ignored would also send nothing, so the two checks belong together.
        EXPECT_EQ(s.dialogs.askedAboutUnknown, 1);
        // "It was not saved": it goes.
        s.dialogs.notSaved = true;
        w.press(s);
        // The second write is dropped like the first, so its outcome is unknown again and the hold
        // is still there for the steps below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return writes() == 2; }, 3000));
        EXPECT_EQ(s.dialogs.askedAboutUnknown, 2);
        s.settle();
        // The server back, the invoice seen again shows its lines as stored: the change
        // goes without a question.
        AppLink::setServer(s.server.url(QStringLiteral("/api")));
        // Back to "no": should a question still come up after the invoice was seen, the write
        // would not go and the count below would stay at 0.
        s.dialogs.notSaved = false;
        road.seeAgain(s);
        s.settle();
        s.server.reply(w.path, {.body = R"({"status":"success"})"});
        // Counts only what reached the real server. The two earlier writes ended at the front, so
        // this starts from 0.
        const auto sent = [&] {
            int n = 0;
            for (const LoopbackServer::Request &r : s.server.requests())
                n += r.path == w.path;
            return n;
        };
        w.press(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent() == 1; }, 3000));
        // Still 2, the count from before the server came back: the detail reply shows the lines as
        // they were, so the write goes without a third question.
        EXPECT_EQ(s.dialogs.askedAboutUnknown, 2);
        s.settle();
    }
}

// A line change or addition of unknown outcome that the invoice, read on the screen opened
// anew, shows stored stays held: the same again asks first. The invoice read as it was lets
// it go. (A removal stored leaves no line to show; removing it again is refused.)
TEST(OnlineSalesInvoicesScreen, ALineWriteTheInvoiceShowsStoredStaysHeld)
{
    for (const LineWrite &w : lineWrites()) {
        // Comparing with a std::string compares the characters; two plain char pointers would
        // compare addresses.
        if (w.name == std::string("line removal"))
            continue;
        SCOPED_TRACE(w.name);
        OnlineInvoicesScreen s(QStringLiteral("en"));
        HangUpFront front(s.server);
        front.hangUpOn(w.path);
        front.hangUpOn(kDetails);
        s.open();
        AppLink::setServer(front.url(QStringLiteral("/api")));
        w.press(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return front.hungUpCount(w.path) == 1 && front.hungUpCount(kDetails) > 0 && !s.c()->readingInvoice(); }, 4000));
        s.settle();
        const auto sent = [&] {
            int n = 0;
            for (const LoopbackServer::Request &r : s.server.requests())
                n += r.path == w.path;
            return n;
        };
        AppLink::setServer(s.server.url(QStringLiteral("/api")));
        s.server.reply(w.path, {.body = R"({"status":"success"})"});
        // From now on the detail read shows the write as stored, although the app never got an
        // answer to it.
        s.server.reply(kDetails, {.body = w.stored(false)});
        // The view and its controller are made anew here, so the hold is kept somewhere that
        // outlives both.
        s.reopen();
        ASSERT_TRUE(w.showsStored(*s.c()->currentInvoice()));
        s.dialogs.notSaved = false;
        w.press(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.dialogs.askedAboutUnknown == 1; }, 3000));
        s.settle();
        // The question alone is not enough: answered with "no", it must leave the server without a
        // single write.
        EXPECT_EQ(sent(), 0);
        // Now the invoice reads as it was before, with quantity 2 and two lines, which shows that
        // the write was not stored. The same press then goes out, and the count of questions stays
        // at 1.
        s.server.reply(kDetails, {.body = invoiceReply(false, 2, 100, 15, 115)});
        s.reopen();
        w.press(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent() == 1; }, 3000));
        EXPECT_EQ(s.dialogs.askedAboutUnknown, 1);
        s.settle();
    }
}

// A line change of invoice 12 held while its outcome is unknown: reading invoice 11's
// lines says nothing of it, so it stays held through that read and the same change asks
// first, in both languages.
TEST(OnlineSalesInvoicesScreen, AnotherInvoicesLinesLetNoHeldChangeOfThisOneGo)
{
    for (const QString code : {QStringLiteral("en"), QStringLiteral("ar")})
        for (const LineWrite &w : lineWrites()) {
            if (w.name == std::string("line removal"))
                continue;
            SCOPED_TRACE(code.toStdString() + ", " + w.name);
            OnlineInvoicesScreen s(code);
            HangUpFront front(s.server);
            front.hangUpOn(w.path);
            front.hangUpOn(kDetails);
            s.open();
            AppLink::setServer(front.url(QStringLiteral("/api")));
            w.press(s);
            EXPECT_TRUE(QTest::qWaitFor([&] { return front.hungUpCount(w.path) == 1 && front.hungUpCount(kDetails) > 0 && !s.c()->readingInvoice(); }, 4000));
            s.settle();
            AppLink::setServer(s.server.url(QStringLiteral("/api")));
            s.server.reply(w.path, {.body = R"({"status":"success"})"});
            // Invoice 11 has lines of its own; invoice 12 shows the change stored.
            Json other = Json::parse(invoiceReply(s.ar, 2, 100, 15, 115).toStdString());
            // The invoice and both its lines get numbers of their own, 11 with 81 and 82 in place
            // of 71 and 72, so nothing in this reply matches the held line.
            other["data"]["id"] = 11;
            other["data"]["details"][0]["id"] = 81;
            other["data"]["details"][1]["id"] = 82;
            const QByteArray eleven = QByteArray::fromStdString(other.dump());
            const QByteArray twelve = w.stored(s.ar);
            // Picks the reply by the request body: "id=11" gets invoice 11, anything else invoice
            // 12. Both replies are captured by value, since the server keeps the handler after
            // this statement.
            s.server.respond(kDetails, [eleven, twelve](const LoopbackServer::Request &r) {
                return LoopbackServer::Reply{.body = r.body.contains("=11") ? eleven : twelve};
            });
            // Types the number and waits until that invoice is shown and its reading has ended;
            // checking the number alone could pass while the lines are still on their way.
            const auto showInvoice = [&s](qint64 id) {
                s.view->searchField()->setText(QString::number(id));
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    return !s.c()->readingInvoice() && s.c()->currentInvoice() && s.c()->currentInvoice()->id == id;
                }, 3000));
                s.settle();
            };
            s.reopen();
            showInvoice(11);
            // Proves that the lines of invoice 11 were really read; without that the test would
            // say nothing about the hold surviving them.
            ASSERT_EQ(s.c()->currentInvoice()->details.front().id, 81);
            showInvoice(12);
            ASSERT_TRUE(w.showsStored(*s.c()->currentInvoice()));
            const auto sent = [&] {
                int n = 0;
                for (const LoopbackServer::Request &r : s.server.requests())
                    n += r.path == w.path;
                return n;
            };
            s.dialogs.notSaved = false;
            w.press(s);
            // Ends on either outcome, so a write that wrongly goes out is reported by the checks
            // below without waiting for the time to run out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.dialogs.askedAboutUnknown == 1 || sent() > 0; }, 3000));
            s.settle();
            EXPECT_EQ(s.dialogs.askedAboutUnknown, 1);
            EXPECT_EQ(sent(), 0);
            s.server.respond(kDetails, nullptr);
        }
}

// Invoice 12 was signed at this station when it was sold (its e-invoice is in the
// station's file): no road of the lines table changes it, nothing goes to the server, and
// the refusal names the return as the way, in both languages.
TEST(OnlineSalesInvoicesScreen, ASaleSignedAtThisStationKeepsItsLinesAndNothingIsSent)
{
    const QString kDelete = QStringLiteral("/api/sales_invoice/delete_invoice_detail.php");
    const QString kAdd = QStringLiteral("/api/sales_invoice/add_sales_invoice_details.php");
    using Road = std::function<void(OnlineInvoicesScreen &)>;
    // Gives the card of the first open layer, or null if none is open, so a road can go on when
    // the refusal comes before a dialog opens.
    const auto card = [](OnlineInvoicesScreen &s) -> QWidget * {
        const auto layers = OverlayLayer::openLayers(&s.window);
        return layers.isEmpty() ? nullptr : layers.front()->card();
    };
    // The three ways to change the lines. Each goes as far as it can: a dialog that opens is
    // filled in and confirmed, and one that does not is accepted, so the test holds wherever along
    // the road the refusal is made.
    const Road roads[] = {
        [&](OnlineInvoicesScreen &s) {
            ASSERT_TRUE(invoice_lines_test::click(s.view->detailsSection(), 0, "32"));
            if (auto *edit = qobject_cast<OnlineCustomQuantityPriceEditDialog *>(card(s))) {
                edit->quantityField()->setText("3");
                edit->saveButton()->click();
            }
        },
        [&](OnlineInvoicesScreen &s) {
            ASSERT_TRUE(invoice_lines_test::click(s.view->detailsSection(), 0, "34"));
            if (QWidget *confirm = card(s))
                confirm->findChild<QPushButton *>(QStringLiteral("delete"))->click();
        },
        [&](OnlineInvoicesScreen &s) {
            s.view->detailsSection()->addItemButton()->click();
            if (auto *add = qobject_cast<OnlineCustomAddInvoiceItemDialog *>(card(s))) {
                ASSERT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 3000));
                add->chooseItem(add->products().front());
                add->quantityField()->setText("2");
                add->saveButton()->click();
            }
        },
    };
    for (const QString code : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(code.toStdString());
        OnlineInvoicesScreen s(code);
        SqliteService::close();
        if (!SqliteService::isInitialized())
            SqliteService::initializeFfi();
        // The row is written before open() and its invoiceId is the server's number 12, which ties
        // the e-invoice in the station's file to the invoice on the screen.
        SqliteService::db().execute("INSERT INTO zatca_documents (invoiceId, kind, uuid, status, createdAt) "
                                    "VALUES ('12', 'invoice', 'uuid-12', 'reported', '2026-03-03T11:00:01')");
        s.open();
        ASSERT_EQ(s.c()->currentInvoice()->id, 12);
        // The invoice is not locked for editing, so the refusal checked below has to come from the
        // e-invoice.
        ASSERT_FALSE(s.c()->editLocked());
        const QString refusal = trKey("sales_lines_einvoiced");
        EXPECT_TRUE(refusal.contains(s.ar ? QStringLiteral("مرتجع") : QStringLiteral("return"))) << refusal.toStdString();
        for (const Road &road : roads) {
            // All roads run on the same screen, so the messages are cleared to make sure that each
            // road is refused in its own right.
            s.dialogs.snacks.clear();
            road(s);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return std::any_of(s.dialogs.snacks.begin(), s.dialogs.snacks.end(),
                                       [&](const auto &snack) { return snack.message == refusal; });
                },
                3000));
            // No dialog may stay open after the refusal; one left over would also be the first
            // layer that the next road finds.
            EXPECT_TRUE(OverlayLayer::openLayers(&s.window).isEmpty());
            s.settle();
        }
        // Goes through the whole request log after the last road, so a write sent late by an
        // earlier road is found as well.
        for (const LoopbackServer::Request &r : s.server.requests())
            EXPECT_TRUE(r.path != kUpdate && r.path != kDelete && r.path != kAdd) << r.path.toStdString();
        // Work still running on the database threads is allowed to finish before the database is
        // closed under it.
        SqliteService::workerPool().waitForDone();
        SqliteService::close();
    }
}

// Every line write the server stores says so, in the screen's language: a changed line as
// an added or a removed one does.
TEST(OnlineSalesInvoicesScreen, EveryLineWriteTheServerStoresSaysSo)
{
    for (const QString code : {QStringLiteral("en"), QStringLiteral("ar")}) {
        for (const LineWrite &w : lineWrites()) {
            SCOPED_TRACE(code.toStdString() + ", " + w.name);
            OnlineInvoicesScreen s(code);
            s.open();
            ASSERT_EQ(s.c()->currentInvoice()->details.size(), 2u);
            s.server.reply(w.path, {.body = R"({"status":"success","message":"ok"})"});
            s.server.reply(kDetails, {.body = w.stored(s.ar)});
            // Drops the messages that came while the screen opened, so the single one expected
            // below belongs to the write.
            s.dialogs.snacks.clear();
            w.press(s);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !s.dialogs.snacks.empty(); }, 4000));
            s.settle();
            // Exactly one message: a write that reports its success twice fails here, just as a
            // silent one fails the wait above.
            ASSERT_EQ(s.dialogs.snacks.size(), 1u);
            EXPECT_NE(s.dialogs.snacks[0].title, trKey("105"));
            EXPECT_FALSE(s.dialogs.snacks[0].message.isEmpty());
            // Only the changed line has its exact title and text checked; for the other two it is
            // enough that the title is not the one under key 105 and that the text is not empty.
            if (w.path == kUpdate) {
                EXPECT_EQ(s.dialogs.snacks[0].title, trKey("24"));
                EXPECT_EQ(s.dialogs.snacks[0].message, trKey("706"));
            }
        }
    }
}
