// The counter screen as a cashier uses it: the picker, the toolbar, the bottom bar, the
// line dialogs and a keyboard-wedge scanner typing whatever has the focus. With
// MORVITH_SHOTS set to a folder, the walk leaves pictures there.
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/money.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "support/temp_database.h"
#include "support/typed_vat_rates.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/shown_texts.h"
#include "widget/local_sales_cart/cart_panel_frame.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/placeholder_page.h"
#include "widget/sales_invoice/local/custom_local_sales_chose_units.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_categories_list.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

bool tagIsArabic(const char *lang)
{
    return QByteArray(lang) == "ar";
}

void waitUntil(const std::function<bool()> &done, int ms = 3000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

class SalesScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        MyTranslation::install();
        db.store().setString("id", "1");
        db.store().setString("userName", "admin");
        db.store().setString("name", "Admin");
        db.store().setString("userType", "admin");
        db.store().setString("local_step", "2");
        LocaleController::ensure().changLanguage("en");
        drinks = db.addCategory("مشروبات", "Drinks");
        food = db.addCategory("طعام", "Food");
        tea = db.addItem(drinks, "شاي", "Tea", "6281000000011");
        db.addUnit(tea, "كرتون", "Carton", 30, 10);
        db.addUnit(tea, "حبة", "Piece", 2.5, 10);
        burger = db.addItem(food, "برجر", "Burger", "6281000000028");
        db.addUnit(burger, "حبة", "Piece", 12, 10);
        db.addAddon(burger, "جبن", "Cheese", 1.5);
        db.addItem(food, "خبز", "Bread", "555");
        // Sold by hand, without a barcode: a blank scan must never find it.
        db.addItem(drinks, "ماء", "Water", "");
        Clock::install(&clock);

        Router &router = Router::instance();
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/localSalesInvoiceAdd"), &LocalSalesInvoiceAdd::create, {}});
        router.addPage({QStringLiteral("/localSalesInvoiceView"),
                        [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
        window.resize(1280, 800);
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        SalesLineDialogPresenter::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    LocalSalesInvoiceAdd *open(bool activate = true)
    {
        // The screen before goes first, and with it the controllers it registered.
        Router::instance().clearAllAndOpen("/localSalesInvoiceView");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Router::instance().clearAllAndOpen("/localSalesInvoiceAdd");
        window.show();
        QApplication::setActiveWindow(&window);
        if (activate)
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(first_read::waitCatalogue());
        QApplication::processEvents();
        return qobject_cast<LocalSalesInvoiceAdd *>(Router::instance().currentPage());
    }
    LocalSalesCartController *cart() { return Registry::instance().find<LocalSalesCartController>(); }
    LocalSalesInvoiceAddControllerImp *picker() { return Registry::instance().find<LocalSalesInvoiceAddControllerImp>(); }
    LocalAddToCartDialog *lineDialog()
    {
        const auto layers = OverlayLayer::openLayers(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
    }
    // The line dialog once it has opened: the item's units and add-ons are read on the
    // database worker first.
    LocalAddToCartDialog *openedLineDialog()
    {
        waitUntil([this] { return lineDialog() != nullptr; });
        return lineDialog();
    }
    // One key as the keyboard sends it, to whatever has the focus, after `gapMs`.
    void key(Qt::Key k, const QString &text, int gapMs = 10)
    {
        clock.set(clock.now().addMSecs(gapMs));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, k, Qt::NoModifier);
        Q_UNUSED(text);
    }
    void typeChar(QChar c, int gapMs = 10)
    {
        clock.set(clock.now().addMSecs(gapMs));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, c.toLatin1());
    }
    // A scanner: the code at a few milliseconds a character, then Enter.
    void scan(const QString &code, int gapMs = 5, Qt::Key enter = Qt::Key_Return)
    {
        for (QChar c : code)
            typeChar(c, gapMs);
        key(enter, QStringLiteral("\r"), gapMs);
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QTest::qWait(50);
        window.grab().save(dir + "/" + name + ".png");
    }
    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            if (it->title == trKey("105"))
                return it->message;
        return {};
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    MainWindow window;
    qint64 drinks = 0, food = 0, tea = 0, burger = 0;
};

} // namespace

TEST_F(SalesScreen, FreshStationOpensThePickerWithListMarkedAndTogglesStoreTheView)
{
    // Pictures are off until switched on, here as on the settings screen and the item forms.
    LocalSalesInvoiceAdd *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->barcodeMode());
    ASSERT_NE(screen->itemsLayout(), nullptr);
    EXPECT_FALSE(screen->gridToggle()->isChecked());
    EXPECT_TRUE(screen->listToggle()->isChecked());
    EXPECT_EQ(screen->itemsLayout()->content(), InvoiceItemsLayout::Content::table);
    EXPECT_EQ(screen->itemCount()->text(), "4 " + trKey("1010"));

    screen->gridToggle()->click();
    EXPECT_EQ(db.store().getBool("show_images"), true);
    EXPECT_TRUE(screen->gridToggle()->isChecked());
    EXPECT_EQ(screen->itemsLayout()->content(), InvoiceItemsLayout::Content::grid);

    screen->listToggle()->click();
    EXPECT_EQ(db.store().getBool("show_images"), false);
    EXPECT_EQ(db.store().getBool("use_barcode"), false);
    EXPECT_TRUE(screen->listToggle()->isChecked());
    EXPECT_EQ(screen->itemsLayout()->content(), InvoiceItemsLayout::Content::table);
}

