#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"
#include "support/first_read.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_summary.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shop window with a real database: tea with a carton at 30 and a piece priced 0 then 5,
// juice with no units, and the sales screen's two controllers registered.
struct Counter {
    TempDatabase t;
    RecordingDialogs dialogs;
    QWidget window;
    qint64 tea = 0, water = 0, juice = 0, salem = 0, huda = 0;
    LocalSalesCartController *cart = nullptr;
    LocalSalesInvoiceAddControllerImp *screen = nullptr;

    Counter()
    {
        Dialogs::install(&dialogs);
        t.store().setString("id", "1");
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea", " 6281000000011 ");
        t.addUnit(tea, "كرتون", "Carton", 30, 10);
        water = t.addItem(category, "ماء", "Water", "6281000000028");
        t.addUnit(water, "علبة", "Can", 0, 10);
        t.addUnit(water, "حبة", "Piece", 5, 10);
        juice = t.addItem(category, "عصير", "Juice", "6281000000035");
        salem = t.addCustomer("Salem Ali", 150);
        huda = t.addCustomer("هدى", -40);
        t.addCustomer("Zero", 0);
        cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
        screen = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
        EXPECT_TRUE(first_read::wait(*screen));
        window.resize(1100, 760);
        new QVBoxLayout(&window);
    }
    ~Counter()
    {
        window.hide();
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    void show(QWidget *part)
    {
        window.layout()->addWidget(part);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ItemsModel item(const char *id, const char *ar)
    {
        ItemsModel m;
        m.itemsId = QString::fromLatin1(id);
        m.itemsNameAr = QString::fromUtf8(ar);
        m.itemsNameEn = QString::fromUtf8(ar);
        return m;
    }
    // Keys as the keyboard sends them: each to whatever holds the focus at that moment.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    QString lastMessage() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }
};

// The shop's own texts for one test; the tables before come back after it.
struct ShopTexts {
    QHash<QString, Translator::Table> saved = Translator::instance().tables();
    ShopTexts() { Translator::instance().setTables(MyTranslation::keys()); }
    ~ShopTexts() { Translator::instance().setTables(saved); }
};

} // namespace

// --- payment dialog ---------------------------------------------------------------------

TEST(SaleCartPaymentDialog, NetworkStartsAtTheFullAmountAndTheCashPartCoversTheRest)
{
    Counter c;
    c.show(new QWidget);
    c.cart->addToCart(c.item("1", "شاي"), 1, std::nullopt, 100);   // 115 with tax
    auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->numberPadShown());
    EXPECT_EQ(d->receivedField()->text(), "115.00");
    EXPECT_EQ(d->resultLabel()->text(), "0.00");
    EXPECT_TRUE(d->resultIsChange());
    EXPECT_FALSE(d->cashRow()->isVisibleTo(d));

    // Pad keys do nothing until a field is chosen.
    d->padKey("5")->click();
    EXPECT_EQ(d->receivedField()->text(), "115.00");

    d->optionButton("network_payment")->click();
    // The chosen card says so to a reader, not by its colour alone.
    EXPECT_TRUE(d->optionButton("network_payment")->isChecked());
    EXPECT_FALSE(d->optionButton("cash_payment")->isChecked());
    d->optionButton("network_payment")->click();   // chosen again: still the one chosen
    EXPECT_TRUE(d->optionButton("network_payment")->isChecked());
    EXPECT_EQ(c.cart->receivedAmountController()->text(), "115.0");
    EXPECT_EQ(d->activeField(), LocalSalesPaymentDialog::Field::received);
    for (int i = 0; i < 6; ++i)
        d->padKey("⌫")->click();
    d->padKey("⌫")->click();   // on an empty field: nothing
    for (const char *k : {"4", "0", ".", "."})
        d->padKey(k)->click();
    EXPECT_EQ(c.cart->receivedAmountController()->text(), "40.");
    EXPECT_TRUE(d->cashRow()->isVisibleTo(d));
    EXPECT_TRUE(d->cashRequiredLabel()->isVisibleTo(d));
    EXPECT_EQ(d->cashRequiredLabel()->text(), "75.00");
    EXPECT_FALSE(d->resultIsChange());

    d->activate(LocalSalesPaymentDialog::Field::cash);
    for (const char *k : {"7", "5"})
        d->padKey(k)->click();
    EXPECT_FALSE(d->cashRequiredLabel()->isVisibleTo(d));
    EXPECT_EQ(d->resultLabel()->text(), "0.00");
    EXPECT_TRUE(d->resultIsChange());

    d->cancelButton()->click();
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(c.cart->cashAmountController()->text(), "75");   // kept for the next opening
}

