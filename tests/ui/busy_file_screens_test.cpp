#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "controller/local_controller/local_party/party_list.h"
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "core/localization/my_translation.h"
#include "core/services/database_thread.h"
#include "core/services/sqlite_service.h"
#include "core/shared/top_menu_table.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/company_info/local_company_info_screens.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "screen/local_screen/local_returns/local_returns_invoice_view.h"
#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "screen/local_screen/local_stock/local_stock_view.h"
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "screen/local_screen/items/local_items_view.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "screen/local_screen/managers/local_managers_screens.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_add.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "core/local_reports_fixture.h"
#include "platform/clock.h"
#include "platform/print_service.h"
#include "support/report_screen_texts.h"
#include "support/screen_shop.h"
#include "support/busy_wait_passes.h"
#include "support/counter_day.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/purchase_invoices_fixture.h"
#include "support/sales_invoices_fixture.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/overlay_layer.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QChartView>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// Another program (a second window, a backup tool, a copy) holding the shop's file with
// a write under way: no connection of this program may read it meanwhile.
class HeldFile {
public:
    explicit HeldFile(const QString &file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    ~HeldFile()
    {
        release();
        sqlite3_close(m_db);
    }
    void release()
    {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db = nullptr;
};

// The texts a person sees on the screen.
QStringList seenTexts(QWidget *screen)
{
    QStringList out;
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisibleTo(screen) && !label->text().isEmpty())
            out << label->text();
    return out;
}

// One list screen of the top menu over a shop with five records of its own.
struct ListScreen {
    const char *name;
    std::function<void(TempDatabase &)> fiveRecords;
    std::function<QWidget *(QWidget *parent)> open;
    std::function<bool(QWidget *)> reading;    // the screen's read is still out
    std::function<int(QWidget *)> shown;       // the records the screen shows
    QStringList emptyTexts;                    // what the screen says of a shop with none
};

std::vector<ListScreen> listScreens()
{
    auto salesOf = [](QWidget *w) { return static_cast<LocalSalesInvoiceView *>(w)->controller(); };
    auto purchasesOf = [](QWidget *w) { return static_cast<LocalPurchasesInvoiceView *>(w)->controller(); };
    auto categoriesOf = [](QWidget *w) { return static_cast<LocalCategoriesView *>(w)->controller(); };
    auto itemsOf = [](QWidget *w) { return static_cast<LocalItemsView *>(w)->controller(); };
    auto expensesOf = [](QWidget *w) { return static_cast<LocalExpensesView *>(w)->controller(); };
    auto stockOf = [](QWidget *w) { return static_cast<LocalStockView *>(w)->controller(); };
    auto employeesOf = [](QWidget *w) { return static_cast<LocalEmployeesView *>(w)->controller(); };
    auto returnsOf = [](QWidget *w) { return static_cast<LocalReturnsInvoiceView *>(w)->controller(); };
    auto closingsOf = [](QWidget *w) { return static_cast<LocalClosuresHistoryView *>(w)->controller(); };
    auto salariesOf = [](QWidget *w) { return static_cast<LocalSalaryManagementView *>(w)->controller(); };
    auto warehouseOf = [](QWidget *w) { return static_cast<LocalWarehouseView *>(w)->controller(); };
    auto partiesOf = [](QWidget *w) { return static_cast<LocalPartyListView *>(w)->controller(); };
    auto managersOf = [](QWidget *w) { return static_cast<LocalManagersView *>(w)->controller(); };
    auto companyOf = [](QWidget *w) { return static_cast<LocalCompanyInfoView *>(w)->controller(); };
    return {
        {"sales invoices",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                               "selected_payment_method, selected_network_or_cash_payment, created_at) "
                               "VALUES (10, 0, 0, 10, 'cash', 'cash_payment', '2024-05-20T10:00:00')");
         },
         [](QWidget *parent) { return new LocalSalesInvoiceView(parent); },
         [salesOf](QWidget *w) { return salesOf(w)->statusRequest() == StatusRequest::loading || salesOf(w)->readingInvoice(); },
         [salesOf](QWidget *w) { return salesOf(w)->filteredCount(); },
         {trKey("215"), trKey("245")}},
        {"purchase invoices",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                               "selected_payment_method, created_at) VALUES (10, 0, 0, 10, 'cash', '2024-05-20T10:00:00')");
         },
         [](QWidget *parent) { return new LocalPurchasesInvoiceView(parent); },
         [purchasesOf](QWidget *w) {
             return purchasesOf(w)->statusRequest() == StatusRequest::loading || purchasesOf(w)->readingInvoice();
         },
         [purchasesOf](QWidget *w) { return purchasesOf(w)->filteredCount(); },
         {trKey("215"), trKey("245")}},
        {"categories",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.addCategory(QStringLiteral("فئة %1").arg(i), QStringLiteral("Category %1").arg(i));
         },
         [](QWidget *parent) { return new LocalCategoriesView(parent); },
         [categoriesOf](QWidget *w) { return categoriesOf(w)->statusRequest == StatusRequest::loading; },
         [categoriesOf](QWidget *w) { return int(categoriesOf(w)->shownCategories.size()); },
         {trKey("46")}},
        {"items",
         [](TempDatabase &t) {
             const qint64 category = t.addCategory();
             for (int i = 0; i < 5; ++i)
                 t.addItem(category, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i));
         },
         [](QWidget *parent) { return new LocalItemsView(parent); },
         [itemsOf](QWidget *w) { return itemsOf(w)->statusRequest == StatusRequest::loading; },
         [itemsOf](QWidget *w) { return int(itemsOf(w)->shownItems.size()); },
         {trKey("46")}},
        {"expenses",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, "
                               "expense_date) VALUES ('Rent', '', '10', 'Rent', '2024-05-20')");
         },
         [](QWidget *parent) { return new LocalExpensesView(parent); },
         [expensesOf](QWidget *w) { return expensesOf(w)->statusRequest == StatusRequest::loading; },
         [expensesOf](QWidget *w) { return int(expensesOf(w)->filteredExpenses.size()); },
         {trKey("46")}},
        {"stock",
         [](TempDatabase &t) {
             const qint64 category = t.addCategory();
             for (int i = 0; i < 5; ++i)
                 t.addStock(t.addItem(category, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i)),
                            QStringLiteral("Piece"), 3);
         },
         [](QWidget *parent) { return new LocalStockView(parent); },
         [stockOf](QWidget *w) { return stockOf(w)->statusRequest == StatusRequest::loading; },
         [stockOf](QWidget *w) { return int(stockOf(w)->displayedStock.size()); },
         {trKey("46")}},
        {"employees",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) VALUES (?, 'سالم', 'Salem', 3000)",
                               {QStringLiteral("E%1").arg(i)});
         },
         [](QWidget *parent) { return new LocalEmployeesView(parent); },
         [employeesOf](QWidget *w) { return employeesOf(w)->statusRequest == StatusRequest::loading; },
         [employeesOf](QWidget *w) { return int(employeesOf(w)->employees.size()); },
         {trKey("46")}},
        {"sales returns",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.addSalesReturn();
         },
         [](QWidget *parent) { return new LocalReturnsSalesInvoiceView(parent); },
         [returnsOf](QWidget *w) { return returnsOf(w)->isBusy(); },
         [returnsOf](QWidget *w) { return int(returnsOf(w)->filteredReturns().count()); },
         {trKey("569"), trKey("571")}},
        {"closings",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO cashier_closures (cashier_name, user_id, shift_start_date, shift_end_date) "
                               "VALUES ('Admin', 1, '2024-05-20T08:00:00.000', '2024-05-20T09:00:00.000')");
         },
         [](QWidget *parent) {
             // The closings are read when the filters are applied.
             auto *view = new LocalClosuresHistoryView(parent);
             view->controller()->applyFilters();
             return view;
         },
         [closingsOf](QWidget *w) {
             const StatusRequest status = closingsOf(w)->statusRequest;
             return status == StatusRequest::loading || status == StatusRequest::none;
         },
         [closingsOf](QWidget *w) { return int(closingsOf(w)->closures.size()); },
         {trKey("46"), trKey("1485")}},
        {"salaries",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i) {
                 const qint64 employee = t.db().insert(
                     "INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) VALUES (?, 'سالم', 'Salem', 2000)",
                     {QStringLiteral("E%1").arg(i)});
                 t.db().insert("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year, "
                               "payment_status, paid_amount, remaining_balance) VALUES (?, 2000, 2000, 5, 2024, 'pending', 0, 2000)",
                               {employee});
             }
         },
         [](QWidget *parent) { return new LocalSalaryManagementView(parent); },
         [salariesOf](QWidget *w) {
             const StatusRequest status = salariesOf(w)->statusRequest;
             return status == StatusRequest::loading || status == StatusRequest::none;
         },
         [salariesOf](QWidget *w) { return int(salariesOf(w)->filteredSalaries.size()); },
         {trKey("46")}},
        {"warehouse",
         [](TempDatabase &t) {
             const qint64 c = t.db().insert("INSERT INTO warehouse_categories (name_ar, name_en, prefix, is_active, sort_order) "
                                            "VALUES ('خام', 'Raw', 'RAW', 1, 1)");
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO warehouse_items (code, name_ar, name_en, category_id, created_at) "
                               "VALUES (?, 'دقيق', 'Flour', ?, '2024-05-01')",
                               {QStringLiteral("RAW-000%1").arg(i), c});
         },
         [](QWidget *parent) { return new LocalWarehouseView(parent); },
         [warehouseOf](QWidget *w) {
             const StatusRequest status = warehouseOf(w)->statusRequest;
             return status == StatusRequest::loading || status == StatusRequest::none;
         },
         [warehouseOf](QWidget *w) { return int(warehouseOf(w)->filteredItems.size()); },
         {trKey("1600"), trKey("1601")}},
        {"customers",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.addCustomer(QStringLiteral("Customer %1").arg(i));
         },
         [](QWidget *parent) { return new LocalCustomersView(parent); },
         [partiesOf](QWidget *w) { return partiesOf(w)->statusRequest == StatusRequest::loading; },
         [partiesOf](QWidget *w) { return int(partiesOf(w)->rows().size()); },
         {trKey("46")}},
        {"suppliers",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.addSupplier(QStringLiteral("Supplier %1").arg(i));
         },
         [](QWidget *parent) { return new LocalSupplierView(parent); },
         [partiesOf](QWidget *w) { return partiesOf(w)->statusRequest == StatusRequest::loading; },
         [partiesOf](QWidget *w) { return int(partiesOf(w)->rows().size()); },
         {trKey("46")}},
        {"managers",
         [](TempDatabase &t) {
             for (int i = 0; i < 4; ++i)
                 t.db().insert("INSERT INTO myadmin (user_name, name, password, user_type) VALUES (?, ?, 'x', 'cashier')",
                               {QStringLiteral("cashier%1").arg(i), QStringLiteral("Cashier %1").arg(i)});
         },
         [](QWidget *parent) { return new LocalManagersView(parent); },
         [managersOf](QWidget *w) { return managersOf(w)->statusRequest == StatusRequest::loading; },
         [managersOf](QWidget *w) { return int(managersOf(w)->shownManagers.size()); },
         {trKey("46")}},
        {"company information",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                               "VALUES ('متجر', 'Shop', 'Riyadh', '0110000000', '7', '300000000000003', 'shop@example.sa', '')");
         },
         [](QWidget *parent) { return new LocalCompanyInfoView(parent); },
         [companyOf](QWidget *w) { return companyOf(w)->statusRequest == StatusRequest::loading; },
         [companyOf](QWidget *w) { return int(companyOf(w)->records.size()); },
         {trKey("355"), trKey("356")}},
    };
}

} // namespace

