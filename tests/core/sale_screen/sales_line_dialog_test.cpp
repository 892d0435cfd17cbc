// The add-to-cart and edit-line dialogs as the cashier drives them: units and prices
// loaded for the item, add-ons ticked and counted, the number pad, and what reaches the
// cart.
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_cart_controller/line_quantity.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"
#include "support/first_read.h"

#include <gtest/gtest.h>

namespace {

using State = SalesLineDialogState;

class SalesLineDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        Translator::instance().setLanguage("en");
        db.env().services().setLang("en");
        const qint64 cat = db.addCategory();
        burger = db.addItem(cat, "برجر", "Burger", "100");
        db.addUnit(burger, "حبة", "Piece", 5, 10);
        db.addUnit(burger, "علبة", "Box", 0, 10);      // no price
        db.addAddon(burger, "جبن", "Cheese", 1.5);
        db.addAddon(burger, "صوص", "Sauce", 0.75);
        db.addAddon(burger, "جبنة", "Cheese", 2);       // same English name as the first
        plain = db.addItem(cat, "ماء", "Water", "200");
        form = Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>());
        ASSERT_TRUE(first_read::wait(*form));
        picker = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
        EXPECT_TRUE(first_read::wait(*picker));
        cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    }
    void TearDown() override
    {
        Dialogs::install(nullptr);
        Translator::instance().setLanguage("");
    }
    const ItemsModel &item(qint64 id) const
    {
        for (const ItemsModel &i : picker->allItems())
            if (i.itemsId == QString::number(id))
                return i;
        throw std::runtime_error("no item");
    }
    std::shared_ptr<State> addDialog(qint64 id) { return coro::wait(picker->prepareAddToCart(item(id))); }
    std::shared_ptr<State> editDialog(int line) { return coro::wait(picker->prepareEditLine(line)); }
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }

    TempDatabase db;
    RecordingDialogs dialogs;
    qint64 burger = 0, plain = 0;
    LocalAddItemsControllerImp *form = nullptr;
    LocalSalesInvoiceAddControllerImp *picker = nullptr;
    LocalSalesCartController *cart = nullptr;
};

} // namespace

TEST_F(SalesLineDialog, OpensOnTheFirstUnitWithItsPriceAndRefusesAnEmptyQuantity)
{
    auto d = addDialog(burger);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->selectedUnit(), "Piece");
    EXPECT_EQ(d->priceText(), "5.00");
    EXPECT_EQ(d->quantityText(), "");
    EXPECT_EQ(d->activeField(), State::Field::quantity);
    EXPECT_EQ(d->addons().size(), 3u);

    EXPECT_FALSE(d->submit());
    EXPECT_EQ(lastSnack(), trKey("225"));
    EXPECT_TRUE(cart->cartItems().empty());

    // "2." typed on the pad is no whole number; plus makes it 1.
    d->padKey("2");
    d->padKey(".");
    d->padKey(".");
    EXPECT_EQ(d->quantityText(), "2.");
    EXPECT_FALSE(d->submit());
    d->setQuantityText("2.");
    d->quantityPlus();
    EXPECT_EQ(d->quantityText(), "1");
}

// The dialog's quantity joins what the cart holds of the item and unit: a line one below
// the most a line counts takes one more, a line at it takes none and says why.
TEST_F(SalesLineDialog, ALineAtTheMostTakesNoMoreOfItsItemAndUnit)
{
    db.store().setBool("allow_negative_stock", true);
    struct Case {
        const char *inCart;
        bool taken;
    };
    for (const Case c : {Case{"999998", true}, Case{"999999", false}}) {
        SCOPED_TRACE(c.inCart);
        cart->clearCart();
        auto first = addDialog(burger);
        ASSERT_TRUE(first);
        first->setQuantityText(c.inCart);
        ASSERT_TRUE(first->submit());
        auto more = addDialog(burger);
        ASSERT_TRUE(more);
        more->setQuantityText("1");
        EXPECT_EQ(more->submit(), c.taken);
        ASSERT_EQ(cart->cartItems().size(), 1u);
        EXPECT_EQ(cart->cartItems().front().quantity, 999999);
        if (!c.taken)
            EXPECT_EQ(lastSnack(), line_quantity::tooLarge().message);
    }
}

TEST_F(SalesLineDialog, AddonsCountStepByStepAndReachTheCartInTickOrder)
{
    auto d = addDialog(burger);
    const auto &rows = d->addons();
    d->tickAddon(rows[1], true);                    // Sauce 0.75
    d->tickAddon(rows[0], true);                    // Cheese 1.50
    d->addonPlus("Cheese");
    d->addonPlus("Cheese");
    EXPECT_DOUBLE_EQ(d->addonsTotal(), 0.75 + 4.5);
    d->addonMinus("Sauce");                         // not below 1
    EXPECT_EQ(d->chosen("Sauce")->quantity, 1);
    // The third row shares the name "Cheese": it shows ticked, with the same entry.
    EXPECT_NE(d->chosen(State::addonName(rows[2])), nullptr);
    d->tickAddon(rows[0], false);
    EXPECT_DOUBLE_EQ(d->addonsTotal(), 0.75);

    d->tickAddon(rows[0], true);                    // ticked again: now after Sauce
    d->setQuantityText("2");
    EXPECT_DOUBLE_EQ(d->lineTotal(), 2 * 5.0 + 0.75 + 1.5);   // add-ons not multiplied
    ASSERT_TRUE(d->submit());
    ASSERT_EQ(cart->cartItems().size(), 1u);
    const CartItemsModel &line = cart->cartItems().front();
    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.price, 5.0);
    EXPECT_EQ(line.unit, "Piece");
    EXPECT_DOUBLE_EQ(line.addonsTotal, 2.25);
    ASSERT_EQ(line.selectedAddons.size(), 2u);
    EXPECT_EQ(line.selectedAddons[0].addonsName, "Sauce");
    EXPECT_EQ(line.selectedAddons[1].addonsName, "Cheese");
    EXPECT_EQ(lastSnack(), trKey("108"));
}

