/*
 * Drives the shop's screens over a database file that another connection holds, whose pages are
 * overwritten or whose tables are gone, and checks what the person is told and whether the
 * interface thread ran any SQLite statement. The usual path is to fill a temporary shop while the
 * file is free, take the file, open or press something, wait on the controller's own state, then
 * free the file and press Read again. Tables of lambdas let one test body walk many screens, forms
 * and presses. Translator, Router, Registry, Dialogs, Clock and PrintService are shared by the
 * whole process, so what a test installs from a local object has to be uninstalled before that
 * object goes.
 */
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
#include "screen/local_screen/items/local_items_add.h"
#include "screen/local_screen/items/local_items_view.h"
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/items/local_add_items_controller.h"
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
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "core/local_reports_fixture.h"
#include "platform/clock.h"
#include "platform/print_service.h"
#include "support/quiet.h"
#include "support/report_screen_texts.h"
#include "support/screen_shop.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"
#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "support/cart_items.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "support/busy_wait_passes.h"
#include "support/counter_day.h"
#include "support/first_read.h"
#include "support/held_file.h"
#include "support/purchase_screen_kit.h"
#include "support/key_stream.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/purchase_invoices_fixture.h"
#include "support/sales_invoices_fixture.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/form_screen_base.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/overlay_layer.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"
#include "controller/local_controller/local_purchases_invoice_controller/purchases_invoices_backend.h"
#include "controller/local_controller/local_sales_invoice_controller/sales_invoices_backend.h"
#include "support/shop_company.h"
#include "support/zatca_authority.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_station.h"
#include "widget/settings/settings_view.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_settings_screen.h"
#include "zatca_settings/zatca_database.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QChartView>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Another program (a second window, a backup tool, a copy) holding the shop's file with
// a write under way: no connection of this program may read it meanwhile.
class HeldFile {
public:
    // Opens a connection of its own beside the program's, without the create flag, so a wrong path
    // is not turned into a new empty file. The lock is asked for once and no busy timeout is set
    // here, so if one of the program's connections is still inside a transaction the BEGIN fails
    // at once and the expectation prints SQLite's message. Build it after the shop's rows are
    // written.
    explicit HeldFile(const QString &file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN EXCLUSIVE takes the lock straight away rather than at the first write, and the
        // UPDATE gives each name its own value back, so a real write is under way while no value
        // changes. sqlite3_exec stops at the first statement that fails, so a BEGIN that was
        // refused is not followed by an UPDATE outside a transaction.
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    ~HeldFile()
    {
        // The transaction is ended before the connection is closed. A test may have called
        // release() already, and the second call then finds nothing to do.
        release();
        sqlite3_close(m_db);
    }
    void release()
    {
        // Autocommit is off between BEGIN and the end of the transaction, so zero here means the
        // hold is still on. ROLLBACK rather than COMMIT leaves the file as it was, and a repeated
        // call does not send a ROLLBACK with no transaction to end.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db = nullptr;
};

// The texts a person sees on the screen.
QStringList seenTexts(QWidget *screen)
{
    // isVisibleTo(screen) asks whether the label would show if the screen did, so a label inside a
    // hidden panel is left out even when it is not hidden itself. Texts of buttons are not
    // collected, which is why the tests ask for the Read again button separately.
    QStringList out;
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisibleTo(screen) && !label->text().isEmpty())
            out << label->text();
    return out;
}

// One list screen of the top menu over a shop with five records of its own.
struct ListScreen {
    // Also a key: two tests choose their screens by comparing this text with a list of names.
    // Renaming a screen here without changing those lists drops it from them with no failure to
    // show for it.
    const char *name;
    // Runs with the file free, before it is held or broken. It may be called several times on one
    // shop and adds rows each time, which the entries that write fixed codes or user names are not
    // used for.
    std::function<void(TempDatabase &)> fiveRecords;
    // The screen belongs to the parent it is given, so the window of the test deletes it.
    std::function<QWidget *(QWidget *parent)> open;
    std::function<bool(QWidget *)> reading;    // the screen's read is still out
    std::function<int(QWidget *)> shown;       // the records the screen shows
    QStringList emptyTexts;                    // what the screen says of a shop with none
};

// The table is built anew at each call because emptyTexts holds words already translated by trKey.
// Set the translator's language first: a table built in English and used on an Arabic screen would
// look for words that could not be there, and its checks would pass without testing anything.
std::vector<ListScreen> listScreens()
{
    // These helpers turn the plain widget back into its screen without checking the type, so each
    // may be given just the widget that the same entry's open function made. They hold no state
    // and are copied into the lambdas below, which outlive this function.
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
             // The wait covers the read of a single invoice as well as the list's. Ending on the
             // list's answer alone would let a test look while the other read is still out.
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
             // An item needs a category to belong to, so one is made first and the five items
             // share it.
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
             // Three levels are built here: a category, an item under it, and a stock row of 3
             // pieces on that item. Each call passes on the id returned by the one before, so the
             // order cannot change.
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
             // The employee codes run from E0 to E4, so the five rows differ in code while the
             // names are the same.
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
             // Without this call the status would stay at none, which the reading check below
             // counts as still out, and the test's wait would run to its limit.
             view->controller()->applyFilters();
             return view;
         },
         [closingsOf](QWidget *w) {
             // none counts as reading too: it is the state before any answer, and a wait that took
             // it for an end would finish before the read had begun.
             const StatusRequest status = closingsOf(w)->statusRequest;
             return status == StatusRequest::loading || status == StatusRequest::none;
         },
         [closingsOf](QWidget *w) { return int(closingsOf(w)->closures.size()); },
         {trKey("46"), trKey("1485")}},
        {"salaries",
         [](TempDatabase &t) {
             for (int i = 0; i < 5; ++i) {
                 // insert returns the new employee's id, which the salary row below refers to. The
                 // salary is pending with 0 paid, so its remaining balance equals the whole net
                 // amount of 2000.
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
             // As with the closings, a status of none means no answer has come yet, so it is
             // waited through like loading.
             const StatusRequest status = salariesOf(w)->statusRequest;
             return status == StatusRequest::loading || status == StatusRequest::none;
         },
         [salariesOf](QWidget *w) { return int(salariesOf(w)->filteredSalaries.size()); },
         {trKey("46")}},
        {"warehouse",
         [](TempDatabase &t) {
             // The category's id goes into all five items. Their codes are made from its prefix
             // and the loop's number: i = 0 gives RAW-0000 and i = 4 gives RAW-0004.
             const qint64 c = t.db().insert("INSERT INTO warehouse_categories (name_ar, name_en, prefix, is_active, sort_order) "
                                            "VALUES ('خام', 'Raw', 'RAW', 1, 1)");
             for (int i = 0; i < 5; ++i)
                 t.db().insert("INSERT INTO warehouse_items (code, name_ar, name_en, category_id, created_at) "
                               "VALUES (?, 'دقيق', 'Flour', ?, '2024-05-01')",
                               {QStringLiteral("RAW-000%1").arg(i), c});
         },
         [](QWidget *parent) { return new LocalWarehouseView(parent); },
         [warehouseOf](QWidget *w) {
             // none is treated as still reading here as well, so the wait cannot end between the
             // opening of the screen and the start of its first read.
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
             // Four cashiers and not five: the account a temporary shop already has is the fifth
             // manager on the list, and the tests wait for at least five rows.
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
             // The rows carry stock id 9001 and the screen below is opened with the same id as its
             // parameter. The two must be changed together, or the screen would list nothing and
             // the wait for five rows would fail.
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
        // The language comes before listScreens(), which translates its empty-shop words as it is
        // built.
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const ListScreen &screen : listScreens()) {
            SCOPED_TRACE(std::string(screen.name) + ", " + language);
            // Each screen gets a shop of its own, so rows and snackbars from the screen before
            // cannot satisfy its checks.
            SavedSales shop;
            screen.fiveRecords(shop.t);
            const BusyWaitPasses passing;
            // Held through a pointer so that the file can be freed halfway while the shop and the
            // window live on. The window is declared later and therefore goes first, so the screen
            // is gone before the hold and the shop's file are.
            auto held = std::make_unique<HeldFile>(shop.t.file());
            QWidget window;
            window.resize(1280, 900);
            auto *layout = new QVBoxLayout(&window);
            QWidget *view = screen.open(&window);
            layout->addWidget(view);
            window.show();
            // Waits for the controller to leave its loading state, whatever the answer, instead of
            // a fixed time. The processEvents after it lets the overlay catch up with the new
            // status before it is examined.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view); }, 10000));
            QApplication::processEvents();

            auto *overlay = view->findChild<HandlingDataView *>();
            ASSERT_NE(overlay, nullptr);
            ASSERT_NE(overlay->failureLabel(), nullptr);
            EXPECT_EQ(overlay->failureLabel()->text(), trKey("read_failed"));
            // The two layers exclude each other: a failed read must not leave the layer for an
            // empty list in place beside the words about the failure.
            EXPECT_EQ(overlay->noDataLabel(), nullptr);
            const QStringList seen = seenTexts(view);
            // The label's text was compared above, but a label can hold the right words and be
            // hidden. Looking for them among the visible texts shows that a person can read them.
            EXPECT_TRUE(seen.contains(trKey("read_failed"))) << seen.join(QLatin1Char('|')).toStdString();
            for (const QString &empty : screen.emptyTexts)
                EXPECT_FALSE(seen.contains(empty)) << empty.toStdString();
            QPushButton *again = overlay->readAgainButton();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), trKey("read_again"));

            held.reset();
            QTest::mouseClick(again, Qt::LeftButton);
            // Both conditions are needed, since rows may be counted while a further read is still
            // out. At least five is asked for, not exactly five, because a shop can hold records
            // of its own beside those added.
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(view) >= 5 && !screen.reading(view); }, 10000));
            QApplication::processEvents();
            // The same overlay object is asked again after the good read, so a failure layer left
            // lying over the rows would be caught.
            EXPECT_EQ(overlay->failureLabel(), nullptr);
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// While another program holds the shop's file for longer than this program waits for it,
// Sales Invoices, Purchase Invoices and Stock say nothing of the shop's records through the
// whole wait (5 s into it and near its end): neither that there are none nor figures of
// zero. Once the wait is over each says its records could not be read, the words whole
// on a laptop's screen, and still no zero figures.
TEST(BusyFileScreens, AListWaitingForAHeldFileSaysNothingOfItsRecordsBeforeTheReadAnswers)
{
    // These are names from listScreens() and must match it letter for letter, because the loop
    // below skips every screen it does not find here.
    const QStringList waitedFor{QStringLiteral("sales invoices"), QStringLiteral("purchase invoices"),
                                QStringLiteral("stock")};
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const ListScreen &screen : listScreens()) {
            if (!waitedFor.contains(QString::fromLatin1(screen.name)))
                continue;
            for (const int stopAtMs : {5000, 19990}) {
                SCOPED_TRACE(std::string(screen.name) + ", " + language + ", " + std::to_string(stopAtMs) + " ms");
                SavedSales shop;
                screen.fiveRecords(shop.t);
                WaitStoppedAt stopped{std::chrono::milliseconds(stopAtMs)};
                HeldFileAWhile held(shop.t.file(), std::nullopt);
                QWidget window;
                window.resize(1280, 720);
                auto *layout = new QVBoxLayout(&window);
                QWidget *view = screen.open(&window);
                layout->addWidget(view);
                window.show();
                // Run twice, once during the wait and once after the failed read. Beyond the
                // empty-list words, the stock screen has four figures at its top, and a bare 0 in
                // any of them would state a fact about a shop that has not been read.
                const auto saysNothingOfItsRecords = [&] {
                    const QStringList seen = seenTexts(view);
                    for (const QString &empty : screen.emptyTexts)
                        EXPECT_FALSE(seen.contains(empty)) << empty.toStdString();
                    if (auto *stock = qobject_cast<LocalStockView *>(view))
                        for (int i = 0; i < 4; ++i)
                            EXPECT_NE(stock->figureLabel(i)->text(), QStringLiteral("0")) << "figure " << i;
                };

                // The test goes on once the wait has reached the chosen point, so what is checked
                // is the screen as it stands at that moment and not merely soon after opening.
                ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.reached(); }, 10000));
                QApplication::processEvents();
                // Makes sure the read is still unanswered. Without it the check that follows could
                // be looking at the finished failure and would say nothing about the wait.
                ASSERT_TRUE(screen.reading(view));
                saysNothingOfItsRecords();

                // The wait now runs to its end. The file stays held until the end of the loop
                // body, so the read that was waiting comes back as failed.
                stopped.letGo();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view); }, 10000));
                QApplication::processEvents();
                auto *overlay = view->findChild<HandlingDataView *>();
                ASSERT_NE(overlay, nullptr);
                QLabel *words = overlay->failureLabel();
                ASSERT_NE(words, nullptr);
                EXPECT_EQ(words->text(), trKey("read_failed"));
                // geometry() is measured from the label's parent, so this comparison holds while
                // the label is a direct child of the overlay. It fails when the words stick out of
                // the room the overlay has in a window 720 high.
                EXPECT_TRUE(overlay->rect().contains(words->geometry()))
                    << overlay->height() << " " << words->geometry().bottom();
                // A label can lie inside the overlay and still have its lines cut off. Here the
                // height it was given is compared with the height its wrapped text needs at its
                // present width.
                EXPECT_GE(words->height(), words->heightForWidth(words->width()));
                ASSERT_NE(overlay->readAgainButton(), nullptr);
                EXPECT_TRUE(overlay->rect().contains(overlay->readAgainButton()->geometry()));
                saysNothingOfItsRecords();
            }
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

namespace {

// Every text a person (or a screen reader) meets on the screen: labels, buttons, fields'
// hints, tooltips and accessible names, and the snackbars shown meanwhile.
QStringList everyTextOnShow(QWidget *screen, const RecordingDialogs &dialogs)
{
    // Starts with the snackbars, which are kept by the recorder and not by the screen, then adds
    // the tooltip, accessible texts and own text of each child that would show. The screen widget
    // itself is not among its children, so a tooltip set on it is not included.
    QStringList out;
    for (const RecordingDialogs::Snack &snack : dialogs.snacks)
        out << snack.title << snack.message;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(screen))
            continue;
        out << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto *label = qobject_cast<QLabel *>(w))
            out << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out << button->text();
        else if (auto *field = qobject_cast<QLineEdit *>(w))
            out << field->placeholderText();
    }
    // Most widgets have no tooltip or accessible name and add empty strings; they are dropped so
    // that the language checks run on real text.
    out.removeAll(QString());
    return out;
}

