#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/temp_database.h"
#include "support/first_read.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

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
