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
#include "screen/local_screen/local_stock/local_stock_adjustments_history_view.h"
#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "screen/local_screen/items/local_items_view.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "screen/local_screen/managers/local_managers_screens.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "support/busy_wait_passes.h"
#include "support/counter_day.h"
#include "support/first_read.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/purchase_invoices_fixture.h"
#include "support/sales_invoices_fixture.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/handling_data_view.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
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
    auto adjustmentsOf = [](QWidget *w) { return static_cast<LocalStockAdjustmentsHistoryView *>(w)->controller(); };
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
        {"stock adjustments",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason) "
                               "VALUES (9001, 3, 5, 2, 'Count')");
         },
         [](QWidget *parent) {
             return new LocalStockAdjustmentsHistoryView({{QStringLiteral("stock_id"), QStringLiteral("9001")}}, parent);
         },
         [adjustmentsOf](QWidget *w) { return adjustmentsOf(w)->statusRequest == StatusRequest::loading; },
         [adjustmentsOf](QWidget *w) { return int(adjustmentsOf(w)->filteredAdjustments.size()); },
         {trKey("46")}},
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