// A view toggle pressed in the scanner cart mode shows the picker at once, in the view it
// marks; the screen stays the same one.
TEST_F(SalesScreen, AViewTogglePressedInBarcodeModeShowsThePickerAtOnce)
{
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "list");
        db.store().setBool("use_barcode", true);
        LocalSalesInvoiceAdd *screen = open();
        ASSERT_TRUE(screen->barcodeMode());
        ASSERT_NE(screen->barcodeCart(), nullptr);
        EXPECT_EQ(screen->itemsLayout(), nullptr);
        EXPECT_FALSE(screen->gridToggle()->isChecked());
        EXPECT_FALSE(screen->listToggle()->isChecked());
        QPointer<QWidget> scannerCart = screen->barcodeCart();
        (grid ? screen->gridToggle() : screen->listToggle())->click();
        QApplication::processEvents();
        EXPECT_EQ(Router::instance().currentPage(), screen);
        EXPECT_FALSE(screen->barcodeMode());
        EXPECT_EQ(screen->barcodeCart(), nullptr);
        EXPECT_TRUE(!scannerCart || !scannerCart->isVisible());
        ASSERT_NE(screen->itemsLayout(), nullptr);
        EXPECT_TRUE(screen->itemsLayout()->isVisible());
        EXPECT_EQ(screen->itemsLayout()->content(),
                  grid ? InvoiceItemsLayout::Content::grid : InvoiceItemsLayout::Content::table);
        EXPECT_EQ(screen->gridToggle()->isChecked(), grid);
        EXPECT_EQ(screen->listToggle()->isChecked(), !grid);
        EXPECT_EQ(db.store().getBool("use_barcode"), false);
    }
}

TEST_F(SalesScreen, SearchAndItsClearButton)
{
    LocalSalesInvoiceAdd *screen = open();
    QTest::keyClicks(screen->searchField(), "zzz");
    EXPECT_EQ(screen->itemsLayout()->content(), InvoiceItemsLayout::Content::nothingFound);
    EXPECT_EQ(screen->itemsLayout()->addProductButton()->text(), "Add Product");
    auto *clear = screen->searchField()->findChild<QAction *>("clearSearch");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_EQ(screen->searchField()->text(), "");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(picker()->shownItems().size(), 4u);
}

TEST_F(SalesScreen, BottomBarRowsTaxSwitchAndActionButton)
{
    LocalSalesInvoiceAdd *screen = open();
    {
        QWidget host;
        auto *alone = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        alone->resize(899, 120);
        EXPECT_TRUE(alone->isTwoRows());
        alone->resize(900, 120);
        EXPECT_FALSE(alone->isTwoRows());
    }
    // The window of its own took the activation and gave it up as it went: the screen's
    // window has it back.
    QTest::qWait(50);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    LocalCustomSalesBottomBarSummary *bar = screen->bottomBar();

    EXPECT_FALSE(bar->actionButton()->isVisible());
    cart()->taxPercentController()->setText("7");
    bar->taxSwitch()->click();
    EXPECT_FALSE(cart()->taxEnabled());
    EXPECT_EQ(cart()->taxPercentController()->text(), "0");
    EXPECT_EQ(bar->taxBox(), nullptr);
    EXPECT_FALSE(bar->taxField()->isVisible());
    bar->taxSwitch()->click();
    EXPECT_EQ(cart()->taxPercentController()->text(), "15");
    EXPECT_NE(bar->taxBox(), nullptr);

    picker()->showAddToCartDialog(screen, picker()->allItems().front());
    LocalAddToCartDialog *d = openedLineDialog();
    ASSERT_NE(d, nullptr);
    d->padKey("2")->click();
    d->submitButton()->click();
    waitUntil([&] { return lineDialog() == nullptr; });
    ASSERT_EQ(cart()->cartItems().size(), 1u);
    EXPECT_TRUE(bar->actionButton()->isVisible());
    EXPECT_EQ(bar->actionButton()->text(), trKey("389"));
    // The discount typed keeps its field while the amounts follow.
    bar->discountField()->setFocus();
    bar->discountField()->selectAll();
    ASSERT_TRUE(bar->discountField()->hasFocus());
    QTest::keyClicks(bar->discountField(), "10");
    EXPECT_TRUE(bar->discountField()->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(bar->netAmountLabel()->text(), QString::number(60 * 1.15 * 0.9, 'f', 2));
    cart()->removeFromCart(0);
    EXPECT_FALSE(bar->actionButton()->isVisible());
}

TEST_F(SalesScreen, ScannerTimingFollowsTheGapsBetweenKeys)
{
    LocalSalesInvoiceAdd *screen = open();
    screen->bottomBar()->cashChip()->setFocus();
    // 100 ms apart: one code.
    for (QChar c : QString("6281000000011"))
        typeChar(c, 100);
    EXPECT_EQ(screen->barcodeBuffer(), "6281000000011");
    // A pause of 600 ms keeps only what follows it; exactly 500 ms keeps everything.
    typeChar('9', 600);
    EXPECT_EQ(screen->barcodeBuffer(), "9");
    typeChar('8', 500);
    EXPECT_EQ(screen->barcodeBuffer(), "98");
    // A key-up arriving late empties the buffer too.
    clock.set(clock.now().addMSecs(501));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    screen->_handleBarcodeInput(&up);
    EXPECT_EQ(screen->barcodeBuffer(), "");
    // Enter alone does nothing.
    key(Qt::Key_Return, "\r", 1000);
    EXPECT_EQ(lineDialog(), nullptr);
    EXPECT_TRUE(dialogs.snacks.empty());
}

TEST_F(SalesScreen, AScanOpensTheItemOnItsFirstUnitWhateverHasTheFocus)
{
    LocalSalesInvoiceAdd *screen = open();
    // The focus in the discount field: the code lands in the cart, not in the discount.
    screen->bottomBar()->discountField()->setFocus();
    screen->bottomBar()->discountField()->selectAll();
    QTest::keyClicks(screen->bottomBar()->discountField(), "5");
    clock.set(clock.now().addSecs(2));
    scan("6281000000011");
    LocalAddToCartDialog *d = openedLineDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state()->item().itemsId, QString::number(tea));
    EXPECT_EQ(d->state()->selectedUnit(), "Carton");
    EXPECT_EQ(d->state()->priceText(), "30.00");
    EXPECT_EQ(screen->bottomBar()->discountField()->text(), "5");
    EXPECT_EQ(cart()->discountPercentController()->text(), "5");

    // A second scan while the dialog is open adds its item with the quantity typed, then
    // opens its own in its place; the keypad's Enter works too.
    d->padKey("1")->click();
    scan(" 6281000000028", 5, Qt::Key_Enter);
    waitUntil([&] { return lineDialog() && lineDialog()->state()->item().itemsId == QString::number(burger); });
    ASSERT_NE(lineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->state()->item().itemsId, QString::number(burger));
    EXPECT_EQ(OverlayLayer::openLayers(&window).size(), 1);
    ASSERT_EQ(cart()->cartItems().size(), 1u);
    EXPECT_EQ(cart()->cartItems()[0].items.itemsId, QString::number(tea));
    EXPECT_EQ(cart()->cartItems()[0].quantity, 1);

    // An unknown code is named as it was typed; the item open stays for the cashier.
    scan("12 34");
    EXPECT_EQ(lastError(), trKey("262") + "12 34" + trKey("261"));
    ASSERT_NE(lineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->state()->item().itemsId, QString::number(burger));
    EXPECT_EQ(cart()->cartItems().size(), 1u);
}

