/*
 * Shows the stock, stock history and warehouse screens over a temporary shop and compares what
 * they display with what the database holds. Data goes in through the shop's helpers, SQL or the
 * screen's own controller, and the test then works the widgets and reads back both the cells and
 * the tables. Much of the work behind the screens is asynchronous, so settle() or coro::wait() has
 * to come between an action and the check that depends on it. The last test goes through the
 * shared Router instead, with the access guard installed, to see which screens a user may open.
 */
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "controller/splash_controller.h"
#include "core/localization/my_translation.h"
#include "core/middleware/my_middleware.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_stock/local_stock_adjustments_history_view.h"
#include "screen/local_screen/local_stock/local_stock_view.h"
#include "screen/local_screen/local_stock/stock_update_dialog.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "screen/local_screen/local_warehouse_view/warehouse_dialogs.h"
#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"
#include "support/coro_wait.h"
#include "support/screen_shop.h"
#include "support/temp_database.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using screen_test::settle;

// A shop in the given language with an administrator already signed in, as local_step "2" says.
// The destructor body runs before the base is torn down, so pages are cleared while the database
// they use still exists, and the shared router is left without an access check for the next test.
struct Shop : screen_test::ScreenShop {
    explicit Shop(const QString &language) : ScreenShop(language, "Admin", {{"local_step", "2"}})
    {
        // With this threshold the quantities 12, 20 and 35.5 used below are ample, while 4 and 0
        // are not.
        t.store().setInt("low_stock_threshold", 5);
    }
    ~Shop()
    {
        Router::instance().clearPages();
        Router::instance().setAccessCheck({});
    }
};

} // namespace

