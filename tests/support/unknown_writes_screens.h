/*
 * Builds a signed-in online station for tests in which a write gets an unclear answer. SetUp()
 * starts the program, writes the administrator and the branch into the settings, scripts replies
 * for the lists the screens load, and gives the router its pages inside the main window. A test
 * then opens a screen with openByMenu(), acts on it, and reads posts() to learn how many requests
 * reached a path. restart() starts the program again over the same settings file, while the
 * server, dialogs, clock and window stay the same objects.
 */
#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

// The Online screens whose writes may end with an answer that does not say whether they
// were stored, in a main window through the router, over the loopback server, in the
// station's settings: the shop's lists, the signed-in administrator and the branch.

#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "screen/online_screen/online_categories/online_categories_screens.h"
#include "screen/online_screen/online_items/online_items_screens.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "screen/online_screen/online_parties/online_party_list_view.h"
#include "screen/local_screen/local_stock/stock_update_dialog.h"
#include "screen/online_screen/online_stock/online_stock_screens.h"
#include "support/answering_dialogs.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/routed_screens.h"
#include "support/settle.h"
#include "support/station_restart.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/placeholder_page.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

class UnknownWritesScreens : public RoutedScreensTest {
protected:
    explicit UnknownWritesScreens(QString shotPrefix) : RoutedScreensTest(std::move(shotPrefix)) {}

