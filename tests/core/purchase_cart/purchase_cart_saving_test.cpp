#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/money.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/cart_items.h"
#include "support/cart_backend_meanwhile.h"
#include "support/cart_shop.h"
#include "support/purchase_cents.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// A shop with tea sold by the carton (10 in stock, 10 on its unit), coffee without units
// (5 in stock) and sugar by the bag that so far was only counted in pieces (7 "default");
// a supplier owed 50, a signed-in user and the purchase cart registered.
struct Shop : CartShop<PurchaseSuccessPresenter, LocalPurchasesCartController, SavedPurchaseNotice> {
    qint64 tea = 0, coffee = 0, sugar = 0, supplier = 0, teaCarton = 0, sugarBag = 0;

    Shop()
    {
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea", "111");
        coffee = t.addItem(category, "قهوة", "Coffee", "222");
        sugar = t.addItem(category, "سكر", "Sugar", "333");
        teaCarton = t.addUnit(tea, "كرتون", "Carton", 30, 10);
        sugarBag = t.addUnit(sugar, "كيس", "Bag", 4, 0);
        t.addStock(tea, "كرتون", 10);
        t.addStock(coffee, "default", 5);
        t.addStock(sugar, "default", 7);
        supplier = t.addSupplier("مؤسسة النور", 50);
        registerCart();
    }

    SupplierModel supplierModel()
    {
        return SupplierModel::fromJson(t.db().queryFirst("SELECT * FROM supplier WHERE id = ?", {supplier}));
    }
    // Tea 3 cartons at 20, coffee 2 at 15, sugar 4 bags at 2.5: 100 before tax.
    void enterThree(const char *carton = "Carton", const char *bag = "Bag")
    {
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 3, QString::fromUtf8(carton), 20);
        cart->addToCart(cartItem(coffee, "قهوة", "Coffee"), 2, std::nullopt, 15);
        cart->addToCart(cartItem(sugar, "سكر", "Sugar"), 4, QString::fromUtf8(bag), 2.5);
    }
    qint64 invoices() { return t.count("purchases_invoices"); }
    double stock(qint64 item, const char *unit)
    {
        return sqlvalue::number(
            t.db().queryValue("SELECT quantity FROM stock WHERE items_id = ? AND unit_name = ?", {item, QString::fromUtf8(unit)}),
            -1);
    }
    qint64 unitQuantity(qint64 unitId)
    {
        return sqlvalue::integer(t.db().queryValue("SELECT quantity FROM items_units WHERE id = ?", {unitId}));
    }
    double balance() { return sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier WHERE id = ?", {supplier})); }
    const RecordingDialogs::Snack *lastSnack() { return dialogs.snacks.empty() ? nullptr : &dialogs.snacks.back(); }
};

} // namespace