// The shop's file with the pages of its records broken (a failing disk, a copy cut short):
// it opens, and only its users' table still reads.
void breakTheRecords(const QString &file)
{
    // The program's own connection is closed first. It would otherwise keep pages in memory and go
    // on answering from them, and the next read after this has to open the damaged file itself.
    SqliteService::close();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // In write-ahead mode the newest copy of a page can sit in the log beside the file. The
    // checkpoint moves those pages into the file and empties the log; without it, reads could be
    // served from the log and would miss the damage written below.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    std::vector<qint64> pages;
    sqlite3_stmt *stmt = nullptr;
    // Page 1 holds the file's header and the schema and has to stay whole for the file to open.
    // Views and triggers have root page 0 and drop out by the same test. tbl_name is the owning
    // table for an index too, so the indexes of myadmin are spared along with it.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE rootpage > 1 AND tbl_name <> 'myadmin'", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        pages.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    // The page size is needed to turn page numbers into places in the file, and it must be read
    // before the connection is closed.
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const qint64 pageSize = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile broken(file);
    // An ASSERT in a helper leaves the helper and not the test that called it: the failure is
    // recorded, and the caller carries on with an undamaged file.
    ASSERT_TRUE(broken.open(QIODevice::ReadWrite));
    for (qint64 page : pages) {
        // SQLite counts pages from 1, so page n starts at (n - 1) times the page size. With pages
        // of 4096 bytes, page 3 starts at byte 8192.
        broken.seek((page - 1) * pageSize);
        // A table's pages begin with a byte that gives their type, and 0x7f is none of the types
        // SQLite knows, so the read is refused as damaged. Overwriting the root page is enough, as
        // a lookup or scan of the table starts there.
        broken.write(QByteArray(pageSize, '\x7f'));
    }
}

// A shop's file that is missing its records' tables (a copy from elsewhere, a restore
// cut short): it opens, and only its users' table is left.
void dropTheRecords(const QString &file)
{
    // Closed so that no connection of the program keeps the file locked or its old schema in
    // memory while the tables are dropped.
    SqliteService::close();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList tables;
    sqlite3_stmt *stmt = nullptr;
    // sqlite_sequence is left out because SQLite refuses to drop its internal tables. The names
    // are gathered in full and the statement finalized before the first DROP, since a table cannot
    // be dropped while a query on the same connection is still open.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('myadmin', 'sqlite_sequence')",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    // The tables go in the order the schema lists them, so a parent may be dropped before the rows
    // that refer to it. With foreign keys enforced, such a drop could be refused.
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    for (const QString &table : tables)
        EXPECT_EQ(sqlite3_exec(db, ("DROP TABLE \"" + table.toStdString() + "\"").c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Goes by each character's Unicode script. Digits, spaces and common punctuation belong to neither
// script, so a text such as "12 : 30" is neither Arabic nor Latin, and one Arabic letter in an
// English sentence is enough to be found.
bool hasArabic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

// The counterpart for Latin letters. A failure message on the Arabic screen may therefore hold
// figures and punctuation, but not a single Latin letter such as the E of a code.
bool hasLatin(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Latin; });
}

// SQLite's own words, which mean nothing at the till.
bool hasSqliteWords(const QString &text)
{
    // Parts of messages, compared without regard to case. The space after "no such" is deliberate:
    // it covers both a missing table and a missing column, whatever name follows.
    static const char *const words[] = {"database is locked", "disk I/O", "no such ", "constraint", "SQLITE",
                                        "not a database", "malformed", "readonly database", "unable to open"};
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char *w) { return text.contains(QLatin1String(w), Qt::CaseInsensitive); });
}

// What a screen says of a read that failed is in the screen's language only, with no SQLite
// words: on the English screen no Arabic at all; on the Arabic one no Latin letter in what
// it tells of the failure (the snackbars and the failure's lines).
void expectOneLanguage(const QString &language, const QStringList &texts, const QStringList &told)
{
    // The two languages are held to different rules. On the English screen no text at all may have
    // Arabic in it; on the Arabic one a shop's own data can rightly contain Latin letters, so
    // there the language check is kept to the texts in told. The check for SQLite's words covers
    // texts in both.
    for (const QString &text : texts) {
        EXPECT_FALSE(hasSqliteWords(text)) << text.toStdString();
        if (language == QLatin1String("en"))
            EXPECT_FALSE(hasArabic(text)) << text.toStdString();
    }
    if (language == QLatin1String("ar"))
        for (const QString &text : told)
            EXPECT_FALSE(hasLatin(text)) << text.toStdString();
}

} // namespace

// A list screen opened while another program holds the file, on a file whose pages are
// broken or one missing its tables, tells why it could not read in the screen's language only: the file's reason as
// this program words it, never the data layer's Arabic on the English screen, nor
// SQLite's words on either.
TEST(BusyFileScreens, AListThatCouldNotBeReadTellsWhyInTheScreensLanguageOnly)
{
    struct FileFault {
        const char *name;
        const char *reasonKey;   // the reason a snackbar ends with
        // An empty function selects the first kind of fault, where the file is sound but held; the
        // loop tests this to decide between calling it and building a HeldFile.
        std::function<void(const QString &file)> breakIt;   // none: another program holds the file
    };
    // The same screens meet three different reasons, and each has its own words for the person:
    // busy, damaged, or failed in general. The helpers are named here as plain functions that take
    // the file's path.
    const FileFault faults[] = {
        {"held", "database_locked", {}},
        {"broken pages", "database_damaged", breakTheRecords},
        {"tables missing", "database_failed", dropTheRecords},
    };
    Translator::instance().setTables(MyTranslation::keys());
    for (const FileFault &fault : faults)
    for (const char *language : {"en", "ar"}) {
        const QString lang = QString::fromLatin1(language);
        Translator::instance().setLanguage(lang);
        for (const ListScreen &screen : listScreens()) {
            SCOPED_TRACE(std::string(screen.name) + ", " + language + ", " + fault.name);
            SavedSales shop;
            screen.fiveRecords(shop.t);
            const BusyWaitPasses passing;
            std::optional<HeldFile> held;
            // The rows are in the file before it is damaged. The breaking functions close the
            // program's connection, so the screen opened next opens the faulty file afresh; for
            // the held case the optional keeps the lock until the loop body ends.
            if (fault.breakIt)
                fault.breakIt(shop.t.file());
            else
                held.emplace(shop.t.file());
            QWidget window;
            window.resize(1280, 900);
            auto *layout = new QVBoxLayout(&window);
            QWidget *view = screen.open(&window);
            layout->addWidget(view);
            window.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view); }, 10000));
            ASSERT_TRUE(station_test::quiet());   // the screen's other reads (choices, figures) come back too

            QStringList told;
            // told narrows the texts down to what speaks of the failure: the snackbars and the
            // lines of the overlay. A screen that shows no snackbar is judged by its overlay
            // alone, since the loop over snackbars at the end then has nothing to check.
            for (const RecordingDialogs::Snack &snack : shop.dialogs.snacks)
                told << snack.title << snack.message;
            if (auto *overlay = view->findChild<HandlingDataView *>(); overlay && overlay->failureLabel())
                told << overlay->failureLabel()->text().split(QLatin1Char('\n'));
            expectOneLanguage(lang, everyTextOnShow(view, shop.dialogs), told);
            // What a snackbar tells of the failure ends with the file's reason.
            for (const RecordingDialogs::Snack &snack : shop.dialogs.snacks)
                EXPECT_TRUE(snack.message.endsWith(trKey(fault.reasonKey))) << snack.message.toStdString();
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
        // Two documents are left pending so that the count after Read again is a definite 2, which
        // a banner stuck on a default could not show.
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

        // A banner that hid itself on failure would look just like one with nothing waiting, so it
        // has to stay in view.
        EXPECT_TRUE(banner->isVisibleTo(&window));
        EXPECT_EQ(banner->countText()->text(), trKey("read_failed"));
        // The button that sends documents again makes no sense while it is unknown whether there
        // are any, so Read again takes its place; the checks after the good read expect the two to
        // swap back.
        EXPECT_FALSE(banner->resendButton()->isVisibleTo(&window));
        ASSERT_TRUE(banner->readAgainButton()->isVisibleTo(&window));
        EXPECT_EQ(banner->readAgainButton()->text(), trKey("read_again"));

        held.reset();
        QTest::mouseClick(banner->readAgainButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return banner->shownCount() == 2 && !banner->reading(); }, 10000));
        // The words and the number are compared as one string with " : " between them, here the
        // translated label followed by " : 2".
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
    // The callback holds a pointer to this object, and the destructor takes the callback away. It
    // must therefore not be copied or moved, and the tests keep one alive at a time, since the
    // destructor clears the watch without asking whose it is.
    InterfaceThreadWork()
    {
        database_thread::watch([this](std::string_view what) {
            // Each entry is the place set by at(), a colon and the statement with its white space
            // collapsed and cut to 80 characters, so a failure list reads one statement to a line,
            // for example "sign-in: SELECT ...".
            m_seen << QStringLiteral("%1: %2").arg(m_where, QString::fromUtf8(what.data(), qsizetype(what.size())).simplified().left(80));
            // With BUSY_STACKS set in the environment, the call stack is printed as well. It
            // answers the question the list leaves open, which code on the interface thread ran
            // the statement.
            if (qEnvironmentVariableIsSet("BUSY_STACKS"))
                std::fprintf(stderr, "STACK %s\n%s\n", qPrintable(m_seen.back()), qPrintable(console::currentStack()));
        });
    }
    ~InterfaceThreadWork() { database_thread::watch(nullptr); }
    // Labels the statements seen from now on; entries already recorded keep the label they had.
    // Until it is first called the label is empty.
    void at(const QString &where) { m_where = where; }
    const QStringList &seen() const { return m_seen; }

private:
    QString m_where;
    QStringList m_seen;
};