TEST_F(SalesScreen, TheEnterOfAScanDoesNotPressTheFocusedButton)
{
    LocalSalesInvoiceAdd *screen = open();
    cart()->addToCart(picker()->allItems().front(), 1, QString("Carton"), 30);
    QPushButton *action = screen->bottomBar()->actionButton();
    ASSERT_TRUE(action->isVisible());
    action->setFocus();
    scan("6281000000028");
    ASSERT_NE(openedLineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->state()->item().itemsId, QString::number(burger));
    EXPECT_EQ(OverlayLayer::openLayers(&window).size(), 1);   // no payment dialog under it
}

TEST_F(SalesScreen, ACashierTypingInTheSearchKeepsTheirEnter)
{
    LocalSalesInvoiceAdd *screen = open();
    screen->searchField()->setFocus();
    for (QChar c : QString("bre"))
        typeChar(c, 150);
    key(Qt::Key_Return, "\r", 150);
    EXPECT_EQ(screen->searchField()->text(), "bre");
    EXPECT_EQ(picker()->shownItems().size(), 1u);
    EXPECT_EQ(lineDialog(), nullptr);
    EXPECT_TRUE(lastError().isEmpty());
    // A scanner in the same field: the item opens and the code leaves the search.
    clock.set(clock.now().addSecs(2));
    scan("555");
    ASSERT_NE(openedLineDialog(), nullptr);
    EXPECT_EQ(screen->searchField()->text(), "bre");
    // "2" and Enter typed by hand while the dialog is open leave the dialog alone.
    typeChar('2', 2000);
    key(Qt::Key_Return, "\r", 150);
    EXPECT_NE(lineDialog(), nullptr);
    EXPECT_TRUE(lastError().isEmpty());
}

// A cashier typing a search as fast as a scanner (a tool typing for them, say) and no
// Enter: once the pause shows it was no scan, what was typed is in the search and
// narrows the grid.
TEST_F(SalesScreen, ASearchTypedAtScannerSpeedWithoutEnterStaysInTheSearch)
{
    LocalSalesInvoiceAdd *screen = open();
    screen->searchField()->setFocus();
    for (QChar c : QString("Bre"))
        typeChar(c, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->searchField()->text() == "Bre"; }, 3000))
        << screen->searchField()->text().toStdString();
    EXPECT_EQ(picker()->shownItems().size(), 1u);
    EXPECT_EQ(lineDialog(), nullptr);
    // A scan right after still opens its item and leaves the search as it was.
    clock.set(clock.now().addSecs(2));
    scan("555");
    ASSERT_NE(openedLineDialog(), nullptr);
    EXPECT_EQ(screen->searchField()->text(), "Bre");
}