// The whole road of a credit purchase, every figure worked out by hand.
TEST(PurchaseCartSaving, ACreditPurchaseOfThreeItemsRaisesStockUnitsAndTheSupplierBalance)
{
    Shop s;
    s.t.env().services().setLang("en");   // units chosen by their English names
    s.enterThree();
    s.cart->selectSupplier(s.supplierModel());
    s.cart->setSelectedPaymentMethod("deferred");
    s.cart->discountController()->setText("10");
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.invoices(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());
    const SqlRow invoice = s.t.db().queryFirst("SELECT * FROM purchases_invoices");
    // T = 60 + 30 + 10 = 100; tax 15 % = 15; discount (100 + 15) × 10 % = 11.5; net 103.5.
    EXPECT_EQ(sqlvalue::text(invoice["supplier_id"]), QString::number(s.supplier));
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["total_amount"]), 100);
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["tax_percent"]), 15);
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["tax_amount"]), 15);
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["discount_percent"]), 10);
    EXPECT_NEAR(sqlvalue::number(invoice["discount_amount"]), 11.5, 1e-9);
    EXPECT_NEAR(sqlvalue::number(invoice["final_amount"]), 103.5, 1e-9);
    EXPECT_EQ(sqlvalue::text(invoice["selected_payment_method"]), "deferred");
    EXPECT_NEAR(s.balance(), 153.5, 1e-9);

    const SqlRows lines = s.t.db().query("SELECT * FROM purchases_invoice_details ORDER BY id");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(sqlvalue::text(lines[0]["product_name"]), "Tea");
    // One name per unit whatever the language it was chosen in.
    EXPECT_EQ(sqlvalue::text(lines[0]["unit"]), "كرتون");
    EXPECT_EQ(sqlvalue::text(lines[1]["unit"]), "");
    EXPECT_EQ(sqlvalue::text(lines[2]["unit"]), "كيس");
    EXPECT_DOUBLE_EQ(sqlvalue::number(lines[2]["total_price"]), 10);

    EXPECT_DOUBLE_EQ(s.stock(s.tea, "كرتون"), 13);
    EXPECT_DOUBLE_EQ(s.stock(s.coffee, "default"), 7);
    // Bags get a stock row of their own; the pieces stay as they were.
    EXPECT_DOUBLE_EQ(s.stock(s.sugar, "كيس"), 4);
    EXPECT_DOUBLE_EQ(s.stock(s.sugar, "default"), 7);
    EXPECT_EQ(s.unitQuantity(s.teaCarton), 13);
    EXPECT_EQ(s.unitQuantity(s.sugarBag), 4);
    EXPECT_EQ(sqlvalue::integer(s.t.db().queryValue("SELECT COUNT(*) FROM stock_adjustments WHERE reason = 'purchase'")), 3);
    EXPECT_DOUBLE_EQ(sqlvalue::number(s.t.db().queryValue(
                         "SELECT last_purchase_price FROM stock WHERE items_id = ? AND unit_name = 'كرتون'", {s.tea})),
                     20);

    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].invoiceNumber, sqlvalue::text(invoice["id"]));
    EXPECT_EQ(s.presenter.cartLinesWhenShown[0], 0u);
    EXPECT_TRUE(s.cart->cartItems().empty());
    EXPECT_FALSE(s.cart->selectedSupplier());
    EXPECT_EQ(s.cart->selectedPaymentMethod(), "deferred");   // kept for the next purchase
    EXPECT_EQ(s.cart->purchaseToPrint(s.presenter.shown[0].invoiceNumber).lines.size(), 3u);
}

// A unit row of another item with the same English name is never touched.
TEST(PurchaseCartSaving, AUnitNameSharedWithAnotherItemRaisesOnlyThisItemsUnit)
{
    Shop s;
    const qint64 otherCarton = s.t.addUnit(s.coffee, "صندوق", "Carton", 40, 2);
    s.cart->addToCart(cartItem(s.tea, "شاي", "Tea"), 2, QStringLiteral("Carton"), 20);
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.invoices(), 1);
    EXPECT_EQ(s.unitQuantity(s.teaCarton), 12);
    EXPECT_EQ(s.unitQuantity(otherCarton), 2);
}

// Juice first sold in English left its stock under "Can"; bought by the can, in either
// language, it stays one row: a second row "علبة" used to split the cans in two, and the
// negative-stock check of the next sale read the wrong one. A pair of rows a file already
// holds is kept as it is and gets no third.
TEST(PurchaseCartSaving, AUnitKeepsOneStockRowWhateverLanguageItWasSoldAndBoughtIn)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Shop s;
        s.t.env().services().setLang(language);
        const qint64 juice = s.t.addItem(s.t.addCategory(), "عصير", "Juice", "444");
        const qint64 can = s.t.addUnit(juice, "علبة", "Can", 4, 3);
        s.t.addStock(juice, "Can", 3);
        s.t.addStock(s.tea, "Carton", 2);   // tea already holds both rows
        const auto rows = [&s](qint64 item) {
            return sqlvalue::integer(s.t.db().queryValue("SELECT COUNT(*) FROM stock WHERE items_id = ?", {item}));
        };
        s.cart->addToCart(cartItem(juice, "عصير", "Juice"), 5, QString::fromUtf8(language == std::string("ar") ? "علبة" : "Can"), 2);
        s.cart->addToCart(cartItem(s.tea, "شاي", "Tea"), 1, QStringLiteral("Carton"), 20);
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.invoices(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());
        EXPECT_EQ(rows(juice), 1);
        EXPECT_DOUBLE_EQ(s.stock(juice, "Can"), 8);
        EXPECT_EQ(s.unitQuantity(can), 8);
        EXPECT_EQ(rows(s.tea), 2);
        EXPECT_DOUBLE_EQ(s.stock(s.tea, "كرتون") + s.stock(s.tea, "Carton"), 13);
    }
}