TEST(SaleCartPaymentDialog, CashExchangeAndCreditShowTheirOwnParts)
{
    Counter c;
    c.show(new QWidget);
    c.cart->setTaxEnabled(false);
    c.cart->addToCart(c.item("1", "شاي"), 1, std::nullopt, 100);
    auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);

    d->optionButton("cash_payment")->click();
    EXPECT_EQ(c.cart->receivedAmountController()->text(), "");
    EXPECT_FALSE(d->exchangeBox()->isVisibleTo(d));
    d->padKey("9")->click();
    EXPECT_EQ(d->resultLabel()->text(), "91.00");
    EXPECT_FALSE(d->resultIsChange());

    d->optionButton("exchange_payment")->click();
    EXPECT_TRUE(d->exchangeBox()->isVisibleTo(d));
    EXPECT_FALSE(d->exchangeCreditBox()->isVisibleTo(d));
    // The credit cannot be keyed in or typed: the pad tops it up in cash.
    EXPECT_EQ(d->activeField(), LocalSalesPaymentDialog::Field::received);
    EXPECT_TRUE(d->exchangeField()->isReadOnly());
    // The card grows with the exchange box instead of laying it over the payment tiles.
    QApplication::processEvents();
    const QWidget *tile = d->optionButton("exchange_payment");
    EXPECT_GE(d->exchangeBox()->mapTo(d, QPoint(0, 0)).y(), tile->mapTo(d, QPoint(0, tile->height())).y());
    QTest::mouseClick(d->exchangeField(), Qt::LeftButton);
    QTest::keyClicks(d->exchangeField(), "500");
    EXPECT_EQ(c.cart->exchangeAmountController()->text(), "");
    for (const char *k : {"1", "0"})
        d->padKey(k)->click();
    EXPECT_EQ(c.cart->exchangeAmountController()->text(), "");
    EXPECT_EQ(c.cart->receivedAmountController()->text(), "10");
    c.cart->exchangeAmountController()->setText("110");   // as a return-number search fills it
    c.cart->update();
    EXPECT_EQ(d->exchangeField()->text(), "110");
    EXPECT_TRUE(d->exchangeCreditBox()->isVisibleTo(d));
    EXPECT_EQ(d->resultLabel()->text(), "20.00");    // an excess credit is change due
    EXPECT_TRUE(d->resultIsChange());
    d->close();

    c.cart->setSelectedPaymentMethod("deferred");
    auto *credit = LocalSalesPaymentDialog::open(c.cart, &c.window);
    EXPECT_TRUE(credit->creditLabel()->isVisibleTo(credit));
    EXPECT_EQ(credit->creditLabel()->text(), trKey("143"));
    EXPECT_FALSE(credit->receivedField()->isVisibleTo(credit));
    credit->close();
}

TEST(SaleCartPaymentDialog, EnterInTheReceivedFieldClosesAndSavesWithItsChecks)
{
    Counter c;
    c.show(new QWidget);
    c.t.store().setBool("use_custom_keyboard", false);
    c.cart->setTaxEnabled(false);
    c.cart->addToCart(c.item(QByteArray::number(c.tea).constData(), "شاي"), 1, QStringLiteral("كرتون"), 100);
    auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
    EXPECT_FALSE(d->numberPadShown());
    EXPECT_EQ(d->padKey("1"), nullptr);
    d->optionButton("cash_payment")->click();
    d->receivedField()->setFocus();
    QTest::keyClicks(d->receivedField(), "50");
    EXPECT_EQ(c.cart->receivedAmountController()->text(), "50");
    QTest::keyClick(d->receivedField(), Qt::Key_Return);
    EXPECT_FALSE(d->isOpen());
    QTest::qWait(50);
    EXPECT_EQ(c.lastMessage(), trKey("605"));
    EXPECT_EQ(c.cart->lineCount(), 1);
}