// A list screen opened while another program holds the shop's file says, in the screen's
// language, that its records could not be read, never that the shop has none; once the
// file is free, "Read again" shows the five records.
TEST(BusyFileScreens, AListThatCouldNotBeReadSaysSoAndReadsAgain)
{
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const ListScreen &screen : listScreens()) {
            SCOPED_TRACE(std::string(screen.name) + ", " + language);
            SavedSales shop;
            screen.fiveRecords(shop.t);
            const BusyWaitPasses passing;
            auto held = std::make_unique<HeldFile>(shop.t.file());
            QWidget window;
            window.resize(1280, 900);
            auto *layout = new QVBoxLayout(&window);
            QWidget *view = screen.open(&window);
            layout->addWidget(view);
            window.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view); }, 10000));
            QApplication::processEvents();

            auto *overlay = view->findChild<HandlingDataView *>();
            ASSERT_NE(overlay, nullptr);
            ASSERT_NE(overlay->failureLabel(), nullptr);
            EXPECT_EQ(overlay->failureLabel()->text(), trKey("read_failed"));
            EXPECT_EQ(overlay->noDataLabel(), nullptr);
            const QStringList seen = seenTexts(view);
            EXPECT_TRUE(seen.contains(trKey("read_failed"))) << seen.join(QLatin1Char('|')).toStdString();
            for (const QString &empty : screen.emptyTexts)
                EXPECT_FALSE(seen.contains(empty)) << empty.toStdString();
            QPushButton *again = overlay->readAgainButton();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), trKey("read_again"));

            held.reset();
            QTest::mouseClick(again, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(view) >= 5 && !screen.reading(view); }, 10000));
            QApplication::processEvents();
            EXPECT_EQ(overlay->failureLabel(), nullptr);
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// The e-invoicing banner of the sales screen counts the documents waiting for the
// authority on the database worker; a count that could not be read says so, in the
// screen's language, with Read again, never that nothing waits.
TEST(BusyFileScreens, ThePendingInvoicesBannerSaysItsCountCouldNotBeReadAndReadsAgain)
{
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        SavedSales shop;
        for (int i = 0; i < 2; ++i)
            shop.t.db().insert("INSERT INTO zatca_queue (invoiceId, status, retryCount, createdAt) "
                               "VALUES ('7', 'pending', 0, '2024-05-20T10:00:00')");
        const BusyWaitPasses passing;
        auto held = std::make_unique<HeldFile>(shop.t.file());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *banner = new ZatcaPendingInvoicesWidget(&window);
        layout->addWidget(banner);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->reading(); }, 10000));

        EXPECT_TRUE(banner->isVisibleTo(&window));
        EXPECT_EQ(banner->countText()->text(), trKey("read_failed"));
        EXPECT_FALSE(banner->resendButton()->isVisibleTo(&window));
        ASSERT_TRUE(banner->readAgainButton()->isVisibleTo(&window));
        EXPECT_EQ(banner->readAgainButton()->text(), trKey("read_again"));

        held.reset();
        QTest::mouseClick(banner->readAgainButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return banner->shownCount() == 2 && !banner->reading(); }, 10000));
        EXPECT_EQ(banner->countText()->text(), trKey("1643") + QStringLiteral(" : 2"));
        EXPECT_TRUE(banner->resendButton()->isVisibleTo(&window));
        EXPECT_FALSE(banner->readAgainButton()->isVisibleTo(&window));
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