TEST(PurchaseCartSaving, TheSameItemInTwoUnitsStaysTwoLines)
{
    Shop s;
    const ItemsModel tea = cartItem(s.tea, "شاي", "Tea");
    s.t.addUnit(s.tea, "حبة", "Piece", 1, 0);
    s.cart->addToCart(tea, 2, QStringLiteral("كرتون"), 20);
    s.cart->addToCart(tea, 3, QStringLiteral("حبة"), 1);
    s.cart->addToCart(tea, 1, QStringLiteral("كرتون"), 22);   // same unit: merged at the new cost
    ASSERT_EQ(s.cart->lineCount(), 2);
    EXPECT_EQ(s.cart->cartItems()[0].quantity, 3);
    EXPECT_DOUBLE_EQ(s.cart->cartItems()[0].price, 22);
    EXPECT_EQ(s.cart->cartItems()[1].quantity, 3);
    EXPECT_DOUBLE_EQ(s.cart->totalAmount(), 3 * 22 + 3 * 1);

    coro::wait(s.cart->saveInvoice());
    EXPECT_DOUBLE_EQ(s.stock(s.tea, "كرتون"), 13);
    EXPECT_DOUBLE_EQ(s.stock(s.tea, "حبة"), 3);
}

// A failure after part of the purchase was written leaves nothing of it, and the cart
// keeps its lines for another try.
TEST(PurchaseCartSaving, AFailureInTheMiddleWritesNothing)
{
    struct Case {
        const char *name;
        const char *trigger;   // makes one statement of the save fail
    };
    const std::vector<Case> cases = {
        {"the second line cannot be stored",
         "CREATE TRIGGER fail BEFORE INSERT ON purchases_invoice_details WHEN NEW.product_name = 'قهوة' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the supplier is gone when the balance is raised",
         "CREATE TRIGGER fail BEFORE UPDATE ON supplier BEGIN SELECT RAISE(ABORT, 'locked'); END"},
        {"the last unit quantity cannot be raised",
         "CREATE TRIGGER fail BEFORE UPDATE ON items_units WHEN NEW.items_id = (SELECT id FROM items WHERE "
         "items_name_en = 'Sugar') BEGIN SELECT RAISE(ABORT, 'busy'); END"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Shop s;
        s.t.db().execute(k.trigger);
        s.enterThree("كرتون", "كيس");
        s.cart->selectSupplier(s.supplierModel());
        s.cart->setSelectedPaymentMethod("deferred");
        coro::wait(s.cart->saveInvoice());

        EXPECT_EQ(s.invoices(), 0);
        EXPECT_EQ(s.t.count("purchases_invoice_details"), 0);
        EXPECT_EQ(s.t.count("stock_adjustments"), 0);
        EXPECT_DOUBLE_EQ(s.stock(s.tea, "كرتون"), 10);
        EXPECT_DOUBLE_EQ(s.stock(s.coffee, "default"), 5);
        EXPECT_DOUBLE_EQ(s.stock(s.sugar, "كيس"), -1);   // no row was left behind
        EXPECT_EQ(s.unitQuantity(s.teaCarton), 10);
        EXPECT_DOUBLE_EQ(s.balance(), 50);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
        EXPECT_TRUE(s.presenter.shown.empty());
        EXPECT_EQ(s.cart->lineCount(), 3);
        EXPECT_FALSE(s.cart->isSaving());
    }
}

// The user changes the lines and totals after the purchase was taken for storing and
// before it is written.
TEST(PurchaseCartSaving, ThePurchaseStoredIsTheOneTakenNotTheCartAsItIsNow)
{
    Shop s;
    Registry::instance().remove<LocalPurchasesCartController>();
    auto backend = std::make_unique<PurchaseBackendMeanwhile>(std::make_unique<LocalPurchasesCartBackend>());
    PurchaseBackendMeanwhile *store = backend.get();
    s.cart = Registry::instance().put(std::make_unique<LocalPurchasesCartController>(std::move(backend)));
    s.enterThree();
    s.cart->discountController()->setText("10");
    const PurchaseSnapshot taken = s.cart->snapshot();
    store->meanwhile = [&] {
        s.cart->removeLine(0);
        s.cart->discountController()->setText("50");
        s.cart->setTaxEnabled(false);
    };
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.invoices(), 1) << (s.lastSnack() ? s.lastSnack()->message.toStdString() : std::string());
    const SqlRow invoice = s.t.db().queryFirst("SELECT * FROM purchases_invoices");
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["total_amount"]), taken.totalAmount());
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["tax_amount"]), taken.taxAmount());
    EXPECT_DOUBLE_EQ(sqlvalue::number(invoice["discount_amount"]), taken.discountAmount());
    EXPECT_NEAR(sqlvalue::number(invoice["final_amount"]), taken.finalAmount(), 1e-9);
    EXPECT_EQ(s.t.count("purchases_invoice_details"), 3);
    const PurchaseSnapshot printed = s.cart->purchaseToPrint(sqlvalue::text(invoice["id"]));
    EXPECT_EQ(printed.lines.size(), 3u);
    EXPECT_NEAR(printed.finalAmount(), taken.finalAmount(), 1e-9);
}

