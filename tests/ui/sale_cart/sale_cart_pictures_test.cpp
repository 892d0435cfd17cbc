/*
 * Rings up a sale in Arabic and then in English and saves a picture at each stage. In each
 * language a first screen is filled through its cart controller and paid through the payment
 * dialog, then a second one is opened in barcode mode and worked by scans and keys. Both screens
 * get their cart controller through the registry, so the first one's is removed in between.
 * Database, dialogs and texts are made anew for each language, while the layout direction belongs
 * to the whole application and is put back at the end.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"
#include "support/zatca_support.h"
#include "support/first_read.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void settle()
{
    // Five rounds of at least 20 ms, about 100 ms in all, so that queued events, short timers and
    // repaints are done before a picture is taken.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

// A sale rung up on the sales screen in both languages, as pictures for a person to look
// at (MORVITH_SHOTS names the folder).
TEST(SaleCartPictures, ASaleInBothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        TempDatabase t;
        RecordingDialogs dialogs;
        // The program keeps only a pointer to this local object, so it has to be uninstalled
        // before the pass ends.
        Dialogs::install(&dialogs);
        ZatcaScopedTexts texts(code);
        t.env().services().setLang(code);
        QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        t.store().setString("id", "1");
        t.db().insert("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                      "VALUES ('متجر الندى', 'Al Nada Store', 'الرياض', '0500000000', '7', '300000000000003', 'a@b.c', '')");
        const qint64 category = t.addCategory("مشروبات", "Drinks");
        const qint64 tea = t.addItem(category, "شاي أخضر", "Green Tea", "6281000000011");
        t.addUnit(tea, "كرتون", "Carton", 30, 10);
        const qint64 coffee = t.addItem(category, "قهوة عربية", "Arabic Coffee", "6281000000028");
        t.addUnit(coffee, "كوب", "Cup", 12.5, 50);
        const qint64 water = t.addItem(category, "مياه معدنية", "Mineral Water", "6281000000035");
        t.addUnit(water, "حبة", "Bottle", 2, 100);
        // One customer above zero, one below and one at zero, so the sale has all three kinds to
        // choose from.
        const qint64 customer = t.addCustomer(code == QLatin1String("ar") ? "سالم العتيبي" : "Salem Alotaibi", 150);
        t.addCustomer(code == QLatin1String("ar") ? "هدى" : "Huda", -40);
        t.addCustomer(code == QLatin1String("ar") ? "عميل نقدي" : "Walk-in", 0);
        {
            // The inner block destroys this screen before its controller is removed from the
            // registry below; the other way round, the screen would be left with a controller that
            // is gone.
            LocalSalesInvoiceAdd screen;
            screen.resize(1366, 820);
            screen.show();
            settle();
            auto *cart = Registry::instance().find<LocalSalesCartController>();
            ASSERT_NE(cart, nullptr);
            // The lines come to 60, 37.5 and 12, and the mint, 2 at 1.5, adds the 3 passed last:
            // 112.5 before any tax or discount. The unit is given by its name in the running
            // language, while the item carries both names.
            cart->addToCart(cartItem(tea, "شاي أخضر", "Green Tea"), 2, code == QLatin1String("ar") ? "كرتون" : "Carton", 30,
                            {InvoiceAddonsModel(code == QLatin1String("ar") ? "نعناع" : "Mint", 1.5, 2)}, 3);
            cart->addToCart(cartItem(coffee, "قهوة عربية", "Arabic Coffee"), 3, code == QLatin1String("ar") ? "كوب" : "Cup", 12.5);
            cart->addToCart(cartItem(water, "مياه معدنية", "Mineral Water"), 6, code == QLatin1String("ar") ? "حبة" : "Bottle", 2);
            settle();
            screen.grab().save(dir + "/sale_cart_" + code + ".png");

            auto *picker = LocalCustomSalesCustomerDialog::open(cart, &screen);
            settle();
            screen.grab().save(dir + "/sale_customer_picker_" + code + ".png");
            picker->rows().first()->click();
            settle();

            auto *payment = LocalSalesPaymentDialog::open(cart, &screen);
            payment->optionButton("cash_payment")->click();
            // The pad takes one key at a time, so 200, which is more than the cart's 112.5, is
            // three clicks.
            for (const char *k : {"2", "0", "0"})
                payment->padKey(k)->click();
            settle();
            screen.grab().save(dir + "/sale_payment_cash_" + code + ".png");
            // Exchange: the credit as the return's search fills it, the rest keyed in cash.
            payment->optionButton("exchange_payment")->click();
            // No return is looked up here, so the fields that such a search would fill are set
            // directly: invoice 12 with a credit of 50.
            cart->exchangeInvoiceIdController()->setText("12");
            cart->exchangeAmountController()->setText("50");
            for (const char *k : {"5", "0"})
                payment->padKey(k)->click();
            settle();
            screen.grab().save(dir + "/sale_payment_exchange_" + code + ".png");
            payment->optionButton("network_payment")->click();
            // Six presses are more than the five digits keyed so far, 200 and 50, so nothing typed
            // for the other methods is left in front of the 100.
            for (int i = 0; i < 6; ++i)
                payment->padKey("⌫")->click();
            for (const char *k : {"1", "0", "0"})
                payment->padKey(k)->click();
            settle();
            screen.grab().save(dir + "/sale_payment_network_" + code + ".png");
            payment->savePrintButton()->click();
            // Saving finishes through the event loop, and an emptied cart is the sign that it has.
            // The wait gives up after 20 rounds, about two seconds, and the picture is taken
            // either way.
            for (int i = 0; i < 20 && cart->lineCount() > 0; ++i)
                settle();
            screen.grab().save(dir + "/sale_saved_" + code + ".png");
        }
        // Otherwise the barcode screen could pick up the first screen's cart and not start from
        // its own.
        Registry::instance().remove<LocalSalesCartController>();
        // Both settings are stored before the second screen is built, so that it comes up with the
        // barcode cart.
        t.store().setBool("use_barcode", true);
        t.store().setBool("use_fixed_price", true);
        {
            LocalSalesInvoiceAdd screen;
            screen.resize(1366, 820);
            screen.show();
            // Key presses go to the focused widget of the active window, which a window shown from
            // a test does not always become by itself.
            QApplication::setActiveWindow(&screen);
            settle();
            // A scan looks its code up among the items, so the catalogue has to be read before the
            // first one.
            EXPECT_TRUE(first_read::waitCatalogue());
            auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen.barcodeCart());
            ASSERT_NE(mode, nullptr);
            // The coffee's code comes twice, with the water between, so the picture shows what a
            // repeated scan does to a cart that has moved on to another item.
            for (const char *barcode : {"6281000000011", "6281000000028", "6281000000035", "6281000000028"}) {
                mode->scan(QString::fromLatin1(barcode));
                settle();
            }
            // Up leaves the row the last scan ended on, and the 1 and 2 typed after it go to the
            // table as they would from a keyboard.
            QTest::keyClick(mode->cartTable(), Qt::Key_Up);
            QTest::keyClick(mode->cartTable(), Qt::Key_1);
            QTest::keyClick(mode->cartTable(), Qt::Key_2);
            settle();
            screen.grab().save(dir + "/sale_barcode_mode_" + code + ".png");
        }
        Dialogs::install(nullptr);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