// With the pad off the cashier types the amounts: the change or the amount still required
// and the card's cash row follow each key, in either language, and a card sale paid partly
// in cash is stored with its cash.
TEST(SaleCartPaymentDialog, TypedAmountsAreFollowedWithThePadOff)
{
    // The screens' texts in both languages, put back as they were afterwards.
    ShopTexts texts;
    const struct {
        const char *lang;
        double price;
        const char *choice;
        const char *received;
        const char *title;      // the result's caption once the received amount is typed
        const char *result;
        const char *required;   // the cash row's amount still required; none without the row
        const char *cash;       // then typed in the cash row
        const char *paidTitle;
        const char *paid;
    } cases[] = {
        {"en", 3.57, "cash_payment", "5", "614", "1.43", nullptr, nullptr, nullptr, nullptr},
        {"en", 64.97, "cash_payment", "100", "614", "35.03", nullptr, nullptr, nullptr, nullptr},
        {"ar", 51.62, "cash_payment", "100", "614", "48.38", nullptr, nullptr, nullptr, nullptr},
        {"en", 318.81, "network_payment", "200", "613", "118.81", "118.81", "118.81", "614", "0.00"},
        {"ar", 318.81, "network_payment", "200", "613", "118.81", "118.81", "100", "613", "18.81"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.lang) + " " + k.choice + " " + k.received);
        Translator::instance().setLanguage(QString::fromLatin1(k.lang));
        Counter c;
        c.show(new QWidget);
        c.t.store().setBool("use_custom_keyboard", false);
        c.cart->setTaxEnabled(false);
        c.cart->addToCart(c.item(QByteArray::number(c.tea).constData(), "شاي"), 1, QStringLiteral("كرتون"), k.price);
        auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
        ASSERT_FALSE(d->numberPadShown());
        // The result box's caption over its amount.
        const auto resultTitle = [d] { return d->resultBox()->findChildren<QLabel *>().value(0)->text(); };
        d->optionButton(QString::fromLatin1(k.choice))->click();
        d->receivedField()->setFocus();
        d->receivedField()->selectAll();
        QTest::keyClicks(d->receivedField(), QString::fromLatin1(k.received));
        EXPECT_EQ(resultTitle(), trKey(k.title));
        EXPECT_EQ(d->resultLabel()->text(), QString::fromLatin1(k.result));
        EXPECT_EQ(d->cashRow()->isVisibleTo(d), k.required != nullptr);
        if (!k.required)
            continue;
        EXPECT_EQ(d->cashRequiredLabel()->text(), QString::fromLatin1(k.required));
        d->cashField()->setFocus();
        QTest::keyClicks(d->cashField(), QString::fromLatin1(k.cash));
        EXPECT_EQ(resultTitle(), trKey(k.paidTitle));
        EXPECT_EQ(d->resultLabel()->text(), QString::fromLatin1(k.paid));
        if (QByteArray(k.paid) != "0.00")
            continue;
        d->saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.t.count("sales_invoices") == 1; }, 3000));
        EXPECT_EQ(c.t.db().queryValue("SELECT selected_network_or_cash_payment || ' ' || cash_amount FROM sales_invoices"),
                  Json("network_payment 118.81"));
    }
}

// A card sale typed at the counter: the card and the cash must cover the net, the card
// never pays more than the net nor leaves change; with no card amount the card pays it all.
TEST(SaleCartPaymentDialog, ACardSaleIsSavedOnlyWhenItsAmountsAddUp)
{
    ShopTexts texts;
    const QString aboveNet = QStringLiteral("above");   // stands for the card-above-net refusal
    const struct {
        const char *lang;
        double net;
        const char *card;      // typed in Network Amount; "" empties it
        const char *cash;      // typed in Cash Required; nullptr: the row is not shown
        const char *refusal;   // "605", "above" or nullptr when it saves
        double storedCash;
    } cases[] = {
        {"en", 11.50, "5", "3", "605", 0},
        {"ar", 11.50, "5", "3", "605", 0},
        {"en", 20.01, "10", "10", "605", 0},
        {"en", 23.00, "18", "4,5", "605", 0},
        {"en", 11.50, "11", "0.49", "605", 0},
        {"en", 11.50, "100", nullptr, "above", 0},
        {"ar", 11.50, "11.51", nullptr, "above", 0},
        {"en", 11.50, "5", "6.50", nullptr, 6.5},
        {"en", 11.50, "5", "10", nullptr, 6.5},   // the cash makes the change
        {"en", 11.50, "11.50", nullptr, nullptr, 0},
        {"en", 11.50, "", nullptr, nullptr, 0},   // the card pays the rest
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.lang) + " net " + std::to_string(k.net) + " card '" + k.card + "' cash "
                     + (k.cash ? k.cash : "-"));
        Translator::instance().setLanguage(QString::fromLatin1(k.lang));
        Counter c;
        c.show(new QWidget);
        c.t.store().setBool("use_custom_keyboard", false);
        c.cart->setTaxEnabled(false);
        c.cart->addToCart(c.item(QByteArray::number(c.tea).constData(), "شاي"), 1, QStringLiteral("كرتون"), k.net);
        auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
        ASSERT_FALSE(d->numberPadShown());
        const auto resultTitle = [d] { return d->resultBox()->findChildren<QLabel *>().value(0)->text(); };
        d->receivedField()->setFocus();
        d->receivedField()->selectAll();
        if (QByteArray(k.card).isEmpty())
            QTest::keyClick(d->receivedField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(d->receivedField(), QString::fromLatin1(k.card));
        ASSERT_EQ(d->cashRow()->isVisibleTo(d), k.cash != nullptr);
        if (k.cash) {
            d->cashField()->setFocus();
            QTest::keyClicks(d->cashField(), QString::fromLatin1(k.cash));
        }
        if (k.refusal) {
            // What the dialog shows is never change due.
            EXPECT_FALSE(d->resultIsChange());
            EXPECT_NE(resultTitle(), trKey("614"));
        }
        d->saveButton()->click();
        if (!k.refusal) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.t.count("sales_invoices") == 1; }, 3000));
            EXPECT_DOUBLE_EQ(c.t.db().queryValue("SELECT cash_amount FROM sales_invoices").get<double>(), k.storedCash);
            continue;
        }
        // Refused before anything is on its way.
        EXPECT_FALSE(c.cart->isSaving());
        QApplication::processEvents();
        EXPECT_EQ(c.t.count("sales_invoices"), 0);
        EXPECT_EQ(c.cart->lineCount(), 1);
        EXPECT_FALSE(c.dialogs.snacks.empty());
        if (c.dialogs.snacks.empty())
            continue;
        EXPECT_EQ(c.dialogs.snacks.back().title, trKey("483"));
        if (QString::fromLatin1(k.refusal) == aboveNet)
            EXPECT_EQ(c.lastMessage(), LocalSalesCartController::cardAboveNetText());
        else
            EXPECT_EQ(c.lastMessage(), trKey(k.refusal));
    }
    Translator::instance().setLanguage("");
}

