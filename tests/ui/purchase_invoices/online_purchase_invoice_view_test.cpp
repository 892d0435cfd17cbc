// The Online purchase invoices screen through its route against a loopback server, in
// both languages: the shared layout in the Online frame, the branch filter, a line edit
// and the add-line dialog fed by the server's items.
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/registry.h"
#include "routes/app_routes.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_view.h"
#include "support/invoice_lines.h"
#include "support/online_screens.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/overlay_layer.h"
#include "widget/purchases_invoice/local/local_purchases_invoice_details_section.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using screen_test::settle;

// Invoice 9 belongs to branch 5, the branch selected in SetUp(), and invoice 8 to branch 4. Ids
// are JSON numbers, while branch ids and amounts are strings, so the models have to read both
// forms.
const QByteArray kList = R"({"status":"success","data":[
 {"id":9,"branch_id":"5","supplier_name":"Nile Traders","created_at":"2025-04-20 08:30:00","selected_payment_method":"cash","final_amount":"105"},
 {"id":8,"branch_id":"4","supplier_name":"Delta Foods","created_at":"2025-04-19 12:00:00","selected_payment_method":"deferred","final_amount":"150"}]})";

// The sums agree: 4 x 22.25 = 89 and 2 x 5.5 = 11 make 100; 15% tax adds 15 and the 10% discount
// takes 10, giving the 105 that the list and the payment also show. Keep them in step when
// changing a line.
const QByteArray kDetails = R"({"status":"success","data":{"id":9,"branch_id":"5","supplier_name":"Nile Traders",
 "created_at":"2099-04-20 08:30:00","selected_payment_method":"cash","total_amount":"100","tax_percent":"15",
 "discount_percent":"10","tax_amount":"15","discount_amount":"10","final_amount":"105",
 "details":[{"id":31,"product_name":"Green tea","quantity":"4","unit_price":"22.25","total_price":"89","unit":"Box"},
            {"id":32,"product_name":"سكر","quantity":"2","unit_price":"5.5","total_price":"11","unit":"Bag"}],
 "payments":[{"paid_amount":"105","payment_date":"2025-04-20","payment_method":"cash"}]}})";

// The item carries a name in both languages, because the add-line search is tried with Arabic text
// and with English text.
const QByteArray kItems = R"({"status":"success","data":[
 {"items_id":"7","items_name_ar":"شاي أخضر","items_name_en":"Green tea","units":[{"unit_name_ar":"علبة","unit_name_en":"Box"}]}]})";

// Answers the screen's requests from fixed replies held by path. A test changes what the server
// "stores" by registering another reply for the same path, since a write does not alter the data
// by itself.
class OnlinePurchaseInvoicesScreen : public OnlineScreensTest {
protected:
    void SetUp() override
    {
        connectServer();
        // The same id appears in the managers reply below and comes back as user_id=12 in the body
        // of a line update.
        env.store().setString(QStringLiteral("id"), QStringLiteral("12"));
        env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
        env.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("5"));
        server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                     {200, R"({"status":"success","data":[{"id":12,"user_type":"admin","branch_id":5}]})"});
        server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                     {200, R"({"status":"success","data":[{"id":4,"name_ar":"الجنوب","name_en":"South"},{"id":5,"name_ar":"الشمال","name_en":"North"}]})"});
        server.reply(QStringLiteral("/api/purchases_invoice/view_all_invoices.php"), {200, kList});
        server.reply(QStringLiteral("/api/purchases_invoice/get_invoice_details.php"), {200, kDetails});
        server.reply(QStringLiteral("/api/items/viewitems.php"), {200, kItems});
        server.reply(QStringLiteral("/api/company_info/viewcompanyinfo.php"),
                     {200, R"({"status":"success","data":[{"name_ar":"متجر الندى","name_en":"Nada Shop"}]})"});
    }
    void TearDown() override
    {
        OnlineScreensTest::TearDown();
        // The server address is shared by the whole process, so it is reset to keep a later test
        // from using this loopback server.
        AppLink::setServer({});
    }
    template <class T>
    T *openCard(QWidget *over)
    {
        // Looks only at the front layer. The result is null both when nothing is open and when the
        // open card is of another type, so callers assert on it.
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(over);
        return layers.isEmpty() ? nullptr : qobject_cast<T *>(layers.front()->card());
    }
};

} // namespace