namespace {

// What SQLite work the interface thread does while it is watched, and where.
class InterfaceThreadWork {
public:
    InterfaceThreadWork()
    {
        database_thread::watch([this](std::string_view what) {
            m_seen << QStringLiteral("%1: %2").arg(m_where, QString::fromUtf8(what.data(), qsizetype(what.size())).simplified().left(80));
            if (qEnvironmentVariableIsSet("BUSY_STACKS"))
                std::fprintf(stderr, "STACK %s\n%s\n", qPrintable(m_seen.back()), qPrintable(console::currentStack()));
        });
    }
    ~InterfaceThreadWork() { database_thread::watch(nullptr); }
    void at(const QString &where) { m_where = where; }
    const QStringList &seen() const { return m_seen; }

private:
    QString m_where;
    QStringList m_seen;
};

// Lets the screen's reads come back, as a person waits for the rows.
void settle(int ms = 400)
{
    for (int waited = 0; waited < ms; waited += 20) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

// While another program holds the shop's file, the window never waits for it: opening
// the program's first screen, signing in (which says the file is busy) and opening every
// screen of the top menu leave every SQLite statement to the database worker.
TEST(BusyFileScreens, StartSignInAndEveryTopMenuScreenLeaveTheFileToTheDatabaseWorker)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    t.store().setString("mode", "local");
    t.store().setString("local_step", "1");
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    window.resize(1280, 800);
    window.show();
    SqliteService::close();   // the first screen opens the file, as at start
    const BusyWaitPasses passing;
    HeldFile held(t.file());
    InterfaceThreadWork work;

    work.at(QStringLiteral("start"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localLogin")));
    auto *login = qobject_cast<LocalLogin *>(Router::instance().currentPage());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("database_locked"));

    work.at(QStringLiteral("sign-in"));
    login->userNameField()->field()->setText(QStringLiteral("admin"));
    login->passwordField()->field()->setText(QString::fromLatin1(TempDatabase::kAdminPassword));
    dialogs.snacks.clear();
    login->loginButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("database_locked"));

    // Signed in as the administrator: every screen of the menu is open to them.
    t.store().setString("id", "1");
    t.store().setString("userType", "admin");
    t.store().setString("local_step", "2");
    for (const TopMenuGroup &group : top_menu::localGroups(true)) {
        for (const TopMenuEntry &entry : group.entries) {
            work.at(entry.route);
            Router::instance().clearAllAndOpen(entry.route);
            settle();
        }
    }
    EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
    Router::instance().clearPages();
    QApplication::processEvents();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage(QString());
}

// An administration screen opened while another program holds the file asks for the
// signed-in user's record on the database worker: the window does not wait, the user is
// told the record could not be read (not that they may not open it), and once the file
// is free the same screen opens.
TEST(BusyFileScreens, AnAdministrationScreenReadsTheUsersRecordOnTheDatabaseWorker)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    installAdminRouteGuard(Router::instance());
    window.resize(1280, 800);
    window.show();
    const QString managers = QStringLiteral("/localViewManagers");
    {
        const BusyWaitPasses passing;
        HeldFile held(t.file());
        InterfaceThreadWork work;
        work.at(managers);
        Router::instance().clearAllAndOpen(managers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
        settle();
        EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(Router::instance().currentRoute(), managers);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_TRUE(dialogs.snacks.back().message.startsWith(trKey("admin_access_unreadable")))
            << dialogs.snacks.back().message.toStdString();
    }
    Router::instance().clearAllAndOpen(managers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Router::instance().currentRoute() == managers; }, 10000));
    Router::instance().clearPages();
    Router::instance().setAccessCheck({});
    QApplication::processEvents();
    Registry::instance().clear();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage(QString());
}