// Cash typed beside a card amount, refused, then the card amount cleared: the cash field
// goes, and with it the cash. The dialog asks for what the save asks for (the card pays
// in full) and the sale keeps no cash the cashier no longer sees.
TEST(SaleCartPaymentDialog, AHiddenCashFieldCountsAsEmpty)
{
    ShopTexts texts;
    for (const char *lang : {"en", "ar"})
        for (const char *cleared : {"", "0"}) {
            SCOPED_TRACE(std::string(lang) + " card '" + cleared + "'");
            Translator::instance().setLanguage(QString::fromLatin1(lang));
            Counter c;
            c.show(new QWidget);
            c.t.store().setBool("use_custom_keyboard", false);
            c.cart->setTaxEnabled(false);
            c.cart->addToCart(c.item(QByteArray::number(c.tea).constData(), "شاي"), 1, QStringLiteral("كرتون"), 11.50);
            auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
            d->receivedField()->setFocus();
            d->receivedField()->selectAll();
            QTest::keyClicks(d->receivedField(), QStringLiteral("5"));
            d->cashField()->setFocus();
            QTest::keyClicks(d->cashField(), QStringLiteral("3"));
            d->saveButton()->click();
            ASSERT_EQ(c.lastMessage(), trKey("605"));

            d = LocalSalesPaymentDialog::open(c.cart, &c.window);
            d->receivedField()->setFocus();
            d->receivedField()->selectAll();
            QTest::keyClick(d->receivedField(), Qt::Key_Backspace);
            QTest::keyClicks(d->receivedField(), QString::fromLatin1(cleared));
            EXPECT_FALSE(d->cashRow()->isVisibleTo(d));
            EXPECT_TRUE(d->resultIsChange());
            EXPECT_EQ(d->resultLabel()->text(), "0.00");
            d->saveButton()->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.t.count("sales_invoices") == 1; }, 3000));
            EXPECT_DOUBLE_EQ(c.t.db().queryValue("SELECT cash_amount FROM sales_invoices").get<double>(), 0);
        }
    Translator::instance().setLanguage("");
}

// A net of 43.125 is shown and asked for as 43.13: paying that leaves nothing over, a cent
// less is a cent required, and the sale saves with what was shown.
TEST(SaleCartPaymentDialog, TheNetIsPaidToTheCentAsShown)
{
    Counter c;
    c.show(new QWidget);
    c.cart->addToCart(c.item(QByteArray::number(c.tea).constData(), "شاي"), 1, QStringLiteral("كرتون"), 37.5);   // 43.125 with tax
    auto *d = LocalSalesPaymentDialog::open(c.cart, &c.window);
    EXPECT_EQ(d->receivedField()->text(), "43.13");
    struct Case {
        const char *received;
        const char *result;
        bool change;
    };
    d->optionButton("cash_payment")->click();
    for (const Case &k : {Case{"43.13", "0.00", true}, Case{"43.12", "0.01", false}, Case{"50", "6.87", true}}) {
        SCOPED_TRACE(k.received);
        c.cart->receivedAmountController()->setText(QString::fromLatin1(k.received));
        c.cart->update();
        EXPECT_EQ(d->resultLabel()->text(), QString::fromLatin1(k.result));
        EXPECT_EQ(d->resultIsChange(), k.change);
    }
    c.cart->receivedAmountController()->setText("43.13");
    c.cart->update();
    d->close();
    coro::wait(c.cart->saveInvoice());
    EXPECT_NE(c.lastMessage(), trKey("605"));
    EXPECT_EQ(c.t.count("sales_invoices"), 1);
}

// --- cart panel -------------------------------------------------------------------------