// Lets the screen's reads come back, as a person waits for the rows.
void settle(int ms = 400)
{
    // Waits by the clock, in steps of 20 ms, so the default makes 20 rounds; the time spent
    // handling events comes on top. It serves where there is no state to wait for, above all to
    // show that something did not happen. Where a state exists, qWaitFor ends sooner and says
    // more.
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
    // The mode and step are stored before the window and its routes are made, so the program
    // starts as a Local shop that has yet to sign in.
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
    // From here on each statement on this thread counts against the test, so any reading of the
    // shop by the test itself has to come before this line or after the object is gone.
    InterfaceThreadWork work;

    work.at(QStringLiteral("start"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localLogin")));
    auto *login = qobject_cast<LocalLogin *>(Router::instance().currentPage());
    ASSERT_NE(login, nullptr);
    // The held file makes the first screen report a busy database, and that snackbar is the sign
    // that the opening read has been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("database_locked"));

    work.at(QStringLiteral("sign-in"));
    login->userNameField()->field()->setText(QStringLiteral("admin"));
    login->passwordField()->field()->setText(QString::fromLatin1(TempDatabase::kAdminPassword));
    // The snackbar from the start has the same text as the one expected now. Unless it is cleared,
    // the wait below would end at once and the sign-in would not be tested.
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
    // One check for the whole walk: each entry names its route, so a single run lists every screen
    // that touched the file on the interface thread instead of stopping at the first.
    EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
    // The pages are cleared while the window and the recorder still exist. The recorder is a local
    // object, so it is uninstalled before the test returns and takes it away.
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
    // The first pair is spelled out so that the element type is known; the braces after it then
    // convert to the same pair type.
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    // The e-invoicing link switched off: the customer form takes what fillForm types.
    t.store().setBool("link_zatca", false);
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    // This guard is what asks for the user's record before an administration screen opens. It
    // stays with the process-wide router, so the test removes it again with setAccessCheck at the
    // end.
    installAdminRouteGuard(Router::instance());
    window.resize(1280, 800);
    window.show();
    const QString managers = QStringLiteral("/localViewManagers");
    {
        // Leaving this block ends the watch and then the hold, in reverse order of declaration, so
        // the second attempt below meets a free file.
        const BusyWaitPasses passing;
        HeldFile held(t.file());
        InterfaceThreadWork work;
        work.at(managers);
        Router::instance().clearAllAndOpen(managers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
        settle();
        EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        // The route must not have changed: while the record is unread, the person is neither let
        // in nor told of a refusal. Exactly one message is expected, and its beginning is compared
        // because a reason may follow it.
        EXPECT_NE(Router::instance().currentRoute(), managers);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_TRUE(dialogs.snacks.back().message.startsWith(trKey("admin_access_unreadable")))
            << dialogs.snacks.back().message.toStdString();
    }
    // The same call as before, with nothing reset in between, so a failed read must not be
    // remembered as an answer.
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
    // Every list gets a reply first and the sign-in's own answer is added after it, so the screens
    // of the menu find a working server and the held file is the one thing in their way.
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
    // Closed so that the first use of the file, wherever the program makes it, falls within the
    // hold and under the watch.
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
    // The user comes from the server, so signing in succeeds although the station's file is held,
    // and the wait is for the home page rather than for a message.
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
    // Objects given to deleteLater are not deleted by processEvents when it is called outside a
    // running event loop. Sending those events explicitly deletes the pages now, while the
    // registry and the recorder they may still use are in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Translator::instance().setLanguage(QString());
    Registry::instance().clear();
    Dialogs::install(nullptr);
}


// Every screen of the top menu, opened in the real window on a file another program holds
// or one missing its tables, tells what went wrong in the screen's language only, with no
// SQLite words: on its labels, buttons, tooltips and accessible names and in its snackbars.
TEST(BusyFileScreens, EveryTopMenuScreenTellsAFileFaultInTheScreensLanguageOnly)
{
    // Two passes over the same menu: a sound file that is held, and a free file without its
    // tables. Each has a shop, a window and a recorder of its own.
    for (const bool held : {true, false}) {
        TempDatabase t;
        counter_day::KeepsLanguage keeps;
        ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        Translator::instance().setTables(MyTranslation::keys());
        for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
            t.store().setString(key, value);
        MainWindow window;
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 800);
        window.show();
        const BusyWaitPasses passing;
        // The window and the routes are set up first, and just then is the file held or emptied.
        // The optional holds nothing in the second pass, so no other connection is open beside the
        // missing tables.
        std::optional<HeldFile> holding;
        if (held)
            holding.emplace(t.file());
        else
            dropTheRecords(t.file());
        for (const char *language : {"en", "ar"}) {
            const QString lang = QString::fromLatin1(language);
            Translator::instance().setLanguage(lang);
            for (const TopMenuGroup &group : top_menu::localGroups(true)) {
                for (const TopMenuEntry &entry : group.entries) {
                    SCOPED_TRACE(entry.route.toStdString() + ", " + language + (held ? ", held" : ", tables missing"));
                    // Cleared for each screen, since both languages share one recorder: an English
                    // message left from the first round would otherwise be judged as Arabic in the
                    // second.
                    dialogs.snacks.clear();
                    Router::instance().clearAllAndOpen(entry.route);
                    settle(300);
                    QWidget *page = Router::instance().currentPage();
                    ASSERT_NE(page, nullptr);
                    QStringList told;
                    for (const RecordingDialogs::Snack &snack : dialogs.snacks)
                        told << snack.title << snack.message;
                    expectOneLanguage(lang, everyTextOnShow(page, dialogs), told);
                }
            }
        }
        Router::instance().clearPages();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialogs::install(nullptr);
    }
}

namespace {

// What a person does on a list once it has shown its rows.
struct ListAction {
    // Shown in the failure list after the route, so that a statement can be traced to what was
    // done on which screen.
    const char *name;
    std::function<void(QWidget *page)> act;
};

std::vector<ListAction> listActions()
{
    return {
        {"search", [](QWidget *page) {
             // Types into each field that a person could use and presses Enter, so both a search
             // that runs while typing and one that waits for Enter are set off.
             for (QLineEdit *field : page->findChildren<QLineEdit *>()) {
                 if (!field->isVisibleTo(page) || field->isReadOnly() || !field->isEnabled())
                     continue;
                 QTest::keyClicks(field, QStringLiteral("1"));
                 QTest::keyClick(field, Qt::Key_Return);
             }
         }},
        {"filter", [](QWidget *page) {
             // Takes the last option because it is seldom the one already chosen; setting the
             // current index again would send no signal, and nothing would be read. Boxes with one
             // option are skipped for the same reason.
             for (QComboBox *box : page->findChildren<QComboBox *>())
                 if (box->isVisibleTo(page) && box->isEnabled() && box->count() > 1)
                     box->setCurrentIndex(box->count() - 1);
         }},
        {"next page", [](QWidget *page) {
             // Show more, and the table scrolled to its last row (a list reads a page at a
             // time as it is scrolled).
             for (QPushButton *more : page->findChildren<QPushButton *>())
                 if (more->isVisibleTo(page) && more->isEnabled()
                     && (more->text() == trKey("294") || more->accessibleName() == trKey("294")))
                     more->click();
             // Moves the bar to its end by value, which gives a list that loads as it scrolls the
             // same signal as a person reaching the last row.
             for (QAbstractScrollArea *area : page->findChildren<QAbstractScrollArea *>())
                 if (area->isVisibleTo(page))
                     area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
         }},
        {"details", [](QWidget *page) {
             // The signals are sent directly, so the test does not depend on where a row is drawn.
             // The row is made current first, because a handler may ask the view for its current
             // row instead of using the index it is given. Views without rows have nothing to
             // open.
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
// filtering, reading the next page, opening a record's details) while another program holds the file leaves
// every statement to the database worker too.
TEST(BusyFileScreens, WhatIsDoneOnAListLeavesTheFileToTheDatabaseWorker)
{
    TempDatabase t;
    counter_day::KeepsLanguage keeps;
    ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
    // Lists long enough to read a next page of.
    const QStringList paged{QStringLiteral("sales invoices"), QStringLiteral("purchase invoices"), QStringLiteral("items"),
                            QStringLiteral("expenses"),       QStringLiteral("stock"),             QStringLiteral("sales returns"),
                            QStringLiteral("customers"),      QStringLiteral("suppliers"),         QStringLiteral("closings")};
    // Twelve rounds of five add 60 rows to each of these lists. Only screens whose rows can be
    // inserted repeatedly are named; those with fixed codes or user names keep what the shop came
    // with.
    for (const ListScreen &screen : listScreens())
        if (paged.contains(QLatin1String(screen.name)))
            for (int i = 0; i < 12; ++i)
                screen.fiveRecords(t);
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    // The e-invoicing link switched off: the customer form takes what fillForm types.
    t.store().setBool("link_zatca", false);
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
            // The page is opened afresh for each action with the file free, so an action starts
            // from a list that has its rows and not from what the action before it left behind.
            for (const ListAction &action : listActions()) {
                Router::instance().clearAllAndOpen(entry.route);
                settle();
                QWidget *page = Router::instance().currentPage();
                ASSERT_NE(page, nullptr) << entry.route.toStdString();
                // The hold starts when the rows are already on show, so what the watch sees comes
                // from the action and not from the opening of the screen. Both objects end with
                // the loop body, which frees the file for the next opening.
                HeldFile held(t.file());
                InterfaceThreadWork work;
                work.at(entry.route + QLatin1Char(' ') + QLatin1String(action.name));
                action.act(page);
                settle(200);
                // Copied out because the recorder ends here; the complete list is judged once
                // after the walk.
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
    // The number given to changeTab to bring this group up.
    int index;
    // The same keys are used to ask the controller for a report's state and to find its entry in
    // the print menu, so they have to match both.
    std::vector<const char *> reports;
    // Texts looked for after a good read. They mix amounts with names out of the data, so a group
    // that drew its headings but no rows would not pass.
    std::vector<const char *> localFigures, onlineFigures;
};

const std::vector<ReportGroup> &reportGroups()
{
    // Built once and shared by both modes. The groups hold 4, 3, 2 and 3 reports, which makes the
    // twelve; the number in each group is also the number of failure layers the test expects in
    // it.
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
    // The pointers are good until the group is next drawn. After a Read again the caller has to
    // ask anew, with the group's present body.
    std::vector<HandlingDataView *> out;
    for (HandlingDataView *overlay : group->findChildren<HandlingDataView *>())
        if (overlay->isVisibleTo(group) && overlay->failureLabel())
            out.push_back(overlay);
    return out;
}

// A form as a person fills it: every empty field given a figure, every choice its first
// option after the blank one.
void fillForm(QWidget *page)
{
    // Fields that already hold text are passed over, so an edit form keeps its values and a second
    // call fills just the fields added since the first. A field whose name or hint contains "mail"
    // gets an address; the rest get digits, which suit a name, a phone number and an amount alike.
    for (QLineEdit *field : page->findChildren<QLineEdit *>()) {
        if (!field->isVisibleTo(page) || !field->isEnabled() || field->isReadOnly() || !field->text().isEmpty())
            continue;
        const QString named = field->accessibleName() + field->placeholderText();
        QTest::keyClicks(field, named.contains(QLatin1String("mail"), Qt::CaseInsensitive) ? QStringLiteral("shop@example.sa")
                                                                                         : QStringLiteral("0501234567"));
    }
    for (QPlainTextEdit *field : page->findChildren<QPlainTextEdit *>())
        if (field->isVisibleTo(page) && field->isEnabled() && !field->isReadOnly() && field->toPlainText().isEmpty())
            QTest::keyClicks(field, QStringLiteral("Noted"));
    // An index of 0 is the blank entry and -1 means nothing is chosen; both move to the first real
    // option. A box already set to something else is left alone.
    for (QComboBox *box : page->findChildren<QComboBox *>())
        if (box->isVisibleTo(page) && box->isEnabled() && box->count() > 1 && box->currentIndex() <= 0)
            box->setCurrentIndex(1);
}

// The id of a table's newest row, read before the file is held.
QString newestId(TempDatabase &t, const char *table)
{
    // The table's name is joined into the statement because a name cannot be bound as a parameter;
    // the callers pass fixed names from this file. It reads on the interface thread, so it must
    // not run while InterfaceThreadWork is watching.
    const std::string sql = std::string("SELECT id FROM ") + table + " ORDER BY id DESC LIMIT 1";
    return sqlvalue::text(t.db().queryValue(sql));
}

// What is written from a screen: `ready` runs with the file free (the form filled, the
// row chosen) and answers the press made while another program holds the file.
struct SavedAction {
    const char *route;
    const char *name;
    // Works in two stages. The outer call prepares the page while the file is free and may read
    // the shop; the function it returns is the press alone, run under the hold and the watch. An
    // empty function means the preparation failed, and the test reports that there was nothing to
    // press.
    std::function<std::function<void()>(QWidget *page, TempDatabase &t)> ready;
    bool writes = true;   // a write that the busy file stops, which is told
    bool held = true;     // else the file is free, and the work after the write is watched
};

// Returns an action's ready function, which in turn returns the press. It covers forms built on
// FormScreenBase, which are submitted directly, and the managers and expenses forms, whose save
// button is pressed.
std::function<std::function<void()>(QWidget *, TempDatabase &)> submitsTheForm()
{
    return [](QWidget *page, TempDatabase &t) -> std::function<void()> {
        fillForm(page);
        // The choices a person makes from lists.
        const auto idOf = [](const Json &row) { return QString::fromStdString(row.value("id", Json()).dump()).remove(QLatin1Char('"')); };
        // An item needs a category and at least one unit. Adding the unit creates new empty
        // fields, so the events are processed and fillForm runs a second time, which touches those
        // new fields only.
        if (auto *item = qobject_cast<LocalItemsAdd *>(page)) {
            LocalAddItemsControllerImp *c = item->controller();
            c->categoryId = newestId(t, "categories");
            c->addUnit();
            QApplication::processEvents();
            fillForm(page);
        }
        if (auto *employee = qobject_cast<LocalEmployeesForm *>(page)) {
            // The department is set before the position is taken, so the position chosen is from
            // the list as it stands after that change. idOf strips the quotes from the JSON value,
            // so an id stored as 7 or as "7" gives the same text.
            LocalEmployeesFormController *c = employee->controller();
            if (!c->departmentsList.empty())
                c->onDepartmentChanged(idOf(c->departmentsList.front()));
            if (!c->positionsList.empty())
                c->selectedPositionId = idOf(c->positionsList.front());
            c->setDate(true, QDate(2024, 1, 1));
        }
        if (auto *form = page->findChild<FormScreenBase *>())
            return [form = QPointer<FormScreenBase>(form)] {
                // The form is held by a guarded pointer, as the press runs later and the page may
                // have been replaced by then.
                if (!form)
                    return;
                form->submit();
                // A form that asks first is answered Yes, by its button.
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *question = qobject_cast<CustomConfirmationDialog *>(w); question && question->isOpen())
                        question->yesButton()->click();
            };
        // These two forms have no FormScreenBase inside, so the search above finds nothing and
        // their own button is used. The expense's category and date are set on its controller
        // because fillForm puts in text and list choices, not these.
        QPushButton *save = nullptr;
        if (auto *managers = qobject_cast<LocalManagersFormPage *>(page))
            save = managers->saveButton();
        else if (auto *expense = qobject_cast<LocalExpenseForm *>(page)) {
            expense->controller()->selectedCategory = QStringLiteral("Rent");
            expense->controller()->selectedDate = QDate(2024, 5, 20);
            save = expense->saveButton();
        }
        // A page that is none of the known forms gives an empty function, which the caller sees as
        // a failure instead of a press that does nothing.
        if (!save)
            return {};
        return [save = QPointer<QPushButton>(save)] {
            if (save)
                save->click();
        };
    };
}

// The first row of the list opened in its edit form, a name changed, and the form saved.
std::function<std::function<void()>(QWidget *, TempDatabase &)> editsTheFirst(std::function<void(QWidget *list)> openEdit)
{
    return [openEdit](QWidget *list, TempDatabase &t) -> std::function<void()> {
        // Runs with the file free, including the read that the edit form needs. If the page is
        // still the list after the wait, no form opened and there is nothing to save.
        openEdit(list);
        settle();
        QWidget *form = Router::instance().currentPage();
        if (!form || form == list)
            return {};
        for (QLineEdit *field : form->findChildren<QLineEdit *>())
            if (field->isVisibleTo(form) && field->isEnabled() && !field->isReadOnly() && !field->text().isEmpty()) {
                // Adds " 2" to the first field that has text and stops there, so the record really
                // differs from the stored one. submitsTheForm then fills only what is empty and
                // leaves the changed field as it is.
                QTest::keyClicks(field, QStringLiteral(" 2"));
                break;
            }
        return submitsTheForm()(form, t);
    };
}

// The id is read at the preparation, as looking it up during the press would itself be a statement
// on the watched thread. The press only asks the question; the test's answerYes() then confirms
// it. A page of another type gives an empty function.
template <class View>
std::function<std::function<void()>(QWidget *, TempDatabase &)> deletesTheNewest(const char *table)
{
    return [table](QWidget *page, TempDatabase &t) -> std::function<void()> {
        auto *view = qobject_cast<View *>(page);
        if (!view)
            return {};
        return [view = QPointer<View>(view), id = newestId(t, table)] {
            if (view)
                view->confirmDelete(id);
        };
    };
}

// A question asked on the screen, answered Yes by its button.
void answerYes()
{
    // Looks through all widgets of the program because the question may sit outside the page. With
    // no open question it does nothing, so the test can call it after every press.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *question = qobject_cast<CustomConfirmationDialog *>(w); question && question->isOpen())
            question->yesButton()->click();
}

// Looks in the overlay layers of the page's window for a card of the wanted type and gives null
// when there is none. Callers use it both to wait for a card to appear and to check that one has
// closed.
template <class Card>
Card *openCard(QWidget *page)
{
    for (OverlayLayer *layer : OverlayLayer::openLayers(page->window()))
        if (auto *card = qobject_cast<Card *>(layer->card()))
            return card;
    return nullptr;
}

// A scanner at the counter: the code at a scanner's speed, then Enter, to whatever has the
// keyboard.
void scan(QWidget *page, const char *code)
{
    // A scanner sends its keys to whatever has the focus, so that widget is the target, with the
    // page as the fallback when nothing has it. This needs an active window, or the focus widget
    // is null.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : page;
    QTest::keyClicks(target, QString::fromLatin1(code));
    QTest::keyClick(target, Qt::Key_Return);
}

// Tea scanned and its line added, with the file free.
bool ringUpTea(QWidget *page)
{
    // Returns false when the line does not appear, which the callers turn into an empty press. The
    // catalogue has to be in first, as a code scanned before it could not be matched to an item.
    EXPECT_TRUE(first_read::waitCatalogue());
    scan(page, counter_day::kTeaBarcode);
    // A scan adds the line, or opens its dialog first.
    const auto lines = [] {
        // The cart is looked up at each call instead of being kept, and a cart that is not
        // registered counts as having no lines.
        auto *cart = Registry::instance().find<LocalSalesCartController>();
        return cart ? cart->lineCount() : 0;
    };
    // Two ends are possible, depending on the shop's settings: the line is in the cart, or the
    // dialog for it is open. In the second case the dialog is submitted, and the last wait asks
    // for a line and a closed dialog together.
    if (!QTest::qWaitFor([&] { return lines() > 0 || openCard<LocalAddToCartDialog>(page) != nullptr; }, 5000))
        return false;
    if (LocalAddToCartDialog *line = openCard<LocalAddToCartDialog>(page))
        line->submitButton()->click();
    return QTest::qWaitFor([&] { return lines() > 0 && openCard<LocalAddToCartDialog>(page) == nullptr; }, 5000);
}

// Continue and Save on the payment card.
void paySale(QWidget *page)
{
    // The payment card is looked for straight after the click, so it has to open within it. If
    // none opens, nothing is saved, and the action then shows up as one that told no failure.
    static_cast<LocalSalesInvoiceAdd *>(page)->bottomBar()->actionButton()->click();
    if (auto *payment = openCard<LocalSalesPaymentDialog>(page))
        payment->saveButton()->click();
}

// The invoice on show printed again from its list.
template <class View>
std::function<std::function<void()>(QWidget *, TempDatabase &)> printsTheInvoice()
{
    return [](QWidget *page, TempDatabase &) -> std::function<void()> {
        // The print button exists only with an invoice on show, so the first read is waited for
        // before it is sought. The press looks the button up again, as the details may have been
        // drawn anew by then.
        auto *view = qobject_cast<View *>(page);
        if (!view || !first_read::wait(*view->controller()) || !view->printInvoiceButton())
            return {};
        return [view = QPointer<View>(view)] {
            if (view && view->printInvoiceButton())
                view->printInvoiceButton()->click();
        };
    };
}

// The actions run in this order on one shop, and later ones rely on earlier ones. The sales paid
// with the file free leave a newest invoice with a Tea line for the return to use, and the
// deletions come last so that the edits and prints before them still have their rows.
std::vector<SavedAction> savedActions()
{
    std::vector<SavedAction> out;
    for (const char *route : {"/localCategoriesAdd", "/localItemsAdd", "/localCustomersAdd", "/localSupplierAdd",
                              "/localAddManagers", "/localEmployeesAdd", "/localExpensesAdd"})
        out.push_back({route, "save", submitsTheForm()});
    // An empty list makes openEdit do nothing; editsTheFirst then still sees the list as the
    // current page and gives back no press.
    out.push_back({"/localCategoriesView", "edit", editsTheFirst([](QWidget *list) {
                       LocalViewCategoriesControllerImp *c = static_cast<LocalCategoriesView *>(list)->controller();
                       if (!c->allCategories.empty())
                           c->goToEditCategories(c->allCategories.front());
                   })});
    out.push_back({"/localItemsView", "edit", editsTheFirst([](QWidget *list) {
                       LocalViewItemsControllerImp *c = static_cast<LocalItemsView *>(list)->controller();
                       if (!c->allItems.empty())
                           c->goToEditItem(c->allItems.front());
                   })});
    // The counter: a scan, the sale paid, and its print from the success dialog.
    out.push_back({"/localSalesInvoiceAdd", "scan",
                   [](QWidget *page, TempDatabase &) -> std::function<void()> {
                       EXPECT_TRUE(first_read::waitCatalogue());
                       return [page = QPointer<QWidget>(page)] {
                           if (page)
                               scan(page, counter_day::kTeaBarcode);
                       };
                   },
                   false});
    out.push_back({"/localSalesInvoiceView", "print an invoice", printsTheInvoice<LocalSalesInvoiceView>(), false});
    out.push_back({"/localPurchasesInvoiceView", "print an invoice", printsTheInvoice<LocalPurchasesInvoiceView>(), false});
    // Only reads, so no failure message is demanded of it, but the edit form's reads of the item
    // are made while the file is held and must stay off the interface thread.
    out.push_back({"/localItemsView", "open an item to edit", [](QWidget *list, TempDatabase &) -> std::function<void()> {
                       LocalViewItemsControllerImp *c = static_cast<LocalItemsView *>(list)->controller();
                       if (c->allItems.empty())
                           return {};
                       return [c = QPointer<LocalViewItemsControllerImp>(c)] {
                           if (c && !c->allItems.empty())
                               c->goToEditItem(c->allItems.front());
                       };
                   },
                   false});
    // The scan and the line are done beforehand with the file free, so the hold meets nothing but
    // the payment and its write.
    out.push_back({"/localSalesInvoiceAdd", "pay", [](QWidget *page, TempDatabase &) -> std::function<void()> {
                       if (!ringUpTea(page))
                           return {};
                       return [page = QPointer<QWidget>(page)] {
                           if (page)
                               paySale(page);
                       };
                   }});
    // The one action watched with the file free. The press itself waits for the success dialog, so
    // what the program does after the write, up to that dialog, still falls under the watch.
    out.push_back({"/localSalesInvoiceAdd", "pay, the file free", [](QWidget *page, TempDatabase &) -> std::function<void()> {
                       if (!ringUpTea(page))
                           return {};
                       return [page = QPointer<QWidget>(page)] {
                           if (!page)
                               return;
                           paySale(page);
                           QTest::qWaitFor([&] { return !page || openCard<LocalSalesSuccessDialog>(page) != nullptr; }, 5000);
                       };
                   },
                   false, false});
    out.push_back({"/localSalesInvoiceAdd", "print the sale",
                   [](QWidget *page, TempDatabase &) -> std::function<void()> {
                       if (!ringUpTea(page))
                           return {};
                       // Here the sale is saved during the preparation and the press is the print
                       // alone. Without the success dialog there is no button to press, and the
                       // action is reported as such.
                       paySale(page);
                       if (!QTest::qWaitFor([&] { return openCard<LocalSalesSuccessDialog>(page) != nullptr; }, 5000))
                           return {};
                       return [page = QPointer<QWidget>(page)] {
                           if (auto *success = page ? openCard<LocalSalesSuccessDialog>(page) : nullptr)
                               success->printButton()->click();
                       };
                   },
                   false});
    out.push_back({"/localPurchasesInvoiceAdd", "save", [](QWidget *page, TempDatabase &t) -> std::function<void()> {
                       settle();
                       auto *cart = Registry::instance().find<LocalPurchasesCartController>();
                       if (!cart)
                           return {};
                       // The item's id is looked up by name because the shop comes from a prepared
                       // file. The line is 4 pieces at 25 with no unit given.
                       const qint64 tea = sqlvalue::integer(t.db().queryValue("SELECT id FROM items WHERE name_en = 'Tea'"));
                       cart->addToCart(cartItem(tea, "شاي", "Tea"), 4, std::nullopt, 25);
                       settle();
                       return [page = QPointer<QWidget>(page)] {
                           auto *screen = qobject_cast<LocalPurchasesInvoiceAdd *>(page.data());
                           // The options card is made by the press, and its save button is found
                           // by object name within it; the write of the purchase starts from
                           // there.
                           if (InvoiceDialogCard *options = screen ? screen->showInvoiceOptionsDialog(screen) : nullptr)
                               QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
                       };
                   }});
    out.push_back({"/localReturnsSalesInvoiceAdd", "save", [](QWidget *page, TempDatabase &t) -> std::function<void()> {
                       auto *screen = qobject_cast<LocalReturnsSalesInvoiceAdd *>(page);
                       if (!screen)
                           return {};
                       // The invoice is found as a person would, by typing its number and pressing
                       // Enter. Only when the controller has it does the screen have lines, and
                       // the first one's box is ticked so that there is something to return.
                       screen->invoiceNumberField()->setText(newestId(t, "sales_invoices"));
                       QTest::keyClick(screen->invoiceNumberField(), Qt::Key_Return);
                       if (!QTest::qWaitFor([&] { return screen->controller()->returnedInvoice().has_value(); }, 5000))
                           return {};
                       settle();
                       auto *pick = screen->findChild<QCheckBox *>(QStringLiteral("pick"));
                       if (!pick)
                           return {};
                       pick->click();
                       settle();
                       return [screen = QPointer<LocalReturnsSalesInvoiceAdd>(screen)] {
                           if (auto *confirm = screen ? screen->findChild<QPushButton *>(QStringLiteral("confirmReturn")) : nullptr)
                               confirm->click();
                       };
                   }});
    out.push_back({"/localCashierClosure", "close the shift", [](QWidget *page, TempDatabase &) -> std::function<void()> {
                       auto *screen = qobject_cast<LocalCashierClosure *>(page);
                       // The shift cannot be closed before its summary has been read, so the
                       // counted cash is typed after that read is in.
                       if (!screen || !QTest::qWaitFor([&] { return screen->controller()->isSummaryLoaded; }, 5000))
                           return {};
                       QTest::keyClicks(screen->actualField(), QStringLiteral("100"));
                       return [screen = QPointer<LocalCashierClosure>(screen)] {
                           if (screen)
                               screen->closeButton()->click();
                       };
                   }});
    // The table's name has to be the one behind the view, since the id is taken from it; customers
    // and suppliers share a view type but not a table.
    out.push_back({"/localCategoriesView", "delete", deletesTheNewest<LocalCategoriesView>("categories")});
    out.push_back({"/localItemsView", "delete", deletesTheNewest<LocalItemsView>("items")});
    out.push_back({"/localCustomersView", "delete", deletesTheNewest<LocalPartyListView>("customers")});
    out.push_back({"/localSupplierView", "delete", deletesTheNewest<LocalPartyListView>("supplier")});
    out.push_back({"/localExpensesView", "delete", deletesTheNewest<LocalExpensesView>("expenses")});
    out.push_back({"/localEmployeesView", "delete", deletesTheNewest<LocalEmployeesView>("employees")});
    return out;
}

// The financial reports screen of either mode, shown in a window of its own.
struct ReportsScreen {
    // The online view's controller is held by the same pointer type as the local one, so the tests
    // are written once for both modes. The screen is shown by the constructor, which starts its
    // reads: hold the file or set the server's replies first.
    explicit ReportsScreen(bool online)
    {
        if (online) {
            auto *view = new OnlineFinancialReportsView;
            screen.reset(view);
            controller = view->controller();
            body = view->body();
        } else {
            auto *view = new LocalFinancialReportsView;
            screen.reset(view);
            controller = view->controller();
            body = view->body();
        }
        screen->resize(1280, 900);
        screen->show();
    }
    // The unique pointer owns the view; the two pointers below it belong to the view and are no
    // longer valid once screen is reset.
    std::unique_ptr<QWidget> screen;
    LocalFinancialReportsControllerImp *controller = nullptr;
    FinancialReportsBody *body = nullptr;
};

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
            // The clock is fixed in the month the sample figures belong to: March 2026 for the
            // server's replies, February 2025 for the local shop. With today's date the reports
            // would cover another period, and the figures looked for later would not be there.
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
                // The server answers, but with an error page in HTML instead of the JSON expected,
                // which is the online counterpart of the held file. The reports' addresses come
                // from the same fixture that supplies the good replies later.
                for (const auto &[key, file] : online_reports_fixture::kReportFiles)
                    server.reply(online_reports_fixture::pathOf(file), {500, "Internal Server Error", "text/html"});
                server.reply(online_reports_fixture::pathOf("salaries"), {500, "Internal Server Error", "text/html"});
            } else {
                reports_fixture::seedFebruary(shop.t);
                held = std::make_unique<HeldFile>(shop.t.file());
            }
            ReportsScreen opened(online);
            std::unique_ptr<QWidget> &screen = opened.screen;
            LocalFinancialReportsControllerImp *c = opened.controller;
            FinancialReportsBody *body = opened.body;
            // Two things must be over: the controller's read and the drawing of the group, which
            // goes on after the read is answered.
            const auto settled = [&] {
                return c->statusRequest != StatusRequest::loading && !body->groupBuilding();
            };
            // A failed report counts as loaded, which is what lets the waits below end here. Only
            // none, meaning not asked for yet, and loading are waited through.
            const auto loaded = [&](const char *key) {
                const StatusRequest s = c->loaded(QString::fromLatin1(key)).status;
                return s != StatusRequest::none && s != StatusRequest::loading && settled();
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded("salaries"); }, 30000));
            body->updateButton()->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded("employee_performance"); }, 30000));
            // Returns the body as it is after the change of tab and its drawing, so a caller does
            // not keep looking at the group that was on show before.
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
                // As many failures are expected as the group has reports, so one that shows an
                // empty table instead of its failure is noticed.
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
                // Looks for the text anywhere, so it catches more than a bare zero: 580.00 ends in
                // 0.00 and would be found as well. That is wanted here, since no amount of any
                // kind should be on show.
                EXPECT_FALSE(texts.contains(QStringLiteral("0.00"))) << texts.toStdString();
                EXPECT_TRUE(shown->findChildren<QChartView *>().isEmpty());
                // Printed, a report that cannot be read is refused in words, never printed as zeros.
                for (const char *key : group.reports) {
                    // Cleared for each report so that the message compared below is the answer to
                    // this print. The menu entry is found by the key it carries as data, not by
                    // its translated words.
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

            // Online there is no hold and this does nothing; for Local the replies set below go
            // unused, as the program was not connected to that server. Both modes can therefore
            // share the lines.
            held.reset();
            for (const auto &[key, file] : online_reports_fixture::kReportFiles)
                server.reply(online_reports_fixture::pathOf(file),
                             {200, online_reports_fixture::success(online_reports_fixture::kReplies.at(QString::fromLatin1(key)))});
            for (const ReportGroup &group : reportGroups()) {
                SCOPED_TRACE(group.index);
                QWidget *shown = showGroup(group.index);
                // Counts down one report at a time: a group of four must show 4 failures, then 3,
                // 2 and 1. Each Read again has to mend its own report and no other, as the exact
                // comparison would fail if one press brought back two.
                for (std::size_t left = group.reports.size(); left > 0; --left) {
                    const auto failed = failedReports(shown);
                    ASSERT_EQ(failed.size(), left);
                    failed.front()->readAgainButton()->click();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && failedReports(body->groupBody()).size() < left; }, 30000));
                    // The group may have been drawn anew with the report that came back, so its
                    // body is fetched again before the next failure is sought.
                    shown = body->groupBody();
                }
                for (const char *key : group.reports)
                    EXPECT_EQ(c->loaded(QString::fromLatin1(key)).status, StatusRequest::success) << key;
                const QString texts = screen_test::textsOf(shown);
                for (const char *figure : online ? group.onlineFigures : group.localFigures)
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(figure))) << figure << "\n" << texts.toStdString();
            }
            // The screen goes first, along with anything it left for later deletion, and then the
            // printer and the clock are uninstalled, as both are locals that the screen's code
            // reaches through process-wide pointers.
            screen.reset();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            PrintService::install(nullptr);
            Clock::install(nullptr);
        }
    }
}