// What is refused before anything is written.
TEST(PurchaseCartSaving, RefusalsWriteNothing)
{
    {
        Shop s;   // empty cart: a warning, not a success
        coro::wait(s.cart->saveInvoice());
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->message, trKey("176"));
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kWarning);
        EXPECT_EQ(s.invoices(), 0);
    }
    {
        Shop s;   // on credit with nobody to owe
        s.enterThree();
        s.cart->setSelectedPaymentMethod("deferred");
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.invoices(), 0);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kWarning);
        EXPECT_EQ(s.cart->lineCount(), 3);
    }
    {
        Shop s;   // cash with a supplier: stored, balance untouched
        s.enterThree();
        s.cart->selectSupplier(s.supplierModel());
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.invoices(), 1);
        EXPECT_DOUBLE_EQ(s.balance(), 50);
    }
}

// Totals of a 100.00 purchase; the stored amounts always add up: total + tax − discount
// = final. A percent that is none from 0 to 100 counts as none on screen and is refused in
// words on Save, never stored as 0 while the paper says what was typed.
TEST(PurchaseCartSaving, TotalsAndStoredAmounts)
{
    struct Case {
        const char *name;
        bool taxOn;
        const char *tax, *discount;
        bool roundDown;
        double taxAmount, discountAmount, finalAmount, storedTaxPercent, storedDiscountPercent;
        bool refused = false;
    };
    const std::vector<Case> cases = {
        {"tax and discount", true, "15", "10", false, 15, 11.5, 103.5, 15, 10},
        {"change discount floors the net into the discount", true, "15", "10", true, 15, 12, 103, 15, 10},
        {"discount above 100", true, "15", "150", false, 15, 0, 115, 15, 0, true},
        {"negative discount", true, "15", "-5", false, 15, 0, 115, 15, 0, true},
        {"negative tax", true, "-15", "0", false, 0, 0, 100, 0, 0, true},
        {"tax above 100", true, "150", "0", false, 0, 0, 100, 0, 0, true},
        {"unreadable tax", true, "abc", "0", false, 0, 0, 100, 0, 0, true},
        {"tax typed with a decimal comma", true, "7,5", "0", false, 7.5, 0, 107.5, 7.5, 0},
        {"tax switched off", false, "", "10", false, 0, 10, 90, 0, 10},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Shop s;
        s.enterThree("كرتون", "كيس");
        s.cart->setTaxEnabled(k.taxOn);
        if (k.taxOn)
            s.cart->taxController()->setText(k.tax);
        s.cart->discountController()->setText(k.discount);
        s.cart->setChangeDiscount(k.roundDown);
        EXPECT_NEAR(s.cart->finalAmount(), k.finalAmount, 1e-9);
        coro::wait(s.cart->saveInvoice());
        const SqlRow invoice = s.t.db().queryFirst("SELECT * FROM purchases_invoices");
        if (k.refused) {
            EXPECT_TRUE(invoice.is_null());
            ASSERT_FALSE(s.dialogs.snacks.empty());
            EXPECT_TRUE(s.dialogs.snacks.back().message.contains(QStringLiteral("100"))) << s.dialogs.snacks.back().message;
            continue;
        }
        ASSERT_FALSE(invoice.is_null());
        EXPECT_NEAR(sqlvalue::number(invoice["tax_amount"]), k.taxAmount, 1e-9);
        EXPECT_NEAR(sqlvalue::number(invoice["discount_amount"]), k.discountAmount, 1e-9);
        EXPECT_NEAR(sqlvalue::number(invoice["final_amount"]), k.finalAmount, 1e-9);
        EXPECT_NEAR(sqlvalue::number(invoice["tax_percent"]), k.storedTaxPercent, 1e-9);
        EXPECT_NEAR(sqlvalue::number(invoice["discount_percent"]), k.storedDiscountPercent, 1e-9);
    }
}

