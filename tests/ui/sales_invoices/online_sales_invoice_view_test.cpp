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
#include "support/invoice_lines.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/test_env.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/online/online_sales_invoice_dialogs.h"
#include "core/class/server_write.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kDetails = QStringLiteral("/api/sales_invoice/get_invoice_details.php");
const QString kUpdate = QStringLiteral("/api/sales_invoice/update_invoice_detail.php");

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

struct OnlineInvoicesScreen {
    TestEnv env;
    LoopbackServer server;
    RecordingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 3), QTime(15, 0))};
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
        server.reply("/api/sales_invoice/view_all_invoices.php",
                     {.body = ar ? R"({"status":"success","data":[
                          {"id":12,"branch_id":"3","customer_name":"سارة أحمد","delivery_number":"0551234567","created_at":"2026-03-03T11:00:00","selected_payment_method":"deferred","final_amount":"115.00"},
                          {"id":11,"branch_id":"4","customer_name":"عمر","created_at":"2026-03-02T10:00:00","selected_payment_method":"cash","final_amount":"57.50"},
                          {"id":10,"branch_id":"3","customer_name":"سارة أحمد","created_at":"2026-03-01T09:00:00","selected_payment_method":"cash","final_amount":"23.00"}]})"
                                 : R"({"status":"success","data":[
                          {"id":12,"branch_id":"3","customer_name":"Sara Ahmed","delivery_number":"0551234567","created_at":"2026-03-03T11:00:00","selected_payment_method":"deferred","final_amount":"115.00"},
                          {"id":11,"branch_id":"4","customer_name":"Omar","created_at":"2026-03-02T10:00:00","selected_payment_method":"cash","final_amount":"57.50"},
                          {"id":10,"branch_id":"3","customer_name":"Sara Ahmed","created_at":"2026-03-01T09:00:00","selected_payment_method":"cash","final_amount":"23.00"}]})"});
        server.reply(kDetails, {.body = invoiceReply(ar, 2, 100, 15, 115)});
        server.reply("/api/company_info/viewcompanyinfo.php",
                     {.body = R"({"status":"success","data":[{"id":1,"name_ar":"متجر الأمل","name_en":"Al Amal Store","address":"Riyadh","phone":"0112345678","return_date":"7","tax_number":"300000000000003","logo":""}]})"});
        server.reply("/api/items/viewitems.php",
                     {.body = R"({"status":"success","data":[{"items_id":5,"items_name_ar":"كعكة","items_name_en":"Cake","units":[{"unit_name_ar":"قطعة","unit_name_en":"Piece","unit_price":"4.5"}],"addons":[{"addons_id":9,"addons_name_ar":"قشطة","addons_name_en":"Cream","addons_price":"1"}]}]})"});
    }
    ~OnlineInvoicesScreen()
    {
        delete view;
        QApplication::processEvents();
        Registry::instance().clear();
        Dialogs::install(nullptr);
        Clock::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(QString());
        Translator::instance().setTables(savedTables);
    }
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
    OnlineSalesInvoiceViewControllerImp *c() { return view->controller(); }
    void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (!dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/online_sales_invoices_%1_%2.png").arg(name, ar ? "ar" : "en"));
    }
};

} // namespace