TEST_F(OnlinePurchaseInvoicesScreen, TheRouteShowsTheServersPurchasesInBothLanguages)
{
    RoutePage route;
    // Taking the builder from the route table tests the route as well as the screen; a missing
    // entry leaves the builder empty and the assertion below stops the test.
    for (const RoutePage &page : onlineRoutes())
        if (page.name == "/onlinePurchasesInvoiceView")
            route = page;
    ASSERT_TRUE(route.builder);
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        // No router is involved here, so the test owns the page and decides when it is destroyed.
        std::unique_ptr<QWidget> built(route.builder({}));
        auto *view = qobject_cast<OnlinePurchasesInvoiceView *>(built.get());
        ASSERT_TRUE(view);
        view->resize(1280, 1300);
        view->show();
        settle(40);
        EXPECT_TRUE(qobject_cast<CustomOnlineMainLayout *>(view->frame()));
        ASSERT_TRUE(view->invoiceCard());
        ASSERT_TRUE(view->branchFilter());
        EXPECT_EQ(view->branchFilter()->shows(), BranchFilterWidget::Shows::Choice);
        LocalPurchasesInvoiceDetailsSection *section = view->detailsSection();
        ASSERT_TRUE(section);
        EXPECT_EQ(invoice_lines_test::rows(section), 2);
        shot(view, "online_purchase_invoices_card_" + lang);

        // The edit dialog refuses a zero quantity; a good one goes to the server.
        ASSERT_TRUE(invoice_lines_test::click(section, 0, "32"));
        settle(4);
        auto *edit = openCard<LocalCustomQuantityPriceEditDialog>(view);
        ASSERT_TRUE(edit);
        shot(view, "online_purchase_invoices_edit_" + lang);
        edit->quantityField()->setText("0");
        // A refused submit leaves the dialog open, which is why the same pointer can be filled in
        // again and submitted below.
        EXPECT_FALSE(edit->submit());
        edit->quantityField()->setText("2");
        edit->priceField()->setText("5.5");
        EXPECT_TRUE(edit->submit());
        settle(20);
        // The invoice is read again after the write, so the last request is that read and not the
        // update itself.
        EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/purchases_invoice/get_invoice_details.php"));
        bool updated = false;
        for (const auto &r : server.requests())
            updated |= r.path == QStringLiteral("/api/purchases_invoice/update_invoice_detail.php")
                       && r.body == "detailId=31&user_id=12&quantity=2.0&unitPrice=5.5";
        EXPECT_TRUE(updated);

        // The add-line dialog offers the server's items.
        view->detailsSection()->addItemButton()->click();
        settle(20);
        auto *add = openCard<LocalCustomAddPurchaseLineDialog>(view);
        ASSERT_TRUE(add);
        // "green" finds "Green tea" despite the capital letter, and "شاي" finds "شاي أخضر"; the
        // server offers one item, so one suggestion is expected.
        ASSERT_EQ(add->suggestions(lang == "ar" ? QStringLiteral("شاي") : QStringLiteral("green")).size(), 1u);
        add->searchField()->setText(lang == "ar" ? QStringLiteral("شا") : QStringLiteral("Gr"));
        settle(4);
        shot(view, "online_purchase_invoices_add_" + lang);
        add->close();

        // The branch alone shows the results table.
        view->controller()->applyBranchFilter("5");
        settle(60);
        EXPECT_TRUE(view->tableSection());
        shot(view, "online_purchase_invoices_table_" + lang);
        // The page goes before its controller, so it is never left with a controller already
        // removed. The controller is kept in the registry rather than by the page; without the
        // removal the next language would start with the old one and its invoice.
        built.reset();
        Registry::instance().remove<OnlinePurchasesInvoiceViewControllerImp>();
        settle(4);
    }
}

