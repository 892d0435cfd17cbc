// The barcode cart of a till whose window the application does not count active: started
// in an X session without a window manager, the keys still reach the window but no
// widget holds the focus in the application's sense. The keys go to the window as the
// window system hands them over, stamped as it stamps them.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/built_in_text.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/counter_day.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/temp_database.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How the window stands towards the application when the keys come.
enum class Outside {
    NoFocusWidget,         // nothing is active: QApplication::focusWidget() is null
    AnotherWindowActive,   // another window of the application is the active one
};

const char *nameOf(Outside o)
{
    return o == Outside::NoFocusWidget ? "no focus widget" : "another window active";
}

void leave(Outside outside, QWidget &other)
{
    if (outside == Outside::NoFocusWidget) {
        QApplication::setActiveWindow(nullptr);
    } else {
        other.resize(200, 100);
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    QApplication::processEvents();
}

long warnings(const RecordingDialogs &dialogs)
{
    return long(std::count_if(dialogs.snacks.begin(), dialogs.snacks.end(),
                              [](const auto &s) { return s.title == trKey("123") || s.title == trKey("105"); }));
}

LocalAddToCartDialog *lineDialog(QWidget *window)
{
    const auto layers = OverlayLayer::openLayers(window);
    return layers.isEmpty() ? nullptr : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
}

} // namespace

