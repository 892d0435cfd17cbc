// The real window over a shop's data folder after a morning at the counter (the shared
// counter_day fixture: five items, one customer, four sales of which one is paid partly
// by card and partly in cash), signed in as its administrator, in both languages. With
// MORVITH_SHOTS set to a folder, each screen leaves its picture there.
#include "app/my_app.h"
#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "controller/splash_controller.h"
#include "core/localization/locale_controller.h"
#include "platform/clock.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "support/first_read.h"
#include "support/temp_database.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/custom_data_table.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"

#include "support/counter_day.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {


void waitUntil(const std::function<bool()> &done, int ms = 10000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

class CounterDay : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        const QString kFixture = counter_day::folder();
        if (kFixture.isEmpty())
            GTEST_SKIP() << "no counter_day fixture";
        // The shop's own database, copied: the original stays as it is.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(db.file() + QString::fromLatin1(suffix));
        ASSERT_TRUE(QFile::copy(kFixture + "/local_vantrel.db", db.file()));
        QFile(db.file()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db.reopen();
        QFile settings(kFixture + "/settings.json");
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const Json stored = Json::parse(settings.readAll().toStdString());
        for (const auto &[key, value] : stored.items()) {
            const QString k = QString::fromStdString(key);
            if (value.is_boolean())
                db.store().setBool(k, value.get<bool>());
            else if (value.is_number_integer())
                db.store().setInt(k, value.get<qint64>());
            else if (value.is_string())
                db.store().setString(k, QString::fromStdString(value.get<std::string>()));
        }
        db.store().setString("currency_image_path", kFixture + "/riyal50.png");
        db.store().setString("lang", language());
        db.env().services().init();
        // The afternoon of the fixture's morning: its four sales lie in the open shift.
        Clock::install(&clock);
        SplashController::setPause([](int, QObject *ctx, std::function<void()> then) {
            QTimer::singleShot(0, ctx, std::move(then));
        });
        app.start();
        app.window()->resize(1280, 800);
        // The shop was left signed in; a sign-in screen is answered as its owner would.
        waitUntil([] {
            const QString route = Router::instance().currentRoute();
            return route == "/localLogin" || route == "/localHome";
        });
        if (auto *login = qobject_cast<LocalLogin *>(Router::instance().currentPage())) {
            login->userNameField()->field()->setText("admin");
            login->passwordField()->field()->setText("shopadmin1");
            QTest::keyClick(login->passwordField()->field(), Qt::Key_Return);
            waitUntil([] { return Router::instance().currentRoute() == "/localHome"; });
        }
        ASSERT_EQ(Router::instance().currentRoute(), "/localHome");
    }
    void TearDown() override
    {
        SplashController::resetPause();
        Router::instance().clearPages();
        Clock::install(nullptr);
        QApplication::processEvents();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    QString language() const { return QString::fromLatin1(GetParam()); }
    bool arabic() const { return language() == "ar"; }
    template <class T>
    T *fromHome(const QString &route)
    {
        Router::instance().clearAllAndOpen("/localHome");
        Router::instance().push(route);
        QApplication::processEvents();
        return qobject_cast<T *>(Router::instance().currentPage());
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50);
        app.window()->grab().save(dir + "/counter_day_" + name + "_" + language() + ".png");
    }

    TempDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(20, 0))};
    MyApp app;
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, CounterDay, ::testing::Values("en", "ar"));