// A credit purchase is kept in the cents it shows: the cart, the stored row and its lines,
// the paper and the supplier's balance carry the hand computation's figures exactly, and
// they add up: lines + VAT - discount = net.
TEST(PurchaseCartSaving, APurchaseKeepsTheCentsItShows)
{
    for (const purchase_cents::Case &k : purchase_cents::cases()) {
        SCOPED_TRACE(k.name);
        Shop s;
        const qint64 items[] = {s.tea, s.coffee};
        for (size_t i = 0; i < k.lines.size(); ++i)
            s.cart->addToCart(cartItem(items[i], "صنف", "Item"), k.lines[i].quantity, std::nullopt, k.lines[i].price);
        s.cart->taxController()->setText(QString::fromLatin1(k.tax));
        s.cart->discountController()->setText(QString::fromLatin1(k.discount));
        s.cart->setChangeDiscount(k.roundDown);
        s.cart->selectSupplier(s.supplierModel());
        s.cart->setSelectedPaymentMethod("deferred");
        const QStringList figures{k.subtotal, k.vat, k.discountAmount, k.net};
        const auto texts = [](double a, double b, double c, double d) {
            return QStringList{money_round::text(a), money_round::text(b), money_round::text(c), money_round::text(d)};
        };
        EXPECT_EQ(texts(s.cart->totalAmount(), s.cart->taxAmount(), s.cart->discountAmount(), s.cart->finalAmount()),
                  figures);
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.invoices(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());

        const SqlRow invoice = s.t.db().queryFirst("SELECT * FROM purchases_invoices");
        const double stored[] = {sqlvalue::number(invoice["total_amount"]), sqlvalue::number(invoice["tax_amount"]),
                                 sqlvalue::number(invoice["discount_amount"]), sqlvalue::number(invoice["final_amount"])};
        EXPECT_EQ(texts(stored[0], stored[1], stored[2], stored[3]), figures);
        for (const double figure : stored)
            EXPECT_EQ(figure, money_round::cents(figure)) << "kept below the cent";
        const SqlRows lines = s.t.db().query("SELECT total_price FROM purchases_invoice_details ORDER BY id");
        ASSERT_EQ(lines.size(), k.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(json::formNumber(sqlvalue::number(lines[i]["total_price"])),
                      json::formNumber(QString::fromLatin1(k.lines[i].total).toDouble()));
        // The supplier owed 50 and now owes exactly the net more.
        EXPECT_EQ(s.balance(), 50 + QString::fromLatin1(k.net).toDouble());

        // The paper prints what was stored, and it adds up as printed.
        const PurchaseDocumentData paper = PurchaseDocumentData::fromSnapshot(
            s.cart->purchaseToPrint(s.presenter.shown.at(0).invoiceNumber), s.presenter.shown.at(0).invoiceNumber,
            QDateTime::currentDateTime());
        EXPECT_EQ(texts(paper.totalAmount, paper.taxAmount, paper.discountAmount, paper.finalAmount), figures);
        double printedLines = 0;
        for (const auto &line : paper.lines)
            printedLines += money_round::text(line.amount).toDouble();
        EXPECT_EQ(money_round::text(printedLines), QLatin1String(k.subtotal));
    }
}

// "Change Discount" takes off the fraction of the net as the shop reads it: 25 × 18.40 is
// 460 + 69 = 529.00 (528.99999… in binary) and stays 529, 114.99 goes down to 114, the
// discount taking the 0.99 (99.99 with its VAT of 15.00).
TEST(PurchaseCartSaving, ChangeDiscountKeepsAWholeNetWhole)
{
    const struct {
        double price;
        qint64 quantity;
        double finalAmount, discountAmount;
    } cases[] = {{18.40, 25, 529, 0}, {9.20, 50, 529, 0}, {99.99, 1, 114, 0.99}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        Shop s;
        s.cart->addToCart(cartItem(s.coffee, "قهوة", "Coffee"), c.quantity, std::nullopt, c.price);
        s.cart->setTaxEnabled(true);
        s.cart->taxController()->setText("15");
        s.cart->setChangeDiscount(true);
        EXPECT_NEAR(s.cart->finalAmount(), c.finalAmount, 1e-9);
        coro::wait(s.cart->saveInvoice());
        const SqlRow invoice = s.t.db().queryFirst("SELECT * FROM purchases_invoices");
        ASSERT_FALSE(invoice.is_null());
        EXPECT_NEAR(sqlvalue::number(invoice["final_amount"]), c.finalAmount, 1e-9);
        EXPECT_NEAR(sqlvalue::number(invoice["discount_amount"]), c.discountAmount, 1e-9);
    }
}

// Once stored, a print that fails still ends the purchase: the cart is empty and the
// dialog shows, so pressing Save again cannot store it twice.
TEST(PurchaseCartSaving, AFailedPrintStillEndsThePurchase)
{
    Shop s;
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);   // straight to a printer, and there is none
    s.enterThree();
    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.invoices(), 1);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_FALSE(s.presenter.shown[0].printed);
    EXPECT_FALSE(s.presenter.shown[0].printError.isEmpty());
    EXPECT_TRUE(s.cart->cartItems().empty());
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);

    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.invoices(), 1);
}