TEST_F(SalesLineDialog, AUnitWithoutPriceCannotBeAddedAtAFixedPriceAndAChangedUnitTakesItsPrice)
{
    auto d = addDialog(burger);
    d->setQuantityText("1");
    d->setSelectedUnit("Box");
    d->unitChanged("Box");
    EXPECT_EQ(d->priceText(), "");
    EXPECT_FALSE(d->submit());

    // With a typed price allowed, the pad writes the price; a unit change replaces it.
    db.store().setBool("use_fixed_price", false);
    d->next();
    d->padKey("7");
    EXPECT_EQ(d->priceText(), "7");
    d->setSelectedUnit("Piece");
    d->unitChanged("Piece");
    EXPECT_EQ(d->priceText(), "5.00");
    EXPECT_EQ(d->quantityText(), "1");
}

TEST_F(SalesLineDialog, AnItemWithoutUnitsGoesToTheCartWithoutUnitName)
{
    auto d = addDialog(plain);
    EXPECT_TRUE(d->units().empty());
    EXPECT_FALSE(d->selectedUnit().has_value());
    db.store().setBool("use_fixed_price", false);
    d->setQuantityText("3");
    d->setPriceText("1.25");
    ASSERT_TRUE(d->padEnter());
    ASSERT_EQ(cart->cartItems().size(), 1u);
    EXPECT_FALSE(cart->cartItems().front().unit.has_value());
}

TEST_F(SalesLineDialog, NotANumberIsNoPrice)
{
    db.store().setBool("use_fixed_price", false);
    auto d = addDialog(plain);
    d->setQuantityText("1");
    for (const char *text : {"nan", "inf", "abc", "-2"}) {
        d->setPriceText(text);
        EXPECT_FALSE(d->submit()) << text;
    }
    EXPECT_TRUE(cart->cartItems().empty());
}

TEST_F(SalesLineDialog, EditKeepsTheLineAndReplacesRatherThanAdds)
{
    cart->addToCart(item(burger), 3, QString("Piece"), 2.5, {InvoiceAddonsModel("Old", 1, 2)}, 2);
    auto d = editDialog(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->quantityText(), "3");
    EXPECT_EQ(d->priceText(), "2.50");
    EXPECT_EQ(d->selectedUnit(), "Piece");
    EXPECT_DOUBLE_EQ(d->addonsTotal(), 2);      // an add-on no row shows stays counted

    int closes = 0;
    QObject::connect(d.get(), &State::closeRequested, [&] { ++closes; });
    ASSERT_TRUE(d->submit());
    EXPECT_EQ(closes, 1);
    const CartItemsModel &line = cart->cartItems().front();
    EXPECT_EQ(line.quantity, 3);
    EXPECT_DOUBLE_EQ(line.price, 2.5);
    ASSERT_EQ(line.selectedAddons.size(), 1u);
    EXPECT_EQ(line.selectedAddons[0].addonsName, "Old");
    EXPECT_EQ(lastSnack(), trKey("538"));

    // An empty quantity shows price × 1 and is refused with the line unchanged.
    d->setQuantityText("");
    EXPECT_DOUBLE_EQ(d->lineTotal(), 2.5 + 2);
    EXPECT_FALSE(d->submit());
    EXPECT_EQ(lastSnack(), trKey("106"));
    EXPECT_EQ(cart->cartItems().front().quantity, 3);

    // A price finer than a cent is shown whole and kept when only the quantity changes:
    // 0.125 a piece, 8 pieces, 1.00.
    cart->clearCart();
    cart->addToCart(item(burger), 1, QString("Piece"), 0.125);
    auto fine = editDialog(0);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->priceText(), "0.125");
    fine->setQuantityText("8");
    ASSERT_TRUE(fine->submit());
    EXPECT_DOUBLE_EQ(cart->cartItems().front().price, 0.125);
    EXPECT_DOUBLE_EQ(cart->totalAmount(), 1.00);
}

TEST_F(SalesLineDialog, EditOfALineWithoutUnitTakesTheFirstUnitAndNeverMerges)
{
    cart->addToCart(item(burger), 1, std::nullopt, 9);
    cart->addToCart(item(burger), 1, QString("Piece"), 5);
    auto d = editDialog(0);
    EXPECT_EQ(d->selectedUnit(), "Piece");
    EXPECT_EQ(d->priceText(), "5.00");
    // The pad's Enter writes and keeps the dialog open.
    int closes = 0;
    QObject::connect(d.get(), &State::closeRequested, [&] { ++closes; });
    ASSERT_TRUE(d->padEnter());
    EXPECT_EQ(closes, 0);
    ASSERT_EQ(cart->cartItems().size(), 2u);
    EXPECT_EQ(cart->cartItems()[0].unit, "Piece");

    // An item that has no units (any more) keeps the line's unit on Save.
    cart->addToCart(item(plain), 1, QString("قطعة"), 1);
    auto other = editDialog(2);
    EXPECT_FALSE(other->selectedUnit().has_value());
    other->setQuantityText("4");
    ASSERT_TRUE(other->submit());
    EXPECT_EQ(cart->cartItems()[2].unit, "قطعة");
    EXPECT_EQ(cart->cartItems()[2].quantity, 4);
    EXPECT_EQ(editDialog(7), nullptr);
}