// The stock screen lists the entries with their figures; the update dialog refuses a
// negative count and stays open with it, and closes once a count is stored.
TEST(StockScreens, StockListAndUpdateDialog)
{
    // Runs the whole scenario once in each language, each time with a new Shop, so rows and counts
    // start from nothing.
    for (const char *language : {"ar", "en"}) {
        Shop s(QString::fromLatin1(language));
        const qint64 category = s.t.addCategory();
        const qint64 tea = s.t.addItem(category, "شاي أخضر", "Green Tea", "6281000001");
        s.t.addUnit(tea, "كرتون", "Box", 30, 12);
        // Stock is kept under the unit's Arabic name in both passes; the English pass has to find
        // "Box" through the unit added above.
        s.t.addStock(tea, "كرتون", 12);
        // No unit is added for this item, so there is no second name to show and the stored one
        // appears in both languages.
        s.t.addStock(s.t.addItem(category, "حليب", "Milk", "222"), "لتر", 4);
        s.t.addStock(s.t.addItem(category, "سكر", "Sugar"), "كيس", 0);
        s.t.addStock(s.t.addItem(category, "أرز", "Rice"), "كيس", 35.5);
        // Bought without a unit: the program's own unit name, in the screen's language.
        const qint64 salt = s.t.addItem(category, "ملح", "Salt");
        s.t.addStock(salt, "default", 20);
        LocalStockView view;
        view.resize(1280, 800);
        view.show();
        settle();
        auto *c = view.controller();
        ASSERT_EQ(c->displayedStock.size(), 5u);
        EXPECT_EQ(view.tableScreen()->table()->rowCount(), 5);
        // Table rows and displayedStock run in the same order, so one index serves both. Column 3
        // holds the unit.
        for (int row = 0; row < 5; ++row)
            if (c->displayedStock[size_t(row)].itemsId == salt)
                EXPECT_EQ(view.tableScreen()->table()->cellText(row, 3), s.ar() ? QStringLiteral("افتراضي") : QStringLiteral("Default"));
        // A unit the item names in both languages is shown in the screen's; one it does not
        // know stays as kept.
        for (int row = 0; row < 5; ++row) {
            const StockModel &entry = c->displayedStock[size_t(row)];
            if (entry.itemsId == tea)
                EXPECT_EQ(view.tableScreen()->table()->cellText(row, 3), s.ar() ? QStringLiteral("كرتون") : QStringLiteral("Box"));
            if (entry.unitName == QStringLiteral("لتر"))
                EXPECT_EQ(view.tableScreen()->table()->cellText(row, 3), QStringLiteral("لتر"));
        }
        EXPECT_EQ(view.figureLabel(0)->text(), "5");
        EXPECT_EQ(view.figureLabel(2)->text(), "1");
        EXPECT_EQ(view.figureLabel(3)->text(), "1");
        EXPECT_EQ(view.captionLabel()->text(), trKey("1447"));
        s.shoot(view, "stock_list");

        // The low stock filter leaves two of the five rows, the entries with 4 and 0, and changes
        // the caption with it.
        view.lowStockButton()->click();
        settle();
        EXPECT_EQ(view.tableScreen()->table()->rowCount(), 2);
        EXPECT_EQ(view.captionLabel()->text(), trKey("1347"));
        // The second click switches the filter off again. Tea, with 12 in stock, would otherwise
        // be absent from displayedStock when it is looked up below.
        view.lowStockButton()->click();
        settle();

        // Kept as a copy, because the list it comes from may be refilled once a count is stored,
        // and the history view still needs the id after that.
        StockModel teaRow;
        for (const StockModel &m : c->displayedStock)
            if (m.itemsId == tea)
                teaRow = m;
        // The dialog is questioned after it has closed, so closing must not destroy it. It is
        // deleted by hand further down, before the view that is its parent.
        auto *dialog = new StockUpdateDialog(c, teaRow, &view);
        dialog->show();
        settle();
        s.shoot(*dialog, "stock_update_dialog");
        dialog->quantityField()->setText("-3");
        dialog->updateButton()->click();
        settle();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->quantityField()->text(), "-3");
        // A refused count leaves no adjustment behind, so the log cannot show a change that never
        // happened.
        EXPECT_EQ(s.t.count("stock_adjustments"), 0);
        dialog->quantityField()->setText("10");
        // Chosen by the stored reason and not by its label, which differs between the two
        // languages.
        dialog->reasonChooser()->setCurrentIndex(dialog->reasonChooser()->findData("damage"));
        dialog->updateButton()->click();
        settle();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(s.t.count("stock_adjustments"), 1);
        // The number entered is the new count, not a difference: 12 becomes 10.
        EXPECT_DOUBLE_EQ(s.t.stockQuantity(tea, "كرتون"), 10);
        delete dialog;

        LocalStockAdjustmentsHistoryView history(
            {{"stock_id", QString::number(teaRow.id)}, {"item_name", s.ar() ? "شاي أخضر" : "Green Tea"}});
        history.resize(1280, 700);
        history.show();
        settle();
        EXPECT_EQ(history.tableScreen()->table()->rowCount(), 1);
        EXPECT_EQ(history.counterLabel(2)->text(), "1");
        s.shoot(history, "stock_adjustment_log");

        // A movement of a sale, with the note the program writes for it: the program's own
        // words in the screen's language; the product keeps its stored name.
        s.t.db().execute("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, notes, "
                         "user_id, created_at) SELECT stock_id, 10, 8, -2, 'sale', ?, user_id, created_at "
                         "FROM stock_adjustments WHERE stock_id = ?",
                         {QStringLiteral("فاتورة مبيعات رقم: 12 - شاي أخضر"), teaRow.id});
        // The row was written behind the controller's back, so the history has to be read again
        // before the table can show it.
        coro::wait(history.controller()->getData());
        settle();
        ASSERT_EQ(history.tableScreen()->table()->rowCount(), 2);
        // Both rows carry the same created_at, so their order is not relied on: the notes in
        // column 6 are gathered and searched as a set.
        QStringList notes;
        for (int row = 0; row < 2; ++row)
            notes << history.tableScreen()->table()->cellText(row, 6);
        // In English only the program's own words change; the product's name stays Arabic because
        // it is part of the stored note.
        EXPECT_TRUE(notes.contains(s.ar() ? QStringLiteral("فاتورة مبيعات رقم: 12 - شاي أخضر")
                                          : QStringLiteral("Sales invoice no. 12 - شاي أخضر")))
            << notes.join(" | ").toStdString();
    }
}

