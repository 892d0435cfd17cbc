// The add-to-cart dialog of the counter_day shop (number pad on, fixed selling price on) as
// a keyboard-only cashier meets it: the digits typed on the keyboard write the quantity as
// the pad's keys do, the price reads as money, and a quantity the cart cannot hold is
// refused.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/counter_day.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/temp_database.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

LocalAddToCartDialog *lineDialog(QWidget *window)
{
    const auto layers = OverlayLayer::openLayers(window);
    return layers.isEmpty() ? nullptr : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
}

} // namespace

TEST(SaleLineDialogKeys, TheKeyboardWritesTheQuantityAsThePadDoesAndThePriceReadsAsMoney)
{
    counter_day::KeepsLanguage language;
    TempDatabase t;
    ASSERT_TRUE(counter_day::load(t));
    t.store().setBool("use_barcode", false);   // the item picker, whose scans open the dialog
    ASSERT_FALSE(t.store().contains("use_custom_keyboard"));
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    {
        LocalSalesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(first_read::waitCatalogue());
        key_stream::KeyStream keys(&screen);
        keys.scan(QString::fromLatin1(counter_day::kTeaBarcode));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) != nullptr; }, 3000));
        LocalAddToCartDialog *d = lineDialog(&screen);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->padKey("1"), nullptr);
        ASSERT_NE(d->priceDisplay(), nullptr);
        EXPECT_EQ(d->priceDisplay()->text(), "12.50");

        // Digits, the point and Backspace as the pad's keys, wherever the dialog has the focus.
        keys.type("3");
        EXPECT_EQ(d->state()->quantityText(), "3");
        EXPECT_EQ(d->quantityField()->text(), "3");
        keys.key(Qt::Key_Backspace);
        EXPECT_EQ(d->state()->quantityText(), "");
        d->quantityField()->setFocus();
        QApplication::processEvents();
        keys.type("12");
        EXPECT_EQ(d->state()->quantityText(), "12");
        keys.enter();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) == nullptr; }, 3000));
        EXPECT_EQ(lineDialog(&screen), nullptr);
        auto *cart = Registry::instance().find<LocalSalesCartController>();
        ASSERT_NE(cart, nullptr);
        ASSERT_EQ(cart->lineCount(), 1);
        EXPECT_EQ(cart->cartItems()[0].quantity, 12);
        EXPECT_DOUBLE_EQ(cart->cartItems()[0].price, 12.5);

        // A quantity the cart cannot hold is refused and the dialog keeps it for a
        // correction: 40 more Boxes beside the 12 than the 47 in stock, or a figure no
        // shop counts.
        keys.scan(QString::fromLatin1(counter_day::kTeaBarcode));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) != nullptr; }, 3000));
        d = lineDialog(&screen);
        ASSERT_NE(d, nullptr);
        const std::size_t shown = dialogs.snacks.size();
        keys.type("40");
        keys.enter();
        ASSERT_EQ(lineDialog(&screen), d);
        EXPECT_EQ(cart->cartItems()[0].quantity, 12);
        ASSERT_EQ(dialogs.snacks.size(), shown + 1);
        EXPECT_EQ(dialogs.snacks.back().title, trKey("1573"));
        EXPECT_EQ(dialogs.snacks.back().message, trKey("1380") + " : 47");
        keys.key(Qt::Key_Backspace);
        keys.key(Qt::Key_Backspace);
        keys.type("1234567");
        keys.enter();
        ASSERT_EQ(lineDialog(&screen), d);
        EXPECT_EQ(cart->cartItems()[0].quantity, 12);
        ASSERT_EQ(dialogs.snacks.size(), shown + 2);
        EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
        for (int i = 0; i < 7; ++i)
            keys.key(Qt::Key_Backspace);
        keys.type("35");
        keys.enter();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lineDialog(&screen) == nullptr; }, 3000));
        EXPECT_EQ(cart->cartItems()[0].quantity, 47);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}