// Online keeps the station's own records in the same file (the e-invoicing settings, its
// queue and log): while another program holds it, opening the sign-in, signing in and
// opening every screen of the Online menu leave every statement to the database worker.
TEST(BusyFileScreens, OnlineStartSignInAndEveryTopMenuScreenLeaveTheFileToTheDatabaseWorker)
{
    TempDatabase t;
    LoopbackServer server;
    online_walk::answerEveryList(server);
    server.reply("/api/auth/login.php",
                 {.body = R"({"status":"success","data":{"id":1,"user_name":"admin","name":"Amina","user_type":"admin"}})"});
    connectToLoopback(server);
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    t.store().setString("mode", "online");
    t.store().setString("online_step", "1");
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    window.resize(1280, 800);
    window.show();
    SqliteService::close();
    const BusyWaitPasses passing;
    HeldFile held(t.file());
    InterfaceThreadWork work;

    work.at(QStringLiteral("start"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/onlineLogin")));
    auto *login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
    ASSERT_NE(login, nullptr);
    settle();
    work.at(QStringLiteral("sign-in"));
    login->userNameField()->field()->setText(QStringLiteral("admin"));
    login->passwordField()->field()->setText(QStringLiteral("admin-pass"));
    login->loginButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Router::instance().currentRoute() == QLatin1String("/onlineHome"); }, 10000));
    settle();

    t.store().setString("selected_branch_id", "3");
    for (const TopMenuGroup &group : top_menu::onlineGroups(true)) {
        for (const TopMenuEntry &entry : group.entries) {
            work.at(entry.route);
            Router::instance().clearAllAndOpen(entry.route);
            settle();
        }
    }
    EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
    Router::instance().clearPages();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Translator::instance().setLanguage(QString());
    Registry::instance().clear();
    Dialogs::install(nullptr);
}