TEST_F(SalesScreen, CategoryChipsAndTheItemCardsOpenTheDialog)
{
    db.store().setBool("show_images", true);
    LocalSalesInvoiceAdd *screen = open();
    InvoiceItemsLayout *items = screen->itemsLayout();
    ASSERT_EQ(items->chips().size(), 2u);
    EXPECT_EQ(items->chips()[1]->text(), "Food");
    items->chips()[1]->click();
    EXPECT_TRUE(items->chips()[1]->isSelectedChip());
    // The category's items are read on the database worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker()->shownItems().size() == 2u; }, 10000));
    EXPECT_EQ(picker()->shownItems().size(), 2u);
    items->allChip()->click();
    ASSERT_TRUE(first_read::waitCatalogue());
    EXPECT_FALSE(picker()->selectedCategoryIndex().has_value());
    EXPECT_EQ(InvoiceItemsLayout::columnsFor(899.9), 4);
    EXPECT_EQ(InvoiceItemsLayout::columnsFor(900), 5);
    items->grid()->choose(1);
    ASSERT_NE(openedLineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->state()->item().itemsId, QString::number(burger));
}

TEST_F(SalesScreen, BackLeadsToTheSalesHistoryAlone)
{
    LocalSalesInvoiceAdd *screen = open();
    Router::instance().push("/localSalesInvoiceAdd");
    screen->frame()->pressBack();
    QApplication::processEvents();
    EXPECT_EQ(Router::instance().stackNames(), QStringList{"/localSalesInvoiceView"});
}

TEST_F(SalesScreen, QuickAddItemFromANothingFoundSearch)
{
    db.store().setBool("use_units", true);
    bool first = true;
    for (const char *lang : {"en", "ar"}) {
        LocaleController::ensure().changLanguage(lang);
        QApplication::setLayoutDirection(tagIsArabic(lang) ? Qt::RightToLeft : Qt::LeftToRight);
        // A closed dialog window may keep the activation away from the main window here.
        LocalSalesInvoiceAdd *screen = open(first);
        first = false;
        QTest::keyClicks(screen->searchField(), "milk");
        screen->itemsLayout()->addProductButton()->click();
        auto *dialog = qobject_cast<LocalQuickAddItemDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->unitsSection()->isVisible());
        EXPECT_FALSE(dialog->barcodeSection()->isVisible());
        EXPECT_EQ(dialog->categoryBox()->count(), 2);
        if (!qEnvironmentVariableIsEmpty("MORVITH_SHOTS")) {
            QTest::qWait(50);
            dialog->grab().save(qEnvironmentVariable("MORVITH_SHOTS") + "/sale_09_quick_add_" + lang + ".png");
        }
        dialog->reject();
        QApplication::processEvents();
    }
}

// A sale rung up by a cashier in both languages, with pictures along the way.
TEST_F(SalesScreen, WalkRingsUpASaleInBothLanguages)
{
    db.store().setBool("show_images", true);
    for (const char *lang : {"ar", "en"}) {
        LocaleController::ensure().changLanguage(lang);
        // As the application turns itself over with the language.
        QApplication::setLayoutDirection(tagIsArabic(lang) ? Qt::RightToLeft : Qt::LeftToRight);
        LocalSalesInvoiceAdd *screen = open();
        const QString tag = QString::fromLatin1(lang);
        shot("sale_01_picker_" + tag);

        // The burger from its card: two of them with cheese.
        screen->itemsLayout()->grid()->choose(1);
        LocalAddToCartDialog *d = openedLineDialog();
        ASSERT_NE(d, nullptr);
        d->addonsHeader()->click();
        d->addonBox(0)->click();
        d->padKey("2")->click();
        EXPECT_EQ(d->totalLabel()->text(), "25.50");
        shot("sale_02_add_dialog_" + tag);
        d->submitButton()->click();
        waitUntil([&] { return lineDialog() == nullptr; });

        // Tea by the scanner, three cartons.
        clock.set(clock.now().addSecs(5));
        scan("6281000000011");
        d = openedLineDialog();
        ASSERT_NE(d, nullptr);
        d->padKey("3")->click();
        d->submitButton()->click();
        waitUntil([&] { return lineDialog() == nullptr; });
        ASSERT_EQ(cart()->cartItems().size(), 2u);

        // The tea line is changed to pieces.
        picker()->showEditCartItemDialog(screen, 1);
        d = openedLineDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->quantityField()->text(), "3");
        d->unitChooser()->setCurrentIndex(1);
        Q_EMIT d->unitChooser()->activated(1);
        shot("sale_03_edit_dialog_" + tag);
        d->submitButton()->click();
        waitUntil([&] { return lineDialog() == nullptr; });
        EXPECT_EQ(cart()->cartItems()[1].unit, tag == "ar" ? "حبة" : "Piece");
        EXPECT_DOUBLE_EQ(cart()->cartItems()[1].price, 2.5);
        shot("sale_04_cart_" + tag);

        screen->bottomBar()->actionButton()->click();
        QApplication::processEvents();
        shot("sale_05_payment_" + tag);
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();

        // The list view, and a search that finds nothing.
        screen->listToggle()->click();
        shot("sale_06_list_" + tag);
        QTest::keyClicks(screen->searchField(), "zz");
        shot("sale_07_nothing_found_" + tag);
        screen->gridToggle()->click();
        cart()->clearCart();

        // The barcode cart mode, as the next opening shows it.
        db.store().setBool("use_barcode", true);
        screen = open();
        clock.set(clock.now().addSecs(5));
        scan("6281000000011");
        if (LocalAddToCartDialog *bd = openedLineDialog()) {
            bd->padKey("1")->click();
            bd->submitButton()->click();
        }
        waitUntil([&] { return lineDialog() == nullptr; });
        shot("sale_08_barcode_mode_" + tag);
        db.store().setBool("use_barcode", false);
        cart()->clearCart();
    }
}