    void SetUp() override
    {
        // Comes first: signIn() and stationSettings() write through MyServices::find(), which must
        // give a service by then.
        startProgram();
        signIn();
        stationSettings();
        // The row carries the id that signIn() stores (12) and the branch that stationSettings()
        // selects (2). Change one and the others must follow, or the signed-in administrator is
        // missing from the list.
        server.reply("/api/managers/viewmanagers.php", online_test::ok(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2}])"));
        // Branch 2 is the station's own; branch 3 is there as one that is not selected.
        server.reply("/api/branches/viewbranches.php",
                     online_test::ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"},{"id":3,"name_ar":"فرع الشمال","name_en":"North branch"}])"));
        server.reply("/api/expenses/viewexpenses.php", online_test::ok("[]"));
        server.reply("/api/items/viewitems.php", online_test::ok("[]"));
        server.reply("/api/categories/viewcategories.php", online_test::ok(R"([{"id":5,"name_ar":"مشروبات","name_en":"Drinks"}])"));
        server.reply("/api/employee/employee_view.php", online_test::ok("[]"));
        server.reply("/api/customers/viewcustomers.php", online_test::ok("[]"));
        server.reply("/api/supplier/viewsupplier.php", online_test::ok("[]"));
        // One unpaid salary whose sums agree: 3000 basic + 500 allowances - 0 deductions = 3500
        // net, and with 0 paid the remaining balance is 3500 as well.
        server.reply("/api/employee/employee_salaries_view.php", online_test::ok(R"([
 {"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"4","salary_year":"2025",
  "basic_salary":"3000","allowances":"500","deductions":"0","net_salary":"3500","paid_amount":"0","remaining_balance":"3500","payment_status":"pending"}])"));
        server.reply("/api/employee/salary_manual_processor.php", {200, R"({"status":"success","can_download":true})"});
        // The row that countFirstStockRow() works on: 30 boxes in branch 2, so a count that should
        // show a change needs another quantity.
        server.reply("/api/stock/viewstock.php", online_test::ok(R"([
 {"id":21,"branch_id":2,"items_id":7,"unit_name":"Box","quantity":"30","last_updated":"2025-04-01 09:00:00",
  "branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch","item_name_ar":"شاي","item_name_en":"Tea","unit_price":"45.5"}])"));
        // The router is one instance for the whole process, so the pages, access check and host
        // left by an earlier test are replaced before a page is opened.
        Router &router = Router::instance();
        router.clearPages();
        router.setAccessCheck({});
        router.setHost(window.pages());
        // Home and sign-in need no real screen here, but the routes must exist: restart() leaves
        // for /onlineHome.
        router.addPage({QStringLiteral("/onlineHome"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("10")); }, {}});
        router.addPage({QStringLiteral("/onlineLogin"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("7")); }, {}});
        router.addPage({QStringLiteral("/onlineExpensesView"), &LocalExpensesView::createOnline, {}});
        router.addPage({QStringLiteral("/onlineExpensesAdd"), &LocalExpenseForm::createOnlineAdd, {}});
        router.addPage({QStringLiteral("/onlineItemsView"), [](const QVariantMap &) { return new OnlineItemsView; }, {}});
        router.addPage({QStringLiteral("/onlineItemsAdd"), [](const QVariantMap &) { return new OnlineItemsAdd; }, {}});
        router.addPage({QStringLiteral("/onlineEmployeesView"), [](const QVariantMap &) { return new OnlineEmployeesView; }, {}});
        router.addPage({QStringLiteral("/onlineEmployeesAdd"), &OnlineEmployeesForm::createAdd, {}});
        router.addPage({QStringLiteral("/onlineSalaryManagementView"),
                        [](const QVariantMap &) { return new OnlineSalaryManagementView; }, {}});
        router.addPage({QStringLiteral("/onlineStockView"), [](const QVariantMap &) { return new OnlineStockView; }, {}});
        router.addPage({QStringLiteral("/onlineCategoriesView"), [](const QVariantMap &) { return new OnlineCategoriesView; }, {}});
        router.addPage({QStringLiteral("/onlineCategoriesAdd"), [](const QVariantMap &) { return new OnlineCategoriesAdd; }, {}});
        router.addPage({QStringLiteral("/onlineCustomersView"), [](const QVariantMap &) { return new OnlineCustomersView; }, {}});
        // The customer and supplier forms take the route's arguments, while the item and category
        // forms above ignore them.
        router.addPage({QStringLiteral("/onlineCustomersAdd"), [](const QVariantMap &a) { return new OnlineCustomersAdd(a); }, {}});
        router.addPage({QStringLiteral("/onlineSupplierView"), [](const QVariantMap &) { return new OnlineSupplierView; }, {}});
        router.addPage({QStringLiteral("/onlineSupplierAdd"), [](const QVariantMap &a) { return new OnlineSupplierAdd(a); }, {}});
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override { leave(window); }

    // The settings of the station's running program.
    static SettingsStore &store() { return MyServices::find()->store(); }
    // What a start of the program registers, with the test's dialogs and clock.
    void startProgram()
    {
        // Both pointers lead to members of this fixture, so a restarted program gets the same
        // recorded dialogs and the same fixed time.
        enterLanguage(&dialogs, &clock);
        connectToLoopback(server);
    }
    // The administrator as the sign-in leaves them.
    static void signIn()
    {
        store().setString("id", "12");
        store().setString("userType", "admin");
    }
    static void stationSettings()
    {
        store().setString("mode", "online");
        store().setString("selected_branch_id", "2");
        store().setString("selected_branch_name", "Main branch");
        // Written out as false, so that no default of the program decides what the screens show.
        for (const char *key : {"use_units", "use_barcode", "show_images"})
            store().setBool(QString::fromLatin1(key), false);
    }
    // Closed and started again over the same settings file.
    void restart()
    {
        // Leaves the open screen first; the next line then deletes it while the services it was
        // built on are still there.
        Router::instance().clearAllAndOpen(QStringLiteral("/onlineHome"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restartStation();
        // The sign-in and the station settings are not written again: they have to come back from
        // the settings file, as after a real restart.
        startProgram();
    }

    // Compares the path alone and does not look at the method, so the count means writes only for
    // a path that is used for nothing else.
    int posts(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }
    // Null when the current page is of another type, so a test should assert on the result before
    // using it.
    template <class T>
    T *current() const { return qobject_cast<T *>(Router::instance().currentPage()); }
    void openByMenu(const QString &route)
    {
        Router::instance().openFromMenu(route);
        // deleteLater() waits for the event loop, which a test does not return to, so the page
        // just left is deleted here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        screen_test::settle(6);
    }
    // The stock table's first row counted at `quantity` through its Update dialog;
    // `afterSave` runs once Update was pressed, then a dialog still open is closed.
    void countFirstStockRow(CustomDataTable *table, const QString &quantity, const std::function<void()> &afterSave = {})
    {
        // Row 0, column 8, and the action by its translated label. A failed ASSERT leaves only
        // this helper; the calling test goes on unless it checks for the failure itself.
        ASSERT_TRUE(table->pressAction(0, 8, trKey("32")));
        auto *dialog = window.findChild<StockUpdateDialog *>();
        ASSERT_TRUE(dialog);
        dialog->quantityField()->setText(quantity);
        // Pressing Update may close and delete the dialog, so it is watched through a QPointer,
        // which turns null instead of dangling.
        QPointer<StockUpdateDialog> shown(dialog);
        dialog->updateButton()->click();
        screen_test::settle(6);
        if (afterSave)
            afterSave();
        if (shown && shown->isVisible())
            shown->reject();
        // Deletes the closed dialog now, or the findChild() of a second call could find the old
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order: the window and its screens go first, while the
    // dialogs, clock, server and environment they use still exist.
    TestEnv env;
    LoopbackServer server;
    // 20 April 2025 falls in the month of the scripted salary row (4/2025) and after the stock
    // row's last update.
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    AnsweringDialogs dialogs;
    MainWindow window;
};