// An out voucher's line shows the stock the item holds, fraction included.
TEST(StockScreens, AnOutVoucherShowsFractionalStockAsItIs)
{
    Shop s(QStringLiteral("en"));
    LocalWarehouseView view;
    view.show();
    settle();
    auto *c = view.controller();
    // Each step is waited for, since the next one needs the id that the controller's list holds
    // only after the one before has finished.
    ASSERT_TRUE(coro::wait(c->addCategory("مواد تنظيف", "Cleaning", "CLN", "#009688", "inventory")));
    ASSERT_TRUE(coro::wait(c->addItem(c->categories.front().id.value_or(QString()), "صابون", "Soap")));
    const QString soap = c->items.front().id.value_or(QString());
    ASSERT_TRUE(coro::wait(c->addTransaction("in", "IN-0001", {{soap, "25.5"}}, "")));
    // Declared after view and therefore destroyed first. That order matters because view is also
    // the dialog's parent and would otherwise delete it a second time.
    auto dialog = std::make_unique<WarehouseVoucherDialog>(c, "out", &view);
    dialog->show();
    dialog->lineItem(0)->setCurrentIndex(dialog->lineItem(0)->findData(soap));
    settle();
    QStringList texts;
    // Hidden labels are left out, so a figure that exists but is not shown would not satisfy the
    // check. isVisibleTo() asks about the dialog only, whatever its own state on screen.
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisibleTo(dialog.get()))
            texts << l->text();
    EXPECT_TRUE(texts.contains(trKey("1380") + " : 25.5")) << texts.join(" | ").toStdString();
}

// The warehouse screen's tabs, and a voucher dialog whose save is refused keeps its lines.
TEST(StockScreens, WarehouseScreenAndARefusedVoucherKeepsItsLines)
{
    for (const char *language : {"ar", "en"}) {
        Shop s(QString::fromLatin1(language));
        LocalWarehouseView view;
        view.resize(1200, 800);
        view.show();
        settle();
        auto *c = view.controller();
        ASSERT_TRUE(coro::wait(c->addCategory("مواد تنظيف", "Cleaning", "CLN", "#009688", "inventory")));
        const QString cat = c->categories.front().id.value_or(QString());
        ASSERT_TRUE(coro::wait(c->addItem(cat, "صابون سائل 5 لتر", "Liquid Soap 5 L")));
        ASSERT_TRUE(coro::wait(c->addItem(cat, "مناديل ورقية", "Paper Towels")));
        // The soap is recognised by its code, the category's CLN with the first number, because
        // the order of the two items in the list is not taken for granted.
        const QString soap = c->items.back().code == "CLN-0001" ? c->items.back().id.value_or(QString())
                                                                 : c->items.front().id.value_or(QString());
        // Puts 12 pieces in stock, the amount against which the out voucher is measured below.
        ASSERT_TRUE(coro::wait(c->addTransaction("in", "IN-0001", {{soap, "12"}}, "")));
        settle();
        EXPECT_EQ(view.figureLabel(0)->text(), "2");
        EXPECT_EQ(view.backButton()->isVisible(), false);
        s.shoot(view, "warehouse_panel");
        view.tabs()->setCurrentIndex(1);
        EXPECT_EQ(view.itemsTable()->rowCount(), 2);
        s.shoot(view, "warehouse_items");
        view.tabs()->setCurrentIndex(2);
        EXPECT_EQ(view.vouchersTable()->rowCount(), 1);
        s.shoot(view, "warehouse_vouchers");

        auto *dialog = new WarehouseVoucherDialog(c, "out", &view);
        dialog->show();
        settle();
        // Out vouchers are numbered on their own: IN-0001 already exists, yet the first number
        // offered here is 1 again.
        EXPECT_EQ(dialog->number()->text(), "OUT-0001");
        dialog->lineItem(0)->setCurrentIndex(dialog->lineItem(0)->findData(soap));
        dialog->lineQuantity(0)->setText("8");
        dialog->addLine();
        dialog->lineItem(1)->setCurrentIndex(dialog->lineItem(1)->findData(soap));
        dialog->lineQuantity(1)->setText("8");
        settle();
        s.shoot(*dialog, "warehouse_out_voucher");
        dialog->saveButton()->click();
        settle();
        // 16 asked of 12: refused, the dialog and both lines stay.
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->lineCount(), 2);
        EXPECT_EQ(dialog->lineQuantity(1)->text(), "8");
        EXPECT_EQ(s.dialogs.snacks.back().title, trKey("1573"));
        // The one transaction is the in voucher; the refused one has stored nothing.
        EXPECT_EQ(s.t.count("warehouse_transactions"), 1);
        // Now 8 and 4 make exactly 12. Taking out everything the item holds is allowed, so the
        // voucher is stored and the dialog closes.
        dialog->lineQuantity(1)->setText("4");
        dialog->saveButton()->click();
        settle();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(s.t.count("warehouse_transactions"), 2);
        delete dialog;

        auto *category = new WarehouseCategoryDialog(c, &view);
        category->show();
        // The colour and icon choices are named in words, and the chosen one says so.
        QStringList names;
        // Adds 1 for each checked button. The expected 2 is one colour and one icon, both chosen
        // from the start without a click.
        int chosen = 0;
        for (QPushButton *b : category->findChildren<QPushButton *>()) {
            names << b->accessibleName();
            chosen += b->isChecked();
        }
        // Samples of the raw icon and colour values: a screen reader should be given words, so
        // none of these may be a button's name.
        for (const char *raw : {"lunch_dining", "#F44336", "grain"})
            EXPECT_FALSE(names.contains(QString::fromLatin1(raw))) << raw;
        EXPECT_TRUE(names.contains(QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("وجبة") : QStringLiteral("Meal")))
            << names.join(" | ").toStdString();
        EXPECT_EQ(chosen, 2);
        s.shoot(*category, "warehouse_category_dialog");
        delete category;
    }
}