// What the add-to-cart and edit-line dialogs accept: a whole quantity above 0 and a cost
// above 0; anything else is refused with an error and reaches no line.
TEST(PurchaseCartSaving, LineDialogEntries)
{
    struct Case {
        const char *quantity, *cost;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"3", "12.5", true}, {"0", "5", false},  {"-2", "5", false}, {"1.5", "5", false},
        {"abc", "5", false}, {"2", "", false},   {"2", "0", false},  {"2", "x", false},
        {" 4 ", "10", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.quantity) + " / " + k.cost);
        Shop s;
        const ItemsModel tea = cartItem(s.tea, "شاي", "Tea");
        EXPECT_EQ(LocalPurchasesInvoiceAddControllerImp::submitAddToCart(tea, k.quantity, k.cost, "كرتون"), k.accepted);
        EXPECT_EQ(s.cart->lineCount(), k.accepted ? 1 : 0);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->background, k.accepted ? CustomDefaultDialogs::kSuccess : CustomDefaultDialogs::kError);
        if (!k.accepted)
            EXPECT_EQ(s.lastSnack()->message, trKey("225"));

        s.cart->addToCart(tea, 1, QStringLiteral("حبة"), 1);
        const int last = s.cart->lineCount() - 1;
        EXPECT_EQ(LocalPurchasesInvoiceAddControllerImp::submitEditLine(last, k.quantity, k.cost), k.accepted);
        EXPECT_EQ(s.cart->cartItems()[std::size_t(last)].quantity, k.accepted ? QString(k.quantity).trimmed().toLongLong() : 1);
        if (!k.accepted)
            EXPECT_EQ(s.lastSnack()->message, trKey("106"));
    }
}
