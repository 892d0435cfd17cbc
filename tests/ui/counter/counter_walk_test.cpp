#include "app/my_app.h"
#include "core/functions/valid_input.h"
#include "controller/local_controller/auth/local_login_controller.h"
#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "controller/splash_controller.h"
#include "core/functions/invoice_totals.h"
#include "platform/clock.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/items/local_items_add.h"
#include "screen/local_screen/items/local_items_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "screen/local_screen/settings/local_settings.h"
#include "support/quiet.h"
#include "support/shop_company.h"
#include "support/temp_database.h"
#include "support/first_read.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/custom_text_form.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "widget/settings/settings_switch.h"
#include "widget/settings/settings_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

// The real window of a signed-in administrator, driven as a shopkeeper drives it: the
// top menu opens screens on top of the current one, the home button clears the stack.
class Counter : public ::testing::Test {
protected:
    explicit Counter(TempDatabase::Admin admin = TempDatabase::Admin::Configured) : db(admin) {}

    void SetUp() override
    {
        db.store().setString("lang", language());
        db.store().setString("mode", "local");
        db.store().setString("local_step", "1");
        db.env().services().init();
        SplashController::setPause([](int, QObject *ctx, std::function<void()> then) {
            QTimer::singleShot(0, ctx, std::move(then));
        });
        app.start();
        app.window()->resize(1280, 800);
        waitUntil([] { return Router::instance().currentRoute() == "/localLogin"; }, 10000);
        ASSERT_NE(page<LocalLogin>(), nullptr);
    }
    void TearDown() override
    {
        SplashController::resetPause();
        Router::instance().clearPages();
        QApplication::processEvents();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    virtual QString language() const { return QStringLiteral("en"); }
    void walk();

    void signIn()
    {
        auto *login = page<LocalLogin>();
        ASSERT_NE(login, nullptr);
        login->userNameField()->field()->setText("admin");
        login->passwordField()->field()->setText(TempDatabase::kAdminPassword);
        QTest::keyClick(login->passwordField()->field(), Qt::Key_Return);
        waitUntil([] { return Router::instance().currentRoute() == "/localHome"; });
        ASSERT_EQ(Router::instance().stackNames(), QStringList({"/localHome"}));
    }
    template <class T>
    T *page()
    {
        return qobject_cast<T *>(Router::instance().currentPage());
    }
    // The home button, then a screen from the top menu.
    template <class T>
    T *fromHome(const QString &route)
    {
        Router::instance().clearAllAndOpen("/localHome");
        Router::instance().push(route);
        return page<T>();
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(30);
        app.window()->grab().save(dir + "/" + name + "_" + language() + ".png");
    }
    QString snack() { return app.window()->snackbars()->currentMessage(); }
    // A sale as the sales screen stores it, made while the invoices screen is not shown.
    qint64 addSale(double total)
    {
        const InvoiceTotals a = invoice_totals::compute(total, 15, 0);
        const qint64 id = db.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
            "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, 15, 0, ?, ?, ?, 'cash', 'cash_payment', ?)",
            {a.totalAmount, a.taxAmount, a.discountAmount, a.finalAmount, localIsoTimestamp(QDateTime::currentDateTime())});
        db.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                       "addons_price, total_price, unit) VALUES (?, '1', 'Tea', 1, ?, 0, ?, '')",
                       {id, total, total});
        return id;
    }
    QComboBox *categoryBox(LocalItemsAdd *add)
    {
        return add->findChild<QComboBox *>("CustomLocalAddItemsCategories");
    }
    bool showsText(QWidget *root, const QString &text)
    {
        for (QLabel *l : root->findChildren<QLabel *>())
            if (l->text() == text && l->isVisibleTo(root))
                return true;
        return false;
    }

    TempDatabase db;
    MyApp app;
};

// Home and back between the screens of the counter: each screen shows what the database
// holds when it is shown again, every form works each time it opens, and a save returns
// to the list it came from.
class CounterArabic : public Counter {
protected:
    QString language() const override { return QStringLiteral("ar"); }
};

TEST_F(Counter, WalkHomeAndBackBetweenTheScreens)
{
    walk();
}

TEST_F(CounterArabic, WalkHomeAndBackBetweenTheScreens)
{
    walk();
}