namespace {

// The views the report group of the screen holds so far.
int drawnReportViews(FinancialReportsBody *body)
{
    // The report views are direct children of the one column inside the group's body. A body or
    // column that does not exist yet counts as 0, so this can be asked at any moment of the
    // drawing.
    QWidget *group = body->groupBody();
    QWidget *column = group ? group->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return column ? int(column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size()) : 0;
}

} // namespace

// The reports screen opened while another program holds the file gives the window back at
// once: its period bar and loading layer show, and its report views come one per turn of
// the event loop, which goes on answering in between; both modes draw the same way.
TEST(BusyFileScreens, TheReportsScreenOpensAtOnceAndDrawsItsViewsInTurnsWhileTheFileIsHeld)
{
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "Online" : "Local");
        screen_test::ScreenShop shop(QStringLiteral("en"));
        LoopbackServer server;
        if (online) {
            connectToLoopback(server);
            shop.t.store().setString("id", "12");
            shop.t.store().setString("selected_branch_id", "2");
            server.reply("/api/managers/viewmanagers.php",
                         online_test::ok(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2}])"));
            server.reply("/api/branches/viewbranches.php",
                         online_test::ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"}])"));
            for (const auto &[key, file] : online_reports_fixture::kReportFiles)
                server.reply(online_reports_fixture::pathOf(file),
                             {200, online_reports_fixture::success(online_reports_fixture::kReplies.at(QString::fromLatin1(key)))});
        }
        // Both modes are opened on a held file. Online the reports come from the server, which
        // answers well here, so the way the views are drawn is tested apart from any failure.
        auto held = std::make_unique<HeldFile>(shop.t.file());
        ReportsScreen opened(online);
        std::unique_ptr<QWidget> &screen = opened.screen;
        LocalFinancialReportsControllerImp *c = opened.controller;
        FinancialReportsBody *body = opened.body;
        // Taken before any event is processed, so it is the number of views the constructor itself
        // drew. More than one would mean the window was kept busy drawing before it could answer.
        const int atOpening = drawnReportViews(body);
        EXPECT_TRUE(body->updateButton()->isVisibleTo(screen.get()));
        EXPECT_LE(atOpening, 1);

        int turns = 0;
        QTimer beat;
        // A timer of 0 ms fires once each time the event loop comes round, so the counter measures
        // how often the loop got its turn while the views were drawn.
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&turns] { ++turns; });
        beat.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawnReportViews(body) == 7 && !body->groupBuilding(); }, 10000));
        // One turn for each view still to come: with 1 view at the opening, at least 6 turns are
        // needed to reach 7. Drawing the rest in a single go would leave the counter short.
        EXPECT_GE(turns, 7 - atOpening);
        beat.stop();

        held.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->statusRequest != StatusRequest::loading && !body->groupBuilding(); },
                                    30000));
        screen.reset();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// A form that reads the shop's catalogue on opening: the items it offers and the
