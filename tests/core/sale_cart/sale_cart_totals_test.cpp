/*
 * Drives a LocalSalesCartController through its public calls and text fields and checks the sums a
 * sale shows. Lines go in through addToCart, the tax, discount and payment inputs are typed as
 * text, and the amounts are read back from getters, so each expected number depends on how the
 * text is parsed as well as on the arithmetic. Tables of cases cover merging, tax with discount
 * and rounding, and payment kinds, with a fresh Cart for each row so that nothing carries over.
 * The remaining tests pin the opening state, removal by index, what clearCart resets and how
 * numbers are written.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

ItemsModel item(const QString &id, const QString &nameAr = QStringLiteral("شاي"))
{
    ItemsModel m;
    m.itemsId = id;
    m.itemsNameAr = nameAr;
    m.itemsNameEn = QStringLiteral("Tea");
    return m;
}

InvoiceAddonsModel addon(const char *name, double price, double quantity)
{
    return InvoiceAddonsModel(QString::fromUtf8(name), price, quantity);
}

// The member order matters: env is constructed before cart and destroyed after it, so the
// controller lives entirely inside the test environment. onInit runs in the constructor body, once
// both exist; the opening texts and choices are checked only after it.
struct Cart {
    TestEnv env;
    LocalSalesCartController cart;
    Cart() { cart.onInit(); }
};

} // namespace

TEST(SaleCartTotals, AnEmptyCartOpensAtZeroWithFifteenPercentTax)
{
    Cart c;
    EXPECT_EQ(c.cart.taxPercentController()->text(), "15");
    EXPECT_EQ(c.cart.receivedAmountController()->text(), "0.00");
    EXPECT_EQ(c.cart.discountPercentController()->text(), "0");
    EXPECT_EQ(c.cart.selectedPaymentMethod(), "cash");
    EXPECT_EQ(c.cart.selectedNetworkOrCashPayment(), "network_payment");
    // Exact comparison is intended here: with no lines there is nothing to round, and the
    // remaining amount must be 0 as well, since nothing is owed.
    for (double v : {c.cart.totalAmount(), c.cart.taxAmount(), c.cart.discountAmount(), c.cart.finalAmount(),
                     c.cart.remainingAmount()})
        EXPECT_EQ(v, 0);
}

// The merge rule: same item id, same unit (two absent units are equal) and the same
// add-ons by name and quantity, in any order, prices not compared.
TEST(SaleCartTotals, LinesMergeOnlyWhenItemUnitAndAddonsMatch)
{
    struct Case {
        const char *name;
        OptText secondUnit;
        std::vector<InvoiceAddonsModel> firstAddons, secondAddons;
        // The number of cart lines expected after two adds: 1 when the second merged into the
        // first, 2 when it stayed apart.
        std::size_t lines;
    };
    const OptText piece = QStringLiteral("حبة");
    const std::vector<Case> cases = {
        {"same unit, no add-ons", piece, {}, {}, 1},
        {"no unit twice", std::nullopt, {}, {}, 1},
        {"other unit", QStringLiteral("كرتون"), {}, {}, 2},
        {"add-ons in another order", piece, {addon("سكر", 1, 1), addon("حليب", 2, 1)}, {addon("حليب", 2, 1), addon("سكر", 1, 1)}, 1},
        {"add-ons differ in price only", piece, {addon("سكر", 1, 1)}, {addon("سكر", 9, 1)}, 1},
        {"add-ons differ in quantity", piece, {addon("سكر", 1, 1)}, {addon("سكر", 1, 2)}, 2},
        {"none against some", piece, {}, {addon("سكر", 1, 1)}, 2},
        {"some against none", piece, {addon("سكر", 1, 1)}, {}, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Cart c;
        // The first add uses the piece unit unless the case has no unit at all, in which case both
        // adds go without one. Only the carton case therefore gives two different units.
        const OptText firstUnit = k.secondUnit ? piece : std::nullopt;
        // The two adds differ in quantity, price and add-ons total on purpose, so a merged line
        // shows which values are summed (2 + 1 and 3 + 4) and which is taken from the later add
        // (12 over 10).
        c.cart.addToCart(item("7"), 2, firstUnit, 10, k.firstAddons, 3);
        c.cart.addToCart(item("7"), 1, k.secondUnit, 12, k.secondAddons, 4);
        ASSERT_EQ(c.cart.cartItems().size(), k.lines);
        if (k.lines == 1) {
            const CartItemsModel &line = c.cart.cartItems().front();
            EXPECT_EQ(line.quantity, 3);
            EXPECT_EQ(line.price, 12);          // replaced, not summed
            EXPECT_EQ(line.addonsTotal, 3 + 4); // each add charges its own add-ons
            // The new price applies to the whole merged quantity, including the units added at the
            // old one, while the add-ons are not multiplied: 12 * 3 + 7 = 43.
            EXPECT_EQ(c.cart.totalAmount(), 12 * 3 + 3 + 4);
        }
    }
}

TEST(SaleCartTotals, ADifferentItemIdIsANewLineAndRemovalTakesThatLineOnly)
{
    Cart c;
    c.cart.addToCart(item("1"), 1, QStringLiteral("حبة"), 5);
    c.cart.addToCart(item("2"), 1, QStringLiteral("حبة"), 6);
    c.cart.addToCart(item("1"), 1, QStringLiteral("كرتون"), 50);
    // ASSERT rather than EXPECT, because the code below indexes into the lines and must not run
    // with fewer of them.
    ASSERT_EQ(c.cart.cartItems().size(), 3u);
    // The carton line of item 1 goes; its piece line stays.
    c.cart.removeFromCart(2);
    ASSERT_EQ(c.cart.cartItems().size(), 2u);
    EXPECT_EQ(c.cart.cartItems()[0].items.itemsId, "1");
    EXPECT_EQ(c.cart.cartItems()[0].unit, QStringLiteral("حبة"));
    EXPECT_EQ(c.cart.cartItems()[1].items.itemsId, "2");
    // One index below the first line and one just past the last of the two remaining. Both must
    // leave the cart as it is.
    for (int outside : {-1, 2}) {
        c.cart.removeFromCart(outside);
        EXPECT_EQ(c.cart.cartItems().size(), 2u);
    }
}

// Lines worth 100 (80 + add-ons 20 counted once per line) under each tax, discount and
// rounding input.
TEST(SaleCartTotals, TaxDiscountAndRoundingFollowTheTypedTexts)
{
    struct Case {
        const char *name;
        bool taxOn;
        const char *tax;
        const char *discount;
        bool roundDown;
        // Expected results, not inputs. In each row they satisfy 100 - discount_ + tax_ = final_,
        // for example 100 - 10 + 13.5 = 103.5.
        double tax_, discount_, final_;
    };
    // The discount is taken from the amount with tax, then the result is split back into net and
    // tax. With 15 and 10: 115 - 11.5 = 103.5, net 103.5 / 1.15 = 90, so the tax is 13.5 and the
    // discount is reported before tax as 100 - 90 = 10. Rounding down works the same way: 114 /
    // 1.1499 is 99.14 to the cent, leaving 14.86 tax and 0.86 discount.
    const std::vector<Case> cases = {
        {"tax 15, no discount", true, "15", "0", false, 15, 0, 115},
        {"tax off ignores its text", false, "15", "0", false, 0, 0, 100},
        {"unreadable tax counts 0", true, "abc", "0", false, 0, 0, 100},
        {"a rate above 100 is refused and counts 0", true, "150", "0", false, 0, 0, 100},
        {"a rate of 100 doubles the lines", true, "100", "0", false, 100, 0, 200},
        {"discount on the amount with tax: 115 less 11.5, VAT after it", true, "15", "10", false, 13.5, 10, 103.5},
        {"discount 100 gives 0", true, "15", "100", false, 0, 100, 0},
        {"discount 100.5 is none", true, "15", "100.5", false, 15, 0, 115},
        {"discount -1 is none", true, "15", "-1", false, 15, 0, 115},
        {"discount word is none", true, "15", "ten", false, 15, 0, 115},
        {"empty discount is none", true, "15", "", false, 15, 0, 115},
        {"discount with blanks reads", true, "15", " 10 ", false, 13.5, 10, 103.5},
        {"round down 114.99: 99.14 + 14.86, 0.86 off", true, "14.99", "0", true, 14.86, 0.86, 114},
        {"round down keeps 115", true, "15", "0", true, 15, 0, 115},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Cart c;
        // 4 * 20 + 20 = 100. The last argument is the add-ons total that enters the sum; the
        // add-on's own price of 5 is not added on top.
        c.cart.addToCart(item("1"), 4, QStringLiteral("حبة"), 20, {addon("سكر", 5, 1)}, 20);
        c.cart.setTaxEnabled(k.taxOn);
        c.cart.taxPercentController()->setText(QString::fromUtf8(k.tax));
        c.cart.discountPercentController()->setText(QString::fromUtf8(k.discount));
        c.cart.setRoundDown(k.roundDown);
        EXPECT_DOUBLE_EQ(c.cart.totalAmount(), 100);
        // The tolerance only absorbs binary representation error. An unrounded tax such as 14.8609
        // would fail against 14.86, so the amounts must already be rounded to cents.
        EXPECT_NEAR(c.cart.taxAmount(), k.tax_, 1e-9);
        EXPECT_NEAR(c.cart.discountAmount(), k.discount_, 1e-9);
        EXPECT_NEAR(c.cart.finalAmount(), k.final_, 1e-9);
        // The kept copy of the sale computes the same amounts.
        const SaleSnapshot s = c.cart.snapshot();
        EXPECT_DOUBLE_EQ(s.finalAmount(), c.cart.finalAmount());
        EXPECT_DOUBLE_EQ(s.discountAmount(), c.cart.discountAmount());
    }
}

TEST(SaleCartTotals, RemainingAmountByPaymentKind)
{
    // A negative remaining amount is still owed, a positive one is change. Cash and exchange add
    // the received amount and the exchange credit: 100 + 20 - 115 = 5. Network adds the received
    // and cash amounts instead: 40 + 60 - 115 = -15. Blank texts count as 0.
    struct Case {
        const char *choice;
        const char *received, *cash, *exchange;
        double remaining;
    };
    // Final amount 115.
    const std::vector<Case> cases = {
        {"cash_payment", "100", "", "20", 5},
        {"cash_payment", "100", "", "", -15},
        {"exchange_payment", "80", "", "20", -15},
        {"exchange_payment", "", "", "200", 85},
        {"network_payment", "40", "60", "20", -15},   // the exchange credit is not counted
        {"network_payment", "115.00", "", "", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.choice) + " " + k.received);
        Cart c;
        c.cart.addToCart(item("1"), 1, std::nullopt, 100);
        c.cart.setSelectedNetworkOrCashPayment(QString::fromUtf8(k.choice));
        c.cart.receivedAmountController()->setText(QString::fromUtf8(k.received));
        c.cart.cashAmountController()->setText(QString::fromUtf8(k.cash));
        c.cart.exchangeAmountController()->setText(QString::fromUtf8(k.exchange));
        EXPECT_NEAR(c.cart.remainingAmount(), k.remaining, 1e-9);
    }
}

TEST(SaleCartTotals, ClearingEndsTheSaleButKeepsTaxRoundingAndCreditChoice)
{
    Cart c;
    CustomersModel customer;
    customer.id = QStringLiteral("3");
    customer.name = QStringLiteral("سالم");
    c.cart.addToCart(item("1"), 1, std::nullopt, 100);
    c.cart.selectCustomer(customer);
    EXPECT_EQ(c.cart.customerNameController()->text(), "سالم");
    c.cart.deliveryNumberController()->setText(QStringLiteral("D-1"));
    c.cart.discountPercentController()->setText(QStringLiteral("5"));
    c.cart.setSelectedNetworkOrCashPayment(QStringLiteral("cash_payment"));
    // The values meant to survive are set away from their opening ones (deferred for cash, tax
    // off, 0 for 15), so a reset to defaults would be noticed.
    c.cart.setSelectedPaymentMethod(QStringLiteral("deferred"));
    c.cart.setTaxEnabled(false);
    c.cart.taxPercentController()->setText(QStringLiteral("0"));
    c.cart.setRoundDown(true);
    c.cart.receivedAmountController()->setText(QStringLiteral("50"));
    c.cart.cashAmountController()->setText(QStringLiteral("5"));
    c.cart.exchangeInvoiceIdController()->setText(QStringLiteral("9"));

    int updates = 0;
    // Connected only after the cart is filled, so the count covers clearCart alone. Although it
    // resets many fields, listeners must be told once.
    QObject::connect(&c.cart, &Controller::updated, [&] { ++updates; });
    c.cart.clearCart();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(c.cart.cartItems().empty());
    EXPECT_FALSE(c.cart.selectedCustomer());
    EXPECT_EQ(c.cart.customerNameController()->text(), "");
    EXPECT_EQ(c.cart.deliveryNumberController()->text(), "");
    EXPECT_EQ(c.cart.discountPercentController()->text(), "0");
    EXPECT_EQ(c.cart.exchangeAmountController()->text(), "0");
    // Clearing leaves this text blank, unlike the "0.00" a newly opened cart shows.
    EXPECT_EQ(c.cart.receivedAmountController()->text(), "");
    EXPECT_EQ(c.cart.cashAmountController()->text(), "");
    EXPECT_EQ(c.cart.exchangeInvoiceIdController()->text(), "");
    EXPECT_EQ(c.cart.selectedNetworkOrCashPayment(), "network_payment");
    EXPECT_EQ(c.cart.selectedPaymentMethod(), "deferred");
    EXPECT_FALSE(c.cart.taxEnabled());
    EXPECT_EQ(c.cart.taxPercentController()->text(), "0");
    EXPECT_TRUE(c.cart.roundDown());
}

TEST(SaleCartTotals, ShortestTextKeepsOneDecimal)
{
    // A whole number gains one decimal, while 12.25 keeps its two without padding or rounding.
    EXPECT_EQ(sale_numbers::shortestText(50), "50.0");
    EXPECT_EQ(sale_numbers::shortestText(12.25), "12.25");
}