void Counter::walk()
{
    signIn();
    shop_company::add(QString());   // the seller its tax invoices name
    const qint64 drinks = db.addCategory("مشروبات", "Drinks");
    db.addItem(drinks, "شاي", "Tea");

    // The invoices screen, empty; a sale made meanwhile shows when it is reached again.
    auto *invoices = fromHome<LocalSalesInvoiceView>("/localSalesInvoiceView");
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(first_read::wait(*invoices->controller()));
    EXPECT_EQ(invoices->controller()->filteredCount(), 0);
    addSale(40);
    invoices = fromHome<LocalSalesInvoiceView>("/localSalesInvoiceView");
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(first_read::wait(*invoices->controller()));
    ASSERT_EQ(invoices->controller()->filteredCount(), 1);
    shot("counter_01_invoices_again");
    // Its reprint is shared under a name of its own, not over the document of the sale.
    RecordingPrintService printer;
    PrintService::install(&printer);
    invoices->printInvoiceButton()->click();
    waitUntil([&] { return !printer.jobs.empty(); });
    PrintService::install(nullptr);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString number = QString::number(*invoices->controller()->filteredInvoices()[0].id);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith(trKey("408") + number + "_")) << printer.jobs[0].fileName.toStdString();
    EXPECT_NE(printer.jobs[0].fileName, sale_print::shareFileName(number));
    // Back from the sales screen opened on top of it: the new sale is there too.
    invoices->controller()->goToAddInvoice();
    ASSERT_EQ(Router::instance().currentRoute(), "/localSalesInvoiceAdd");
    addSale(25);
    Router::instance().back();
    ASSERT_EQ(page<LocalSalesInvoiceView>(), invoices);
    ASSERT_TRUE(first_read::wait(*invoices->controller()));
    EXPECT_EQ(invoices->controller()->filteredCount(), 2);

    // The items list, its add form, a save, and the form again: usable each time.
    auto *list = fromHome<LocalItemsView>("/localItemsView");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(first_read::wait(*list->controller()));
    EXPECT_EQ(list->table()->rowCount(), 1);
    for (const QString name : {QStringLiteral("Juice"), QStringLiteral("Water")}) {
        SCOPED_TRACE(name.toStdString());
        list->controller()->goToAddItem();
        auto *add = page<LocalItemsAdd>();
        ASSERT_NE(add, nullptr);
        // The form's categories are read on the database worker.
        waitUntil([&] { return add->controller()->statusRequest != StatusRequest::loading; });
        EXPECT_EQ(add->form()->statusCover(), nullptr);
        EXPECT_TRUE(add->form()->submitButton()->isEnabled());
        QComboBox *box = categoryBox(add);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), 1);
        EXPECT_TRUE(box->isEnabled());
        QTest::keyClick(box, Qt::Key_Down);   // chosen from the keyboard, as a person can
        EXPECT_EQ(add->controller()->categoryId, QString::number(drinks));
        LocalAddItemsControllerImp *c = add->controller();
        for (TextController *t : {c->nameAr, c->descriptionAr, c->descriptionEn})
            t->setText("ع");
        c->nameEn->setText(name);
        shot("counter_02_item_form_" + name);
        add->form()->submitButton()->click();
        waitUntil([&] { return Router::instance().currentRoute() == "/localItemsView" && list->table()->rowCount() > 1; });
        EXPECT_EQ(page<LocalItemsView>(), list);
        EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localHome", "/localItemsView"}));
        // The success message shows a second, then goes, and the list reads itself anew.
        waitUntil([] { return QApplication::activeModalWidget() == nullptr; });
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(station_test::quiet());
    }
    EXPECT_EQ(list->table()->rowCount(), 3);

    // Home, then the add form from the menu: its category can be chosen.
    auto *add = fromHome<LocalItemsAdd>("/localItemsAdd");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(categoryBox(add), nullptr);
    // The categories are read on the database worker.
    waitUntil([&] { return categoryBox(add) && categoryBox(add)->count() == 1; });
    EXPECT_EQ(categoryBox(add)->count(), 1);
    EXPECT_EQ(add->form()->statusCover(), nullptr);
    QTest::keyClick(categoryBox(add), Qt::Key_Down);
    EXPECT_EQ(add->controller()->categoryId, QString::number(drinks));

    // A category added from the list returns to that list, which shows it.
    auto *categories = fromHome<LocalCategoriesView>("/localCategoriesView");
    ASSERT_NE(categories, nullptr);
    categories->controller()->goToAddCategories();
    auto *addCategory = page<LocalCategoriesAdd>();
    ASSERT_NE(addCategory, nullptr);
    addCategory->controller()->nameAr->setText("حلويات");
    addCategory->controller()->nameEn->setText("Sweets");
    addCategory->controller()->addCategories();
    waitUntil([] { return Router::instance().currentRoute() == "/localCategoriesView"; });
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localHome", "/localCategoriesView"}));
    EXPECT_EQ(page<LocalCategoriesView>(), categories);
    waitUntil([&] { return categories->controller()->allCategories.size() == 2u; });
    EXPECT_EQ(categories->controller()->allCategories.size(), 2u);
    shot("counter_03_categories_after_add");
    EXPECT_TRUE(Router::instance().back());
    EXPECT_EQ(Router::instance().currentRoute(), "/localHome");
}

