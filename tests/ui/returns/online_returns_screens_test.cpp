#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "core/class/unknown_writes.h"
#include "data/functions/online_company_info.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"
#include "support/answering_dialogs.h"
#include "support/online_screens.h"
#include "widget/general/custom_online_main_layout.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QByteArray kInvoice = R"({"status":"success","invoice":{"id":7,"customer_name":"محمد أحمد",
 "customer_tax_number":"310000000000003","created_at":"2026-03-04 10:00:00","selected_payment_method":"cash",
 "total_amount":35.5,"tax_percent":15,"discount_percent":0,"tax_amount":5.33,"discount_amount":0,"final_amount":40.83,
 "paid_amount":40.83,"remaining_amount":0},
 "items":[{"id":70,"invoice_id":7,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كوب"},
          {"id":71,"invoice_id":7,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":null}]})";

const QByteArray kList = R"({"status":"success","data":[{"id":31,"created_at":"2026-03-05 10:00:00",
 "final_return_amount":28.75,"total_return_amount":"25.00","tax_return_percent":"15.00","refund_method":"نقدي",
 "return_reason":"منتج معيب","original_invoice_number":7,"items_count":2,"customer_name":"محمد أحمد"}],
 "statistics":{"total_returns":1,"total_amount":28.75,"today_returns":0}})";

using OnlineReturnsScreens = OnlineScreensTest;

} // namespace

// The Online returns screens are the local ones in the Online frame: a number searched on
// the server and a line ticked, then the branch's history with its figures, in both
// languages.
TEST_F(OnlineReturnsScreens, CreationAndHistoryInBothLanguages)
{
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
            for (int i = 0; i < 100 && !screen.controller()->returnedInvoice(); ++i)
                screen_test::settle(1);
            screen_test::settle();
            ASSERT_TRUE(screen.controller()->returnedInvoice());
            EXPECT_EQ(server.lastRequest().body, QByteArray("invoice_barcode=7"));
            auto picks = screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
            ASSERT_EQ(picks.size(), 2);
            picks[0]->click();
            screen_test::settle();
            ASSERT_TRUE(screen.summaryPanel());
            shot(&screen, QStringLiteral("online_returns_add_") + lang);
        }
        server.reply("/api/sales_invoice/returns_sales_invoice.php", {200, kList});
        {
            OnlineReturnsSalesInvoiceView screen;
            screen.resize(1000, 800);
            screen.show();
            for (int i = 0; i < 100 && screen.controller()->filteredReturns().empty(); ++i)
                screen_test::settle(1);
            screen_test::settle();
            EXPECT_TRUE(qobject_cast<CustomOnlineMainLayout *>(screen.frame()));
            ASSERT_EQ(screen.controller()->filteredReturns().size(), 1u);
            EXPECT_EQ(server.lastRequest().body, QByteArray("user_type=admin&get_returns=true"));
            EXPECT_EQ(screen.statistic(0)->text().remove(QChar(0x200E)), QStringLiteral("1"));
            shot(&screen, QStringLiteral("online_returns_history_") + lang);
        }
        Registry::instance().remove<OnlineReturnsSalesInvoiceViewControllerImp>();
    }
}

// A return whose answer did not say whether it was stored clears the screen; the same
// return found and ticked again, on the same screen or on one opened anew, is not sent
// again unless the user says it was not saved, or the returns history has been opened.
TEST_F(OnlineReturnsScreens, AReturnOfUnknownOutcomeIsNotSentTwiceUnchanged)
{
    connectServer();
    AnsweringDialogs answering;
    Dialogs::install(&answering);
    online_company::forget();
    env.store().setString("id", "12");
    env.store().setString("userType", "admin");
    server.reply("/api/managers/viewmanagers.php",
                 {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"});
    server.reply("/api/branches/viewbranches.php", {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    language(QStringLiteral("en"));
    const QString path = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
    const auto submits = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path && r.body.contains("original_invoice_id");
        return n;
    };
    // Finds invoice 7, ticks its first line and presses Confirm Return.
    const auto returnTheTea = [&](OnlineReturnsSalesInvoiceAdd &screen, const LoopbackServer::Reply &answer) {
        server.reply(path, {200, kInvoice});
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
        server.reply(path, answer);
        auto *confirm = screen.findChild<QPushButton *>(QStringLiteral("confirmReturn"));
        ASSERT_TRUE(confirm);
        const int before = submits();
        confirm->click();
        for (int i = 0; i < 100 && screen.controller()->isBusy(); ++i)
            screen_test::settle(1);
        for (int i = 0; i < 20 && submits() == before; ++i)
            screen_test::settle(1);
        screen_test::settle();
    };
    const LoopbackServer::Reply errorPage{.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"};
    const LoopbackServer::Reply saved{200, R"({"status":"success","return_invoice_id":"31","created_at":"2026-03-05 10:00:00"})"};
    {
        OnlineReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();
        returnTheTea(screen, errorPage);
        ASSERT_EQ(submits(), 1);
        EXPECT_FALSE(screen.controller()->returnedInvoice());
        // The same return again on the same screen: asked, and "no" sends nothing.
        returnTheTea(screen, errorPage);
        EXPECT_EQ(submits(), 1);
        EXPECT_EQ(answering.askedAboutUnknown, 1);
    }
    {
        // A returns screen opened anew: asked again; "it was not saved" sends it.
        OnlineReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();
        returnTheTea(screen, errorPage);
        EXPECT_EQ(submits(), 1);
        EXPECT_EQ(answering.askedAboutUnknown, 2);
        answering.notSaved = true;
        returnTheTea(screen, errorPage);
        EXPECT_EQ(submits(), 2);
        EXPECT_EQ(answering.askedAboutUnknown, 3);
        answering.notSaved = false;
    }
    server.reply(path, {200, kList});
    {
        // The returns history shows whether it was stored.
        OnlineReturnsSalesInvoiceView history;
        history.show();
        for (int i = 0; i < 100 && history.controller()->filteredReturns().empty(); ++i)
            screen_test::settle(1);
    }
    Registry::instance().remove<OnlineReturnsSalesInvoiceViewControllerImp>();
    {
        OnlineReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();
        returnTheTea(screen, saved);
        EXPECT_EQ(submits(), 3);
        EXPECT_EQ(answering.askedAboutUnknown, 3);
        screen_test::settle(10);
    }
}