TEST(SaleCartPanel, TilesShowTheLinesAndRemoveOnlyTheTappedLine)
{
    Counter c;
    auto *panel = new LocalCustomSalesInvoiceCartSummary;
    c.show(panel);
    EXPECT_TRUE(panel->showsEmptyState());
    EXPECT_FALSE(panel->deleteAllChip()->isVisibleTo(panel));

    c.cart->addToCart(c.item("1", "شاي"), 3, QStringLiteral("حبة"), 2.5, {InvoiceAddonsModel("سكر", 1.25, 1)}, 1.25);
    c.cart->addToCart(c.item("2", "قهوة"), 1, std::nullopt, 4, {InvoiceAddonsModel("هيل", 0, 1)}, 0);
    c.cart->addToCart(c.item("1", "شاي"), 1, QStringLiteral("كرتون"), 20);
    ASSERT_EQ(panel->tiles().size(), 3);
    EXPECT_EQ(panel->badge()->text(), "3");
    LocalCustomSalesCartItemsTile *first = panel->tiles()[0];
    EXPECT_EQ(first->titleText(), "شاي | " + trKey("158") + " حبة");
    EXPECT_TRUE(first->subtitleText().endsWith(trKey("132") + " 2.50"));
    EXPECT_TRUE(first->subtotalText().startsWith("8.75"));
    EXPECT_EQ(first->subtotalTooltip(), trKey("459") + "7.50\n" + trKey("458") + " 1.25");
    EXPECT_TRUE(first->showsAddons());
    // Add-ons costing nothing count as none.
    LocalCustomSalesCartItemsTile *coffee = panel->tiles()[1];
    EXPECT_EQ(coffee->titleText(), "قهوة");
    EXPECT_FALSE(coffee->showsAddons());
    EXPECT_EQ(coffee->subtotalTooltip(), trKey("191") + "4.00");

    // Only the tapped line goes; the same item in another unit stays.
    first->removeButton()->click();
    QTest::qWait(1);
    ASSERT_EQ(panel->tiles().size(), 2);
    EXPECT_EQ(c.cart->cartItems().front().items.itemsId, "2");
    EXPECT_EQ(c.cart->cartItems().back().unit, QStringLiteral("كرتون"));

    // Delete All takes the lines only: the customer chosen and the additional number
    // stay for the lines scanned next.
    c.cart->deliveryNumberController()->setText("55");
    CustomersModel salem;
    salem.id = QString::number(c.salem);
    salem.name = QStringLiteral("Salem Ali");
    c.cart->selectCustomer(salem);
    panel->deleteAllChip()->click();
    EXPECT_TRUE(panel->showsEmptyState());
    EXPECT_EQ(c.dialogs.snacks.back().title, trKey("127"));
    EXPECT_EQ(c.lastMessage(), trKey("128"));
    EXPECT_EQ(panel->additionalNumberField()->text(), "55");
    ASSERT_TRUE(c.cart->selectedCustomer().has_value());
    EXPECT_EQ(c.cart->selectedCustomer()->id, QString::number(c.salem));
    EXPECT_EQ(c.cart->customerNameController()->text(), "Salem Ali");
}

// --- customer picker --------------------------------------------------------------------

TEST(SaleCartCustomerPicker, SearchesByNameOrIdAndChoosesForTheCart)
{
    Counter c;
    c.show(new QWidget);
    auto *picker = LocalCustomSalesCustomerDialog::open(c.cart, &c.window);
    ASSERT_NE(picker, nullptr);
    QTest::qWait(100);
    ASSERT_EQ(picker->rows().size(), 3);
    EXPECT_EQ(LocalCustomSalesCustomerDialog::chipKey("150.0"), "259");   // owed: debit
    EXPECT_EQ(LocalCustomSalesCustomerDialog::chipKey("-40.0"), "260");
    EXPECT_EQ(LocalCustomSalesCustomerDialog::chipKey("0.0"), "");
    EXPECT_NE(picker->rows()[0]->findChild<QLabel *>("chip"), nullptr);
    EXPECT_EQ(picker->rows()[2]->findChild<QLabel *>("chip"), nullptr);
    EXPECT_TRUE(picker->rows()[2]->findChild<QLabel *>("balance")->text().startsWith(trKey("118")));
    EXPECT_TRUE(picker->rows()[2]->findChild<QLabel *>("balance")->text().contains("0.0"));

    picker->searchField()->setText("sALEM");
    ASSERT_EQ(picker->rows().size(), 1);
    picker->searchField()->setText(QString::number(c.huda));
    ASSERT_EQ(picker->rows().size(), 1);
    EXPECT_EQ(picker->rows()[0]->accessibleName(), "هدى");
    picker->searchField()->setText("nobody");
    EXPECT_TRUE(picker->rows().isEmpty());
    picker->searchField()->setText("");
    ASSERT_EQ(picker->rows().size(), 3);

    picker->rows()[0]->click();
    EXPECT_FALSE(picker->isOpen());
    ASSERT_TRUE(c.cart->selectedCustomer());
    EXPECT_EQ(c.cart->customerNameController()->text(), "Salem Ali");

    auto *again = LocalCustomSalesCustomerDialog::open(c.cart, &c.window);
    again->cancelButton()->click();
    EXPECT_EQ(c.cart->customerNameController()->text(), "Salem Ali");
}