namespace {

// What a person does on a list once it has shown its rows.
struct ListAction {
    const char *name;
    std::function<void(QWidget *page)> act;
};

std::vector<ListAction> listActions()
{
    return {
        {"search", [](QWidget *page) {
             for (QLineEdit *field : page->findChildren<QLineEdit *>()) {
                 if (!field->isVisibleTo(page) || field->isReadOnly() || !field->isEnabled())
                     continue;
                 QTest::keyClicks(field, QStringLiteral("1"));
                 QTest::keyClick(field, Qt::Key_Return);
             }
         }},
        {"filter", [](QWidget *page) {
             for (QComboBox *box : page->findChildren<QComboBox *>())
                 if (box->isVisibleTo(page) && box->isEnabled() && box->count() > 1)
                     box->setCurrentIndex(box->count() - 1);
         }},
        {"details", [](QWidget *page) {
             for (QAbstractItemView *view : page->findChildren<QAbstractItemView *>()) {
                 if (!view->isVisibleTo(page) || !view->model() || view->model()->rowCount() == 0)
                     continue;
                 const QModelIndex first = view->model()->index(0, 0);
                 view->setCurrentIndex(first);
                 Q_EMIT view->clicked(first);
                 Q_EMIT view->doubleClicked(first);
             }
         }},
    };
}

} // namespace