// A warehouse user lands on the warehouse screen, without a way back, and no other
// screen opens for them, even when the station's settings are changed by hand; an
// administrator opens it over the home screen and goes back with the arrow.
TEST(StockScreens, AWarehouseUserReachesOnlyTheWarehouse)
{
    Shop s(QStringLiteral("en"));
    // The keeper is a real row in the user table, and its id goes into the settings below. That
    // makes it possible to let the settings and the table disagree later on.
    const qint64 keeper = s.t.db().insert(
        "INSERT INTO myadmin (user_name, name, password, user_type) VALUES ('store', 'Store Keeper', 'x', 'warehouse')");
    QStackedWidget host;
    host.resize(1200, 800);
    Router &router = Router::instance();
    router.setHost(&host);
    for (const RoutePage &page : localRoutes())
        router.addPage(page);
    // Puts the access check on the shared router; the Shop destructor takes it off again.
    installAdminRouteGuard(router);

    s.t.store().setString("id", QString::number(keeper));
    s.t.store().setString("userType", "warehouse");
    // The start of the program and the guard of "/local" decide separately, so both are asked and
    // have to agree.
    EXPECT_EQ(SplashController().determineInitialRoute(), "/localWarehouseView");
    EXPECT_EQ(LocalMyMiddleWare(&s.t.env().services()).redirect("/local"), "/localWarehouseView");
    // The user's record is read on the database worker; the screen opens once it says so.
    router.clearAllAndOpen("/localWarehouseView");
    // The route is not yet current when clearAllAndOpen() returns, because the guard first waits
    // for the user's record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.currentRoute() == "/localWarehouseView"; }, 5000));
    settle();
    auto *warehouse = qobject_cast<LocalWarehouseView *>(router.currentPage());
    ASSERT_NE(warehouse, nullptr);
    // The host is never shown, so isVisible() would be false for any button in it. isHidden()
    // tells whether this one was hidden on purpose.
    EXPECT_TRUE(warehouse->backButton()->isHidden());
    for (const char *route : {"/localHome", "/localStockView", "/localItemsView", "/localSalesInvoiceAdd"})
        EXPECT_FALSE(router.push(route)) << route;
    // The settings file now claims a cashier; the user table still says warehouse.
    s.t.store().setString("userType", "cashier");
    EXPECT_FALSE(router.push("/localHome"));
    // A refused push leaves the stack as it was, with the warehouse screen alone on it.
    EXPECT_EQ(router.stackNames(), QStringList{"/localWarehouseView"});
    EXPECT_TRUE(router.push("/aboutPage"));
    router.back();

    // An administrator.
    router.clearAllAndOpen("/localLogin");
    s.t.store().setString("id", "1");
    s.t.store().setString("userType", "admin");
    ASSERT_TRUE(router.clearAllAndOpen("/localHome"));
    // The result of push() is not checked, since the screen may open only after the user's record
    // has been read; the wait below decides.
    router.push("/localWarehouseView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.currentRoute() == "/localWarehouseView"; }, 5000));
    settle();
    // The earlier page was cleared with the stack, so the old pointer is replaced before it is
    // used again.
    warehouse = qobject_cast<LocalWarehouseView *>(router.currentPage());
    ASSERT_NE(warehouse, nullptr);
    EXPECT_FALSE(warehouse->backButton()->isHidden());
    EXPECT_EQ(warehouse->backButton()->accessibleName(), "Back");
    // Home was opened beneath the warehouse screen, so the arrow has a page to return to.
    warehouse->backButton()->click();
    settle();
    EXPECT_EQ(router.currentRoute(), "/localHome");
}