// Add Customer opens the add-customer screen for the sale; the customer it hands back is
// the sale's customer, and going back without one changes nothing.
TEST(SaleCartCustomerPicker, AddCustomerTakesTheSavedCustomer)
{
    Counter c;
    c.show(new QWidget);
    QStackedWidget host;
    Router &router = Router::instance();
    router.setHost(&host);
    QVariantMap opened;
    router.addPage(RoutePage{QStringLiteral("/localSalesInvoiceAdd"), [](const QVariantMap &) { return new QLabel; }, {}});
    router.addPage(RoutePage{QStringLiteral("/localCustomersAdd"), [&opened](const QVariantMap &args) {
                                 opened = args;
                                 return new QLabel;
                             }, {}});
    router.push(QStringLiteral("/localSalesInvoiceAdd"));

    auto *picker = LocalCustomSalesCustomerDialog::open(c.cart, &c.window);
    picker->addButton()->click();
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(router.currentRoute(), "/localCustomersAdd");
    EXPECT_EQ(opened.value("fromInvoice"), QVariant(true));
    router.back();
    EXPECT_FALSE(c.cart->selectedCustomer());

    LocalCustomSalesCustomerDialog::addCustomer(c.cart);
    CustomersModel saved;
    saved.id = QStringLiteral("9");
    saved.name = QStringLiteral("نورة");
    router.back(QVariant::fromValue(saved));
    ASSERT_TRUE(c.cart->selectedCustomer());
    EXPECT_EQ(c.cart->customerNameController()->text(), "نورة");
    router.clearPages();
}

// --- barcode mode -----------------------------------------------------------------------

TEST(SaleCartBarcodeMode, FixedPriceScansAddTheFirstPricedUnitAndSelectTheLastLine)
{
    Counter c;
    c.t.store().setBool("use_fixed_price", true);
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    EXPECT_TRUE(mode->showsEmptyState());
    EXPECT_EQ(mode->headerTexts().size(), 4);   // no Operations column

    mode->scanField()->setFocus();
    c.type("6281000000028");
    c.key(Qt::Key_Return);
    // The item's units may still be read on the database worker.
    QTest::qWaitFor([&] { return c.cart->lineCount() == 1; }, 3000);
    ASSERT_EQ(c.cart->lineCount(), 1);
    EXPECT_EQ(c.cart->cartItems()[0].unit, "حبة");     // the can costs 0: the piece is taken
    EXPECT_EQ(c.cart->cartItems()[0].price, 5);
    EXPECT_EQ(mode->selectedIndex(), 0);
    EXPECT_EQ(mode->scanField()->text(), "");

    // The barcode stored with blanks matches; a second scan of the water merges into
    // the first line and the last line stays selected.
    mode->scanField()->setFocus();
    c.type("6281000000011");
    c.key(Qt::Key_Return);
    mode->scanField()->setFocus();
    c.type("6281000000028");
    c.key(Qt::Key_Return);
    QTest::qWaitFor([&] { return c.cart->lineCount() == 2 && c.cart->cartItems()[0].quantity == 2; }, 3000);
    ASSERT_EQ(c.cart->lineCount(), 2);
    EXPECT_EQ(c.cart->cartItems()[0].quantity, 2);
    EXPECT_EQ(mode->selectedIndex(), 1);
    EXPECT_DOUBLE_EQ(c.cart->totalAmount(), 40);

    // Unknown code: a warning naming it, and the field is empty for the next scan; no
    // units: a warning, the field is emptied.
    mode->scanField()->setFocus();
    c.type("999");
    c.key(Qt::Key_Return);
    const QString unknown = trKey("262") + "999" + trKey("261");
    EXPECT_EQ(c.lastMessage(), unknown);
    EXPECT_EQ(mode->scanField()->text(), "");
    c.type("6281000000035");
    c.key(Qt::Key_Return);
    QTest::qWaitFor([&] { return c.lastMessage() != unknown; }, 3000);
    EXPECT_EQ(c.lastMessage(), "الصنف لا يحتوي على وحدات في قاعدة البيانات");
    EXPECT_EQ(mode->scanField()->text(), "");
    EXPECT_EQ(c.cart->lineCount(), 2);
}

TEST(SaleCartBarcodeMode, FixedPriceQuantityKeys)
{
    Counter c;
    c.t.store().setBool("use_fixed_price", true);
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    for (const char *code : {"6281000000011", "6281000000028"}) {
        mode->scanField()->setFocus();
        c.type(code);
        c.key(Qt::Key_Return);
    }
    QTest::qWaitFor([&] { return c.cart->lineCount() == 2; }, 3000);
    ASSERT_EQ(mode->selectedIndex(), 1);
    ASSERT_EQ(QApplication::focusWidget(), mode->cartTable());

    QTest::qWait(60);   // a person types slower than a scanner
    c.key(Qt::Key_0);
    c.key(Qt::Key_Return);
    EXPECT_EQ(c.cart->cartItems()[1].quantity, 1);   // 0 is no quantity: refused,
    EXPECT_EQ(mode->quantityCell(1), "1");             // and the line shows what it charges
    EXPECT_EQ(mode->quantityBuffer(), "");
    QTest::qWait(60);
    c.key(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(mode->quantityBuffer(), "5");
    c.key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(c.cart->cartItems()[1].quantity, 5);
    EXPECT_EQ(mode->quantityBuffer(), "");
    c.key(Qt::Key_Return);                            // nothing typed: nothing happens
    EXPECT_EQ(c.cart->cartItems()[1].quantity, 5);

    c.key(Qt::Key_Down);
    EXPECT_EQ(mode->selectedIndex(), 0);              // from the last line to the first
    c.key(Qt::Key_Up);
    EXPECT_EQ(mode->selectedIndex(), 1);
    c.key(Qt::Key_Delete);
    EXPECT_EQ(c.cart->lineCount(), 1);
    EXPECT_EQ(mode->selectedIndex(), 0);
    c.key(Qt::Key_Escape);
    EXPECT_EQ(mode->selectedIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), mode->scanField());
    c.key(Qt::Key_Down);                              // arrows select again from the scan field
    EXPECT_EQ(mode->selectedIndex(), 0);
    c.key(Qt::Key_Delete);
    EXPECT_EQ(c.cart->lineCount(), 0);
    EXPECT_EQ(mode->selectedIndex(), -1);
    EXPECT_TRUE(mode->showsEmptyState());
}