// categories over them, under the status overlay of its items. Online it reads the
// server's lists at these paths.
struct CatalogueForm {
    const char *name;
    std::function<QWidget *(QWidget *parent)> open;
    // Empty for the local forms, and this is also how FormShop tells the two modes apart.
    std::vector<const char *> lists;   // none: the shop's own file
    // For the local forms these are the rows FormShop writes, 5 items in 2 categories. Online they
    // are what the prepared replies contain. A change to either side has to be made here as well.
    int items, categories;             // what the shop holds
    const char *barcode;               // of one of its items
};

// Null when no purchase form is open. The online form is found by this same type, so its
// controller has to be registered under the local one.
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
    // One generic lambda serves both pickers, which share the names of these methods. none counts
    // as reading, so a wait begun right after opening does not end before the first read starts.
    const auto state = [](auto *picker) {
        const StatusRequest s = picker->statusRequest();
        return PickerState{s == StatusRequest::loading || s == StatusRequest::none || picker->readingCatalogue(),
                           int(picker->shownItems().size()), int(picker->categories().size())};
    };
    // The purchase picker is asked first and the sales one is used when it is missing. One of the
    // two must be open, as the second is used without a check.
    if (auto *purchases = purchasePicker())
        return state(purchases);
    return state(salesPicker());
}

// The shop a form reads, from its own file or from the server, and what makes those
// reads fail (another program holds the file; the server answers 500) and answer again.
struct FormShop {
    // The mode is taken from the form given and not from the member lists, which is declared later
    // and so is not yet set when online is initialized.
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
        // Items 0 to 2 go into the shop's first category and items 3 and 4 into Drinks. The
        // barcode ends in i + 1, so item 0 has 6281000000011, the code the local forms scan.
        const qint64 drinks = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        for (int i = 0; i < 5; ++i)
            shop.t.addItem(i < 3 ? shop.category : drinks, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i),
                           QStringLiteral("628100000001%1").arg(i + 1));
    }
    // Makes the next reads fail in the way of the form's mode. It can be called again after
    // answer(), which the tests do to fail a second read.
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
    // Declared last so that it is destroyed first: the file is free before the shop it belongs to
    // is taken down.
    std::unique_ptr<HeldFile> held;
};

HandlingDataView *itemsOverlay(QWidget *form)
{
    // The sales form knows its overlay. For the purchase form it is picked out as the one laid
    // over the item list, since a form can have others. The online forms come through here too and
    // are cast to the local types, so they have to derive from them.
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
            // Waits for the exact number of items, so a catalogue read twice and added to itself
            // would not pass; the categories are compared in the same way just below.
            ASSERT_TRUE(QTest::qWaitFor([&] { return pickerState().items == form.items && !pickerState().reading; }, 10000));
            QApplication::processEvents();
            EXPECT_EQ(pickerState().categories, form.categories);
            EXPECT_EQ(overlay->failureLabel(), nullptr);
            // No layer of any kind may be left over the items, neither the failure nor a loading
            // layer that was not taken away.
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
            // The number of items cannot serve as the sign here, as it may be unchanged from the
            // read before. The disappearance of the failure label shows that the second read has
            // succeeded.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay->failureLabel() && !pickerState().reading; }, 10000));
            EXPECT_EQ(pickerState().items, form.items);
            EXPECT_EQ(pickerState().categories, form.categories);
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// What is written from a screen (a form saved, a row deleted, and the list read again
// after it) while another program holds the file leaves every statement to the database
// worker, and the failure is told.
TEST(BusyFileScreens, WhatIsSavedLeavesTheFileToTheDatabaseWorker)
{
    TempDatabase t;
    counter_day::KeepsLanguage keeps;
    ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
    // Gives the expenses, employees, suppliers and purchases some rows, so that there is something
    // to delete and a purchase to print.
    for (int i = 0; i < 3; ++i) {
        t.db().insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, "
                      "expense_date) VALUES ('Rent', '', '10', 'Rent', '2024-05-20')");
        t.db().insert("INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) VALUES (?, 'سالم', 'Salem', 3000)",
                      {QStringLiteral("E%1").arg(i)});
        t.addSupplier(QStringLiteral("Supplier %1").arg(i));
        t.db().insert("INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                      "selected_payment_method, created_at) VALUES (10, 0, 0, 10, 'cash', '2024-05-20T10:00:00')");
    }
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    // The e-invoicing link switched off: the customer form takes what fillForm types.
    t.store().setBool("link_zatca", false);
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    window.resize(1280, 800);
    window.show();
    // The scans and typed keys go to the widget with the focus, and there is none unless the
    // window is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RecordingPrintService printer;
    PrintService::install(&printer);
    const BusyWaitPasses passing;
    // Kept over all actions and judged at the end: seen lists statements run on the interface
    // thread, untold the writes that failed without a word to the person.
    QStringList seen, untold;
    for (const SavedAction &action : savedActions()) {
        const QString where = QLatin1String(action.route) + QLatin1Char(' ') + QLatin1String(action.name);
        SCOPED_TRACE(where.toStdString());
        Router::instance().clearAllAndOpen(QLatin1String(action.route));
        settle();
        QWidget *page = Router::instance().currentPage();
        ASSERT_NE(page, nullptr);
        // The whole preparation runs here with the file free and no watch on, so it may read the
        // shop and save what it needs.
        const std::function<void()> press = action.ready(page, t);
        if (!press) {
            ADD_FAILURE() << "nothing to press";
            continue;
        }
        // Cleared after the preparation, so a message from filling the form or ringing up the sale
        // is not taken for the answer to the press.
        dialogs.snacks.clear();
        dialogs.questions.clear();
        {
            std::optional<HeldFile> held;
            if (action.held)
                held.emplace(t.file());
            // The watch starts right before the press and ends with this block, which also covers
            // the list read again after a write.
            InterfaceThreadWork work;
            work.at(where);
            press();
            answerYes();
            settle(400);
            seen << work.seen();
        }
        settle(200);
        // Looks for the busy reason anywhere in the message, as the screens put their own words
        // about what failed in front of it.
        const bool told = std::any_of(dialogs.snacks.begin(), dialogs.snacks.end(), [](const RecordingDialogs::Snack &snack) {
            return snack.message.contains(trKey("database_locked"));
        });
        if (action.writes && !told)
            untold << where;
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(untold.isEmpty()) << "no failure told: " << untold.join(QLatin1Char('\n')).toStdString();
    PrintService::install(nullptr);
    Router::instance().clearPages();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::install(nullptr);
}

// A scan while the form's items could not be read says so, never that the code is
// unknown, whether the form shows its items or only the barcode cart; and the scan reads
// them again, so that once the file is free or the server answers, the next scan finds
// its item.
TEST(BusyFileScreens, AScanWhileTheItemsCouldNotBeReadSaysSoAndReadsThemAgain)
{
    for (const CatalogueForm &form : catalogueForms()) {
        // The form has two faces, the list of items and the barcode cart, and the scan goes
        // through different widgets in each.
        for (const bool barcode : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (barcode ? ", barcode cart" : ", item list"));
            FormShop shop(form);
            Translator::instance().setLanguage(QStringLiteral("en"));
            // Stored before the form is opened, so that it comes up in the wanted face.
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
            // One scan gives one message. A second one, for instance about an unknown code, would
            // show here as a wrong count.
            ASSERT_EQ(shop.shop.dialogs.snacks.size(), 1u);
            EXPECT_EQ(shop.shop.dialogs.snacks.back().message, trKey("read_failed"));

            shop.answer();
            // This scan is made while the items are still missing, so it cannot find its item;
            // what it does is start the read. No dialog is expected from it, and the scan after
            // the read is the one that opens the line.
            keys.scan(QString::fromLatin1(form.barcode));
            ASSERT_TRUE(QTest::qWaitFor([&] { return pickerState().items == form.items && !pickerState().reading; }, 10000));
            settle(100);
            EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
            keys.scan(QString::fromLatin1(form.barcode));
            settle(100);
            // The item was found: its line dialog is open.
            EXPECT_FALSE(OverlayLayer::openLayers(&window).isEmpty());
            // Goes over everything said since the opening. The second scan may repeat that the
            // read failed, but no message with other words is allowed at any point.
            for (const auto &said : shop.shop.dialogs.snacks)
                EXPECT_TRUE(said.message == trKey("read_failed")) << said.message.toStdString();
        }
    }
}

namespace {

// Another program takes the file the moment this program's first write is committed:
// the write holds, and what is read after it (the list read again) finds the file held.
class HeldAfterTheWrite {
public:
    explicit HeldAfterTheWrite(const QString &file) : m_file(file)
    {
        // The worker must be idle before the hook is set, since it uses the same connection. The
        // hook fires for the first write committed after this point, whichever it is, so build
        // this object just before the write that is meant.
        SqliteService::workerPool().waitForDone();
        m_db = SqliteService::db().handle();
        sqlite3_commit_hook(m_db, &HeldAfterTheWrite::committed, this);
    }
    ~HeldAfterTheWrite()
    {
        // The order matters: the worker finishes, the hook is removed so that no later commit
        // calls into a dead object, and then the file is freed.
        SqliteService::workerPool().waitForDone();
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        release();
    }
    bool held() const { return m_held.load(); }
    void release()
    {
        // The hold is created on the worker, so its tasks have to be finished before the pointer
        // is touched from this thread. Calling it again is harmless, as the pointer is then empty.
        SqliteService::workerPool().waitForDone();
        m_holder.reset();
    }

private:
    // On the database worker, as the write commits: the hold is the worker's next task, so
    // it comes before any read the write's answer leads to.
    static int committed(void *me)
    {
        auto *self = static_cast<HeldAfterTheWrite *>(me);
        // exchange returns the old value, so only the first commit queues the hold. The lock
        // cannot be taken inside the hook, where the commit is not finished and the program's own
        // connection still has the file.
        if (!self->m_queued.exchange(true))
            SqliteService::workerPool().start([self] {
                // The hold is complete before the flag is raised, so a test that sees held()
                // answer true knows that the file is already locked.
                self->m_holder = std::make_unique<HeldFile>(self->m_file);
                self->m_held = true;
            });
        // Zero lets the commit go ahead; any other value would make SQLite roll the write back.
        return 0;
    }

