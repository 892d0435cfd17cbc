#pragma once

// A cashier types VAT rates into the sales screen's bottom bar over a cart of 10.00 and
// presses Save in the payment dialog. A rate from 0 to 100 in hundredths is taken and
// stored; any other is refused in words as it is typed and again at Save, stores nothing,
// and the bar computes as if no VAT were typed. The same with e-invoicing on or off.

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/key_stream.h"
#include "support/settle.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace typed_vat_rates {

struct Rate {
    const char *typed;
    bool taken;
    const char *tax, *net;   // the bar's boxes over 10.00 of lines
};

inline constexpr Rate kRates[] = {
    {"150", false, "0.00", "10.00"},    {"1000", false, "0.00", "10.00"},  {"15.555", false, "0.00", "10.00"},
    {"14.999", false, "0.00", "10.00"}, {"100.01", false, "0.00", "10.00"}, {"100", true, "10.00", "20.00"},
    {"14.99", true, "1.50", "11.50"},
};

inline QString boxAmount(const QWidget *box)
{
    const QLabel *value = box ? box->findChild<QLabel *>(QStringLiteral("amountValue")) : nullptr;
    return value ? value->text() : QString();
}

// The bar's action pressed: the payment dialog, alone over the screen (else null).
inline LocalSalesPaymentDialog *openPayment(QWidget &window, LocalCustomSalesBottomBarSummary *bar)
{
    bar->actionButton()->click();
    QApplication::processEvents();
    const auto layers = OverlayLayer::openLayers(&window);
    return layers.size() == 1 ? qobject_cast<LocalSalesPaymentDialog *>(layers.first()->card()) : nullptr;
}

// Over the open sales screen, each rate typed on a cart of 4 of its first item at 2.50;
// `stored` counts the sales the shop holds.
inline void walk(QWidget &window, RecordingDialogs &dialogs, LocalSalesInvoiceAdd *screen, const std::function<int()> &stored)
{
    ASSERT_NE(screen, nullptr);
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    ASSERT_TRUE(cart && picker && !picker->allItems().empty());
    for (const Rate &r : kRates) {
        SCOPED_TRACE(r.typed);
        cart->clearCart();
        cart->addToCart(picker->allItems().front(), 4, QStringLiteral("Piece"), 2.5);
        LocalCustomSalesBottomBarSummary *bar = screen->bottomBar();
        QLineEdit *field = bar->taxField();
        field->setFocus();
        field->selectAll();
        const std::size_t snacks = dialogs.snacks.size();
        key_stream::KeyStream(&window).type(QString::fromLatin1(r.typed));   // a person's pace
        if (!r.taken)
            screen_test::waitUntil([&] { return dialogs.snacks.size() > snacks; });
        EXPECT_EQ(cart->taxPercentController()->text(), QString::fromLatin1(r.typed));
        EXPECT_EQ(dialogs.snacks.size(), snacks + (r.taken ? 0 : 1));
        if (!r.taken && dialogs.snacks.size() > snacks)
            EXPECT_EQ(dialogs.snacks.back().message, LocalSalesCartController::taxRateText());
        EXPECT_EQ(boxAmount(bar->taxBox()), r.tax);
        EXPECT_EQ(bar->netAmountLabel()->text(), r.net);

        const int before = stored();
        LocalSalesPaymentDialog *payment = openPayment(window, bar);
        ASSERT_NE(payment, nullptr);
        payment->saveButton()->click();
        if (r.taken) {
            screen_test::waitUntil([&] { return stored() > before && cart->cartItems().empty(); });
            EXPECT_EQ(stored(), before + 1);
        } else {
            screen_test::waitUntil([&] { return dialogs.snacks.size() > snacks + 1 || stored() > before; });
            EXPECT_EQ(stored(), before);
            ASSERT_EQ(dialogs.snacks.size(), snacks + 2);
            EXPECT_EQ(dialogs.snacks.back().message, LocalSalesCartController::taxRateText());
            EXPECT_EQ(cart->lineCount(), 1);
        }
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
        QApplication::processEvents();
    }
}

} // namespace typed_vat_rates
