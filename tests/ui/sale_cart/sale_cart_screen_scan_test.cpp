#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/temp_database.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/zatca_support.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void typeAtFocus(const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
}

} // namespace

// The whole sales screen in fixed-price barcode mode: a scan lands in the cart wherever
// the focus is, and a quantity typed on the selected line stays a quantity.
TEST(SaleCartScreenScan, ScansLandInTheCartAndTypedQuantitiesStayQuantities)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    t.store().setBool("use_fixed_price", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    const qint64 water = t.addItem(category, "ماء", "Water", "6281000000028");
    t.addUnit(water, "حبة", "Piece", 5, 10);
    {
        LocalSalesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(first_read::waitCatalogue());
        auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
        ASSERT_NE(mode, nullptr);
        LocalSalesCartController *cart = mode->cart();

        mode->scanField()->setFocus();
        typeAtFocus("6281000000028");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(cart->lineCount(), 1);
        ASSERT_EQ(QApplication::focusWidget(), mode->cartTable());
        ASSERT_EQ(mode->selectedIndex(), 0);

        // A cashier types 5 and Enter on the selected line.
        QTest::qWait(80);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::NoModifier, 40);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, 40);
        EXPECT_EQ(cart->cartItems()[0].quantity, 5);
        EXPECT_TRUE(dialogs.snacks.empty());

        // The scanner fires while the table has the focus.
        QTest::qWait(600);
        typeAtFocus("6281000000011");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(cart->lineCount(), 2);
        EXPECT_EQ(cart->cartItems()[0].quantity, 5);
        EXPECT_EQ(cart->cartItems()[1].items.itemsId, QString::number(tea));

        // And while the toolbar's search field has it.
        QTest::qWait(600);
        if (screen.searchField() && screen.searchField()->isVisible()) {
            screen.searchField()->setFocus();
            typeAtFocus("6281000000011");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(cart->cartItems()[1].quantity, 2);
            EXPECT_EQ(screen.searchField()->text(), "");
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// Keys stamped as the window system stamps them, so the screen's own slowness cannot make
// a person look like a scanner nor a scanner like a person. A scanner (5 ms a key) fires
// with the keyboard focus on each control of the screen in turn, the cart table with a
// line selected included: each scan adds one item and the control keeps what it held.
// Digits typed at a person's pace, a quick one's included, still set the quantity.
TEST(SaleCartScreenScan, EachScanAddsOneItemWhereverTheFocusIs)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    t.store().setBool("use_fixed_price", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 100);   // stock for the quantities typed below
    {
        LocalSalesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(first_read::waitCatalogue());
        auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
        ASSERT_NE(mode, nullptr);
        LocalSalesCartController *cart = mode->cart();
        key_stream::KeyStream keys(&screen);

        // The walk's fault: a scan, then the same code again without a click (the table
        // has the focus by then).
        mode->scanField()->setFocus();
        keys.scan("6281000000011");
        ASSERT_EQ(QApplication::focusWidget(), mode->cartTable());
        keys.scan("6281000000011");
        ASSERT_EQ(cart->lineCount(), 1);
        EXPECT_EQ(cart->cartItems()[0].quantity, 2);
        EXPECT_EQ(mode->quantityBuffer(), "");
        EXPECT_EQ(mode->quantityCell(0), "2");

        qint64 quantity = 2;
        const QList<QWidget *> found = key_stream::focusableControls(&screen);
        ASSERT_TRUE(found.contains(mode->cartTable()));
        const QList<QPointer<QWidget>> controls(found.begin(), found.end());
        for (const QPointer<QWidget> &control : controls) {
            if (!control || !control->isEnabled() || !control->isVisible())
                continue;   // rebuilt meanwhile, or greyed out
            SCOPED_TRACE(control->metaObject()->className() + (" " + control->objectName()).toStdString());
            control->setFocus();
            QApplication::processEvents();
            auto *field = qobject_cast<QLineEdit *>(control);
            const QString before = field ? field->text() : QString();
            keys.scan("6281000000011");
            for (OverlayLayer *layer : OverlayLayer::openLayers(&screen))
                layer->dismiss();
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, ++quantity);
            EXPECT_EQ(mode->quantityBuffer(), "");
            if (field)
                EXPECT_EQ(field->text(), before);
        }
        const auto errors = std::count_if(dialogs.snacks.begin(), dialogs.snacks.end(),
                                          [](const auto &s) { return s.title == trKey("105") || s.title == trKey("123"); });
        EXPECT_EQ(errors, 0);

        // A person on the selected line: the digits and Enter set the quantity.
        struct Typing {
            int gapMs;
            const char *digits;
            qint64 quantity;
        };
        for (const Typing &typing : {Typing{180, "7", 7}, Typing{120, "12", 12}, Typing{40, "35", 35}}) {
            SCOPED_TRACE(typing.gapMs);
            mode->cartTable()->setFocus();
            keys.key(Qt::Key_Down, {}, 600);
            keys.key(Qt::Key_Up, {}, typing.gapMs);
            ASSERT_EQ(mode->selectedIndex(), 0);
            keys.type(QString::fromLatin1(typing.digits), typing.gapMs);
            EXPECT_EQ(mode->quantityCell(0), QString::fromLatin1(typing.digits));
            keys.enter(typing.gapMs);
            EXPECT_EQ(cart->cartItems()[0].quantity, typing.quantity);
            EXPECT_EQ(cart->lineCount(), 1);
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The stock bound of a line holds however its quantity arrives, in both languages: Dates
// have 28 in stock; 28 typed on the line, one more scan is refused in words and the line
// keeps 28. "0" typed on the line is refused too, and the line shows what it charges.
TEST(SaleCartScreenScan, TheStockBoundHoldsForScansAndZeroIsRefused)
{
    for (const char *lang : {"ar", "en"}) {
        SCOPED_TRACE(lang);
        const QString code = QString::fromLatin1(lang);
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        ZatcaScopedTexts texts(code);
        t.env().services().setLang(code);
        QApplication::setLayoutDirection(code == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        t.store().setString("id", "1");
        t.store().setBool("use_barcode", true);
        t.store().setBool("use_fixed_price", true);
        const qint64 category = t.addCategory();
        const qint64 dates = t.addItem(category, "تمر", "Dates", "6281000000042");
        t.addUnit(dates, "علبة", "Box", 12.5, 28);
        {
            LocalSalesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            QApplication::setActiveWindow(&screen);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
            ASSERT_TRUE(first_read::waitCatalogue());
            auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
            ASSERT_NE(mode, nullptr);
            LocalSalesCartController *cart = mode->cart();
            key_stream::KeyStream keys(&screen);
            mode->scanField()->setFocus();
            keys.scan("6281000000042");
            ASSERT_EQ(cart->lineCount(), 1);
            ASSERT_EQ(mode->selectedIndex(), 0);
            keys.wait(600);
            keys.type("28");
            keys.enter();
            ASSERT_EQ(cart->cartItems()[0].quantity, 28);
            ASSERT_TRUE(dialogs.snacks.empty());

            keys.scan("6281000000042");
            for (OverlayLayer *layer : OverlayLayer::openLayers(&screen))
                layer->dismiss();
            EXPECT_EQ(cart->cartItems()[0].quantity, 28);
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks.back().title, trKey("1573"));

            mode->cartTable()->setFocus();
            keys.key(Qt::Key_Down, {}, 600);
            keys.key(Qt::Key_Up);
            ASSERT_EQ(mode->selectedIndex(), 0);
            keys.type("0");
            keys.enter();
            EXPECT_EQ(cart->cartItems()[0].quantity, 28);
            EXPECT_EQ(mode->quantityBuffer(), "");
            EXPECT_EQ(mode->quantityCell(0), "28");
            EXPECT_EQ(dialogs.snacks.size(), 2u);
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// A scan of an item whose units the cart has not read yet (added since the cart opened),
// then one whose units it holds, while the database worker is busy with a long read: the
// later scan is not put before the earlier one. Once the units are in, the lines stand in
// the order scanned and the last one scanned is the selected line.
TEST(SaleCartScreenScan, AScanWaitingForItsItemsUnitsIsNotOvertakenByALaterScan)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    t.store().setBool("use_fixed_price", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    {
        LocalSalesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(first_read::waitCatalogue());
        auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(mode->isFixedPriceMode());
        LocalSalesCartController *cart = mode->cart();
        const qint64 gum = t.addItem(category, "علكة", "Gum", "6281000000035");
        t.addUnit(gum, "علبة", "Pack", 3.75, 20);
        auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
        ASSERT_NE(picker, nullptr);
        picker->showAllItems();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->readingCatalogue() && picker->itemByBarcode("6281000000035"); },
                                    10000));
        SqliteService::workerPool().waitForDone();   // the cart's units read as it showed
        QApplication::processEvents();
        {
            first_read::BusyWorker busy;
            mode->scan(QStringLiteral("6281000000035"));
            mode->scan(QStringLiteral("6281000000011"));
            QApplication::processEvents();
            EXPECT_EQ(cart->lineCount(), 0);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return cart->lineCount() == 2; }, 10000));
        EXPECT_EQ(cart->cartItems()[0].items.itemsId, QString::number(gum));
        EXPECT_EQ(cart->cartItems()[1].items.itemsId, QString::number(tea));
        EXPECT_EQ(mode->selectedIndex(), 1);
        EXPECT_TRUE(dialogs.snacks.empty());
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}
