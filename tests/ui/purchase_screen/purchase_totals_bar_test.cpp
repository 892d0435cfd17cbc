// The purchase screen's totals add up on screen: what the discount percent or "Change
// Discount" takes off is shown between the tax and the net, in both languages.
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "core/functions/money.h"
#include "platform/registry.h"
#include "support/cart_items.h"
#include "support/screen_shop.h"
#include "widget/purchases_invoice/local/local_custom_purchase_bottom_bar_summary.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The painted figure of a box, when it shows.
std::optional<double> shownFigure(QWidget &bar, const char *name)
{
    auto *box = bar.findChild<QWidget *>(QString::fromLatin1(name));
    if (!box || !box->isVisible())
        return std::nullopt;
    return box->findChild<QLabel *>(QStringLiteral("amountValue"))->text().remove(QChar(0x200E)).toDouble();
}

} // namespace

TEST(PurchaseTotalsBar, WhatIsTakenOffIsShownSoTheFiguresAddUp)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        screen_test::ScreenShop shop(QString::fromLatin1(language));
        auto *cart = Registry::instance().putNew<LocalPurchasesCartController>();
        cart->addToCart(cartItem(1, "شاي", "Tea"), 3, QStringLiteral("كرتون"), 12.35);
        LocalCustomPurchaseBottomBarSummary bar({});
        bar.resize(1200, 120);
        bar.show();
        screen_test::settle();
        EXPECT_FALSE(shownFigure(bar, "discountBox"));   // nothing taken off, no line for it

        // "Change Discount" takes the net down to a whole amount.
        QTest::mouseClick(bar.changeDiscountSwitch(), Qt::LeftButton);
        screen_test::settle();
        ASSERT_TRUE(cart->isChangeDiscount());
        shop.shoot(bar, QStringLiteral("purchase_totals_change_discount"));
        const std::optional<double> subtotal = shownFigure(bar, "subtotalBox"), tax = shownFigure(bar, "taxBox"),
                                    off = shownFigure(bar, "discountBox"), net = shownFigure(bar, "netBox");
        ASSERT_TRUE(subtotal && net && off);
        EXPECT_EQ(money_round::text(*off), money_round::text(cart->discountAmount()));
        EXPECT_EQ(money_round::text(*subtotal + tax.value_or(0) - *off), money_round::text(*net));

        // A discount percent typed in is shown too, without the keyboard leaving the field.
        QTest::mouseClick(bar.changeDiscountSwitch(), Qt::LeftButton);
        screen_test::settle();
        QLineEdit *percent = bar.discountField();
        percent->setFocus();
        percent->selectAll();
        QTest::keyClicks(percent, "10");
        screen_test::settle();
        EXPECT_TRUE(percent->hasFocus() || !percent->window()->isActiveWindow());
        const std::optional<double> off10 = shownFigure(bar, "discountBox");
        ASSERT_TRUE(off10);
        EXPECT_EQ(money_round::text(*off10), money_round::text(cart->discountAmount()));
        EXPECT_EQ(money_round::text(*shownFigure(bar, "subtotalBox") + shownFigure(bar, "taxBox").value_or(0) - *off10),
                  money_round::text(*shownFigure(bar, "netBox")));
        Registry::instance().remove<LocalPurchasesCartController>();
    }
}