    QString m_file;
    sqlite3 *m_db = nullptr;
    // Atomic because the hook runs on the database worker while held() is called from the
    // interface thread.
    std::atomic<bool> m_queued{false};
    std::atomic<bool> m_held{false};
    std::unique_ptr<HeldFile> m_holder;
};

} // namespace

// A record saved from a list's form while the file is free, when another program takes
// the file just after the write: the list read again says it could not be read, with
// Read again, never that the shop has no records; once the file is free, Read again shows
// them with the new one.
TEST(BusyFileScreens, AListReadAgainAfterASaveThatFindsTheFileHeldSaysSo)
{
    TempDatabase t;
    counter_day::KeepsLanguage keeps;
    ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
    for (int i = 0; i < 3; ++i)
        t.db().insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, "
                      "expense_date) VALUES ('Rent', '', '10', 'Rent', '2024-05-20')");
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userType", "admin"}})
        t.store().setString(key, value);
    // The e-invoicing link switched off: the customer form takes what fillForm types.
    t.store().setBool("link_zatca", false);
    MainWindow window;
    Router::instance().setHost(window.pages());
    registerAppRoutes(Router::instance());
    window.resize(1280, 800);
    window.show();
    const BusyWaitPasses passing;
    struct Saved {
        const char *form;
        const char *table;
        QString list;
    };
    for (const Saved &saved : {Saved{"/localCategoriesAdd", "categories", QStringLiteral("/localCategoriesView")},
                               Saved{"/localItemsAdd", "items", QStringLiteral("/localItemsView")},
                               Saved{"/localCustomersAdd", "customers", QStringLiteral("/localCustomersView")},
                               Saved{"/localSupplierAdd", "supplier", QStringLiteral("/localSupplierView")},
                               Saved{"/localEmployeesAdd", "employees", QStringLiteral("/localEmployeesView")},
                               Saved{"/localAddManagers", "myadmin", QStringLiteral("/localViewManagers")},
                               Saved{"/localExpensesAdd", "expenses", QStringLiteral("/localExpensesView")}}) {
        SCOPED_TRACE(saved.form);
        // The list first, as a person comes to the form from it.
        Router::instance().clearAllAndOpen(saved.list);
        settle();
        // Pushed on top of the list instead of replacing it, so that finishing the form brings the
        // person back to the list that has to be read again.
        Router::instance().push(QLatin1String(saved.form));
        settle();
        const std::string count = std::string("SELECT COUNT(*) FROM ") + saved.table;
        // Counted before the hold is armed and compared after it is released, as the file cannot
        // be read in between.
        const qint64 before = sqlvalue::integer(t.db().queryValue(count));
        std::function<void()> press = submitsTheForm()(Router::instance().currentPage(), t);
        ASSERT_TRUE(bool(press));
        // Placed after the form is filled and its press prepared, so that the commit that sets it
        // off is the save itself.
        HeldAfterTheWrite hold(t.file());
        press();
        answerYes();
        // If the form refuses its entries, no commit takes place and the hold never comes; the
        // message then points at the form and not at the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, 5000)) << "nothing was written";
        // The list on screen once the form is done (some forms open it anew after their
        // success message).
        const auto shownOverlay = [&]() -> HandlingDataView * {
            QWidget *page = Router::instance().currentPage();
            return page && Router::instance().currentRoute() == saved.list ? page->findChild<HandlingDataView *>() : nullptr;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownOverlay() && shownOverlay()->failureLabel(); }, 5000));
        // Some forms open the list again after their message, so the overlay seen by the wait
        // above may belong to a list about to go. The long wait lets that pass before the overlay
        // is kept.
        settle(1500);
        QPointer<HandlingDataView> overlay = shownOverlay();
        ASSERT_NE(overlay, nullptr);
        QWidget *list = Router::instance().currentPage();
        const QStringList seen = seenTexts(list);
        EXPECT_TRUE(seen.contains(trKey("read_failed"))) << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(seen.contains(trKey("46"))) << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(overlay->noDataLabel(), nullptr);
        ASSERT_NE(overlay->readAgainButton(), nullptr);

        hold.release();
        // Exactly one more row than before shows that the save went through although the list
        // could not be read after it. This query itself needs the file, so the release comes
        // first.
        EXPECT_EQ(sqlvalue::integer(t.db().queryValue(count)), before + 1);
        QTest::mouseClick(overlay->readAgainButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->failureLabel() == nullptr; }, 5000));
    }
    Router::instance().clearPages();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::install(nullptr);
}

namespace {

// Where the sales form opens its line dialog: an item of the list pressed, a cart line's
// edit pressed, a scan at the barcode cart, Enter on a line of the barcode cart.
struct LineDialogPress {
    const char *name;
    bool barcodeCart;
    // Tells the test to put a line into the cart before the press, and to expect that line's unit,
    // quantity and price in the dialog instead of the defaults.
    bool editsALine;   // the press edits the cart's one line, Tea
    std::function<void(QWidget *page, const ItemsModel &tea)> press;
};

// The order is part of the contract: other tests take the first entry for pressing an item and the
// second for editing a cart line.
std::vector<LineDialogPress> lineDialogPresses()
{
    const auto barcodeCart = [](QWidget *page) { return page->findChild<LocalCustomSalesInvoiceCartBarcodeMode *>(); };
    return {
        {"an item of the list", false, false,
         [](QWidget *page, const ItemsModel &tea) {
             auto *screen = static_cast<LocalSalesInvoiceAdd *>(page);
             // The cards of the grid (the shop may have left the list view on).
             if (screen->itemsLayout()->content() != InvoiceItemsLayout::Content::grid)
                 screen->gridToggle()->click();
             // The grid is told which card by its position in the items shown, so the position is
             // found by the item's id. An item that is not shown is simply not pressed.
             const std::vector<ItemsModel> &shown = salesPicker()->shownItems();
             for (int i = 0; i < int(shown.size()); ++i)
                 if (shown[i].itemsId == tea.itemsId)
                     screen->itemsLayout()->grid()->choose(i);
         }},
        {"a cart line's edit", false, true,
         [](QWidget *page, const ItemsModel &) {
             // The test has put one line in the cart, so one tile is expected; with more, the
             // first might be another item's.
             const auto tiles = page->findChildren<LocalCustomSalesCartItemsTile *>();
             ASSERT_EQ(tiles.size(), 1);
             tiles.front()->editButton()->click();
         }},
        {"a scan at the barcode cart", true, false,
         [barcodeCart](QWidget *page, const ItemsModel &) {
             ASSERT_NE(barcodeCart(page), nullptr);
             barcodeCart(page)->scan(QString::fromLatin1(counter_day::kTeaBarcode));
         }},
        {"Enter on a line of the barcode cart", true, true,
         [barcodeCart](QWidget *page, const ItemsModel &) {
             LocalCustomSalesInvoiceCartBarcodeMode *mode = barcodeCart(page);
             ASSERT_NE(mode, nullptr);
             // Down moves from the scan field into the lines, and Enter is then sent to whatever
             // has the focus after that, as from a real keyboard.
             mode->scanField()->setFocus();
             QTest::keyClick(mode->scanField(), Qt::Key_Down);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
    };
}

// The counter_day sales form on a window of its own, Tea found in its catalogue.
struct SalesForm {
    explicit SalesForm(bool barcodeCart)
    {
        // A constructor cannot use ASSERT to stop the test, so the result is kept and each test
        // checks it first.
        loaded = counter_day::load(t);
        Dialogs::install(&dialogs);
        Translator::instance().setTables(MyTranslation::keys());
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        // The settings are stored before the form is made, so it opens with the right cart and
        // pricing.
        t.store().setBool("use_barcode", barcodeCart);
        // The barcode cart opens the dialog only when the price is not fixed.
        t.store().setBool("use_fixed_price", !barcodeCart);
        window.resize(1280, 900);
        auto *layout = new QVBoxLayout(&window);
        page = new LocalSalesInvoiceAdd(&window);
        layout->addWidget(page);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(first_read::waitCatalogue());
        settle(100);
        // If Tea is missing the member keeps its empty id, which a test can check before it goes
        // on.
        for (const ItemsModel &item : salesPicker()->allItems())
            if (item.itemsNameEn == QLatin1String("Tea"))
                tea = item;
    }
    ~SalesForm()
    {
        // Open layers are dismissed and the window hidden before the registry is emptied, as the
        // form and its dialogs work with the controllers kept there. The recorder is a member and
        // is uninstalled while it still exists.
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    LocalAddToCartDialog *lineDialog() { return openCard<LocalAddToCartDialog>(page); }
    LocalSalesCartController *cart() { return Registry::instance().find<LocalSalesCartController>(); }
    // Tea's rows as the shop's file holds them.
    qint64 rowsOfTea(const char *table)
    {
        return sqlvalue::integer(t.db().queryValue(std::string("SELECT COUNT(*) FROM ") + table + " WHERE items_id = ?",
                                                   {tea.itemsId}));
    }

    TempDatabase t;
    counter_day::KeepsLanguage keeps;
    bool loaded = false;
    RecordingDialogs dialogs;
    BusyWaitPasses passing;
    QWidget window;
    // A guarded pointer, because one test deletes the page while its read is still out.
    QPointer<QWidget> page;
    ItemsModel tea;
};

} // namespace

// Pressing an item, a cart line's edit, a scan at the barcode cart or Enter on one of its
// lines while another program holds the file reads the item's units and add-ons on the
// database worker: the window never waits, no dialog opens without the units the item has
// and the cart is untouched, and the read that failed is said in the screen's language.
// Once the file is free the same press opens the dialog with the item's units and add-ons.
TEST(BusyFileScreens, TheLineDialogReadsTheItemsUnitsAndAddonsOnTheDatabaseWorker)
{
    for (const char *language : {"en", "ar"}) {
        for (const LineDialogPress &press : lineDialogPresses()) {
            SCOPED_TRACE(std::string(press.name) + ", " + language);
            SalesForm form(press.barcodeCart);
            ASSERT_TRUE(form.loaded) << "the counter_day shop is missing";
            Translator::instance().setLanguage(QString::fromLatin1(language));
            // The names of the units come in the language of the services, not of the translator.
            // Both are set alike, so that the carton's name below matches what the dialog shows.
            form.t.env().services().setLang(QString::fromLatin1(language));
            ASSERT_FALSE(form.tea.itemsId.isEmpty());
            // Read from the file while it is free. More than one unit and at least one add-on are
            // required, as a dialog opened without its reads could otherwise look complete.
            const qint64 units = form.rowsOfTea("items_units"), addons = form.rowsOfTea("items_addons");
            ASSERT_GT(units, 1);
            ASSERT_GT(addons, 0);
            const QString carton = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("كرتون")
                                                                                  : QStringLiteral("Carton");
            // The line is set apart from the defaults in every value: 3 cartons at 135, where a
            // new line would have the first unit at 12.50. The dialog can therefore show these
            // values only by taking them from the line.
            if (press.editsALine)
                form.cart()->addToCart(form.tea, 3, carton, 135);
            settle(100);
            // A copy and not a reference, so it keeps the cart as it was before the press.
            const std::vector<CartItemsModel> before = form.cart()->cartItems();
            {
                HeldFile held(form.t.file());
                InterfaceThreadWork work;
                work.at(QString::fromLatin1(press.name));
                press.press(form.page, form.tea);
                settle(400);
                EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
                // The text after the check is put together only when the check fails, so the
                // missing dialog is not asked for its units in the normal case.
                EXPECT_EQ(form.lineDialog(), nullptr) << "a dialog with " << form.lineDialog()->state()->units().size()
                                                      << " units";
                const QString told = form.dialogs.snacks.empty() ? QString() : form.dialogs.snacks.back().message;
                EXPECT_EQ(told, trKey("read_failed"));
                // The size is asserted first, since the loop reads both lists by the same index.
                ASSERT_EQ(form.cart()->cartItems().size(), before.size());
                for (std::size_t i = 0; i < before.size(); ++i) {
                    EXPECT_EQ(form.cart()->cartItems()[i].quantity, before[i].quantity);
                    EXPECT_DOUBLE_EQ(form.cart()->cartItems()[i].price, before[i].price);
                    EXPECT_EQ(form.cart()->cartItems()[i].unit, before[i].unit);
                }
            }
            for (OverlayLayer *layer : OverlayLayer::openLayers(&form.window))
                layer->dismiss();
            settle(100);

            // The very same press as under the hold, with nothing reloaded in between, so the
            // failed read must not have been kept as the item's answer.
            press.press(form.page, form.tea);
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.lineDialog() != nullptr; }, 5000));
            LocalAddToCartDialog *d = form.lineDialog();
            EXPECT_EQ(qint64(d->state()->units().size()), units);
            EXPECT_EQ(qint64(d->state()->addons().size()), addons);
            if (press.editsALine) {
                EXPECT_EQ(d->state()->selectedUnit(), carton);
                EXPECT_EQ(d->state()->quantityText(), QStringLiteral("3"));
                EXPECT_EQ(d->state()->priceText(), QStringLiteral("135.00"));
                continue;
            }
            // Added on its first unit, at that unit's price.
            EXPECT_EQ(d->state()->priceText(), QStringLiteral("12.50"));
            // Two of the first unit are added: the cart must then have one line with quantity 2
            // and the price of a single unit, 12.5, not the total of 25.
            d->state()->setQuantityText(QStringLiteral("2"));
            d->submitButton()->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.cart()->lineCount() == 1; }, 5000));
            EXPECT_DOUBLE_EQ(form.cart()->cartItems().front().price, 12.5);
            EXPECT_EQ(form.cart()->cartItems().front().quantity, 2);
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// While an item's units and add-ons are still being read (the database worker busy with a
// long read), pressing other items and the same one again opens one dialog, the last
// asked for, with its own units; and a dialog whose screen, or whose widget it was asked
// over, went meanwhile never opens.
TEST(BusyFileScreens, ALineDialogAskedForWhileItsItemIsReadOpensOnceAndOnlyOverItsScreen)
{
    // Finds the item by its English name and presses it in the list, using the first entry of the
    // table of presses.
    const auto press = [](QWidget *page, const char *nameEn) {
        for (const ItemsModel &item : salesPicker()->allItems())
            if (item.itemsNameEn == QLatin1String(nameEn))
                lineDialogPresses().front().press(page, item);
    };
    {
        SalesForm form(false);
        ASSERT_TRUE(form.loaded) << "the counter_day shop is missing";
        int opened = 0;
        // Counts each dialog opened, including one that was replaced at once and would no longer
        // be on show at the end.
        QObject::connect(salesPicker(), &LocalSalesInvoiceAddControllerImp::lineDialogOpened, [&] { ++opened; });
        // Keeps the database worker occupied, so the presses below all come before the first of
        // them can be answered.
        first_read::BusyWorker busy;
        press(form.page, "Coffee");
        press(form.page, "Tea");
        press(form.page, "Coffee");
        press(form.page, "Tea");
        settle(100);
        // Checks that the presses were really left waiting; a dialog here would have opened
        // without its units.
        EXPECT_EQ(form.lineDialog(), nullptr);
        busy.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.lineDialog() != nullptr; }, 5000));
        // Gives a late second dialog the time to appear before the count is taken.
        settle(200);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(OverlayLayer::openLayers(&form.window).size(), 1);
        EXPECT_EQ(form.lineDialog()->state()->item().itemsId, form.tea.itemsId);
        EXPECT_EQ(qint64(form.lineDialog()->state()->units().size()), form.rowsOfTea("items_units"));
        EXPECT_EQ(qint64(form.lineDialog()->state()->addons().size()), form.rowsOfTea("items_addons"));
    }
    for (const bool screenCloses : {true, false}) {
        SCOPED_TRACE(screenCloses ? "the screen closed" : "the widget asked over gone");
        SalesForm form(false);
        ASSERT_TRUE(form.loaded);
        auto *over = new QWidget(form.page);
        first_read::BusyWorker busy;
        if (screenCloses) {
            press(form.page, "Tea");
            // Deletes the form at once, with its read still waiting, so the answer arrives when
            // there is nothing left to open a dialog on.
            delete form.page.data();
        } else {
            // Here the form lives on and only the widget the dialog was asked over goes, which is
            // a different check in the code that gets the answer.
            salesPicker()->showAddToCartDialog(over, form.tea);
            delete over;
        }
        busy.release();
        settle(300);
        EXPECT_TRUE(OverlayLayer::openLayers(&form.window).isEmpty());
    }
    // A cart line whose edit was pressed, taken out of the cart while its item is read:
    // no dialog opens over the line that took its place.
    {
        SalesForm form(false);
        ASSERT_TRUE(form.loaded);
        form.t.env().services().setLang(QStringLiteral("en"));
        form.cart()->addToCart(form.tea, 3, QStringLiteral("Carton"), 135);
        settle(100);
        first_read::BusyWorker busy;
        lineDialogPresses()[1].press(form.page, form.tea);
        // The Tea line is taken out and a Coffee line takes its place at the same position. A
        // dialog that remembered only the position would open on the Coffee line and could write 3
        // cartons into it.
        form.cart()->removeFromCart(0);
        for (const ItemsModel &item : salesPicker()->allItems())
            if (item.itemsNameEn == QLatin1String("Coffee"))
                form.cart()->addToCart(item, 1, QStringLiteral("Cup"), 7.25);
        busy.release();
        settle(300);
        EXPECT_EQ(form.lineDialog(), nullptr);
        ASSERT_EQ(form.cart()->lineCount(), 1);
        EXPECT_EQ(form.cart()->cartItems().front().quantity, 1);
        EXPECT_DOUBLE_EQ(form.cart()->cartItems().front().price, 7.25);
    }
}

