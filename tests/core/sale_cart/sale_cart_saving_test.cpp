/*
 * Drives the sales cart through saving as a cashier would: fields are filled, the sale is saved,
 * and the stored rows, the e-invoice, the print jobs and the closing notice are compared with
 * amounts worked out by hand. Shop supplies the database, the signed-in user, the recording
 * dialogs and the registered cart. A sale that passes its checks is stored, reported, printed if
 * asked, shown in a notice and only then cleared from the cart. A refused sale leaves no row,
 * shows a snack and keeps its lines. The e-invoicing tests also need a host, a certificate and
 * active settings saved before the sale.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/shop_company.h"
#include "support/cart_items.h"
#include "support/cart_shop.h"
#include "support/coro_wait.h"
#include "support/cart_backend_meanwhile.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A shop with tea (carton 30) and coffee, one customer and one sales return of 20, with a
// signed-in cashier and the cart of the sales screen registered.
struct Shop : CartShop<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice> {
    // Row ids filled in by the constructor; tests use them to build cart items and to query the
    // rows afterwards.
    qint64 tea = 0, coffee = 0, customer = 0, salesReturn = 0;

    Shop()
    {
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea", "111");
        coffee = t.addItem(category, "قهوة", "Coffee", "222");
        t.addUnit(tea, "كرتون", "Carton", 30, 10);
        t.addStock(tea, "كرتون", 10);
        // Five coffees are enough for tests that sell one at a time; a test selling more must
        // raise this stock first.
        t.addStock(coffee, "default", 5);
        customer = t.addCustomer("سالم", 0);
        // The tax number and address are written here so that an e-invoice to this customer can
        // name a registered buyer.
        t.db().execute("UPDATE customers SET tax_number = '300000000000003', address = 'الرياض' WHERE id = ?", {customer});
        salesReturn = t.addSalesReturn();
        registerCart();
    }

    // Tea 3 cartons at 30 with add-ons of 5, coffee 1 at 20: 115 before tax.
    void ringUp()
    {
        // The last argument is the add-ons' sum for the whole line, 2 + 3 = 5, not per carton: 3 ×
        // 30 + 5 = 95.
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 3, QStringLiteral("كرتون"), 30,
                        {InvoiceAddonsModel("سكر", 2, 1), InvoiceAddonsModel("حليب", 3, 1)}, 5);
        cart->addToCart(cartItem(coffee, "قهوة", "Coffee"), 1, std::nullopt, 20);
    }
    // Reads the row again on each call, so the model carries the tax number and address set after
    // the customer was added.
    CustomersModel customerModel()
    {
        return CustomersModel::fromJson(t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {customer}));
    }
    // One invoice row is there before the cart saves anything, so it is taken off: 0 means that
    // nothing was stored.
    qint64 sales() { return t.count("sales_invoices") - 1; }
    // The highest id is the newest sale. Check sales() first, because before a save this returns
    // the row that was already there.
    SqlRow lastSale() { return t.db().queryFirst("SELECT * FROM sales_invoices ORDER BY id DESC LIMIT 1"); }
    bool consoleHas(const QString &text)
    {
        for (const QString &line : t.consoleLines())
            if (line.contains(text))
                return true;
        return false;
    }
    // Null when no dialog message was shown, so tests assert on it before reading a field.
    const RecordingDialogs::Snack *lastSnack() { return dialogs.snacks.empty() ? nullptr : &dialogs.snacks.back(); }
};

} // namespace

// Follows one plain sale through every stage: the row and its lines, the e-invoicing log, the
// notice, the cleared cart and the copy kept for printing.
TEST(SaleCartSaving, ASaleIsStoredWithItsLinesReportedShownAndCleared)
{
    Shop s;
    s.ringUp();
    s.cart->deliveryNumberController()->setText("D-7");
    s.cart->taxPercentController()->setText("10");
    s.cart->discountPercentController()->setText("10");     // 126.5 less 12.65: 103.5 + 10.35 of VAT
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.sales(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());
    const SqlRow sale = s.lastSale();
    EXPECT_EQ(sqlvalue::text(sale["delivery_number"]), "D-7");
    EXPECT_DOUBLE_EQ(sqlvalue::number(sale["total_amount"]), 115);
    EXPECT_NEAR(sqlvalue::number(sale["tax_amount"]), 10.35, 1e-9);
    EXPECT_DOUBLE_EQ(sqlvalue::number(sale["discount_percent"]), 10);
    // The stored discount is the part before VAT, 115 - 103.5 = 11.5, not the 12.65 taken off the
    // total with tax.
    EXPECT_NEAR(sqlvalue::number(sale["discount_amount"]), 11.5, 1e-9);
    EXPECT_NEAR(sqlvalue::number(sale["final_amount"]), 113.85, 1e-9);
    // Neither payment field was touched, so these two are the cart's starting choices.
    EXPECT_EQ(sqlvalue::text(sale["selected_payment_method"]), "cash");
    EXPECT_EQ(sqlvalue::text(sale["selected_network_or_cash_payment"]), "network_payment");
    EXPECT_EQ(sqlvalue::integer(sale["user_id"]), 1);

    const SqlRows lines = s.t.db().query("SELECT * FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id", {sale["id"]});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(sqlvalue::text(lines[0]["product_name"]), "شاي");   // the interface speaks Arabic
    EXPECT_EQ(sqlvalue::text(lines[0]["unit"]), "كرتون");
    EXPECT_DOUBLE_EQ(sqlvalue::number(lines[0]["total_price"]), 95);
    EXPECT_DOUBLE_EQ(sqlvalue::number(lines[0]["addons_price"]), 5);
    // Coffee was added without a unit, which reads back as empty text.
    EXPECT_EQ(sqlvalue::text(lines[1]["unit"]), "");
    EXPECT_EQ(s.t.count("sales_invoice_addons"), 2);

    // Reported to e-invoicing (switched off here), shown, then cleared.
    EXPECT_TRUE(s.consoleHas("📋 ZATCA غير مفعل - تخطي الإرسال"));
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    const SavedSaleNotice &notice = s.presenter.shown.front();
    EXPECT_EQ(notice.invoiceNumber, sqlvalue::text(sale["id"]));
    // Saving without printing is not a failed print: printed is false and the error stays empty.
    EXPECT_FALSE(notice.printed);
    EXPECT_TRUE(notice.printError.isEmpty());
    EXPECT_NEAR(notice.finalAmount, 113.85, 1e-9);
    // The presenter saw both lines while the cart is empty now, so the notice comes before the
    // clearing.
    EXPECT_EQ(s.presenter.cartLinesWhenShown.front(), 2u);
    EXPECT_TRUE(s.cart->cartItems().empty());
    EXPECT_FALSE(s.cart->isSaving());

    // The kept copy still prints the saved sale, not the empty cart.
    const SaleSnapshot kept = s.cart->saleToPrint(notice.invoiceNumber);
    EXPECT_EQ(kept.lines.size(), 2u);
    EXPECT_EQ(kept.additionalNumber, "D-7");
    EXPECT_NEAR(kept.finalAmount(), 113.85, 1e-9);
}

// A print that fails leaves a stored sale that is still reported, shown with a note and
// cleared, so pressing again cannot store it twice.
TEST(SaleCartSaving, AFailedPrintStillEndsTheSale)
{
    Shop s;
    s.ringUp();
    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.sales(), 1);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    // Not printed together with an error text means that the print failed; a print dialog closed
    // by the cashier leaves the error empty.
    EXPECT_FALSE(s.presenter.shown[0].printed);
    EXPECT_FALSE(s.presenter.shown[0].printError.isEmpty());
    EXPECT_TRUE(s.consoleHas("📋 ZATCA غير مفعل - تخطي الإرسال"));
    EXPECT_TRUE(s.cart->cartItems().empty());

    // The second press finds an empty cart, so it ends with message 176 and the count stays at 1.
    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.sales(), 1);
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("176"));
}

// Two overlapping saves of one cart must give one row and one notice.
TEST(SaleCartSaving, ASecondPressWhileSavingDoesNothing)
{
    Shop s;
    s.ringUp();
    // A QCoro task starts running when it is called, not when it is awaited, so the first save is
    // already under way when the second begins.
    auto first = s.cart->saveInvoice();
    auto second = s.cart->saveInvoice();    // the first is still waiting for the database
    coro::wait(std::move(second));
    coro::wait(std::move(first));
    EXPECT_EQ(s.sales(), 1);
    EXPECT_EQ(s.presenter.shown.size(), 1u);
}

// Every payment kind against a final amount of 115 (tax off).
TEST(SaleCartSaving, PaymentRulesOfEveryKind)
{
    struct Case {
        const char *name;
        const char *method, *choice;
        const char *received, *exchange;
        bool withCustomer;
        bool saved;
        // Null on a refused case means that only the warning's colour and title are checked, not
        // its wording.
        const char *messageKey;   // warning shown when not saved
    };
    // The amounts sit on both sides of the limit: 20 + 95 = 115 is enough, 20 + 94 = 114 is not,
    // and 114.99 in cash is refused for one cent. A credit sale follows the network or cash choice
    // too, so leaving it at cash with nothing received is refused.
    const std::vector<Case> cases = {
        {"network saves whatever the amounts", "cash", "network_payment", "", "", false, true, nullptr},
        {"cash paid in full", "cash", "cash_payment", "115", "", false, true, nullptr},
        {"cash short", "cash", "cash_payment", "114.99", "", false, false, "605"},
        {"exchange 20 + 95 cash", "cash", "exchange_payment", "95", "20", false, true, nullptr},
        {"exchange 20 + 94 cash short", "cash", "exchange_payment", "94", "20", false, false, "605"},
        {"exchange credit above the total", "cash", "exchange_payment", "", "200", false, true, nullptr},
        {"credit with customer, network", "deferred", "network_payment", "", "", true, true, nullptr},
        {"credit left at cash with nothing received", "deferred", "cash_payment", "", "", true, false, "605"},
        {"credit without a customer", "deferred", "network_payment", "", "", false, false, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new shop for each case, so that sales() starts at 0 and the return has not been used
        // by an earlier exchange.
        Shop s;
        s.ringUp();
        // Without tax the amount due is exactly 115, the figure the cases are built on.
        s.cart->setTaxEnabled(false);
        s.cart->setSelectedPaymentMethod(k.method);
        s.cart->setSelectedNetworkOrCashPayment(k.choice);
        s.cart->receivedAmountController()->setText(k.received);
        s.cart->exchangeAmountController()->setText(k.exchange);
        if (QLatin1String(k.choice) == QLatin1String("exchange_payment"))
            s.cart->exchangeInvoiceIdController()->setText(QString::number(s.salesReturn));
        if (k.withCustomer)
            s.cart->selectCustomer(s.customerModel());
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.sales(), k.saved ? 1 : 0);
        if (!k.saved) {
            ASSERT_NE(s.lastSnack(), nullptr);
            // Payment refusals are warnings titled 483, unlike unreadable percents or a missing
            // user, which are errors titled 105.
            EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kWarning);
            EXPECT_EQ(s.lastSnack()->title, trKey("483"));
            if (k.messageKey)
                EXPECT_EQ(s.lastSnack()->message, trKey(k.messageKey));
            // The lines must survive a refusal so that the cashier can correct the payment and
            // save again.
            EXPECT_EQ(s.cart->cartItems().size(), 2u);
        }
    }
}

// The payment choice stays at network, so the credit sale passes without any received amount and
// the whole untaxed 115 lands on the customer's balance.
TEST(SaleCartSaving, ACreditSaleRaisesTheCustomersBalanceAndIsReportedWithTheCustomer)
{
    Shop s;
    s.ringUp();
    s.cart->setTaxEnabled(false);
    s.cart->setSelectedPaymentMethod("deferred");
    s.cart->selectCustomer(s.customerModel());
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.sales(), 1);
    EXPECT_DOUBLE_EQ(sqlvalue::number(s.t.db().queryValue("SELECT balance FROM customers WHERE id = ?", {s.customer})), 115);
    EXPECT_EQ(sqlvalue::text(s.lastSale()["customer_id"]), QString::number(s.customer));
    EXPECT_EQ(s.cart->selectedPaymentMethod(), "deferred");   // the next sale keeps the choice
}

// The stored record follows what was applied: the discount percent the totals used, and
// an exchange credit only on a sale paid by exchange.
TEST(SaleCartSaving, StoredPercentAndExchangeAreTheOnesApplied)
{
    {
        Shop s;
        s.ringUp();
        // A discount the totals do not apply is refused, not stored as none.
        s.cart->discountPercentController()->setText("150");
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.sales(), 0);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->title, trKey("105"));
        EXPECT_EQ(s.cart->cartItems().size(), 2u);
        // The same cart is saved again after the refusal. 100 is the upper end of the allowed
        // range, so it is stored as typed.
        s.cart->discountPercentController()->setText("100");
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.sales(), 1);
        EXPECT_DOUBLE_EQ(sqlvalue::number(s.lastSale()["discount_percent"]), 100);
    }
    {
        // A return looked up under Exchange, then the cashier switched to Network.
        Shop s;
        s.ringUp();
        s.cart->exchangeInvoiceIdController()->setText(QString::number(s.salesReturn));
        coro::wait(s.cart->fetchExchangeInvoiceAmount(QString::number(s.salesReturn)));
        // The lookup has filled in the credit, so there is an amount that could wrongly be stored
        // after the switch to network.
        EXPECT_EQ(s.cart->exchangeAmountController()->text(), "20.0");
        s.cart->setSelectedNetworkOrCashPayment("network_payment");
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.sales(), 1);
        EXPECT_DOUBLE_EQ(sqlvalue::number(s.lastSale()["exchange_amount"]), 0);
        // The return stays unprocessed, so a later exchange sale can still use it.
        EXPECT_EQ(sqlvalue::integer(s.t.db().queryValue("SELECT is_exchange_processed FROM returns_sales_invoices WHERE id = ?",
                                                        {s.salesReturn})),
                  0);
    }
}

// A card sale topped up in cash keeps the cash that stays in the drawer (the change given
// back is not part of it); other sales keep none.
TEST(SaleCartSaving, ACardAndCashSaleKeepsItsCashPart)
{
    // The expected cash part is what the card leaves due: with 75 on the card, 115 - 75 = 40 of
    // the 50 handed over stays and 10 goes back. A cash sale keeps 0 here even with 30 in the cash
    // field.
    struct Case {
        const char *name, *kind, *network, *cash;
        double cashPart;
    } cases[] = {
        {"card only", "network_payment", "115", "", 0},
        {"60 card, 40 of 50 cash", "network_payment", "75", "50", 40},
        {"exact top-up", "network_payment", "100", "15", 15},
        {"cash sale", "cash_payment", "115", "30", 0},
        // 115 - 107.12 in binary is 7.8799999999999955: the drawer keeps the 7.88 shown.
        {"107.12 card, 7.88 of 10 cash", "network_payment", "107.12", "10", 7.88},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Shop s;
        s.ringUp();
        // A rate of 0 leaves the total at 115, the amount the cash parts are worked out from.
        s.cart->taxPercentController()->setText("0");
        s.cart->setSelectedNetworkOrCashPayment(QString::fromLatin1(k.kind));
        s.cart->receivedAmountController()->setText(QString::fromLatin1(k.network));
        s.cart->cashAmountController()->setText(QString::fromLatin1(k.cash));
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.sales(), 1);
        EXPECT_DOUBLE_EQ(sqlvalue::number(s.lastSale()["final_amount"]), 115);
        // Compared exactly, so a stored 7.8799999999999955 fails although it would print as 7.88.
        EXPECT_EQ(sqlvalue::number(s.lastSale()["cash_amount"]), k.cashPart);
    }
}

// An empty discount, a tax that is not a number and a missing user id each stop the save before
// anything is stored. An empty field counts as unreadable, not as zero.
TEST(SaleCartSaving, UnreadablePercentsAndAMissingUserStopTheSave)
{
    for (const char *which : {"discount", "tax", "user"}) {
        SCOPED_TRACE(which);
        Shop s;
        s.ringUp();
        if (QLatin1String(which) == QLatin1String("discount"))
            s.cart->discountPercentController()->setText("");
        else if (QLatin1String(which) == QLatin1String("tax"))
            s.cart->taxPercentController()->setText("x");
        else
            s.t.store().remove("id");
        coro::wait(s.cart->saveAndPrintInvoice());
        EXPECT_EQ(s.sales(), 0);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
        EXPECT_EQ(s.lastSnack()->title, trKey("105"));
        EXPECT_EQ(s.cart->cartItems().size(), 2u);
        // The saving mark must be released on this path too, or the guard against a second press
        // would block every later save.
        EXPECT_FALSE(s.cart->isSaving());
    }
}

// Covers the three outcomes of a lookup: an unknown number, an unused return and one already spent
// by a sale.
TEST(SaleCartSaving, ExchangeLookupFindsAReturnOnceOnly)
{
    Shop s;
    // A value typed beforehand shows that an unknown return leaves the field alone.
    s.cart->exchangeAmountController()->setText("7");
    coro::wait(s.cart->searchExchangeInvoice("999"));
    EXPECT_EQ(s.lastSnack()->message, trKey("606"));
    EXPECT_EQ(s.cart->exchangeAmountController()->text(), "7");

    // Used by an exchange sale, the return is refused the next time.
    s.ringUp();
    s.cart->setTaxEnabled(false);
    s.cart->setSelectedNetworkOrCashPayment("exchange_payment");
    s.cart->exchangeInvoiceIdController()->setText(QString::number(s.salesReturn));
    coro::wait(s.cart->searchExchangeInvoice(QString::number(s.salesReturn)));
    EXPECT_EQ(s.cart->exchangeAmountController()->text(), "20.0");
    // The credit of 20 and this 95 make up the 115 due, so the sale is accepted and uses up the
    // return.
    s.cart->receivedAmountController()->setText("95");
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.sales(), 1);
    EXPECT_DOUBLE_EQ(sqlvalue::number(s.lastSale()["exchange_amount"]), 20);

    // Counted first so that the message read below is known to come from this lookup and not from
    // the sale before it.
    const std::size_t before = s.dialogs.snacks.size();
    coro::wait(s.cart->searchExchangeInvoice(QString::number(s.salesReturn)));
    ASSERT_EQ(s.dialogs.snacks.size(), before + 1);
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
    // The spent return's 20.0 must not be offered again; the field reads 0.
    EXPECT_EQ(s.cart->exchangeAmountController()->text(), "0");
}

#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_station.h"

namespace {

// With e-invoicing active, the sale is signed once: the receipt's QR and the cleared
// document are the same signed invoice, with the sale's lines, VAT and discount.
TEST(SaleCartSaving, AnActiveLinkSignsTheSaleOnceForPrintAndReport)
{
    Shop s;
    ZatcaFakeGateway gateway;
    // Points the service at the local gateway; this has to be stored before the sale is reported.
    s.t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    // The certificate is issued for the private key the station makes in this same store, so the
    // signature and the certificate belong together.
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(s.t.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);
    gateway.setDefaultReply({200, R"({"clearanceStatus":"CLEARED"})"});

    s.ringUp();
    s.cart->selectCustomer(s.customerModel());
    s.cart->taxPercentController()->setText("15");
    // 115 less 10 % is 103.50, so the allowance is 11.50; with 15 % VAT the total is 119.025,
    // stated as 119.03.
    s.cart->discountPercentController()->setText("10");
    coro::wait(s.cart->saveAndPrintInvoice());
    ASSERT_EQ(s.sales(), 1);

    const ZatcaFakeGateway::Request cleared = gateway.lastRequest();
    ASSERT_EQ(cleared.path, "/e-invoicing/developer-portal/invoices/clearance/single");
    // The request body is JSON whose invoice entry is the signed XML in Base64, so it is unpacked
    // before its contents are compared.
    const QString xml = QString::fromUtf8(QByteArray::fromBase64(
        QByteArray::fromStdString(Json::parse(cleared.body.toStdString())["invoice"].get<std::string>())));
    EXPECT_EQ(s.t.store().integer(ZatcaStation::kCounterKey), 1);   // signed once
    // The schema check runs only where the schema is available; the text and hash checks below run
    // either way.
    if (zatca_authority::schemaAvailable())
        EXPECT_EQ(zatca_authority::schemaErrors(xml), QString());
    for (const char *expected : {"<cbc:Name>شاي</cbc:Name>", "<cbc:Name>قهوة</cbc:Name>", "<cbc:CompanyID>300000000000003</cbc:CompanyID>",
                                 "<cbc:RegistrationName>سالم</cbc:RegistrationName>",
                                 R"(<cbc:AllowanceTotalAmount currencyID="SAR">11.50</cbc:AllowanceTotalAmount>)",
                                 R"(<cbc:PayableAmount currencyID="SAR">119.03</cbc:PayableAmount>)"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(expected))) << expected << "\n" << xml.toStdString();
    // The hash is computed again from the XML received, so the hash sent must belong to exactly
    // this document.
    EXPECT_EQ(Json::parse(cleared.body.toStdString())["invoiceHash"], zatca_document::invoiceHash(xml).toStdString());
}

// With e-invoicing on, the counter charges only a VAT rate that the e-invoice states
// exactly and the authority accepts: any other is refused in words and nothing is stored;
// an accepted one is stated as charged.
TEST(SaleCartSaving, OnlyAVatRateTheEInvoiceStatesIsCharged)
{
    // 14.999 and 0.001 have more than two decimals and 150 is above 100; 14.99 and 7.5 can be
    // stated exactly.
    const struct {
        const char *rate;
        bool saved;
    } cases[] = {{"14.999", false}, {"0.001", false}, {"150", false}, {"14.99", true}, {"7.5", true}};
    // Accepted documents are collected so that the authority's rules are run on them together
    // after the loop.
    std::vector<QString> documents;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        Shop s;
        // The refusal is compared with an English sentence, so the texts are switched to English
        // for this case.
        ZatcaScopedTexts english{QStringLiteral("en")};
        ZatcaFakeGateway gateway;
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
        s.t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(s.t.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        ZatcaDatabase().saveSettings(settings);

        s.ringUp();
        s.cart->taxPercentController()->setText(QString::fromLatin1(c.rate));
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.sales(), c.saved ? 1 : 0);
        if (!c.saved) {
            ASSERT_NE(s.lastSnack(), nullptr);
            EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
            EXPECT_EQ(s.lastSnack()->message, "The VAT rate must be from 0 to 100 with at most two decimals");
            EXPECT_EQ(s.cart->cartItems().size(), 2u);
            // The rate is refused before any request, so the gateway has heard nothing.
            EXPECT_TRUE(gateway.requests().empty());
            continue;
        }
        ASSERT_FALSE(gateway.requests().empty());
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(Json::parse(gateway.lastRequest().body.toStdString())["invoice"].get<std::string>())));
        // The e-invoice writes the rate with two decimals, so 7.5 is expected as 7.50.
        const QString stated = QString::number(QString::fromLatin1(c.rate).toDouble(), 'f', 2);
        EXPECT_EQ(xmlValues(textBetween(xml, QStringLiteral("<cac:TaxSubtotal>"), QStringLiteral("</cac:TaxSubtotal>")),
                            QStringLiteral("cbc:Percent")),
                  QStringList{stated});
        documents.push_back(xml);
    }
    // Placed after the loop, so without the rule sets the refusals and stated rates have still
    // been checked.
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    for (const QStringList &errors : zatca_authority::ruleErrors(documents))
        EXPECT_EQ(errors, QStringList());
}

// E-invoicing off, a rate the field cannot take by keys (a negative one) or that leaves
// 0..100 in hundredths is refused too: a sale of a switched-off period is signed later.
TEST(SaleCartSaving, WithoutEInvoicingTheSameRatesAreRefused)
{
    // -5, 100.01 and 1000 lie outside 0 to 100, and 15.555 has a third decimal.
    for (const char *rate : {"-5", "100.01", "1000", "15.555"}) {
        SCOPED_TRACE(rate);
        Shop s;
        ZatcaScopedTexts english{QStringLiteral("en")};
        s.ringUp();
        s.cart->taxPercentController()->setText(QString::fromLatin1(rate));
        // A rate that is not accepted adds no VAT to the cart, so the total stays at the 115 of
        // the lines.
        EXPECT_EQ(s.cart->taxAmount(), 0);
        EXPECT_EQ(s.cart->finalAmount(), 115);
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.sales(), 0);
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->message, "The VAT rate must be from 0 to 100 with at most two decimals");
    }
}

// The sale's success notice tells the cashier what became of its e-invoice, the
// authority's own words when it refused it.
TEST(SaleCartSaving, TheNoticeSaysWhatBecameOfTheEInvoice)
{
    const struct {
        const char *name;
        // Answers the compliance path only. A 401 here does not decide the outcome, since the
        // reported case has it too; a 503 gives the unreachable notice even though the report
        // reply is 200.
        ZatcaFakeGateway::Reply test;
        ZatcaFakeGateway::Reply report;
        const char *english;
        // True only for a final refusal. An unreachable authority or refused credentials leave the
        // e-invoice kept for sending later, so they are not rejections.
        bool rejected;
    } cases[] = {
        {"reported", {401}, {200, R"({"reportingStatus":"REPORTED"})"}, "The e-invoice was reported to the authority", false},
        {"accepted with warnings", {401},
         {202, R"({"validationResults":{"warningMessages":[{"code":"BR-KSA-08","message":"Seller id"}]}})"},
         "The e-invoice was reported to the authority, with its warnings: BR-KSA-08: Seller id", false},
        {"rejected", {401}, {400, R"({"validationResults":{"errorMessages":[{"code":"BR-KSA-37","message":"Building"}]}})"},
         "The authority rejected the e-invoice; it will not be sent again: BR-KSA-37: Building", true},
        {"unreachable", {503}, {200, "{}"}, "The authority could not be reached: the e-invoice is kept and will be sent later",
         false},
        {"credentials refused", {401}, {401, R"({"message":"unauthorised"})"},
         "The authority refused the credentials: the e-invoice is kept and is sent once they are renewed", false},
    };
    for (const auto &c : cases) {
        Shop s;
        ZatcaScopedTexts english{QStringLiteral("en")};
        ZatcaFakeGateway gateway;
        s.t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(s.t.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        ZatcaDatabase().saveSettings(settings);
        // This path gets its own reply; other requests fall back to the default set next.
        gateway.reply("/e-invoicing/developer-portal/compliance", c.test);
        gateway.setDefaultReply(c.report);

        s.ringUp();
        coro::wait(s.cart->saveAndPrintInvoice());
        // The notice is shown whatever the authority answered, because the sale itself is already
        // stored.
        ASSERT_EQ(s.presenter.shown.size(), 1u) << c.name;
        EXPECT_EQ(s.presenter.shown.back().eInvoice, QString::fromUtf8(c.english)) << c.name;
        EXPECT_EQ(s.presenter.shown.back().eInvoiceRejected, c.rejected) << c.name;
    }
}

} // namespace

// Save and Print: a receipt that reached a printer or was shared as a PDF is done, and the
// notice says printed (with where the file went when shared); a print dialog closed
// without printing is not, so the dialog still offers the print.
TEST(SaleCartSaving, AReceiptPrintedOrSharedIsCalledPrintedACancelledOneIsNot)
{
    Shop s;
    shop_company::add(QString());   // the seller its tax invoice names
    RecordingPrintService printer;
    PrintService::install(&printer);
    printer.installed = {PrinterInfo{QStringLiteral("Counter"), true}};
    struct Case {
        const char *name;
        // Without autoPrint the receipt is shared; with it, a configured printer prints directly
        // and an unconfigured one opens the dialog. For the dialog, printed follows whether it was
        // accepted.
        bool autoPrint, configured, dialogAccepts, printed;
        RecordingPrintService::Job::Kind kind;
    };
    using Job = RecordingPrintService::Job;
    for (const Case &c : {Case{"shared", false, false, true, true, Job::Share},
                          Case{"printed directly", true, true, true, true, Job::Direct},
                          Case{"printed from the dialog", true, false, true, true, Job::Dialog},
                          Case{"dialog closed", true, false, false, false, Job::Dialog}}) {
        SCOPED_TRACE(c.name);
        s.t.store().setBool("auto_print", c.autoPrint);
        s.t.store().setBool("printer_configured", c.configured);
        printer.dialogAccepts = c.dialogAccepts;
        printer.jobs.clear();
        s.cart->addToCart(cartItem(s.coffee, "قهوة", "Coffee"), 1, std::nullopt, 20);
        // All cases share one shop, so its notices pile up and each case checks for one more than
        // before.
        const std::size_t shown = s.presenter.shown.size();
        coro::wait(s.cart->saveAndPrintInvoice());
        ASSERT_EQ(s.presenter.shown.size(), shown + 1) << (s.lastSnack() ? s.lastSnack()->message.toStdString() : "");
        const SavedSaleNotice notice = s.presenter.shown.back();
        // A closed dialog is the cashier's choice and not a failure, so the error stays empty even
        // when printed is false.
        EXPECT_TRUE(notice.printError.isEmpty()) << notice.printError.toStdString();
        EXPECT_EQ(notice.printed, c.printed);
        ASSERT_FALSE(printer.jobs.empty());
        EXPECT_EQ(printer.jobs.front().kind, c.kind);
        if (c.kind == Job::Share)
            EXPECT_EQ(notice.savedTo, safePdfFileName(printer.jobs.back().fileName));
        else
            EXPECT_TRUE(notice.savedTo.isEmpty());
    }
    // The recording printer is a local object, so the service must stop pointing to it before the
    // test ends.
    PrintService::install(nullptr);
}

// The cashier changes the lines and totals after the sale was taken for storing and
// before it is written.
TEST(SaleCartSaving, TheSaleStoredIsTheOneTakenNotTheCartAsItIsNow)
{
    Shop s;
    auto backend = std::make_unique<SaleBackendMeanwhile>(std::make_unique<LocalSalesCartBackend>());
    // Taken before the backend moves into the cart, which then owns it; the pointer lets the test
    // set the hook afterwards.
    SaleBackendMeanwhile *store = backend.get();
    // The shop registered its own cart: this one, over the backend that changes the cart
    // while the sale is written, takes its place.
    Registry::instance().remove<LocalSalesCartController>();
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>(std::move(backend)));
    ASSERT_EQ(Registry::instance().find<LocalSalesCartController>(), cart);
    // The old cart has been removed from the registry, so the shop must point to the new one.
    s.cart = cart;
    cart->addToCart(cartItem(s.tea, "شاي", "Tea"), 3, QStringLiteral("كرتون"), 30);
    cart->deliveryNumberController()->setText("D-1");
    cart->taxPercentController()->setText("10");
    // The reference for all later checks: three cartons make 90, and 10 % VAT brings it to 99.
    const SaleSnapshot taken = cart->snapshot();
    int changed = 0;
    // Changes the lines, number, tax and discount at once, so a late read of any of them shows.
    // The changed cart would come to 90 + 40 = 130, less 50 % = 65, instead of 99.
    store->meanwhile = [&] {
        ++changed;
        cart->addToCart(cartItem(s.coffee, "قهوة", "Coffee"), 2, std::nullopt, 20);
        cart->deliveryNumberController()->setText("D-2");
        cart->taxPercentController()->setText("0");
        cart->discountPercentController()->setText("50");
    };
    coro::wait(cart->saveAndPrintInvoice());
    ASSERT_EQ(changed, 1);   // the cart did change while the sale was written

    ASSERT_EQ(s.sales(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());
    const SqlRow sale = s.lastSale();
    EXPECT_EQ(sqlvalue::text(sale["delivery_number"]), taken.additionalNumber);
    EXPECT_DOUBLE_EQ(sqlvalue::number(sale["total_amount"]), taken.totalAmount());
    EXPECT_DOUBLE_EQ(sqlvalue::number(sale["tax_amount"]), taken.taxAmount());
    EXPECT_DOUBLE_EQ(sqlvalue::number(sale["discount_percent"]), taken.discountPercent());
    EXPECT_NEAR(sqlvalue::number(sale["final_amount"]), taken.finalAmount(), 1e-9);
    // Only the tea line may be stored; the coffee was added after the sale had been taken.
    const SqlRows lines = s.t.db().query("SELECT product_id FROM sales_invoice_details WHERE invoice_id = ?", {sale["id"]});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(sqlvalue::integer(lines[0]["product_id"]), s.tea);

    // The printed copy is the stored one.
    const SaleSnapshot printed = cart->saleToPrint(sqlvalue::text(sale["id"]));
    EXPECT_EQ(printed.lines.size(), 1u);
    EXPECT_EQ(printed.additionalNumber, taken.additionalNumber);
    EXPECT_NEAR(printed.finalAmount(), sqlvalue::number(sale["final_amount"]), 1e-9);
}

// The stored row and its lines hold the cents the cart showed: "Change Discount" keeps a
// whole net, and a three-decimal price's line is its cent amount, the lines adding up to
// the stored total.
TEST(SaleCartSaving, TheStoredSaleHoldsTheCentsTheCartShowed)
{
    // No tax rate is set, so the expected figures rest on the cart's starting 15 %: 460 gives 69
    // and 529. For the second case 3 × 1.235 = 3.705 becomes 3.71, its VAT 0.5565 becomes 0.56,
    // and the net is 4.27.
    const struct {
        const char *name;
        double price;
        qint64 quantity;
        const char *discount;
        bool roundDown;
        double line, total, tax, discountAmount, final_;
    } cases[] = {
        {"25 × 18.40 rounded down", 18.40, 25, "0", true, 460, 460, 69, 0, 529},
        {"3 × 1.235", 1.235, 3, "0", false, 3.71, 3.71, 0.56, 0, 4.27},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        // The shop starts with 5 coffees and the first case sells 25.
        s.t.db().execute("UPDATE stock SET quantity = 100 WHERE items_id = ?", {s.coffee});
        s.cart->addToCart(cartItem(s.coffee, "قهوة", "Coffee"), c.quantity, std::nullopt, c.price);
        s.cart->discountPercentController()->setText(QString::fromLatin1(c.discount));
        s.cart->setRoundDown(c.roundDown);
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.sales(), 1) << (s.lastSnack() ? s.lastSnack()->message : QString());
        const SqlRow sale = s.lastSale();
        // Exact comparisons, so a stored amount that only prints as the right cents fails.
        EXPECT_EQ(sqlvalue::number(sale["total_amount"]), c.total);
        EXPECT_EQ(sqlvalue::number(sale["tax_amount"]), c.tax);
        EXPECT_EQ(sqlvalue::number(sale["discount_amount"]), c.discountAmount);
        EXPECT_EQ(sqlvalue::number(sale["final_amount"]), c.final_);
        EXPECT_EQ(sqlvalue::number(s.t.db().queryValue("SELECT total_price FROM sales_invoice_details WHERE invoice_id = ?",
                                                       {sale["id"]})),
                  c.line);
        ASSERT_EQ(s.presenter.shown.size(), 1u);
        // The notice must show the same final amount as the stored row.
        EXPECT_EQ(s.presenter.shown.front().finalAmount, c.final_);
    }
}