// The sales screen in its grid: "Wat" leaves Water alone; the customer picker shows the
// customer's balance as an amount.
TEST_P(CounterDay, TheSalesScreenSearchAndTheCustomerPicker)
{
    db.store().setBool("use_barcode", false);
    db.store().setBool("show_images", true);
    auto *screen = fromHome<LocalSalesInvoiceAdd>("/localSalesInvoiceAdd");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(first_read::waitCatalogue());
    QApplication::processEvents();
    ASSERT_NE(screen->itemsLayout(), nullptr);
    SalesItemsView *grid = screen->itemsLayout()->grid();
    EXPECT_EQ(grid->itemsModel()->rowCount(), 5);
    shot("sales_grid");   // the top bar too
    screen->searchField()->setFocus();
    for (const QChar c : QStringLiteral("Wat")) {
        clock.set(clock.now().addMSecs(150));   // a person's pace
        QTest::keyClick(screen->searchField(), c.toLatin1());
    }
    QApplication::processEvents();
    EXPECT_EQ(screen->searchField()->text(), "Wat");
    EXPECT_EQ(screen->itemsLayout()->content(), InvoiceItemsLayout::Content::grid);
    ASSERT_EQ(grid->itemsModel()->rowCount(), 1);
    EXPECT_EQ(grid->itemsModel()->index(0, 0).data(Qt::DisplayRole).toString(), arabic() ? "ماء" : "Water");
    shot("sales_search");

    auto *cart = Registry::instance().find<LocalSalesCartController>();
    ASSERT_NE(cart, nullptr);
    LocalCustomSalesCustomerDialog *picker = LocalCustomSalesCustomerDialog::open(cart, screen);
    ASSERT_NE(picker, nullptr);
    waitUntil([&] { return !picker->rows().isEmpty(); });
    ASSERT_EQ(picker->rows().size(), 1);
    auto *balance = picker->rows()[0]->findChild<QLabel *>("balance");
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(balance->text().contains("122.30")) << balance->text().toStdString();
    shot("customer_picker");
}

// The sales invoices list names the payments in the screen's language, the card and cash
// sale as its receipt does.
TEST_P(CounterDay, TheSalesInvoicesListNamesThePayments)
{
    auto *view = fromHome<LocalSalesInvoiceView>("/localSalesInvoiceView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(first_read::wait(*view->controller()));
    view->controller()->setFromDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    view->controller()->applyFilters();
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->controller()->isFiltering(); }, 3000));
    QApplication::processEvents();
    ASSERT_NE(view->invoicesTable(), nullptr);
    ASSERT_EQ(view->invoicesTable()->rowCount(), 4);
    QStringList payments;
    for (int row = 0; row < 4; ++row)
        payments << view->invoicesTable()->cellText(row, 5);
    EXPECT_EQ(payments.count(trKey("142")), 2) << payments.join('|').toStdString();
    EXPECT_EQ(payments.count(trKey("442")), 1) << payments.join('|').toStdString();
    EXPECT_EQ(payments.count(trKey("143")), 1) << payments.join('|').toStdString();
    EXPECT_FALSE(payments.contains("cash") || payments.contains("deferred"));
    shot("sales_invoices");
}

// The shift closing: the administrator by the built-in name of the screen's language, and
// each count beside the amount it stands for. By hand: cash 50.8875 + 41.63 + the mixed
// sale's 55.25 in cash = 147.77 from three invoices; network the mixed sale's 100.00 by
// card, one invoice; credit 122.30, one invoice.
TEST_P(CounterDay, TheShiftClosingNamesTheCashierAndCountsWhatItSums)
{
    auto *screen = fromHome<LocalCashierClosure>("/localCashierClosure");
    ASSERT_NE(screen, nullptr);
    LocalCashierClosureControllerImp *c = screen->controller();
    waitUntil([c] { return c->isSummaryLoaded; });
    ASSERT_TRUE(c->isSummaryLoaded);
    EXPECT_EQ(c->cashierNameController->text(), arabic() ? QStringLiteral("مدير النظام") : QStringLiteral("System Administrator"));
    EXPECT_EQ(c->countOf("cash_sales"), "3");
    EXPECT_NEAR(c->totalOf("cash_sales"), 147.77, 1e-6);
    EXPECT_EQ(c->countOf("network_sales"), "1");
    EXPECT_NEAR(c->totalOf("network_sales"), 100.0, 1e-6);
    EXPECT_EQ(c->countOf("deferred_sales"), "1");
    shot("close_shift");
}

} // namespace