// A purchase line changed or removed whose answer did not say whether it was made is not
// sent again: the invoice is read again at once and shows what the server stored; when it
// cannot be read, the same change from the same button asks first. The same button
// pressed while the answer is still on its way sends nothing more.
TEST_F(OnlinePurchaseInvoicesScreen, ALineWriteOfUnknownOutcomeShowsTheInvoiceAsStored)
{
    const QString kDetailsPath = QStringLiteral("/api/purchases_invoice/get_invoice_details.php");
    // Builds a complete details reply from kDetails with one change under "data". Totals are not
    // recalculated, so checks on such a reply should look at the lines only.
    const auto stored = [](const std::function<void(Json &)> &change) {
        Json reply = Json::parse(kDetails.toStdString());
        change(reply["data"]);
        return QByteArray::fromStdString(reply.dump());
    };
    // One way of writing a line: how the user does it, the path it goes to, the invoice the server
    // returns afterwards and the test that recognises that invoice on screen.
    struct LineWrite {
        const char *name;
        QString path;
        // The section is passed in rather than captured, because the caller fetches it again from
        // the view before a second press.
        std::function<void(QWidget *, LocalPurchasesInvoiceDetailsSection *)> press;
        QByteArray stored;
        std::function<bool(const PurchaseInvoiceModel &)> showsStored;
    };
    const std::vector<LineWrite> writes = {
        {"quantity change", QStringLiteral("/api/purchases_invoice/update_invoice_detail.php"),
         [this](QWidget *view, LocalPurchasesInvoiceDetailsSection *section) {
             // An assertion that fails inside this lambda leaves only the lambda; the test records
             // the failure and carries on after the press.
             ASSERT_TRUE(invoice_lines_test::click(section, 0, "32"));
             settle(2);
             auto *edit = openCard<LocalCustomQuantityPriceEditDialog>(view);
             ASSERT_TRUE(edit);
             edit->quantityField()->setText("5");
             edit->saveButton()->click();
         },
         stored([](Json &i) { i["details"][0]["quantity"] = "5"; }),
         [](const PurchaseInvoiceModel &i) { return !i.details.empty() && i.details.front().quantity.value_or(0) == 5; }},
        {"line removal", QStringLiteral("/api/purchases_invoice/delete_invoice_detail.php"),
         [](QWidget *view, LocalPurchasesInvoiceDetailsSection *section) {
             ASSERT_TRUE(invoice_lines_test::click(section, 0, "34"));
             settle(2);
             const QList<OverlayLayer *> layers = OverlayLayer::openLayers(view);
             ASSERT_FALSE(layers.isEmpty());
             auto *remove = layers.front()->card()->findChild<QPushButton *>(QStringLiteral("delete"));
             ASSERT_TRUE(remove);
             remove->click();
         },
         stored([](Json &i) { i["details"].erase(0); }),
         [](const PurchaseInvoiceModel &i) { return i.details.size() == 1; }},
    };
    // One way the server can answer a write, with what the user should then be told.
    struct Answer {
        const char *name;
        LoopbackServer::Reply reply;
        // Whether the message about an unknown outcome is expected once the invoice has been read
        // again.
        bool unknown = true;
        // Sends requests through a front that drops the write but lets the invoice be read.
        bool hangUp = false;
        bool readFails = false;   // the server fell over: the invoice is not read again either
    };
    LoopbackServer::Reply late{.body = R"({"status":"success"})"};
    // Long enough for the second press, made 100 ms after the first, to fall while the answer is
    // still awaited, and short enough for the 4000 ms wait below.
    late.delay = std::chrono::milliseconds(1200);
    // A 503 page, a dropped connection, a redirect and a body without a status leave the outcome
    // unknown. The 500 whose body says success does not, so the status code alone does not decide;
    // neither does a late but clear success.
    const std::vector<Answer> answers = {
        {"HTTP 503 with an error page", {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"}},
        {"connection dropped after the request was read", {}, true, true},
        {"redirect", {.status = 302, .body = ""}},
        {"a map without a status", {.body = R"({"message":"ok"})"}},
        {"HTTP 500 with a success body", {.status = 500, .body = R"({"status":"success"})"}, false},
        {"an answer still on its way", late, false},
        {"connection dropped, and the invoice could not be read again", {}, true, false, true},
    };
    RoutePage route;
    for (const RoutePage &page : onlineRoutes())
        if (page.name == "/onlinePurchasesInvoiceView")
            route = page;
    ASSERT_TRUE(route.builder);
    language(QStringLiteral("en"));
    // One front serves all rounds, so its counts keep growing; the checks below compare with a
    // count taken before the press.
    HangUpFront front(server);
    for (const LineWrite &w : writes) {
        front.hangUpOn(w.path);
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(w.name) + " answered " + a.name);
            // The previous round left the changed invoice registered, so the original with two
            // lines has to be restored before a new page loads.
            server.reply(kDetailsPath, {200, kDetails});
            dialogs.snacks.clear();
            dialogs.questions.clear();
            std::unique_ptr<QWidget> built(route.builder({}));
            auto *view = qobject_cast<OnlinePurchasesInvoiceView *>(built.get());
            ASSERT_TRUE(view);
            view->resize(1280, 1300);
            view->show();
            // The invoice is optional until the first read is done, and the checks below
            // dereference it without testing it again.
            ASSERT_TRUE(QTest::qWaitFor([view] { return view->controller()->currentInvoice().has_value(); }, 5000));
            settle(20);
            LocalPurchasesInvoiceDetailsSection *section = view->detailsSection();
            ASSERT_TRUE(section);
            ASSERT_EQ(invoice_lines_test::rows(section), 2);
            server.reply(w.path, a.reply);
            // Registered only now, with the original already on screen: the changed invoice can
            // then appear only if the screen reads it again after the write.
            server.reply(kDetailsPath, {200, w.stored});
            if (a.hangUp)
                AppLink::setServer(front.url(QStringLiteral("/api")));
            std::optional<HangUpFront> fallen;
            // This round needs a front of its own because it drops the invoice read too, which the
            // shared front must keep letting through.
            if (a.readFails) {
                fallen.emplace(server);
                fallen->hangUpOn(w.path);
                fallen->hangUpOn(kDetailsPath);
                AppLink::setServer(fallen->url(QStringLiteral("/api")));
            }
            // Counts the writes sent, wherever they ended: those dropped by either front and those
            // that reached the server.
            const auto sent = [&] {
                int n = front.hungUpCount(w.path) + (fallen ? fallen->hungUpCount(w.path) : 0);
                for (const auto &r : server.requests())
                    n += r.path == w.path;
                return n;
            };
            const int before = sent();
            w.press(view, section);
            // Only the delayed answer gets a second press. The count further down must still show
            // one write, which proves that the button sends nothing while the first is under way.
            if (a.reply.delay.count() > 0) {
                QTest::qWait(100);
                w.press(view, view->detailsSection());
            }
            if (a.readFails) {
                // Waits until the read after the write has been dropped as well; before that the
                // screen cannot know that the invoice is unavailable.
                EXPECT_TRUE(QTest::qWaitFor([&] { return fallen->hungUpCount(kDetailsPath) > 0; }, 4000));
                settle(10);
                bool toldUnknown = false;
                // Searches all messages, since the failed read may add one of its own after the
                // one about the outcome.
                for (const auto &snack : dialogs.snacks)
                    toldUnknown |= snack.message == online_texts::outcomeUnknown();
                EXPECT_TRUE(toldUnknown);
                // The same change again: asked, and "no" sends nothing.
                dialogs.answer = false;
                w.press(view, view->detailsSection());
                settle(10);
                // Put back at once, so that questions in later rounds are answered "yes" again.
                dialogs.answer = true;
                int asked = 0;
                for (const auto &q : dialogs.questions)
                    asked += q.message.startsWith(unknown_writes::questionText());
                EXPECT_EQ(asked, 1);
                // One write from the first press and none from the second, which was declined.
                EXPECT_EQ(sent() - before, 1);
            } else {
                // The quantity goes from 4 to 5, or the lines from two to one. Either can only
                // come from the new read, so this also shows that the read took place.
                EXPECT_TRUE(QTest::qWaitFor([&] { return w.showsStored(*view->controller()->currentInvoice()); }, 4000));
                settle(10);
                EXPECT_EQ(sent() - before, 1);
                EXPECT_TRUE(w.showsStored(*view->controller()->currentInvoice()));
                // The empty check comes first because back() must not be called on an empty list;
                // no message at all counts as "not told".
                const bool toldUnknown = !dialogs.snacks.empty() && dialogs.snacks.back().message == online_texts::outcomeUnknown();
                EXPECT_EQ(toldUnknown, a.unknown);
            }
            // The fallen front is destroyed at the end of this round, so the address must stop
            // pointing to it before another page loads.
            AppLink::setServer(server.url(QStringLiteral("/api")));
            built.reset();
            Registry::instance().remove<OnlinePurchasesInvoiceViewControllerImp>();
            settle(4);
        }
    }
}