TEST(OnlineSalesInvoicesScreen, TheRouteOpensTheServersInvoices)
{
    OnlineInvoicesScreen s(QStringLiteral("en"));
    RoutePage route;
    for (const RoutePage &page : onlineRoutes())
        if (page.name == "/onlineSalesInvoiceView")
            route = page;
    ASSERT_TRUE(route.builder);
    std::unique_ptr<QWidget> built(route.builder({}));
    auto *page = qobject_cast<OnlineSalesInvoiceView *>(built.get());
    ASSERT_TRUE(page);
    EXPECT_TRUE(Registry::instance().has<OnlineSalesInvoiceViewControllerImp>());
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->controller()->currentInvoice().has_value(); }, 5000));
    EXPECT_EQ(page->controller()->filteredCount(), 3);
    built.reset();
    EXPECT_FALSE(Registry::instance().has<OnlineSalesInvoiceViewControllerImp>());
}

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
        EXPECT_TRUE(QTest::qWaitFor([filter] { return filter->shows() == BranchFilterWidget::Shows::Choice; }, 3000));
        ASSERT_EQ(filter->shows(), BranchFilterWidget::Shows::Choice);
        EXPECT_EQ(filter->entryValues(), (QStringList{"all", "3", "4"}));
        filter->comboBox()->setCurrentIndex(2);
        Q_EMIT filter->comboBox()->activated(2);
        EXPECT_TRUE(QTest::qWaitFor([&s] { return !s.c()->isFiltering() && s.c()->filtersActive(); }, 3000));
        s.settle();
        EXPECT_EQ(s.c()->filteredCount(), 1);
        EXPECT_EQ(s.server.lastRequest().body, "id=11");   // North's one sale asked for whole
        EXPECT_TRUE(s.view->tableSection() && s.view->tableSection()->isVisible());
        s.shot("branch_filter");
        s.view->clearAllButton()->click();
        s.view->searchField()->setText("12");
        EXPECT_TRUE(QTest::qWaitFor([&s] { return s.c()->currentInvoice() && s.c()->currentInvoice()->id == 12; }, 3000));
        s.settle();

        // A line's quantity changed in its dialog goes to the server; the card shows the
        // server's totals afterwards.
        OnlineInvoiceDetailsSection *lines = s.view->detailsSection();
        ASSERT_TRUE(lines);
        ASSERT_EQ(invoice_lines_test::rows(lines) >= 2, true);
        ASSERT_TRUE(invoice_lines_test::click(lines, 0, "32"));
        QApplication::processEvents();
        auto layers = OverlayLayer::openLayers(&s.window);
        ASSERT_FALSE(layers.isEmpty());
        auto *edit = qobject_cast<OnlineCustomQuantityPriceEditDialog *>(layers.front()->card());
        ASSERT_TRUE(edit);
        s.shot("edit_line");
        s.server.reply(kDetails, {.body = invoiceReply(s.ar, 3, 130, 19.5, 149.5)});
        edit->quantityField()->setText("3");
        edit->saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&s] { return s.c()->currentInvoice()->finalAmount.value_or(0) == 149.5; }, 3000));
        s.settle();
        EXPECT_DOUBLE_EQ(s.c()->currentInvoice()->finalAmount.value_or(0), 149.5);
        int updates = 0;
        for (const LoopbackServer::Request &r : s.server.requests())
            updates += r.path == kUpdate;
        EXPECT_EQ(updates, 1);
        s.shot("after_edit");

        // The add-line dialog offers the server's items of the invoice's branch.
        lines = s.view->detailsSection();
        lines->addItemButton()->click();
        QApplication::processEvents();
        layers = OverlayLayer::openLayers(&s.window);
        ASSERT_FALSE(layers.isEmpty());
        auto *add = qobject_cast<OnlineCustomAddInvoiceItemDialog *>(layers.front()->card());
        ASSERT_TRUE(add);
        EXPECT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 3000));
        ASSERT_EQ(add->products().size(), 1u);
        add->searchField()->setText(s.ar ? QStringLiteral("كعك") : QStringLiteral("cake"));
        QApplication::processEvents();
        add->chooseItem(add->suggestions(add->searchField()->text()).at(0));
        add->quantityField()->setText("2");
        QApplication::processEvents();
        EXPECT_EQ(add->priceField()->text(), "4.5");
        s.shot("add_line");
        add->close();
        s.settle();
    }
}

// A line change whose answer did not say whether it was made is not sent again: the
// invoice is read again at once and its lines show the server's quantity, so the user
// sees whether it was stored before changing the line again.
TEST(OnlineSalesInvoicesScreen, ALineChangeOfUnknownOutcomeShowsTheInvoiceAsStored)
{
    OnlineInvoicesScreen s(QStringLiteral("en"));
    s.open();
    OnlineInvoiceDetailsSection *lines = s.view->detailsSection();
    ASSERT_TRUE(lines);
    ASSERT_TRUE(invoice_lines_test::click(lines, 0, "32"));
    QApplication::processEvents();
    auto layers = OverlayLayer::openLayers(&s.window);
    ASSERT_FALSE(layers.isEmpty());
    auto *edit = qobject_cast<OnlineCustomQuantityPriceEditDialog *>(layers.front()->card());
    ASSERT_TRUE(edit);
    // The server stored it, but its answer is an error page.
    s.server.reply(kUpdate, {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"});
    s.server.reply(kDetails, {.body = invoiceReply(false, 3, 130, 19.5, 149.5)});
    edit->quantityField()->setText("3");
    edit->saveButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&s] { return s.c()->currentInvoice()->finalAmount.value_or(0) == 149.5; }, 3000));
    s.settle();
    int updates = 0, readsAfter = 0;
    for (const LoopbackServer::Request &r : s.server.requests()) {
        updates += r.path == kUpdate;
        readsAfter += updates > 0 && r.path == kDetails;
    }
    EXPECT_EQ(updates, 1);
    EXPECT_GE(readsAfter, 1);
    ASSERT_FALSE(s.dialogs.snacks.empty());
    EXPECT_EQ(s.dialogs.snacks.back().message, online_texts::outcomeUnknown());
    // The lines shown are the server's: the line reads 3, as stored.
    EXPECT_DOUBLE_EQ(s.c()->currentInvoice()->details.front().quantity.value_or(0), 3);
}