// After a list has shown the shop's records, what a person does on it (searching,
// filtering, opening a record's details) while another program holds the file leaves
// every statement to the database worker too.
TEST(BusyFileScreens, WhatIsDoneOnAListLeavesTheFileToTheDatabaseWorker)
{
    TempDatabase t;
    counter_day::KeepsLanguage keeps;
    ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    window.resize(1280, 800);
    window.show();
    const BusyWaitPasses passing;
    QStringList seen;
    for (const TopMenuGroup &group : top_menu::localGroups(true)) {
        for (const TopMenuEntry &entry : group.entries) {
            if (entry.route.endsWith(QLatin1String("Add")))
                continue;   // forms, not lists
            for (const ListAction &action : listActions()) {
                Router::instance().clearAllAndOpen(entry.route);
                settle();
                QWidget *page = Router::instance().currentPage();
                ASSERT_NE(page, nullptr) << entry.route.toStdString();
                HeldFile held(t.file());
                InterfaceThreadWork work;
                work.at(entry.route + QLatin1Char(' ') + QLatin1String(action.name));
                action.act(page);
                settle(200);
                seen << work.seen();
            }
        }
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    Router::instance().clearPages();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::install(nullptr);
}

namespace {

// The twelve reports of the reports screen by the group that shows them, and what the
// shop's figures show once read: February's of the walked shop (Local), March's of the
// business server (Online).
struct ReportGroup {
    int index;
    std::vector<const char *> reports;
    std::vector<const char *> localFigures, onlineFigures;
};

const std::vector<ReportGroup> &reportGroups()
{
    static const std::vector<ReportGroup> groups{
        {0, {"profit_loss", "expenses", "sales", "purchases"}, {"580.00", "430.00", "680.00", "Nile", "Flour"},
         {"1420.50", "550.00", "1500.50", "March rent", "Flour"}},
        {1, {"cash_flow", "inventory", "top_selling"}, {"979.00", "700.00", "Cake"}, {"1160.00", "700.00", "Cake"}},
        {2, {"customers", "suppliers"}, {"Ali", "460.00", "Nile"}, {"Sara", "1001.00", "Delta"}},
        {3, {"returns", "tax", "employee_performance"}, {"90.00", "40.00"}, {"Damaged", "1200.50", "Salem"}},
    };
    return groups;
}

// The views of a group that say their report could not be read.
std::vector<HandlingDataView *> failedReports(QWidget *group)
{
    std::vector<HandlingDataView *> out;
    for (HandlingDataView *overlay : group->findChildren<HandlingDataView *>())
        if (overlay->isVisibleTo(group) && overlay->failureLabel())
            out.push_back(overlay);
    return out;
}

} // namespace

// A report opened while another program holds the shop's file (Local) or while the
// business server fails (Online) shows no figures at all, not zeros a shop would read
// as nothing sold: each says, in the screen's language, that it could not be read, with
// Read again, and is not printed. Once the file is free or the server answers, Read
// again shows the real figures.
TEST(BusyFileScreens, AReportThatCouldNotBeReadShowsNoFiguresAndReadsAgain)
{
    for (const bool online : {false, true}) {
        for (const char *language : {"en", "ar"}) {
            SCOPED_TRACE(std::string(online ? "Online, " : "Local, ") + language);
            screen_test::ScreenShop shop(QString::fromLatin1(language));
            FixedClock clock{online ? QDateTime(QDate(2026, 3, 15), QTime(9, 5)) : QDateTime(QDate(2025, 2, 15), QTime(9, 5))};
            Clock::install(&clock);
            RecordingPrintService printer;
            PrintService::install(&printer);
            LoopbackServer server;
            const BusyWaitPasses passing;
            std::unique_ptr<HeldFile> held;
            if (online) {
                connectToLoopback(server);
                shop.t.store().setString("id", "12");
                shop.t.store().setString("selected_branch_id", "2");
                server.reply("/api/managers/viewmanagers.php",
                             online_test::ok(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2}])"));
                server.reply("/api/branches/viewbranches.php",
                             online_test::ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"}])"));
                server.reply("/api/company_info/viewcompanyinfo.php",
                             online_test::ok(R"([{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","logo":""}])"));
                for (const auto &[key, file] : online_reports_fixture::kReportFiles)
                    server.reply(online_reports_fixture::pathOf(file), {500, "Internal Server Error", "text/html"});
                server.reply(online_reports_fixture::pathOf("salaries"), {500, "Internal Server Error", "text/html"});
            } else {
                reports_fixture::seedFebruary(shop.t);
                held = std::make_unique<HeldFile>(shop.t.file());
            }
            std::unique_ptr<QWidget> screen;
            LocalFinancialReportsControllerImp *c = nullptr;
            FinancialReportsBody *body = nullptr;
            if (online) {
                auto *view = new OnlineFinancialReportsView;
                screen.reset(view);
                c = view->controller();
                body = view->body();
            } else {
                auto *view = new LocalFinancialReportsView;
                screen.reset(view);
                c = view->controller();
                body = view->body();
            }
            screen->resize(1280, 900);
            screen->show();
            const auto settled = [&] {
                return c->statusRequest != StatusRequest::loading && !body->groupBuilding();
            };
            const auto loaded = [&](const char *key) {
                const StatusRequest s = c->loaded(QString::fromLatin1(key)).status;
                return s != StatusRequest::none && s != StatusRequest::loading && settled();
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded("salaries"); }, 30000));
            body->updateButton()->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded("employee_performance"); }, 30000));
            const auto showGroup = [&](int index) {
                c->changeTab(index);
                QApplication::processEvents();
                EXPECT_TRUE(QTest::qWaitFor(settled, 30000));
                return body->groupBody();
            };

            for (const ReportGroup &group : reportGroups()) {
                SCOPED_TRACE(group.index);
                QWidget *shown = showGroup(group.index);
                const auto failed = failedReports(shown);
                EXPECT_EQ(failed.size(), group.reports.size());
                for (HandlingDataView *report : failed) {
                    EXPECT_EQ(report->failureLabel()->text(), trKey("read_failed"));
                    ASSERT_NE(report->readAgainButton(), nullptr);
                    EXPECT_EQ(report->readAgainButton()->text(), trKey("read_again"));
                    // Where a person sees and reaches it.
                    EXPECT_TRUE(report->rect().contains(report->readAgainButton()->geometry()))
                        << report->height() << " " << report->readAgainButton()->geometry().bottom();
                }
                const QString texts = screen_test::textsOf(shown);
                EXPECT_FALSE(texts.contains(QStringLiteral("0.00"))) << texts.toStdString();
                EXPECT_TRUE(shown->findChildren<QChartView *>().isEmpty());
                // Printed, a report that cannot be read is refused in words, never printed as zeros.
                for (const char *key : group.reports) {
                    shop.dialogs.snacks.clear();
                    for (QAction *entry : body->printMenu()->actions())
                        if (entry->data().toString() == QLatin1String(key))
                            entry->trigger();
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isPrinting && settled(); }, 30000));
                    EXPECT_TRUE(printer.jobs.empty()) << key;
                    ASSERT_FALSE(shop.dialogs.snacks.empty()) << key;
                    EXPECT_EQ(shop.dialogs.snacks.back().message, trKey("1012")) << key;
                }
            }

            held.reset();
            for (const auto &[key, file] : online_reports_fixture::kReportFiles)
                server.reply(online_reports_fixture::pathOf(file),
                             {200, online_reports_fixture::success(online_reports_fixture::kReplies.at(QString::fromLatin1(key)))});
            for (const ReportGroup &group : reportGroups()) {
                SCOPED_TRACE(group.index);
                QWidget *shown = showGroup(group.index);
                for (std::size_t left = group.reports.size(); left > 0; --left) {
                    const auto failed = failedReports(shown);
                    ASSERT_EQ(failed.size(), left);
                    failed.front()->readAgainButton()->click();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && failedReports(body->groupBody()).size() < left; }, 30000));
                    shown = body->groupBody();
                }
                for (const char *key : group.reports)
                    EXPECT_EQ(c->loaded(QString::fromLatin1(key)).status, StatusRequest::success) << key;
                const QString texts = screen_test::textsOf(shown);
                for (const char *figure : online ? group.onlineFigures : group.localFigures)
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(figure))) << figure << "\n" << texts.toStdString();
            }
            screen.reset();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            PrintService::install(nullptr);
            Clock::install(nullptr);
        }
    }
}