// What a switch of the settings screen shows for an unset option is what the item
// screens do with it; a unit price keeps its cents when the cards are rebuilt; the price
// and discount fields refuse what they cannot hold.
TEST_F(Counter, OptionsPricesAndNumberFields)
{
    signIn();
    db.addCategory("مشروبات", "Drinks");
    auto *settings = fromHome<LocalSettings>("/localSettings");
    ASSERT_NE(settings, nullptr);
    auto toggle = [&](const char *key) {
        return settings->findChild<SettingsSwitch *>(QStringLiteral("switch:") + key);
    };
    for (const char *key : {"show_images", "use_barcode", "use_units", "use_additions"}) {
        ASSERT_NE(toggle(key), nullptr) << key;
        EXPECT_FALSE(toggle(key)->isChecked()) << key;
    }
    auto *add = fromHome<LocalItemsAdd>("/localItemsAdd");
    ASSERT_NE(add, nullptr);
    for (const char *heading : {"150", "445", "166"})
        EXPECT_FALSE(showsText(add, trKey(heading))) << heading;

    // Units switched on in the settings: the form asks for them, with fixed prices.
    settings = fromHome<LocalSettings>("/localSettings");
    toggle("use_units")->click();
    // The fixed-price switch shows once units are on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle("use_fixed_price") != nullptr; }, 10000));
    toggle("use_fixed_price")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return db.store().getBool("use_fixed_price") == true; }, 10000));
    EXPECT_EQ(db.store().getBool("use_units"), true);
    EXPECT_EQ(db.store().getBool("use_fixed_price"), true);
    add = fromHome<LocalItemsAdd>("/localItemsAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(showsText(add, trKey("150")));
    add->controller()->addUnit();
    auto priceField = [&] {
        for (CustomTextForm *f : add->findChildren<CustomTextForm *>())
            if (f->accessibleName() == trKey("156"))
                return qobject_cast<QLineEdit *>(f->editor());
        return static_cast<QLineEdit *>(nullptr);
    };
    ASSERT_NE(priceField(), nullptr);
    priceField()->selectAll();
    QTest::keyClicks(priceField(), "7.25abc-");
    EXPECT_EQ(priceField()->text(), "7.25");
    EXPECT_EQ(add->controller()->unitRows[0].value("unit_price", 0.0), 7.25);
    add->controller()->addUnit();   // the cards are built again
    ASSERT_NE(priceField(), nullptr);
    EXPECT_EQ(priceField()->text(), "7.25");
    shot("counter_04_unit_price");

    // The discount of the sales screen takes a positive number (one above 100 stays in view
    // and is refused in words), the tax a positive number.
    auto *sale = fromHome<LocalSalesInvoiceAdd>("/localSalesInvoiceAdd");
    ASSERT_NE(sale, nullptr);
    QLineEdit *discount = sale->bottomBar()->discountField();
    QLineEdit *tax = sale->bottomBar()->taxField();
    struct Case {
        QLineEdit *field;
        const char *typed, *kept;
    };
    for (const Case &c : {Case{discount, "-5", "5"}, Case{discount, "150", "150"}, Case{discount, "12.5x", "12.5"},
                          Case{discount, "100", "100"}, Case{tax, "-1a5", "15"}}) {
        c.field->clear();
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.kept) << c.typed;
    }
    shot("counter_05_sale_fields");
}

class FirstStart : public Counter {
protected:
    FirstStart() : Counter(TempDatabase::Admin::NotConfigured) {}
};

// A first administrator password that is too short says so under its field and in a
// message; a repetition that differs says so under the repetition.
TEST_F(FirstStart, ATooShortPasswordShowsItsOwnMessage)
{
    auto *login = page<LocalLogin>();
    // The file is read on the database worker.
    waitUntil([&] { return !login->firstAdministratorPart()->isHidden(); });
    ASSERT_FALSE(login->firstAdministratorPart()->isHidden());
    auto errorOf = [](CustomTextFormAuth *f) {
        for (QLabel *l : f->findChildren<QLabel *>())
            if (l->isVisibleTo(f) && l->styleSheet().contains("E53935"))
                return l->text();
        return QString();
    };
    login->newPasswordField()->field()->setText("abc");
    login->repeatPasswordField()->field()->setText("abc");
    login->saveAdministratorButton()->click();
    const QString tooShort = lengthAtLeastText(5);
    EXPECT_EQ(errorOf(login->newPasswordField()), tooShort);
    EXPECT_EQ(errorOf(login->repeatPasswordField()), QString());
    waitUntil([&] { return snack() == tooShort; });
    EXPECT_EQ(snack(), tooShort);
    shot("counter_06_short_password");

    login->newPasswordField()->field()->setText("shop-admin-1");
    login->repeatPasswordField()->field()->setText("shop-admin-2");
    login->saveAdministratorButton()->click();
    EXPECT_EQ(errorOf(login->newPasswordField()), QString());
    EXPECT_FALSE(errorOf(login->repeatPasswordField()).isEmpty());
    EXPECT_EQ(db.count("myadmin"), 0);
}

} // namespace