// The walk's fault: the first scan typed into the scan field adds Tea x1 and selects it,
// the second went into the quantity (6281234500011) and an unknown code replaced it
// silently. Every scan adds one Tea, whatever control the window would hand the keys to
// (none included), an unknown code says so and changes nothing, and a person's digits on
// the selected line still set its quantity.
TEST(SaleCartUnfocusedWindow, EachScanAddsOneItemWhenNoWidgetHoldsTheFocus)
{
    const QString tea = QString::fromLatin1(counter_day::kTeaBarcode);
    for (const Outside outside : {Outside::NoFocusWidget, Outside::AnotherWindowActive}) {
        SCOPED_TRACE(nameOf(outside));
        counter_day::KeepsLanguage language;
        TempDatabase t;
        ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        QWidget other;
        {
            LocalSalesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
            leave(outside, other);
            ASSERT_TRUE(first_read::waitCatalogue());
            QApplication::processEvents();
            ASSERT_FALSE(screen.isActiveWindow());
            ASSERT_TRUE(!QApplication::focusWidget() || QApplication::focusWidget()->window() != &screen);
            auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
            ASSERT_NE(mode, nullptr);
            ASSERT_TRUE(mode->isFixedPriceMode());
            LocalSalesCartController *cart = mode->cart();
            key_stream::KeyStream keys(&screen, key_stream::KeyStream::Delivery::ThroughWindow);

            keys.scan(tea);
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, 1);
            EXPECT_EQ(mode->selectedIndex(), 0);
            keys.scan(tea);
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, 2);
            EXPECT_EQ(mode->quantityCell(0), "2");
            EXPECT_EQ(warnings(dialogs), 0);

            keys.scan(QStringLiteral("9999999999999"));
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, 2);
            EXPECT_EQ(mode->quantityBuffer(), "");
            ASSERT_EQ(warnings(dialogs), 1);
            EXPECT_EQ(dialogs.snacks.back().message, trKey("262") + "9999999999999" + trKey("261"));

            // The window remembers no control at all: the keys stay with the window.
            if (QWidget *f = screen.focusWidget())
                f->clearFocus();
            ASSERT_EQ(screen.focusWidget(), nullptr);
            keys.scan(tea);
            EXPECT_EQ(cart->cartItems()[0].quantity, 3);

            // Each control the window may hand the keys to.
            qint64 quantity = 3;
            const QList<QWidget *> found = key_stream::focusableControls(&screen);
            ASSERT_TRUE(found.contains(mode->cartTable()));
            ASSERT_TRUE(found.contains(mode->customerField()));
            key_stream::eachFocus(&screen, found, false, [&](QWidget *, QLineEdit *field, const QString &before) {
                keys.scan(tea);
                for (OverlayLayer *layer : OverlayLayer::openLayers(&screen))
                    layer->dismiss();
                ASSERT_EQ(cart->lineCount(), 1);
                EXPECT_EQ(cart->cartItems()[0].quantity, ++quantity);
                EXPECT_EQ(mode->quantityBuffer(), "");
                if (field && field != mode->scanField())
                    EXPECT_EQ(field->text(), before);
            });
            EXPECT_EQ(warnings(dialogs), 1);

            // A person on the selected line.
            mode->cartTable()->setFocus();
            keys.key(Qt::Key_Down, {}, 600);
            keys.key(Qt::Key_Up, {}, 180);
            ASSERT_EQ(mode->selectedIndex(), 0);
            keys.type(QStringLiteral("7"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 7);
            EXPECT_EQ(cart->lineCount(), 1);

            // A quantity the line cannot hold is refused and the line keeps its own: more
            // than the Box unit's 47 in stock, or a code typed into the quantity.
            const std::size_t shown = dialogs.snacks.size();
            keys.type(QStringLiteral("48"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 7);
            EXPECT_EQ(mode->quantityCell(0), "7");
            ASSERT_EQ(dialogs.snacks.size(), shown + 1);
            EXPECT_EQ(dialogs.snacks.back().title, trKey("1573"));
            EXPECT_EQ(dialogs.snacks.back().message, trKey("1380") + " : 47");
            keys.type(tea, 150);
            keys.enter(150);
            EXPECT_EQ(cart->cartItems()[0].quantity, 7);
            EXPECT_EQ(dialogs.snacks.size(), shown + 2);
            keys.type(QStringLiteral("47"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 47);
            EXPECT_EQ(dialogs.snacks.size(), shown + 2);
            EXPECT_NEAR(cart->cartItems()[0].total(), 47 * 12.5, 1e-9);

            // Negative stock allowed: the stock is no bound, the digits a shop counts are.
            t.store().setBool("allow_negative_stock", true);
            keys.type(QStringLiteral("48"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 48);
            keys.type(QStringLiteral("1000000"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 48);
            ASSERT_EQ(dialogs.snacks.size(), shown + 3);
            EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
            EXPECT_EQ(dialogs.snacks.back().message, builtInText("الكمية أكبر من المسموح: 999999 على الأكثر",
                                                                 "The quantity is too large: at most 999999"));
            keys.type(QStringLiteral("999999"), 180);
            keys.enter(180);
            EXPECT_EQ(cart->cartItems()[0].quantity, 999999);
            // The line at the most: one more scan of its item and unit is refused, told so.
            keys.scan(tea);
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, 999999);
            ASSERT_EQ(dialogs.snacks.size(), shown + 4);
            EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
            EXPECT_EQ(dialogs.snacks.back().message, builtInText("الكمية أكبر من المسموح: 999999 على الأكثر",
                                                                 "The quantity is too large: at most 999999"));
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
}

// Where the scan opens the item's dialog (the barcode cart at no fixed price, with units
// and add-ons on or off, and the item picker), it opens it wherever the keys go and puts
// nothing into the cart or a selected line's quantity.
TEST(SaleCartUnfocusedWindow, EachScanOpensTheItemsDialogWhenNoWidgetHoldsTheFocus)
{
    const QString tea = QString::fromLatin1(counter_day::kTeaBarcode);
    struct Case {
        const char *name;
        bool barcodeCart;
        bool unitsAndAddons;
    };
    for (const Case &c : {Case{"barcode cart, units and add-ons on", true, true},
                          Case{"barcode cart, units and add-ons off", true, false}, Case{"item picker", false, true}}) {
        SCOPED_TRACE(c.name);
        counter_day::KeepsLanguage language;
        TempDatabase t;
        ASSERT_TRUE(counter_day::load(t));
        t.store().setBool("use_barcode", c.barcodeCart);
        t.store().setBool("use_fixed_price", !c.barcodeCart);
        t.store().setBool("use_units", c.unitsAndAddons);
        t.store().setBool("use_additions", c.unitsAndAddons);
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        {
            LocalSalesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
            QWidget other;
            leave(Outside::NoFocusWidget, other);
            ASSERT_TRUE(first_read::waitCatalogue());
            QApplication::processEvents();
            auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
            ASSERT_EQ(mode != nullptr, c.barcodeCart);
            auto *cart = Registry::instance().find<LocalSalesCartController>();
            auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
            ASSERT_NE(cart, nullptr);
            ASSERT_NE(picker, nullptr);
            ASSERT_NE(picker->itemByBarcode(tea), nullptr);
            cart->addToCart(*picker->itemByBarcode(tea), 1, QStringLiteral("Box"), 12.5);
            key_stream::KeyStream keys(&screen, key_stream::KeyStream::Delivery::ThroughWindow);

            const QList<QWidget *> found = key_stream::focusableControls(&screen);
            const int tried = key_stream::eachFocus(&screen, found, true, [&](QWidget *, QLineEdit *field, const QString &before) {
                keys.scan(tea);
                ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) != nullptr; }, 2000));
                ASSERT_NE(lineDialog(&screen), nullptr);
                EXPECT_EQ(lineDialog(&screen)->state()->item().itemsBarcode.value_or(QString()), tea);
                ASSERT_EQ(cart->lineCount(), 1);
                EXPECT_EQ(cart->cartItems()[0].quantity, 1);
                if (mode)
                    EXPECT_EQ(mode->quantityBuffer(), "");
                if (field && (!mode || field != mode->scanField()))
                    EXPECT_EQ(field->text(), before);
                for (OverlayLayer *layer : OverlayLayer::openLayers(&screen))
                    layer->dismiss();
                ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) == nullptr; }, 2000));
            });
            EXPECT_GT(tried, 3);
            EXPECT_EQ(warnings(dialogs), 0);
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
}