// At the barcode cart with fixed prices (the counter_day shop's own way), a scan of an
// item added since the cart opened, whose units the cart has not read yet, while another
// program holds the file: the window never waits for the file, nothing goes into the cart
// and the failure is told. Once the file is free the same scan adds the item at its price.
TEST(BusyFileScreens, AFixedPriceScanReadsTheItemsUnitsOnTheDatabaseWorker)
{
    SalesForm form(true);
    ASSERT_TRUE(form.loaded) << "the counter_day shop is missing";
    // SalesForm(true) opens the barcode cart with fixed prices off. They are switched on here
    // afterwards, and the assertion on isFixedPriceMode() confirms that the open cart follows the
    // change.
    form.t.store().setBool("use_fixed_price", true);
    Translator::instance().setLanguage(QStringLiteral("en"));
    form.t.env().services().setLang(QStringLiteral("en"));
    auto *mode = form.page->findChild<LocalCustomSalesInvoiceCartBarcodeMode *>();
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->isFixedPriceMode());
    const qint64 category = sqlvalue::integer(form.t.db().queryValue("SELECT categories_id FROM items WHERE id = ?", {form.tea.itemsId}));
    // Added to the file after the cart has opened, so the cart cannot have its units yet. The unit
    // is a pack at 3.75.
    const qint64 gum = form.t.addItem(category, QStringLiteral("علكة"), QStringLiteral("Gum"), QStringLiteral("6281234500099"));
    form.t.addUnit(gum, QStringLiteral("علبة"), QStringLiteral("Pack"), 3.75, 20);
    // Reads the catalogue again so that the barcode is known. What is left for the scan to read is
    // the item's units, which is the read under test.
    salesPicker()->showAllItems();
    ASSERT_TRUE(QTest::qWaitFor([] { return !salesPicker()->readingCatalogue() && salesPicker()->itemByBarcode("6281234500099"); }, 5000));
    settle(100);
    {
        HeldFile held(form.t.file());
        InterfaceThreadWork work;
        work.at(QStringLiteral("a fixed-price scan"));
        mode->scan(QStringLiteral("6281234500099"));
        settle(400);
        EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(form.cart()->lineCount(), 0);
        EXPECT_FALSE(form.dialogs.snacks.empty());
    }
    form.dialogs.snacks.clear();
    mode->scan(QStringLiteral("6281234500099"));
    // The price in the cart has to be the unit's own 3.75, which it can only get from the read
    // that failed a moment ago.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.cart()->lineCount() == 1; }, 5000));
    EXPECT_DOUBLE_EQ(form.cart()->cartItems().front().price, 3.75);
    EXPECT_EQ(form.cart()->cartItems().front().quantity, 1);
    EXPECT_TRUE(form.dialogs.snacks.empty());
}

namespace {

// An active e-invoicing station: its settings row stored, the settings screen showing it.
void storeActiveStation(TempDatabase &t)
{
    // Writes to the shop's file, so it has to be called before the file is held. The last
    // synchronisation is set one day before the current clock.
    t.store().setBool("link_zatca", true);
    ZatcaSettings s = zatcaSellerSettings();
    s.isProduction = true;
    s.isActive = true;
    s.lastSync = Clock::current().now().addDays(-1);
    ZatcaDatabase().saveSettings(s);
}

QPushButton *shownReadAgain(QWidget *screen)
{
    // Several buttons can share this object name on one screen, in sections that are not on show,
    // so the first visible one is returned, or null when there is none.
    for (QPushButton *button : screen->findChildren<QPushButton *>(QStringLiteral("readAgain")))
        if (button->isVisibleTo(screen))
            return button;
    return nullptr;
}

} // namespace

