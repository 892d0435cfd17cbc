// The Online stock, its transfer dialog and logs, and the Online expenses screens over
// the business server, in both languages. With MORVITH_SHOTS set to a folder, the walk
// leaves pictures there.
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/dialogs.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include <QTabWidget>
#include "screen/online_screen/online_stock/online_stock_screens.h"
#include "screen/online_screen/online_stock/stock_transfer_dialog.h"
#include "support/loopback_server.h"
#include "support/settle.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/routed_screens.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;
using online_test::ok;

// Signs in an administrator stationed at branch 2 and fills the loopback server with rows from
// branches 2 and 3, so a test can tell "every branch" from "own branch" by counting rows. The
// replies are registered before a test opens a page, because the pages ask for their rows once
// opened. A test that needs other rows replaces the reply for that path first.
class OnlineStockExpensesUi : public RoutedScreensTest {
protected:
    OnlineStockExpensesUi() : RoutedScreensTest(QStringLiteral("online_stock_")) {}

    void SetUp() override
    {
        enterLanguage(&dialogs, &clock);
        connectToLoopback(server);
        // Matches the id of the managers row below, which also says admin and branch 2.
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
        env.store().setString("selected_branch_id", "2");
        env.store().setString("selected_branch_name", "الفرع الرئيسي");
        server.reply("/api/managers/viewmanagers.php", ok(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2}])"));
        server.reply("/api/branches/viewbranches.php",
                     ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"},{"id":3,"name_ar":"فرع الشمال","name_en":"North branch"}])"));
        // One row for branch 2 and two for branch 3: three without a filter, two once branch 3 is
        // chosen. Item 7 is stocked in both branches, so the rows differ by branch and not by item
        // alone.
        server.reply("/api/stock/viewstock.php", ok(R"([
 {"id":21,"branch_id":2,"items_id":7,"unit_name":"كرتون","quantity":"30","last_updated":"2025-04-01 09:00:00",
  "branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch","item_name_ar":"شاي أخضر","item_name_en":"Green tea","unit_price":"45.5"},
 {"id":31,"branch_id":3,"items_id":7,"unit_name":"كرتون","quantity":"4","last_updated":"2025-04-02 10:00:00",
  "branch_name_ar":"فرع الشمال","branch_name_en":"North branch","item_name_ar":"شاي أخضر","item_name_en":"Green tea","unit_price":"45.5"},
 {"id":32,"branch_id":3,"items_id":9,"unit_name":"Bag","quantity":"0","last_updated":"2025-04-03 11:00:00",
  "branch_name_ar":"فرع الشمال","branch_name_en":"North branch","item_name_ar":"سكر","item_name_en":"Sugar","unit_price":"12"}])"));
        // Kept aside instead of registered, because both logs are read from the same path as the
        // stock list; the test swaps each one in when its turn comes.
        transfersReply = ok(R"([
 {"item_name_ar":"شاي أخضر","item_name_en":"Green tea","from_branch_id":2,"to_branch_id":3,"from_branch_name_ar":"الفرع الرئيسي","from_branch_name_en":"Main branch",
  "to_branch_name_ar":"فرع الشمال","to_branch_name_en":"North branch","unit_name":"كرتون","quantity":"6","notes":"للافتتاح","user_name":"Amina","created_at":"2025-04-18 12:30:00"}])");
        // Agrees with the transfer above: 36 less the 6 sent out leaves 30, which is also the
        // quantity of stock row 21.
        adjustmentsReply = ok(R"([
 {"item_name_ar":"شاي أخضر","item_name_en":"Green tea","branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch","old_quantity":"36","new_quantity":"30",
  "difference":"-6","reason":"transfer_out","user_name":"Amina","created_at":"2025-04-18 12:30:00"}])");
        // A small picture is drawn and encoded in memory, so the test needs no image file on disk.
        QImage receipt(80, 120, QImage::Format_RGB32);
        receipt.fill(QColor(0x15, 0x65, 0xC0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file suffix to derive it from.
        receipt.save(&buffer, "PNG");
        server.reply("/api/upload/expenses/power.png", {200, png, "image/png"});
        // One invoice is a PDF and the other a PNG; only the PNG's path is counted when the test
        // checks how often the picture is requested.
        server.reply("/api/expenses/viewexpenses.php", ok(R"([
 {"id":"1","branch_id":"2","expense_title":"إيجار المحل","expense_description":"أبريل","expense_amount":"1500.50","expense_category":"إيجار","expense_date":"2025-04-01","expense_invoice":"rent.pdf"},
 {"id":"2","branch_id":"3","expense_title":"Electricity","expense_description":"Meter","expense_amount":"320","expense_category":"آخرى","expense_date":"2025-04-05","expense_invoice":"power.png"}])"));
        Router &router = Router::instance();
        // The router is shared by the whole process, so pages from an earlier test are dropped
        // before this window becomes the host.
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineStockView"), [](const QVariantMap &) { return new OnlineStockView; }, {}});
        // The log pages receive the route arguments, such as the item or stock id, whereas the
        // stock page above ignores them.
        router.addPage({QStringLiteral("/online_stock_adjustments_history_view"),
                        [](const QVariantMap &a) { return new OnlineStockAdjustmentsHistoryView(a); }, {}});
        router.addPage({QStringLiteral("/online_stock_transfers_history_view"),
                        [](const QVariantMap &a) { return new OnlineStockTransfersHistoryView(a); }, {}});
        // The Online routes reuse the Local screen classes through their own factory functions, so
        // a change to those classes reaches both.
        router.addPage({QStringLiteral("/onlineExpensesView"), &LocalExpensesView::createOnline, {}});
        router.addPage({QStringLiteral("/onlineExpensesAdd"), &LocalExpenseForm::createOnlineAdd, {}});
        router.addPage({QStringLiteral("/onlineExpensesEdit"), &LocalExpenseForm::createOnlineEdit, {}});
        router.addPage({QStringLiteral("/onlineWarehouseView"), &LocalWarehouseView::createOnline, {}});
        server.reply("/api/warehouse/view_categories.php",
                     ok(R"([{"id":"4","branch_id":"2","name_ar":"دقيق","name_en":"Flour","prefix":"FLR","color":"#4CAF50","icon":"grain"}])"));
        server.reply("/api/warehouse/view_items.php", ok(R"([
          {"id":"8","branch_id":"2","code":"FLR-0001","name_ar":"دقيق أبيض","name_en":"White flour","category_id":"4","category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"10"},
          {"id":"9","branch_id":"3","code":"FLR-0002","name_ar":"دقيق أسمر","name_en":"Brown flour","category_id":"4","category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"0"}])"));
        // The second voucher has no item lines, yet it must still count as a row in the vouchers
        // table.
        server.reply("/api/warehouse/view_transactions.php", ok(R"([
          {"id":"30","type":"in","invoice_number":"IN-0007","date":"2025-04-10T09:00:00","branch_id":"2",
           "items":[{"item_id":"8","item_code":"FLR-0001","item_name_ar":"دقيق أبيض","item_name_en":"White flour","quantity":"10"}]},
          {"id":"31","type":"out","invoice_number":"OUT-0002","date":"2025-04-12T09:00:00","branch_id":"3","items":[]}])"));
        // Shown before the tests run, since isVisible() and keyboard focus mean nothing in a
        // hidden window. The fixed size keeps the pictures comparable.
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override { leave(window); }

    LoopbackServer::Reply transfersReply;
    LoopbackServer::Reply adjustmentsReply;
    TestEnv env;
    LoopbackServer server;
    // Later than every date in the replies, the latest of which is 18 April 2025, so no row lies
    // in the future.
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    RecordingDialogs dialogs;
    // Declared last and therefore destroyed first, before the dialogs, clock and server.
    MainWindow window;
};

} // namespace

// Walks through the screens in one run. Each step waits for its rows before going on, because
// later steps read them through the controllers.
TEST_P(OnlineStockExpensesUi, StockTransfersLogsAndExpensesShowTheServersRows)
{
    auto *stock = open<OnlineStockView>("/onlineStockView");
    ASSERT_TRUE(stock);
    waitUntil([&] { return stock->tableScreen()->table()->rowCount() == 3; });
    ASSERT_EQ(stock->tableScreen()->table()->rowCount(), 3);
    // The branches come in a reply of their own, so rows in the table do not yet mean that the
    // filter has its entries.
    waitUntil([&] { return stock->branchFilter()->shows() == BranchFilterWidget::Shows::Choice; });
    EXPECT_EQ(stock->branchFilter()->entryValues(), (QStringList{"all", "2", "3"}));
    EXPECT_TRUE(stock->printButton()->isVisible());
    // The stored branch name is shown as it stands, so Arabic is expected in the English run too.
    EXPECT_EQ(stock->stationBranchLabel()->text(), QString::fromUtf8("الفرع الرئيسي"));
    shot(&window, "01_stock");

    auto *c = qobject_cast<OnlineStockViewControllerImp *>(stock->controller());
    ASSERT_TRUE(c);
    // Leaves stock rows 31 and 32, both of branch 3. The first displayed row handed to the dialog
    // is therefore a branch 3 row, and branch 2 is the only destination left.
    c->filterByBranch("3");
    QApplication::processEvents();
    EXPECT_EQ(stock->tableScreen()->table()->rowCount(), 2);

    // The transfer dialog offers every other branch and sends nothing until both are given.
    StockTransferDialog dialog(c, c->displayedStock.front(), &window);
    EXPECT_EQ(dialog.destinationChooser()->count(), 2);  // the empty choice and the main branch
    EXPECT_FALSE(dialog.transferButton()->isEnabled());
    // Index 0 is the empty choice, so index 1 is the main branch.
    dialog.destinationChooser()->setCurrentIndex(1);
    dialog.quantityField()->setText("2");
    EXPECT_TRUE(dialog.transferButton()->isEnabled());
    dialog.show();
    shot(&dialog, "02_transfer");
    // Closed without pressing the transfer button, so the walk goes on with no transfer sent.
    dialog.close();

    // Must come before the page opens, or the log would be given the stock rows.
    server.reply("/api/stock/viewstock.php", transfersReply);
    Router::instance().clearAllAndOpen("/online_stock_transfers_history_view",
                                       {{"item_id", "7"}, {"item_name", QString::fromUtf8("شاي أخضر")}});
    QApplication::processEvents();
    auto *transfers = qobject_cast<OnlineStockTransfersHistoryView *>(Router::instance().currentPage());
    ASSERT_TRUE(transfers);
    waitUntil([&] { return transfers->tableScreen()->table()->rowCount() == 1; });
    EXPECT_EQ(transfers->figureLabel(2)->text(), "2");
    shot(&window, "03_transfers");

    // The same path once more, now answering with the adjustments.
    server.reply("/api/stock/viewstock.php", adjustmentsReply);
    Router::instance().clearAllAndOpen("/online_stock_adjustments_history_view",
                                       {{"stock_id", "21"}, {"item_name", QString::fromUtf8("شاي أخضر")}});
    QApplication::processEvents();
    auto *adjustments = qobject_cast<OnlineStockAdjustmentsHistoryView *>(Router::instance().currentPage());
    ASSERT_TRUE(adjustments);
    waitUntil([&] { return adjustments->tableScreen()->table()->rowCount() == 1; });
    EXPECT_EQ(adjustments->tableScreen()->table()->rowCount(), 1);
    shot(&window, "04_adjustments");

    auto *expenses = open<LocalExpensesView>("/onlineExpensesView");
    ASSERT_TRUE(expenses);
    waitUntil([&] { return expenses->tableScreen()->table()->rowCount() == 2; });
    ASSERT_EQ(expenses->tableScreen()->table()->rowCount(), 2);
    // Counts matching entries in the server's request log; each comparison adds 0 or 1.
    auto pictureAsked = [&] {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == "/api/upload/expenses/power.png";
        return n;
    };
    waitUntil([&] { return pictureAsked() == 1; });
    // Once, not on every redraw: the table is drawn again and asks nothing more.
    waitUntil([&] { return expenses->tableScreen()->table()->isDrawn(); });
    // repaint() draws at once instead of queueing an update, so a request made while drawing would
    // have been started by the time the count is checked.
    expenses->tableScreen()->table()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(pictureAsked(), 1);
    ASSERT_TRUE(expenses->branchFilter());
    // Leaves the picture time to arrive and be drawn; only the screenshot depends on it.
    QTest::qWait(200);
    shot(&window, "05_expenses");

    // Pushed on top rather than opened alone, so the expenses page stays alive beneath; its
    // pointer is used again below.
    Router::instance().push("/onlineExpensesAdd");
    QApplication::processEvents();
    auto *form = qobject_cast<LocalExpenseForm *>(Router::instance().currentPage());
    ASSERT_TRUE(form);
    // The Online form opens with the keyboard in the title.
    window.activateWindow();
    // Without an active window Qt reports no focus widget, and the focus check below could not
    // succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Identifies the field by its accessible name, and yields an empty string when nothing has the
    // focus.
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString(); };
    waitUntil([&] { return focused() == trKey("892"); }, 2000);
    EXPECT_EQ(focused(), trKey("892"));
    shot(&window, "06_expense_add");

    // The edit form of an administrator offers the branch.
    auto *list = qobject_cast<LocalViewExpensesControllerImp *>(expenses->controller());
    // Replaces the open pages, so the page and its controller are fetched anew; the earlier
    // pointers must not be used after this.
    Router::instance().clearAllAndOpen("/onlineExpensesView");
    QApplication::processEvents();
    expenses = qobject_cast<LocalExpensesView *>(Router::instance().currentPage());
    ASSERT_TRUE(expenses);
    waitUntil([&] { return expenses->tableScreen()->table()->rowCount() == 2; });
    list = expenses->controller();
    // The expense travels as JSON text in the route arguments. Waiting for two rows above matters
    // here, since back() on an empty list is undefined.
    Router::instance().push("/onlineExpensesEdit",
                            {{"expenseModel", json::dump(list->filteredExpenses.back().toJson())}});
    waitUntil([] { return qobject_cast<LocalExpenseForm *>(Router::instance().currentPage()) != nullptr; });
    auto *edit = qobject_cast<LocalExpenseForm *>(Router::instance().currentPage());
    ASSERT_TRUE(edit);
    shot(&window, "09_expense_edit");
}

TEST_P(OnlineStockExpensesUi, TheWarehouseShowsEveryBranchToAnAdministrator)
{
    auto *warehouse = open<LocalWarehouseView>("/onlineWarehouseView");
    ASSERT_TRUE(warehouse);
    // The items belong to branches 2 and 3 while the station is branch 2, so two rows prove that
    // the list is not narrowed to the station.
    waitUntil([&] { return warehouse->itemsTable()->rowCount() == 2; });
    ASSERT_EQ(warehouse->itemsTable()->rowCount(), 2);
    ASSERT_TRUE(warehouse->branchFilter());
    waitUntil([&] { return warehouse->branchFilter()->shows() == BranchFilterWidget::Shows::Choice; });
    EXPECT_TRUE(warehouse->logoutButton());
    // An administrator manages the warehouses of every branch.
    QStringList labels;
    // Searches the text of every label on the page, so the check does not depend on where the
    // heading sits.
    for (QLabel *l : warehouse->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(trKey("1592"))) << labels.join(" | ").toStdString();
    shot(&window, "07_warehouse");
    warehouse->tabs()->setCurrentIndex(2);
    // Expected without a further wait: the vouchers have to be loaded by the time their tab is
    // opened.
    EXPECT_EQ(warehouse->vouchersTable()->rowCount(), 2);
    shot(&window, "08_warehouse_vouchers");
}

// An expense the server sends without an amount reads "Not Specified" in the list, in the
// screen's language, never "null"; the others read to the cent.
TEST_P(OnlineStockExpensesUi, AnExpenseWithoutAnAmountIsNotShownAsNull)
{
    // Replaces the fixture's expenses before the page opens. The first row leaves the amount out
    // altogether, and the second has one decimal, so 1500.5 must come out as 1500.50.
    server.reply("/api/expenses/viewexpenses.php", ok(R"([
 {"id":"1","branch_id":"2","expense_title":"Water","expense_description":"April","expense_category":"إيجار","expense_date":"2025-04-01"},
 {"id":"2","branch_id":"2","expense_title":"Rent","expense_description":"April","expense_amount":"1500.5","expense_category":"إيجار","expense_date":"2025-04-02"}])"));
    auto *expenses = open<LocalExpensesView>("/onlineExpensesView");
    ASSERT_TRUE(expenses);
    CustomDataTable *table = expenses->tableScreen()->table();
    waitUntil([&] { return table->rowCount() == 2; });
    ASSERT_EQ(table->rowCount(), 2);
    // Collects the amount column of all rows, so the checks hold whatever order the list is sorted
    // in.
    QStringList amounts;
    for (int r = 0; r < table->rowCount(); ++r)
        amounts << table->cellText(r, 3);
    // Looks for "null" anywhere inside the joined text, whereas the two checks below need a whole
    // cell to match.
    EXPECT_FALSE(amounts.join(QLatin1Char(' ')).contains(QStringLiteral("null"))) << amounts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(amounts.contains(trKey("457"))) << amounts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(amounts.contains(QStringLiteral("1500.50"))) << amounts.join(QStringLiteral(" | ")).toStdString();
}

// Runs each test above twice; with the default naming, the suffix /0 is English and /1 is Arabic.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineStockExpensesUi, ::testing::Values("en", "ar"));