// A purchase line changed through the server says it was, in the screen's language, as an
// added or a removed line does.
TEST_F(OnlinePurchaseInvoicesScreen, AChangedLineTheServerStoresSaysSo)
{
    RoutePage route;
    for (const RoutePage &page : onlineRoutes())
        if (page.name == "/onlinePurchasesInvoiceView")
            route = page;
    ASSERT_TRUE(route.builder);
    Json changed = Json::parse(kDetails.toStdString());
    // Only the first line's quantity differs from kDetails, "5" in place of "4", so a 5 on screen
    // shows that the stored invoice was read after the edit.
    changed["data"]["details"][0]["quantity"] = "5";
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        // The Arabic round needs the original again, because the English one ended with the
        // changed invoice registered.
        server.reply(QStringLiteral("/api/purchases_invoice/get_invoice_details.php"), {200, kDetails});
        std::unique_ptr<QWidget> built(route.builder({}));
        auto *view = qobject_cast<OnlinePurchasesInvoiceView *>(built.get());
        ASSERT_TRUE(view);
        view->resize(1280, 1300);
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->controller()->currentInvoice().has_value(); }, 5000));
        settle(20);
        ASSERT_TRUE(view->detailsSection());
        server.reply(QStringLiteral("/api/purchases_invoice/update_invoice_detail.php"),
                     {200, R"({"status":"success","message":"ok"})"});
        server.reply(QStringLiteral("/api/purchases_invoice/get_invoice_details.php"),
                     {200, QByteArray::fromStdString(changed.dump())});
        // Messages from loading the page must not count towards the single one expected after the
        // edit.
        dialogs.snacks.clear();
        ASSERT_TRUE(invoice_lines_test::click(view->detailsSection(), 0, "32"));
        settle(4);
        auto *edit = openCard<LocalCustomQuantityPriceEditDialog>(view);
        ASSERT_TRUE(edit);
        edit->quantityField()->setText("5");
        edit->saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 4000));
        // Gives a second message time to arrive, so that the exact count below would catch a
        // change announced twice.
        settle(10);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        // trKey() is looked up while the round's language is active, so the comparison covers the
        // translated text in English and in Arabic.
        EXPECT_EQ(dialogs.snacks[0].title, trKey("24"));
        EXPECT_EQ(dialogs.snacks[0].message, trKey("706"));
        EXPECT_EQ(view->controller()->currentInvoice()->details.front().quantity.value_or(0), 5);
        built.reset();
        Registry::instance().remove<OnlinePurchasesInvoiceViewControllerImp>();
        settle(4);
    }
}