// The e-invoicing screens read the station's settings and log on the database worker:
// while another program holds the file, opening them leaves the window free, says in the
// screen's language that the settings could not be read (never that the station is not
// active, nor an empty form), and Read again shows them once the file is free.
TEST(BusyFileScreens, TheEInvoicingScreensReadOnTheDatabaseWorkerAndSayWhatCouldNotBeRead)
{
    struct EInvoicingScreen {
        const char *name;
        std::function<QWidget *(QWidget *parent)> open;
        std::function<bool(QWidget *)> reading;
        // Used both ways: it must be false while the settings are unread and become true after
        // Read again, so it has to rest on something a blank screen does not have.
        std::function<bool(QWidget *)> showsTheStation;   // what the stored settings make it show
    };
    const EInvoicingScreen screens[] = {
        {"settings, e-invoicing section", [](QWidget *parent) { return new SettingsView(nullptr, parent); },
         [](QWidget *w) { return static_cast<SettingsView *>(w)->readingEInvoicing(); },
         [](QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("zatcaEnvironment")) != nullptr; }},
        {"e-invoicing settings", [](QWidget *parent) { return new ZatcaSettingsScreen(parent); },
         [](QWidget *w) { return static_cast<ZatcaSettingsScreen *>(w)->isBusy(); },
         [](QWidget *w) {
             auto *name = w->findChild<QLineEdit *>(QStringLiteral("zatcaField1"));
             return name && name->isVisibleTo(w) && name->text() == QLatin1String("Hope Store");
         }},
        {"e-invoicing log", [](QWidget *parent) { return new ZatcaLogsScreen(parent); },
         [](QWidget *w) { return static_cast<ZatcaLogsScreen *>(w)->isLoading(); },
         [](QWidget *w) { return static_cast<ZatcaLogsScreen *>(w)->countOf(QStringLiteral("all")) == 1; }},
    };
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *language : {"en", "ar"})
    for (const EInvoicingScreen &screen : screens) {
        SCOPED_TRACE(std::string(screen.name) + ", " + language);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        SavedSales shop;
        storeActiveStation(shop.t);
        // One log row, so the log screen has a definite count of 1 to show after the good read.
        ZatcaDatabase().saveLog(QStringLiteral("7"), QStringLiteral("REPORT_INVOICE"), QStringLiteral("SUCCESS"), std::nullopt);
        const BusyWaitPasses passing;
        auto held = std::make_unique<HeldFile>(shop.t.file());
        QWidget window;
        window.resize(1280, 900);
        auto *layout = new QVBoxLayout(&window);
        QStringList seen;
        QWidget *view = nullptr;
        {
            // The watch surrounds the creation of the screen too, since the reads start there. It
            // ends before the test goes on, and the statements seen are copied out first.
            InterfaceThreadWork work;
            work.at(QString::fromLatin1(screen.name));
            view = screen.open(&window);
            layout->addWidget(view);
            window.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view); }, 10000));
            settle(200);
            seen = work.seen();
        }
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        const QStringList texts = seenTexts(view);
        // filter() looks for the words inside longer texts, so the failure may share a label with
        // its reason. Exactly one match also rules out the same failure being told twice on one
        // screen.
        EXPECT_TRUE(texts.filter(trKey("read_failed")).size() == 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.filter(trKey("database_locked")).size() == 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(texts.contains(trKey("1613"))) << "said not active";
        EXPECT_FALSE(screen.showsTheStation(view));
        QPushButton *again = shownReadAgain(view);
        if (!again) {
            ADD_FAILURE() << "no Read again";
            continue;
        }
        EXPECT_EQ(again->text(), trKey("read_again"));

        held.reset();
        QTest::mouseClick(again, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.reading(view) && screen.showsTheStation(view); }, 10000));
        EXPECT_TRUE(seenTexts(view).filter(trKey("read_failed")).isEmpty());
        EXPECT_EQ(shownReadAgain(view), nullptr);
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// What the e-invoicing settings screen stores (the seller's data, the signing request)
// goes to the database worker: while another program holds the file the window stays
// free, the screen says why nothing was stored, and it stays on its step.
TEST(BusyFileScreens, WhatTheEInvoicingSettingsStoreLeavesTheFileToTheDatabaseWorker)
{
    struct Store {
        const char *button;
        // The snackbar is this key's words, then " : ", then the file's reason, so a person learns
        // both what was not done and why.
        const char *failureKey;   // what failed, before the reason
    };
    const Store stores[] = {
        {"zatcaSave", "1645"},
        {"zatcaNext", "1645"},
        {"zatcaGenerateCsr", "1647"},
    };
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *language : {"en", "ar"})
    for (const Store &store : stores) {
        SCOPED_TRACE(std::string(store.button) + ", " + language);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        SavedSales shop;
        ZatcaDatabase().saveSettings(zatcaSellerSettings());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *screen = new ZatcaSettingsScreen(&window);
        layout->addWidget(screen);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }, 10000));
        // The field now differs from the stored name, so the check at the end can tell whether the
        // change reached the file.
        screen->findChild<QLineEdit *>(QStringLiteral("zatcaField0"))->setText(QStringLiteral("متجر النور"));
        const BusyWaitPasses passing;
        QStringList seen;
        {
            HeldFile held(shop.t.file());
            InterfaceThreadWork work;
            work.at(QLatin1String(store.button));
            // The spy is set before the click, since an action could finish within it. wait()
            // looks for a further signal and would run out if the signal had already come, which
            // is why the list is examined first.
            QSignalSpy finished(screen, &ZatcaSettingsScreen::actionFinished);
            screen->findChild<QPushButton *>(QLatin1String(store.button))->click();
            EXPECT_TRUE(!finished.isEmpty() || finished.wait(10000));
            seen = work.seen();
        }
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(shop.dialogs.snacks.size(), 1u);
        EXPECT_EQ(shop.dialogs.snacks[0].title, trKey("105"));
        EXPECT_EQ(shop.dialogs.snacks[0].message, trKey(store.failureKey) + QStringLiteral(" : ") + trKey("database_locked"));
        EXPECT_EQ(screen->currentStep(), 0);
        // Read after the hold has ended. The old name and the missing signing request show that
        // nothing of the attempt was kept, not even a part.
        const std::optional<ZatcaSettings> stored = ZatcaDatabase().getSettings();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->companyNameAr, QStringLiteral("متجر الأمل"));
        EXPECT_FALSE(stored->csr.has_value());
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// The gateway's answers to the e-invoicing settings screen are kept on the database worker:
// while another program holds the file, asking for the compliance certificate or for the
// activation leaves the window free (the log of the call too), says why nothing was
// stored, and stores nothing.
TEST(BusyFileScreens, TheEInvoicingGatewayStepsKeepTheirAnswersOnTheDatabaseWorker)
{
    struct Step {
        const char *button;
        const char *failureKey;   // what failed, before the reason
    };
    const Step steps[] = {{"zatcaGetCsid", "1650"}, {"zatcaActivate", "1651"}};
    const QByteArray core = "/e-invoicing/core";
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *language : {"en", "ar"})
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.button) + ", " + language);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        SavedSales shop;
        ZatcaFakeGateway gateway;
        shop.t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        const QByteArray token = zatca_authority::certificateFor(ZatcaStation(shop.t.store()).makePrivateKey()).toBase64();
        // The settings are filled in as if the earlier steps were done, so each of the two buttons
        // finds what it needs and fails at storing the answer, not for want of an entry.
        ZatcaSettings s = zatcaSellerSettings();
        s.otp = QStringLiteral("123456");
        s.csr = QStringLiteral("Q049SG9wZQ==");
        s.csid = QString::fromLatin1(token);
        s.secret = QStringLiteral("COMP-SECRET");
        s.isProduction = true;
        ZatcaDatabase().saveSettings(s);
        // The gateway answers each call well, and the secret in its reply differs from the one
        // already stored. The comparison at the end therefore shows whether the reply was written.
        gateway.reply(core + "/compliance", {200, R"({"requestID":77,"binarySecurityToken":")" + token + R"(","secret":"COMP-2"})"});
        gateway.reply(core + "/compliance/invoices", {200, R"({"validationResults":{"status":"PASS"}})"});
        gateway.reply(core + "/production/csids", {200, R"({"binarySecurityToken":"PROD-TOKEN","secret":"PROD-SECRET"})"});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *screen = new ZatcaSettingsScreen(&window);
        layout->addWidget(screen);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }, 10000));
        const BusyWaitPasses passing;
        QStringList seen;
        {
            HeldFile held(shop.t.file());
            InterfaceThreadWork work;
            work.at(QLatin1String(step.button));
            QSignalSpy finished(screen, &ZatcaSettingsScreen::actionFinished);
            screen->findChild<QPushButton *>(QLatin1String(step.button))->click();
            EXPECT_TRUE(!finished.isEmpty() || finished.wait(10000));
            seen = work.seen();
        }
        // Proves that the call was made. Without it, a step that gave up before asking the gateway
        // would also leave nothing stored and might pass for the case meant here.
        EXPECT_FALSE(gateway.requests().empty());
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(shop.dialogs.snacks.size(), 1u);
        EXPECT_EQ(shop.dialogs.snacks[0].title, trKey("105"));
        EXPECT_EQ(shop.dialogs.snacks[0].message, trKey(step.failureKey) + QStringLiteral(" : ") + trKey("database_locked"));
        EXPECT_EQ(screen->activationDialog(), nullptr);
        const std::optional<ZatcaSettings> stored = ZatcaDatabase().getSettings();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->secret, QStringLiteral("COMP-SECRET"));
        EXPECT_FALSE(stored->isActive);
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// A change of a saved invoice's lines (Sales Invoices and Purchase Invoices) is written on
// the database worker: while another program holds the file the window stays free and the
// change is told as not made, with the file's reason.
TEST(BusyFileScreens, AChangeOfASavedInvoicesLinesIsWrittenOnTheDatabaseWorker)
{
    struct LineChange {
        const char *name;
        // Starts the change when called and gives back a task, so the write is begun inside the
        // loop, under the hold and the watch, and not when the table is built.
        std::function<QCoro::Task<WriteResult>()> write;
    };
    const LineChange changes[] = {
        {"sales, change a line", [] { return LocalSalesInvoicesBackend().changeLine(1, 2, 10); }},
        {"sales, remove a line", [] { return LocalSalesInvoicesBackend().removeLine(1); }},
        {"sales, add a line",
         [] {
             SalesInvoiceLine line;
             line.invoiceId = 1;
             line.productId = QStringLiteral("1");
             line.productName = QStringLiteral("Cake");
             line.quantity = 1;
             line.unitPrice = 10;
             line.totalPrice = 10;
             return LocalSalesInvoicesBackend().addLine(line);
         }},
        {"purchases, change a line", [] { return LocalPurchasesInvoicesBackend().changeLine(1, 2, 10); }},
        {"purchases, remove a line", [] { return LocalPurchasesInvoicesBackend().removeLine(1); }},
        {"purchases, add a line",
         [] {
             return LocalPurchasesInvoicesBackend().addLine(
                 PurchaseLineEntry{1, 1, QStringLiteral("Flour"), QString(), 1, 10, 10}, std::nullopt);
         }},
    };
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(QStringLiteral("en"));
    SavedSales shop;
    shop.addInvoice(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    const BusyWaitPasses passing;
    for (const LineChange &change : changes) {
        SCOPED_TRACE(change.name);
        HeldFile held(shop.t.file());
        InterfaceThreadWork work;
        work.at(QLatin1String(change.name));
        // Runs the event loop until the task is finished, so the worker's answer can come back to
        // this thread while the test waits.
        const WriteResult result = QCoro::waitFor(change.write());
        EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(result.done());
        EXPECT_TRUE(result.userText().contains(trKey("database_locked"))) << result.userText().toStdString();
    }
}

// The dialog that tells of a purchase just saved shows the shop's name and logo as read
// on the database worker with the save: opening it reads nothing on the interface thread.
TEST(BusyFileScreens, TheSavedPurchaseDialogReadsNothingOnTheInterfaceThread)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    shop_company::add(QString());
    {
        // The block ends the window before the registry is emptied below, and the pages are
        // deleted before that.
        MainWindow window;
        Router &router = Router::instance();
        router.clearPages();
        router.setHost(window.pages());
        // Only this one route is registered, as the dialog needs no other page.
        router.addPage({QStringLiteral("/localPurchasesInvoiceAdd"), &LocalPurchasesInvoiceAdd::create, {}});
        router.clearAllAndOpen(QStringLiteral("/localPurchasesInvoiceAdd"));
        window.show();
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        ASSERT_NE(cart, nullptr);
        ASSERT_NE(PurchaseSuccessPresenter::current(), nullptr);
        SavedPurchaseNotice notice;
        notice.invoiceNumber = QStringLiteral("7");
        notice.finalAmount = 25;
        // The shop's name and logo are fetched before the watch begins and handed over in the
        // notice, so the dialog has no reason to read them itself.
        notice.company = QCoro::waitFor(cart->dialogCompany());
        {
            InterfaceThreadWork work;
            work.at(QStringLiteral("saved purchase dialog"));
            PurchaseSuccessPresenter::current()->show(cart, notice);
            EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        }
        ASSERT_EQ(OverlayLayer::openLayers(&window).size(), 1);
        const QStringList shown = seenTexts(OverlayLayer::openLayers(&window).front());
        // The test does not set a language, so either of the shop's two names is accepted; one of
        // them must be there, as a dialog that read nothing could also be one that shows nothing.
        EXPECT_TRUE(shown.contains(QStringLiteral("متجر الأمل")) || shown.contains(QStringLiteral("Al Amal Store")))
            << shown.join(QLatin1Char('|')).toStdString();
        router.clearPages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// A category chosen on Create a Purchase Invoice reads its items on the database worker.
TEST(BusyFileScreens, ACategoryOfThePurchaseScreenIsReadOnTheDatabaseWorker)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    const qint64 food = t.addCategory("أغذية", "Food");
    t.addItem(drinks, "شاي", "Tea", "111");
    const qint64 rice = t.addItem(food, "أرز", "Rice", "222");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
        ASSERT_NE(picker, nullptr);
        // The screen's first read has to be over before the watch starts, so that only the choice
        // of a category is observed.
        ASSERT_TRUE(first_read::wait(*picker));
        settle();
        {
            InterfaceThreadWork work;
            work.at(QStringLiteral("purchase screen, a category"));
            // The category is chosen by its id. Rice is the one item in Food, so a list that still
            // held Tea would show that the choice had no effect.
            picker->changeCategories(2, QString::number(food));
            EXPECT_TRUE(QTest::qWaitFor([&] { return picker->statusRequest() != StatusRequest::loading; }, 5000));
            EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(picker->statusRequest(), StatusRequest::success);
        ASSERT_EQ(picker->shownItems().size(), 1u);
        EXPECT_EQ(picker->shownItems()[0].itemsId, QString::number(rice));
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

namespace {

// A purchase form on a window of its own over a shop whose Tea has two units and Sugar
// one; what is said is recorded.
struct PurchaseForm {
    // Sets the shop up without opening the form, so that a test can hold the file or occupy the
    // worker in between. Tea's carton is added before its piece, which makes it the first unit.
    PurchaseForm()
    {
        Dialogs::install(&dialogs);
        Translator::instance().setTables(MyTranslation::keys());
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        const qint64 category = t.addCategory();
        tea = cartItem(t.addItem(category, "شاي", "Tea", "6281000000011"), "شاي", "Tea");
        t.addUnit(tea.itemsId.toLongLong(), QStringLiteral("كرتون"), QStringLiteral("Carton"), 30, 10);
        t.addUnit(tea.itemsId.toLongLong(), QStringLiteral("حبة"), QStringLiteral("Piece"), 3, 1);
        sugar = cartItem(t.addItem(category, "سكر", "Sugar", "6281000000028"), "سكر", "Sugar");
        t.addUnit(sugar.itemsId.toLongLong(), QStringLiteral("كيس"), QStringLiteral("Bag"), 8, 1);
        window.resize(1280, 900);
    }
    // To be called once, after the file or the worker has been put in the wanted state, because
    // the form starts reading as it is made.
    void open()
    {
        auto *layout = new QVBoxLayout(&window);
        page = new LocalPurchasesInvoiceAdd(&window);
        layout->addWidget(page);
        window.show();
        QApplication::processEvents();
    }
    ~PurchaseForm()
    {
        // Dialogs are dismissed and the window hidden first, then the controllers are dropped and
        // the recorder uninstalled, so nothing on show loses what it works with.
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }

    TempDatabase t;
    RecordingDialogs dialogs;
    BusyWaitPasses passing;
    QWidget window;
    QPointer<QWidget> page;
    ItemsModel tea, sugar;
};

} // namespace

// The purchase form whose units were not read with its items (the file was held when it
// opened, or the item is pressed before they are in): pressing an item while another
// program holds the file reads its units on the database worker, opens no dialog without
// them and says the read failed in the screen's language; once the file is free the same
// press opens the dialog with the item's units, the first one chosen.
TEST(BusyFileScreens, ThePurchaseLineDialogReadsTheItemsUnitsOnTheDatabaseWorker)
{
    for (const char *language : {"en", "ar"}) {
        for (const bool pressedEarly : {false, true}) {
            SCOPED_TRACE(std::string(pressedEarly ? "pressed before the items are in" : "opened while the file is held")
                         + ", " + language);
            Translator::instance().setLanguage(QString::fromLatin1(language));
            PurchaseForm form;
            form.t.env().services().setLang(QString::fromLatin1(language));
            {
                auto held = std::make_unique<HeldFile>(form.t.file());
                // In the early case the worker is occupied before the form opens, so the item is
                // pressed with nothing read yet. In the other case the pointer stays empty and the
                // form's read is left to fail first. Declared after the hold, the worker is let go
                // before the file is.
                auto busy = pressedEarly ? std::make_unique<first_read::BusyWorker>() : nullptr;
                form.open();
                if (!pressedEarly)
                    ASSERT_TRUE(first_read::waitPurchaseCatalogue());
                InterfaceThreadWork work;
                work.at(QStringLiteral("an item pressed"));
                purchasePicker()->showAddToCartDialog(form.page, form.tea);
                // Released only after the press, so the read of the units waits in line and then
                // meets the held file.
                if (busy)
                    busy->release();
                settle(400);
                EXPECT_TRUE(work.seen().isEmpty()) << work.seen().join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(purchase_screen_kit::openLineDialog(), nullptr);
                const QString told = form.dialogs.snacks.empty() ? QString() : form.dialogs.snacks.back().message;
                EXPECT_EQ(told, trKey("read_failed"));
                // The listener for scans is expected to be active after the failure, since no
                // dialog opened that would later turn it back on.
                EXPECT_TRUE(purchasePicker()->barcodeListenerActive());
            }
            // The block above has ended and the file is free. The same call on the same item must
            // now read the units afresh and open the dialog.
            purchasePicker()->showAddToCartDialog(form.page, form.tea);
            ASSERT_TRUE(QTest::qWaitFor([] { return purchase_screen_kit::openLineDialog() != nullptr; }, 5000));
            PurchaseLineDialog *dialog = purchase_screen_kit::openLineDialog();
            ASSERT_NE(dialog->unitChooser(), nullptr);
            EXPECT_EQ(dialog->unitChooser()->count(), 2);
            EXPECT_EQ(dialog->unitChooser()->currentText(),
                      QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("كرتون") : QStringLiteral("Carton"));
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// While an item's units are still read, pressing another item opens one dialog, the last
// asked for, with its own units; a dialog whose widget went meanwhile never opens.
TEST(BusyFileScreens, APurchaseLineDialogAskedForWhileItsUnitsAreReadOpensOnceAndOnlyOverItsScreen)
{
    Translator::instance().setLanguage(QStringLiteral("en"));
    {
        PurchaseForm form;
        form.t.env().services().setLang(QStringLiteral("en"));
        first_read::BusyWorker busy;
        form.open();
        purchasePicker()->showAddToCartDialog(form.page, form.tea);
        // Sugar is asked for last, so it wins. Its single unit also tells the two apart: two units
        // in the dialog would mean that Tea's had been put into it.
        purchasePicker()->showAddToCartDialog(form.page, form.sugar);
        busy.release();
        ASSERT_TRUE(QTest::qWaitFor([] { return purchase_screen_kit::openLineDialog() != nullptr; }, 5000));
        settle(200);
        EXPECT_EQ(OverlayLayer::openLayers(&form.window).size(), 1);
        PurchaseLineDialog *dialog = purchase_screen_kit::openLineDialog();
        EXPECT_EQ(dialog->findChild<QLabel *>("itemName")->text(), QStringLiteral("Sugar"));
        ASSERT_NE(dialog->unitChooser(), nullptr);
        EXPECT_EQ(dialog->unitChooser()->count(), 1);
        EXPECT_EQ(dialog->unitChooser()->currentText(), QStringLiteral("Bag"));
    }
    {
        PurchaseForm form;
        first_read::BusyWorker busy;
        form.open();
        auto *over = new QWidget(form.page);
        purchasePicker()->showAddToCartDialog(over, form.tea);
        // The widget goes while the read is still waiting, although the form itself stays, so the
        // answer has to notice that its place is gone, open nothing and leave the scans working.
        delete over;
        busy.release();
        settle(300);
        EXPECT_TRUE(OverlayLayer::openLayers(&form.window).isEmpty());
        EXPECT_EQ(purchase_screen_kit::openLineDialog(), nullptr);
        EXPECT_TRUE(purchasePicker()->barcodeListenerActive());
    }
}