namespace {

// A form that reads the shop's catalogue on opening: the items it offers and the
// categories over them, under the status overlay of its items. Online it reads the
// server's lists at these paths.
struct CatalogueForm {
    const char *name;
    std::function<QWidget *(QWidget *parent)> open;
    std::vector<const char *> lists;   // none: the shop's own file
    int items, categories;             // what the shop holds
    const char *barcode;               // of one of its items
};

LocalPurchasesInvoiceAddControllerImp *purchasePicker()
{
    return Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
}

LocalSalesInvoiceAddControllerImp *salesPicker()
{
    return Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
}

std::vector<CatalogueForm> catalogueForms()
{
    return {
        {"create a purchase invoice", [](QWidget *parent) { return new LocalPurchasesInvoiceAdd(parent); }, {}, 5, 2, "6281000000011"},
        {"create a sales invoice", [](QWidget *parent) { return new LocalSalesInvoiceAdd(parent); }, {}, 5, 2, "6281000000011"},
        {"online create a purchase invoice", [](QWidget *parent) { return new OnlinePurchasesInvoiceAdd(parent); },
         {"/api/purchases_invoice/viewinvoicecategories.php", "/api/purchases_invoice/viewallinvoiceitems.php"}, 2, 1, "6221234567890"},
        {"online create a sales invoice", [](QWidget *parent) { return new OnlineSalesInvoiceAdd(parent); },
         {"/api/sales_invoice/viewinvoicecategories.php", "/api/sales_invoice/viewallinvoiceitems.php"}, 2, 1, "6221234567890"},
    };
}

// What the screen reads of its picker, the purchase one or the sales one.
struct PickerState {
    bool reading;
    int items, categories;
};

PickerState pickerState()
{
    const auto state = [](auto *picker) {
        const StatusRequest s = picker->statusRequest();
        return PickerState{s == StatusRequest::loading || s == StatusRequest::none || picker->readingCatalogue(),
                           int(picker->shownItems().size()), int(picker->categories().size())};
    };
    if (auto *purchases = purchasePicker())
        return state(purchases);
    return state(salesPicker());
}

// The shop a form reads, from its own file or from the server, and what makes those
// reads fail (another program holds the file; the server answers 500) and answer again.
struct FormShop {
    explicit FormShop(const CatalogueForm &form) : online(!form.lists.empty()), lists(form.lists)
    {
        Translator::instance().setTables(MyTranslation::keys());
        if (online) {
            connectToLoopback(server);
            online_walk::answerEveryList(server);
            shop.t.store().setString("userType", "admin");
            shop.t.store().setString("selected_branch_id", "3");
            return;
        }
        const qint64 drinks = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        for (int i = 0; i < 5; ++i)
            shop.t.addItem(i < 3 ? shop.category : drinks, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i),
                           QStringLiteral("628100000001%1").arg(i + 1));
    }
    void fail()
    {
        if (!online)
            held = std::make_unique<HeldFile>(shop.t.file());
        for (const char *list : lists)
            server.reply(QString::fromLatin1(list), {500, "Internal Server Error", "text/html"});
    }
    void answer()
    {
        held.reset();
        if (online)
            online_walk::answerEveryList(server);
    }