// The sale under way outlives a visit to another screen, whichever way the cashier
// leaves and comes back; another user's sales screen starts empty.
TEST_F(SalesScreen, ASaleUnderWayOutlivesAVisitToAnotherScreen)
{
    Router &router = Router::instance();
    for (const char *path : {"/localHome", "/localSettings"})
        router.addPage({QString::fromLatin1(path), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
    open();
    const qint64 customer = db.addCustomer("Salem Ali", 0);
    CustomersModel salem;
    salem.id = QString::number(customer);
    salem.name = QStringLiteral("Salem Ali");
    cart()->selectCustomer(salem);
    cart()->addToCart(picker()->allItems().front(), 3, QString("Carton"), 30);
    cart()->deliveryNumberController()->setText("55");
    cart()->discountPercentController()->setText("10");

    struct Way {
        const char *name;
        std::function<void()> leave, comeBack;
    };
    const std::vector<Way> ways = {
        {"menu there and back", [&] { router.openFromMenu("/localHome"); }, [&] { router.openFromMenu("/localSalesInvoiceAdd"); }},
        {"settings gear, then the menu", [&] { router.push("/localSettings"); }, [&] { router.openFromMenu("/localSalesInvoiceAdd"); }},
        {"settings gear, then Back", [&] { router.push("/localSettings"); }, [&] { router.back(); }},
        {"Back to the history, then a new sale", [&] { LocalSalesInvoiceAdd::goBack(); },
         [&] { router.push("/localSalesInvoiceAdd"); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        way.leave();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        way.comeBack();
        QApplication::processEvents();
        ASSERT_NE(qobject_cast<LocalSalesInvoiceAdd *>(router.currentPage()), nullptr);
        ASSERT_NE(cart(), nullptr);
        ASSERT_EQ(cart()->lineCount(), 1);
        EXPECT_EQ(cart()->cartItems()[0].quantity, 3);
        ASSERT_TRUE(cart()->selectedCustomer().has_value());
        EXPECT_EQ(cart()->customerNameController()->text(), "Salem Ali");
        EXPECT_EQ(cart()->deliveryNumberController()->text(), "55");
        EXPECT_EQ(cart()->discountPercentController()->text(), "10");
    }

    // Another cashier signs in on the station: their sales screen is their own.
    router.clearAllAndOpen("/localHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db.store().setString("id", "2");
    router.openFromMenu("/localSalesInvoiceAdd");
    ASSERT_NE(cart(), nullptr);
    EXPECT_EQ(cart()->lineCount(), 0);
    EXPECT_FALSE(cart()->selectedCustomer().has_value());

    // A sale ended (saved, or emptied by the cashier) is not brought back.
    router.clearAllAndOpen("/localHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db.store().setString("id", "1");
    router.openFromMenu("/localSalesInvoiceAdd");
    ASSERT_EQ(cart()->lineCount(), 1);
    cart()->clearCart();
    router.openFromMenu("/localHome");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    router.openFromMenu("/localSalesInvoiceAdd");
    EXPECT_EQ(cart()->lineCount(), 0);
}

// A cashier with the keyboard alone: Enter in the quantity field adds the line, Enter on
// the focused Continue button opens the payment, Tab reaches the payment cards and Enter
// on the cash card switches the sale from card to cash.
TEST_F(SalesScreen, AKeyboardOnlyCashierAddsALineAndPaysInCash)
{
    LocalSalesInvoiceAdd *screen = open();
    key_stream::KeyStream keys(&window);
    picker()->showAddToCartDialog(screen, picker()->allItems().front());
    LocalAddToCartDialog *d = openedLineDialog();
    ASSERT_NE(d, nullptr);
    d->quantityField()->setFocus();
    if (d->quantityField()->isReadOnly()) {
        d->padKey("2")->click();
    } else {
        d->quantityField()->selectAll();
        keys.type("2");
    }
    d->quantityField()->setFocus();
    keys.enter();
    waitUntil([&] { return lineDialog() == nullptr; });
    ASSERT_EQ(cart()->lineCount(), 1);
    EXPECT_EQ(cart()->cartItems()[0].quantity, 2);

    QPushButton *action = screen->bottomBar()->actionButton();
    action->setFocus();
    keys.enter();
    const auto layers = OverlayLayer::openLayers(&window);
    ASSERT_EQ(layers.size(), 1);
    auto *payment = qobject_cast<LocalSalesPaymentDialog *>(layers.first()->card());
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(cart()->selectedNetworkOrCashPayment(), "network_payment");
    QPushButton *cash = payment->optionButton("cash_payment");
    for (int i = 0; i < 40 && QApplication::focusWidget() != cash; ++i)
        keys.key(Qt::Key_Tab, "\t");
    ASSERT_EQ(QApplication::focusWidget(), cash);
    keys.enter();
    EXPECT_EQ(cart()->selectedNetworkOrCashPayment(), "cash_payment");
    EXPECT_TRUE(payment->isOpen());
}

// The success dialog of a sale belongs to the sales screen: it goes when the cashier
// leaves the screen, and never stays over the next one.
TEST_F(SalesScreen, TheSuccessDialogLeavesWithTheSalesScreen)
{
    Router::instance().addPage({QStringLiteral("/localHome"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
    for (const bool throughMenu : {true, false}) {
        SCOPED_TRACE(throughMenu);
        open();
        SavedSaleNotice notice;
        notice.invoiceNumber = QStringLiteral("12");
        notice.finalAmount = 30;
        QPointer<LocalSalesSuccessDialog> dialog = LocalSalesSuccessDialog::open(cart(), notice, &window);
        ASSERT_TRUE(dialog && dialog->isOpen());
        if (throughMenu)
            Router::instance().openFromMenu("/localHome");
        else
            Router::instance().clearAllAndOpen("/localHome");
        QApplication::processEvents();
        EXPECT_TRUE(!dialog || !dialog->isOpen());
        EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
    }
}

// The picker screen with the keyboard focus on each of its controls in turn: a scanner
// (5 ms a key, stamped as the window system stamps keys) opens the scanned item's dialog
// every time, and a field keeps what it held.
TEST_F(SalesScreen, EachScanOpensTheItemWhateverControlHasTheFocus)
{
    LocalSalesInvoiceAdd *screen = open();
    key_stream::KeyStream keys(&window);
    const QList<QWidget *> found = key_stream::focusableControls(screen);
    ASSERT_TRUE(found.contains(screen->searchField()));
    const int tried = key_stream::eachFocus(screen, found, false, [&](QWidget *, QLineEdit *field, const QString &before) {
        keys.scan("6281000000028");
        waitUntil([&] { return lineDialog() != nullptr; });
        LocalAddToCartDialog *d = lineDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->state()->item().itemsId, QString::number(burger));
        if (field)
            EXPECT_EQ(field->text(), before);
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
        waitUntil([&] { return lineDialog() == nullptr; });
    });
    EXPECT_GT(tried, 5);
    EXPECT_TRUE(lastError().isEmpty());
}

// Space, Space and Enter, at a scanner's pace and at a person's, with nothing focused and
// with a button focused: a blank entry finds nothing, not the item that has no barcode.
TEST_F(SalesScreen, ABlankEntryFindsNoItemWithoutABarcode)
{
    db.addUnit(db.addItem(drinks, "ماء", "Water"), "حبة", "Piece", 1, 10);
    LocalSalesInvoiceAdd *screen = open();
    ASSERT_EQ(picker()->itemByBarcode(""), nullptr);
    ASSERT_EQ(picker()->itemByBarcode("  "), nullptr);
    key_stream::KeyStream keys(&window);
    for (QWidget *focus : {static_cast<QWidget *>(nullptr), static_cast<QWidget *>(screen->bottomBar()->cashChip())})
        for (int gap : {5, 150}) {
            SCOPED_TRACE(gap);
            if (focus)
                focus->setFocus();
            else if (QWidget *f = QApplication::focusWidget())
                f->clearFocus();
            keys.wait(600);
            keys.type("  ", gap);
            keys.enter(gap);
            QApplication::processEvents();
            EXPECT_EQ(lineDialog(), nullptr);
            EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
            for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
                layer->dismiss();
        }
}

// The add-to-cart dialog with the price typed, in both languages: the price shows as money;
// after the unit is changed from the keyboard in its drop-down, digits typed reach the
// quantity the cashier was in, and the pad's button speaks the screen's language.
TEST_F(SalesScreen, TheAddToCartDialogAfterAUnitChange)
{
    db.store().setBool("use_fixed_price", false);
    for (const char *lang : {"ar", "en"}) {
        SCOPED_TRACE(lang);
        LocaleController::ensure().changLanguage(lang);
        QApplication::setLayoutDirection(tagIsArabic(lang) ? Qt::RightToLeft : Qt::LeftToRight);
        for (const bool pad : {false, true}) {
            SCOPED_TRACE(pad ? "number pad" : "keyboard");
            db.store().setBool("use_custom_keyboard", pad);
            open();
            key_stream::KeyStream keys(&window);
            keys.scan("6281000000011");
            waitUntil([&] { return lineDialog() != nullptr; });
            LocalAddToCartDialog *d = lineDialog();
            ASSERT_NE(d, nullptr);
            ASSERT_NE(d->priceField(), nullptr);
            EXPECT_EQ(d->priceField()->text(), "30.00");
            if (pad) {
                ASSERT_NE(d->padAction(), nullptr);
                EXPECT_EQ(d->padAction()->text(), trKey("241"));
            }
            ASSERT_NE(d->unitChooser(), nullptr);
            d->unitChooser()->setFocus();
            keys.key(Qt::Key_Down, {}, 600);
            ASSERT_EQ(d->unitChooser()->currentIndex(), 1);
            EXPECT_EQ(d->priceField()->text(), "2.50");
            QApplication::processEvents();
            keys.type("4");
            EXPECT_EQ(d->quantityField()->text(), "4");
            EXPECT_EQ(d->unitChooser()->currentIndex(), 1);
            for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
                layer->dismiss();
            waitUntil([&] { return lineDialog() == nullptr; });
        }
    }
}

// A catalogue price with more decimals than the cent is shown and charged whole, whether
// the price may be typed over or not: 100 kg of saffron at 12.345 is 1,234.50 (1,419.68
// with VAT), three gold bars at 77,014.105 are 231,042.32, the line rounded once.
TEST_F(SalesScreen, ACataloguePriceOfThreeDecimalsIsChargedWhole)
{
    const qint64 saffron = db.addItem(food, "زعفران", "Saffron", "91");
    db.addUnit(saffron, "كيلو", "Kg", 12.345, 1000);
    const qint64 gold = db.addItem(food, "سبيكة ذهب", "Gold Bar", "92");
    db.addUnit(gold, "حبة", "Piece", 77014.105, 10);
    const struct {
        qint64 item;
        const char *quantity;
        QString price, line, net;
    } cases[] = {{saffron, "100", "12.345", "1234.50", "1419.68"}, {gold, "3", "77014.105", "231042.32", "265698.67"}};
    for (const char *lang : {"en", "ar"})
        for (const bool fixed : {false, true})
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(lang) + (fixed ? " fixed " : " typed ") + c.price.toStdString() + " x " + c.quantity);
                db.store().setBool("use_fixed_price", fixed);
                LocaleController::ensure().changLanguage(lang);
                QApplication::setLayoutDirection(tagIsArabic(lang) ? Qt::RightToLeft : Qt::LeftToRight);
                LocalSalesInvoiceAdd *screen = open();
                const auto items = picker()->allItems();
                const auto found = std::find_if(items.begin(), items.end(), [&](const ItemsModel &i) {
                    return i.itemsId == QString::number(c.item);
                });
                ASSERT_NE(found, items.end());
                picker()->showAddToCartDialog(screen, *found);
                LocalAddToCartDialog *d = openedLineDialog();
                ASSERT_NE(d, nullptr);
                if (fixed) {
                    ASSERT_NE(d->priceDisplay(), nullptr);
                    EXPECT_EQ(d->priceDisplay()->text(), c.price);
                } else {
                    ASSERT_NE(d->priceField(), nullptr);
                    EXPECT_EQ(d->priceField()->text(), c.price);
                }
                for (const char *digit = c.quantity; *digit; ++digit)
                    d->padKey(QString(QChar::fromLatin1(*digit)))->click();
                EXPECT_EQ(d->totalLabel()->text(), c.line);
                d->submitButton()->click();
                waitUntil([&] { return lineDialog() == nullptr; });
                ASSERT_EQ(cart()->lineCount(), 1) << lastError().toStdString();
                const CartItemsModel &line = cart()->cartItems()[0];
                EXPECT_EQ(money_round::fieldText(line.price), c.price);
                EXPECT_EQ(money_round::text(line.total()), c.line);
                const auto tiles = window.findChildren<LocalCustomSalesCartItemsTile *>();
                ASSERT_EQ(tiles.size(), 1);
                EXPECT_EQ(tiles.first()->subtotalText(), c.line);
                EXPECT_EQ(screen->bottomBar()->netAmountLabel()->text(), c.net);
                cart()->clearCart();
            }
}

namespace {

QStringList labelTexts(const QWidget *w)
{
    QStringList texts;
    if (w)
        for (const QLabel *label : w->findChildren<QLabel *>())
            texts << label->text();
    return texts;
}

} // namespace

// "Change Discount" on a net that is already whole keeps it whole: 25 × 18.40 is 460.00 and
// 69.00 of VAT, 529.00 on the bar, in the payment dialog and in the stored sale, in both
// languages; a net with a fraction still loses it.
TEST_F(SalesScreen, ChangeDiscountKeepsAWholeNetWholeFromTheBarToTheStoredSale)
{
    const qint64 juice = db.addItem(drinks, "عصير", "Juice", "77");
    db.addUnit(juice, "حبة", "Piece", 18.40, 100);
    db.addStock(juice, "حبة", 100);
    const struct {
        const char *lang;
        const char *quantity;
        const char *net, *tax, *discount;
    } cases[] = {{"en", "25", "529.00", "69.00", "0.00"}, {"ar", "25", "529.00", "69.00", "0.00"},
                 {"en", "3", "63.00", "8.22", "0.42"}};   // 55.20 + 8.28 = 63.48 goes down to 63
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " × " + c.quantity);
        LocaleController::ensure().changLanguage(c.lang);
        QApplication::setLayoutDirection(tagIsArabic(c.lang) ? Qt::RightToLeft : Qt::LeftToRight);
        LocalSalesInvoiceAdd *screen = open();
        const auto items = picker()->allItems();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const ItemsModel &i) { return i.itemsId == QString::number(juice); });
        ASSERT_NE(found, items.end());
        picker()->showAddToCartDialog(screen, *found);
        LocalAddToCartDialog *d = openedLineDialog();
        ASSERT_NE(d, nullptr);
        for (const char *digit = c.quantity; *digit; ++digit)
            d->padKey(QString(QChar::fromLatin1(*digit)))->click();
        d->submitButton()->click();
        waitUntil([&] { return lineDialog() == nullptr; });
        ASSERT_EQ(cart()->lineCount(), 1);
        ASSERT_EQ(QString::number(cart()->cartItems()[0].quantity), c.quantity);

        LocalCustomSalesBottomBarSummary *bar = screen->bottomBar();
        if (!cart()->roundDown())
            bar->roundDownSwitch()->click();
        ASSERT_TRUE(cart()->roundDown());
        EXPECT_EQ(bar->netAmountLabel()->text(), c.net);
        ASSERT_NE(bar->taxBox(), nullptr);
        const QLabel *tax = bar->taxBox()->findChild<QLabel *>(QStringLiteral("amountValue"));
        ASSERT_NE(tax, nullptr);
        EXPECT_EQ(tax->text(), c.tax);

        LocalSalesPaymentDialog *payment = typed_vat_rates::openPayment(window, bar);
        ASSERT_NE(payment, nullptr);
        EXPECT_TRUE(labelTexts(payment).contains(c.net)) << labelTexts(payment).join('|').toStdString();
        EXPECT_EQ(payment->receivedField()->text(), c.net);

        const qint64 before = db.count("sales_invoices");
        payment->saveButton()->click();
        waitUntil([&] { return db.count("sales_invoices") > before && cart()->cartItems().empty(); });
        ASSERT_GT(db.count("sales_invoices"), before) << lastError().toStdString();
        const SqlRow sale = db.db().queryFirst("SELECT * FROM sales_invoices ORDER BY id DESC LIMIT 1");
        EXPECT_EQ(money_round::text(sqlvalue::number(sale["final_amount"])), c.net);
        EXPECT_EQ(money_round::text(sqlvalue::number(sale["tax_amount"])), c.tax);
        EXPECT_EQ(money_round::text(sqlvalue::number(sale["discount_amount"])), c.discount);
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
    }
}

// Without e-invoicing the VAT field takes the same rates as with it: from 0 to 100 in
// hundredths, any other refused in words, never stored, never computed with.
TEST_F(SalesScreen, TheVatRateIsBoundWithEInvoicingOff)
{
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        LocaleController::ensure().changLanguage(lang);
        QApplication::setLayoutDirection(tagIsArabic(lang) ? Qt::RightToLeft : Qt::LeftToRight);
        typed_vat_rates::walk(window, dialogs, open(), [&] { return int(db.count("sales_invoices")); });
        const SqlRows stored = db.db().query("SELECT tax_percent, tax_amount FROM sales_invoices ORDER BY id");
        ASSERT_EQ(stored.size(), tagIsArabic(lang) ? 4u : 2u);
        EXPECT_EQ(money_round::text(sqlvalue::number(stored.back()["tax_amount"])), "1.50");
        EXPECT_DOUBLE_EQ(sqlvalue::number(stored.back()["tax_percent"]), 14.99);
    }
}

// Thirteen digits typed into Discount %, at a scanner's pace or a person's, without Enter:
// the field keeps what it takes (twelve), as it does for typing, in either language.
TEST_F(SalesScreen, TheDiscountFieldKeepsItsLimitWhateverThePace)
{
    for (const char *lang : {"en", "ar"})
        for (int gapMs : {5, 200}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(gapMs) + " ms");
            LocaleController::ensure().changLanguage(QString::fromLatin1(lang));
            LocalSalesInvoiceAdd *screen = open();
            QLineEdit *discount = screen->bottomBar()->discountField();
            discount->setFocus();
            discount->selectAll();
            for (QChar c : QString("1234567890123"))
                typeChar(c, gapMs);
            EXPECT_TRUE(QTest::qWaitFor([&] { return discount->text().size() >= 12; }, 3000)) << discount->text().toStdString();
            EXPECT_EQ(discount->text(), "123456789012");
            EXPECT_EQ(cart()->discountPercentController()->text(), "123456789012");
        }
}