// A scanner types its code at once while the cart table holds the focus with a line
// selected: the code must land in the cart as a scan, not as a quantity.
TEST(SaleCartBarcodeMode, AScanWhileTheTableHasTheFocusLandsInTheCart)
{
    Counter c;
    c.t.store().setBool("use_fixed_price", true);
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    mode->scanField()->setFocus();
    c.type("6281000000011");
    c.key(Qt::Key_Return);
    // The item's units may still be read on the database worker.
    QTest::qWaitFor([&] { return c.cart->lineCount() == 1; }, 3000);
    ASSERT_EQ(QApplication::focusWidget(), mode->cartTable());
    ASSERT_EQ(mode->selectedIndex(), 0);

    QTest::qWait(60);
    c.type("6281000000028");
    c.key(Qt::Key_Return);
    QTest::qWaitFor([&] { return c.cart->lineCount() == 2; }, 3000);
    ASSERT_EQ(c.cart->lineCount(), 2);
    EXPECT_EQ(c.cart->cartItems()[0].quantity, 1);   // the tea's quantity is untouched
    EXPECT_EQ(c.cart->cartItems()[1].items.itemsId, QString::number(c.water));
    EXPECT_EQ(mode->selectedIndex(), 1);
    EXPECT_EQ(mode->quantityBuffer(), "");
}

TEST(SaleCartBarcodeMode, NormalModeOpensTheDialogAndItsKeysSelectAndRemove)
{
    Counter c;
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    int dialogs = 0;
    QObject::connect(c.screen, &LocalSalesInvoiceAddControllerImp::lineDialogOpened, [&] { ++dialogs; });
    EXPECT_EQ(mode->headerTexts().size(), 5);
    EXPECT_EQ(mode->headerTexts().last(), trKey("252"));

    mode->scanField()->setFocus();
    c.type("6281000000011");
    c.key(Qt::Key_Return);
    // The dialog opens once the item's units and add-ons are read on the database worker.
    QTest::qWaitFor([&] { return dialogs == 1; }, 3000);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(mode->selectedIndex(), -1);             // the cart was empty
    EXPECT_EQ(mode->hintLabel()->text(), trKey("255"));

    c.cart->addToCart(c.item("1", "أ"), 1, std::nullopt, 1);
    c.cart->addToCart(c.item("2", "ب"), 1, std::nullopt, 1);
    c.cart->addToCart(c.item("3", "ج"), 1, std::nullopt, 1);
    mode->scanField()->setFocus();
    c.key(Qt::Key_Down);
    EXPECT_EQ(mode->selectedIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), mode->cartTable());
    c.key(Qt::Key_Up);
    EXPECT_EQ(mode->selectedIndex(), 2);
    c.key(Qt::Key_Return);                            // the edit-line dialog
    QTest::qWaitFor([&] { return dialogs == 2; }, 3000);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(c.cart->lineCount(), 3);
    for (OverlayLayer *layer : OverlayLayer::openLayers(&c.window))
        layer->dismiss();
    mode->cartTable()->setFocus();
    c.key(Qt::Key_Backspace);
    EXPECT_EQ(c.cart->lineCount(), 2);
    EXPECT_EQ(mode->selectedIndex(), 1);
    c.key(Qt::Key_Escape);
    EXPECT_EQ(mode->selectedIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), mode->scanField());

    CustomersModel huda;
    huda.id = QString::number(c.huda);
    huda.name = QStringLiteral("هدى");
    c.cart->selectCustomer(huda);
    mode->deleteAllButton()->click();
    EXPECT_EQ(c.cart->lineCount(), 0);
    EXPECT_EQ(c.lastMessage(), trKey("250"));
    EXPECT_FALSE(mode->deleteAllButton()->isEnabled());
    EXPECT_EQ(mode->customerField()->text(), "هدى");   // the customer stays for the next lines
    ASSERT_TRUE(c.cart->selectedCustomer().has_value());
}