    SavedSales shop;
    LoopbackServer server;
    BusyWaitPasses passing;
    const bool online;
    const std::vector<const char *> lists;
    std::unique_ptr<HeldFile> held;
};

HandlingDataView *itemsOverlay(QWidget *form)
{
    if (auto *sales = qobject_cast<LocalSalesInvoiceAdd *>(form))
        return sales->itemsLayout()->itemsOverlay();
    for (HandlingDataView *overlay : form->findChildren<HandlingDataView *>())
        if (overlay->content() == static_cast<LocalPurchasesInvoiceAdd *>(form)->itemList())
            return overlay;
    return nullptr;
}

} // namespace

// A purchase or sales form opened while another program holds the shop's file (Local) or
// while the server fails its lists (Online) says, in the screen's language, that its items
// could not be read, with Read again; once the file is free or the server answers, Read
// again offers the shop's items and categories, each once.
TEST(BusyFileScreens, AFormWhoseItemsCouldNotBeReadSaysSoAndReadsAgain)
{
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const CatalogueForm &form : catalogueForms()) {
            SCOPED_TRACE(std::string(form.name) + ", " + language);
            FormShop shop(form);
            shop.fail();
            QWidget window;
            window.resize(1280, 900);
            auto *layout = new QVBoxLayout(&window);
            QWidget *view = form.open(&window);
            layout->addWidget(view);
            window.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pickerState().reading; }, 10000));
            QApplication::processEvents();

            HandlingDataView *overlay = itemsOverlay(view);
            ASSERT_NE(overlay, nullptr);
            ASSERT_NE(overlay->failureLabel(), nullptr);
            EXPECT_EQ(overlay->failureLabel()->text(), trKey("read_failed"));
            EXPECT_TRUE(seenTexts(view).contains(trKey("read_failed")));
            EXPECT_EQ(overlay->noDataLabel(), nullptr);
            QPushButton *again = overlay->readAgainButton();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), trKey("read_again"));
            EXPECT_TRUE(again->isVisibleTo(view));

            shop.answer();
            QTest::mouseClick(again, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return pickerState().items == form.items && !pickerState().reading; }, 10000));
            QApplication::processEvents();
            EXPECT_EQ(pickerState().categories, form.categories);
            EXPECT_EQ(overlay->failureLabel(), nullptr);
            EXPECT_EQ(overlay->layer(), StatusOverlay::Layer::none);

            // Failing again when "All" is pressed: read again, the same categories.
            shop.fail();
            if (auto *purchases = purchasePicker())
                purchases->showAllItems();
            else
                salesPicker()->showAllItems();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pickerState().reading; }, 10000));
            QApplication::processEvents();
            ASSERT_NE(overlay->readAgainButton(), nullptr);
            shop.answer();
            QTest::mouseClick(overlay->readAgainButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay->failureLabel() && !pickerState().reading; }, 10000));
            EXPECT_EQ(pickerState().items, form.items);
            EXPECT_EQ(pickerState().categories, form.categories);
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// A scan while the form's items could not be read says so, never that the code is
// unknown, whether the form shows its items or only the barcode cart; and the scan reads
// them again, so that once the file is free or the server answers, the next scan finds
// its item.
TEST(BusyFileScreens, AScanWhileTheItemsCouldNotBeReadSaysSoAndReadsThemAgain)
{
    for (const CatalogueForm &form : catalogueForms()) {
        for (const bool barcode : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (barcode ? ", barcode cart" : ", item list"));
            FormShop shop(form);
            Translator::instance().setLanguage(QStringLiteral("en"));
            shop.shop.t.store().setBool("use_barcode", barcode);
            shop.fail();
            QWidget window;
            window.resize(1280, 900);
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(form.open(&window));
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pickerState().reading; }, 10000));
            settle(100);

            key_stream::KeyStream keys(&window, key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(QString::fromLatin1(form.barcode));
            settle(100);
            ASSERT_EQ(shop.shop.dialogs.snacks.size(), 1u);
            EXPECT_EQ(shop.shop.dialogs.snacks.back().message, trKey("read_failed"));

            shop.answer();
            keys.scan(QString::fromLatin1(form.barcode));
            ASSERT_TRUE(QTest::qWaitFor([&] { return pickerState().items == form.items && !pickerState().reading; }, 10000));
            settle(100);
            EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
            keys.scan(QString::fromLatin1(form.barcode));
            settle(100);
            // The item was found: its line dialog is open.
            EXPECT_FALSE(OverlayLayer::openLayers(&window).isEmpty());
            for (const auto &said : shop.shop.dialogs.snacks)
                EXPECT_TRUE(said.message == trKey("read_failed")) << said.message.toStdString();
        }
    }
}