// Change Language with the sales screen open: its cart panel speaks the new language and
// runs in its direction at once, without the screen opened again, in the picker's cart and
// in the barcode cart, either way.
TEST_F(SalesScreen, ChangeLanguageRedrawsTheOpenCartPanel)
{
    for (const bool barcode : {false, true})
        for (const char *from : {"en", "ar"}) {
            const char *to = tagIsArabic(from) ? "en" : "ar";
            SCOPED_TRACE(std::string(barcode ? "barcode cart " : "picker ") + from + " to " + to);
            db.store().setBool("use_barcode", barcode);
            LocaleController::ensure().changLanguage(from);
            QApplication::setLayoutDirection(tagIsArabic(from) ? Qt::RightToLeft : Qt::LeftToRight);
            LocalSalesInvoiceAdd *screen = open();
            ASSERT_NE(screen, nullptr);
            QWidget *panel = barcode ? screen->barcodeCart() : window.findChild<QWidget *>("salesCartPanel");
            ASSERT_NE(panel, nullptr);
            LocaleController::ensure().changLanguage(to);
            QApplication::setLayoutDirection(tagIsArabic(to) ? Qt::RightToLeft : Qt::LeftToRight);
            QApplication::processEvents();
            ASSERT_EQ(Router::instance().currentPage(), screen);
            expectSwitchedTexts(panel, QString::fromLatin1(from), QString::fromLatin1(to),
                                barcode ? QStringList{"414", "247", "189", "251", "253", "254"}
                                        : QStringList{"417", "414", "418", "444", "130", "257"});
            // Delete All says its own words, not another key's of the panel.
            auto *barcodeCart = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(panel);
            auto *frame = panel->findChild<CartPanelFrame *>();
            ASSERT_TRUE(barcode ? barcodeCart != nullptr : frame != nullptr);
            QAbstractButton *deleteAll = barcode ? barcodeCart->deleteAllButton() : frame->deleteAllChip();
            ASSERT_NE(deleteAll, nullptr);
            const QString words = Translator::instance().text(QString::fromLatin1(to), barcode ? "251" : "129");
            EXPECT_EQ(deleteAll->accessibleName(), words);
            EXPECT_EQ(barcode ? deleteAll->toolTip() : deleteAll->text(), words);
        }
}