// The table repaints only what a scan changed; what the window shows afterwards must be
// what a full repaint draws.
TEST(SaleCartBarcodeMode, TheWindowAfterScansIsWhatAFullRepaintDraws)
{
    Counter c;
    c.t.store().setBool("use_fixed_price", true);
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    QApplication::processEvents();
    // Lines added, a line merged (the selection moves back and forth), a line removed.
    for (const char *code : {"6281000000028", "6281000000011", "6281000000028", "6281000000011", "6281000000011"}) {
        mode->scanField()->setFocus();
        c.type(code);
        c.key(Qt::Key_Return);
        QApplication::processEvents();
    }
    ASSERT_EQ(c.cart->lineCount(), 2);
    c.cart->removeFromCart(0);
    QApplication::processEvents();
    ASSERT_EQ(c.cart->lineCount(), 1);
    mode->scanField()->setFocus();
    c.type("6281000000028");
    c.key(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(c.cart->lineCount(), 2);

    const QImage shown = c.window.screen()->grabWindow(c.window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage full = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), full.size());
    const QRect table(mode->cartTable()->mapTo(&c.window, QPoint(0, 0)), mode->cartTable()->size());
    EXPECT_EQ(shown.copy(table), full.copy(table));
}

// Once the cart is longer than the table, a scan scrolls it by a line and only the rows
// coming into view are painted; after every scan, merge and arrow key, in both
// directions, the window shows what a full repaint draws.
TEST(SaleCartBarcodeMode, AScrolledCartShowsWhatAFullRepaintDraws)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        Counter c;
        c.t.store().setBool("use_fixed_price", true);
        std::vector<QString> codes;
        for (int i = 0; i < 16; ++i) {
            const QString code = QStringLiteral("62820000000%1").arg(i, 2, 10, QLatin1Char('0'));
            const qint64 item = c.t.addItem(c.t.addCategory(), QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i), code);
            c.t.addUnit(item, "حبة", "Piece", 2 + i, 100);
            codes.push_back(code);
        }
        c.screen->showAllItems();
        ASSERT_TRUE(first_read::wait(*c.screen));
        c.window.setLayoutDirection(direction);
        c.window.resize(900, 520);
        auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
        c.show(mode);
        QApplication::processEvents();
        const auto sameAsFull = [&](const char *step) {
            QApplication::processEvents();
            const QImage shown = c.window.screen()->grabWindow(c.window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage full = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect table(mode->cartTable()->mapTo(&c.window, QPoint(0, 0)), mode->cartTable()->size());
            EXPECT_TRUE(shown.copy(table) == full.copy(table)) << step;
        };
        // The scanned item's units are read on the database worker: each scan is compared
        // once its line is in the cart (a new line, or the merged quantity).
        const auto scan = [&](const QString &code, int lines, int line, qint64 quantity) {
            mode->scanField()->setFocus();
            c.type(code);
            c.key(Qt::Key_Return);
            return QTest::qWaitFor([&] {
                return c.cart->lineCount() == lines && c.cart->cartItems()[line].quantity == quantity;
            }, 10000);
        };
        for (int i = 0; i < int(codes.size()); ++i) {
            ASSERT_TRUE(scan(codes[i], i + 1, i, 1)) << i;
            sameAsFull("a scan");
        }
        ASSERT_EQ(c.cart->lineCount(), 16);
        ASSERT_GT(mode->cartTable()->verticalScrollBar()->value(), 0);   // the table did scroll
        ASSERT_TRUE(scan(codes[3], 16, 3, 2));   // merged into a line out of view
        sameAsFull("a merge");
        for (int i = 0; i < 3; ++i) {
            c.key(Qt::Key_Down);   // from the last line round to the first
            sameAsFull("down");
        }
        for (int i = 0; i < 3; ++i) {
            c.key(Qt::Key_Up);
            sameAsFull("up");
        }
        ASSERT_TRUE(scan(codes[15], 16, 15, 2));
        sameAsFull("a scan after the arrows");
    }
}

// A scan in the moment after the screen opens, while its catalogue is still being read,
// goes into the cart once the catalogue is in instead of being reported unknown.
TEST(SaleCartBarcodeMode, AScanBeforeTheCatalogueIsInWaitsForIt)
{
    Counter c;
    c.t.store().setBool("use_fixed_price", true);
    auto *mode = new LocalCustomSalesInvoiceCartBarcodeMode;
    c.show(mode);
    Registry::instance().remove<LocalSalesInvoiceAddControllerImp>();
    {
        first_read::BusyWorker busy;
        c.screen = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
        mode->scanField()->setFocus();
        c.type("6281000000028");
        c.key(Qt::Key_Return);
        EXPECT_EQ(c.cart->lineCount(), 0);
        EXPECT_EQ(mode->scanField()->text(), "");
    }
    ASSERT_TRUE(first_read::wait(*c.screen));
    ASSERT_EQ(c.cart->lineCount(), 1);
    EXPECT_EQ(c.cart->cartItems()[0].price, 5);
    EXPECT_TRUE(c.dialogs.snacks.empty());   // no "not found"
}
