// The bottom bar's discount shows what the cashier typed; a percent above 100 is refused in
// words and counts as no discount, as the save refuses it.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "support/typed_numbers.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_database.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST(SalesBottomBar, ADiscountAboveAHundredStaysInViewAndIsRefused)
{
    TempDatabase db;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    MyTranslation::install();
    Translator::instance().setLanguage(QStringLiteral("en"));
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    {
        QWidget host;
        auto *bar = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        QLineEdit *discount = bar->discountField();
        discount->setFocus();
        discount->selectAll();
        QTest::keyClicks(discount, "15");
        EXPECT_EQ(cart->discountPercent(), 15);
        EXPECT_TRUE(dialogs.snacks.empty());
        QTest::keyClicks(discount, "0");
        EXPECT_EQ(discount->text(), "150");
        EXPECT_EQ(cart->discountPercentController()->text(), "150");
        EXPECT_EQ(cart->discountPercent(), 0);
        // Told once the keys have settled.
        screen_test::waitUntil([&] { return !dialogs.snacks.empty(); });
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks.back().message, LocalSalesCartController::discountRangeText());
        discount->selectAll();
        QTest::keyClicks(discount, "100");
        EXPECT_EQ(cart->discountPercent(), 100);
        EXPECT_EQ(dialogs.snacks.size(), 1u);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage(QString());
}

// With e-invoicing on, the VAT field takes only a rate the e-invoice states exactly and the
// authority accepts: from 0 to 100 in hundredths. Any other is refused in words as it is
// typed, in the screen's language.
TEST(SalesBottomBar, AVatRateTheEInvoiceCannotStateIsRefusedAtTheField)
{
    TempDatabase db;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    MyTranslation::install();
    ZatcaSettings settings = zatcaSellerSettings();
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        dialogs.snacks.clear();
        QWidget host;
        auto *bar = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        QLineEdit *tax = bar->taxField();
        tax->setFocus();
        const struct {
            const char *typed;
            bool refused;
        } rates[] = {{"14.999", true}, {"0.001", true}, {"150", true}, {"14.99", false}, {"7.5", false}, {"100", false}};
        for (const auto &r : rates) {
            SCOPED_TRACE(r.typed);
            const size_t before = dialogs.snacks.size();
            tax->selectAll();
            QTest::keyClicks(tax, r.typed);
            if (r.refused)
                screen_test::waitUntil([&] { return dialogs.snacks.size() > before; });
            EXPECT_EQ(tax->text(), QString::fromLatin1(r.typed));
            EXPECT_EQ(cart->taxPercentController()->text(), QString::fromLatin1(r.typed));
            ASSERT_EQ(dialogs.snacks.size(), before + (r.refused ? 1 : 0));
            if (r.refused)
                EXPECT_EQ(dialogs.snacks.back().message,
                          QString::fromUtf8(QLatin1String(language) == QLatin1String("en")
                                                ? "The VAT rate must be from 0 to 100 with at most two decimals"
                                                : "نسبة الضريبة يجب أن تكون من 0 إلى 100 بمنزلتين عشريتين على الأكثر"));
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage(QString());
}

// Each text typed into the discount, key by key: the discount the totals apply is the
// percent the text reads as ("12,5" is 12.5 %, never 125); above 100, or no number, it is
// no discount, and the save refuses it in words.
TEST(SalesBottomBar, TheDiscountIsTheTypedNumber)
{
    TempDatabase db;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    MyTranslation::install();
    Translator::instance().setLanguage(QStringLiteral("en"));
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    {
        QWidget host;
        auto *bar = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        for (const typed_numbers::Typed &t : typed_numbers::cases()) {
            SCOPED_TRACE(t.text);
            typed_numbers::typeInto(bar->discountField(), QString::fromUtf8(t.text));
            const bool applies = t.amount && *t.amount <= 100;
            EXPECT_DOUBLE_EQ(cart->discountPercent(), applies ? *t.amount : 0);
            EXPECT_EQ(cart->discountInRange(), applies);
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage(QString());
}

// The three amounts in their own colours and marks: subtotal dark green with a summary,
// tax dark orange with a receipt, net dark blue with payments.
TEST(SalesBottomBar, TheAmountBoxesCarryTheirColoursAndMarks)
{
    TempDatabase db;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Registry::instance().put(std::make_unique<LocalSalesCartController>());
    {
        QWidget host;
        auto *bar = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        struct Box {
            QWidget *box;
            const char *icon;
            QColor colour;
        };
        for (const Box &b : {Box{bar->subtotalBox(), "summary", QColor(0x2E, 0x7D, 0x32)},
                             Box{bar->taxBox(), "receipt", QColor(0xE6, 0x51, 0x00)},
                             Box{bar->netBox(), "payments", QColor(0x15, 0x65, 0xC0)}}) {
            ASSERT_NE(b.box, nullptr) << b.icon;
            EXPECT_EQ(b.box->property("icon").toString(), QString::fromLatin1(b.icon));
            EXPECT_EQ(b.box->property("colour").value<QColor>(), b.colour) << b.icon;
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// Cash or Credit reads to a screen reader as it is drawn and as the sale goes, however
// often either is pressed: the chosen one checked, the other not.
TEST(SalesBottomBar, ThePaymentChoiceReadsAsItIsDrawnAfterRepeatedPresses)
{
    TempDatabase db;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    {
        QWidget host;
        auto *bar = new LocalCustomSalesBottomBarSummary({}, &host);
        host.show();
        const auto checked = [](QWidget *chip) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chip);
            return iface && iface->state().checked;
        };
        struct Press {
            bool credit;
            const char *method;
        };
        for (const Press &p : {Press{true, "deferred"}, Press{true, "deferred"}, Press{false, "cash"}, Press{false, "cash"},
                               Press{true, "deferred"}}) {
            (p.credit ? bar->creditChip() : bar->cashChip())->click();
            QApplication::processEvents();
            SCOPED_TRACE(p.method);
            EXPECT_EQ(cart->selectedPaymentMethod(), p.method);
            EXPECT_EQ(checked(bar->creditChip()), p.credit);
            EXPECT_EQ(checked(bar->cashChip()), !p.credit);
            EXPECT_EQ(bar->creditChip()->isChecked(), p.credit);
            EXPECT_EQ(bar->cashChip()->isChecked(), !p.credit);
        }
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}
