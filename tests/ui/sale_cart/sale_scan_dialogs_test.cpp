// Scans at the counter with fixed selling prices off, where each scan opens its item's
// dialog: every scan ends as its item in the cart or a refusal in words, whatever dialog or
// line has the focus, in both languages.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/built_in_text.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/temp_database.h"
#include "support/zatca_support.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

const QString kTea = QStringLiteral("6281100000011");
const QString kCoffee = QStringLiteral("6281100000028");

LocalAddToCartDialog *lineDialog(QWidget *window)
{
    const auto layers = OverlayLayer::openLayers(window);
    return layers.isEmpty() ? nullptr : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
}

// The add-to-cart dialog of the item with that barcode, once it shows.
LocalAddToCartDialog *addDialogOf(QWidget *window, const QString &barcode)
{
    QTest::qWaitFor([&] {
        LocalAddToCartDialog *d = lineDialog(window);
        return d && d->state()->kind() == SalesLineDialogState::Kind::addToCart
               && d->state()->item().itemsBarcode.value_or(QString()) == barcode;
    }, 3000);
    // Whatever else the keys set off is in too.
    SqliteService::workerPool().waitForDone();
    QApplication::processEvents();
    LocalAddToCartDialog *d = lineDialog(window);
    return d && d->state()->kind() == SalesLineDialogState::Kind::addToCart
                   && d->state()->item().itemsBarcode.value_or(QString()) == barcode
               ? d
               : nullptr;
}

// A shop with Cardamom Tea and Arabic Coffee, the sales screen open in one language, in the
// barcode cart or the item picker.
class SaleScanDialogs : public ::testing::TestWithParam<std::tuple<const char *, bool>> {
protected:
    void SetUp() override
    {
        language = QString::fromLatin1(std::get<0>(GetParam()));
        texts = std::make_unique<ZatcaScopedTexts>(language);
        t.env().services().setLang(language);
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        Dialogs::install(&dialogs);
        t.store().setString("id", "1");
        t.store().setBool("use_fixed_price", false);
        const qint64 category = t.addCategory();
        t.addUnit(t.addItem(category, "شاي بالهيل", "Cardamom Tea", kTea), "علبة", "Box", 8.5, 50);
        t.addUnit(t.addItem(category, "قهوة عربية", "Arabic Coffee", kCoffee), "كيس", "Bag", 12, 50);
    }
    void TearDown() override
    {
        screen.reset();
        Registry::instance().clear();
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    bool barcodeCart() const { return std::get<1>(GetParam()); }
    bool open()
    {
        t.store().setBool("use_barcode", barcodeCart());
        screen = std::make_unique<LocalSalesInvoiceAdd>();
        screen->resize(1280, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        return QTest::qWaitForWindowActive(screen.get()) && first_read::waitCatalogue();
    }
    LocalSalesCartController *cart() const { return Registry::instance().find<LocalSalesCartController>(); }
    std::vector<QString> errors() const
    {
        std::vector<QString> out;
        for (const RecordingDialogs::Snack &s : dialogs.snacks)
            if (s.title == trKey("105") || s.title == trKey("123"))
                out.push_back(s.message);
        return out;
    }

    QString language;
    TempDatabase t;
    std::unique_ptr<ZatcaScopedTexts> texts;
    RecordingDialogs dialogs;
    std::unique_ptr<LocalSalesInvoiceAdd> screen;
};

// The barcode cart alone has a barcode field.
class SaleScanInTheBarcodeField : public SaleScanDialogs {};

} // namespace

// The walk: scan Cardamom Tea, quantity 1, Add; click the barcode field; scan Arabic Coffee.
// Its Enter opens Arabic Coffee's dialog, not the edit of the Cardamom Tea line the scan
// selects, and Arabic Coffee lands in the cart.
TEST_P(SaleScanInTheBarcodeField, OpensItsItemNeverTheEditOfALine)
{
    ASSERT_TRUE(open());
    auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen->barcodeCart());
    ASSERT_NE(mode, nullptr);
    key_stream::KeyStream keys(screen.get());
    for (const QString &code : {kTea, kCoffee}) {
        SCOPED_TRACE(code.toStdString());
        QTest::mouseClick(mode->scanField(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), mode->scanField());
        keys.scan(code);
        LocalAddToCartDialog *d = addDialogOf(screen.get(), code);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(OverlayLayer::openLayers(screen.get()).size(), 1);
        d->padKey("1")->click();
        d->submitButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(screen.get()) == nullptr; }, 3000));
    }
    ASSERT_EQ(cart()->lineCount(), 2);
    EXPECT_EQ(cart()->cartItems()[0].items.itemsBarcode.value_or(QString()), kTea);
    EXPECT_EQ(cart()->cartItems()[1].items.itemsBarcode.value_or(QString()), kCoffee);
    EXPECT_EQ(cart()->cartItems()[0].quantity, 1);
    EXPECT_EQ(cart()->cartItems()[1].quantity, 1);
    EXPECT_TRUE(errors().empty());
}

// A scan while an item's dialog is open does not drop that item: with its quantity typed it
// goes into the cart and the scanned item's dialog opens; with nothing typed its Add is
// refused, the dialog stays, and the scan is refused in words.
TEST_P(SaleScanDialogs, AScanWhileAnItemsDialogIsOpenAddsThatItemFirstOrSaysWhyNot)
{
    ASSERT_TRUE(open());
    key_stream::KeyStream keys(screen.get());
    keys.scan(kTea);
    LocalAddToCartDialog *tea = addDialogOf(screen.get(), kTea);
    ASSERT_NE(tea, nullptr);
    tea->padKey("2")->click();
    keys.scan(kCoffee);
    LocalAddToCartDialog *coffee = addDialogOf(screen.get(), kCoffee);
    ASSERT_NE(coffee, nullptr);
    ASSERT_EQ(cart()->lineCount(), 1);
    EXPECT_EQ(cart()->cartItems()[0].items.itemsBarcode.value_or(QString()), kTea);
    EXPECT_EQ(cart()->cartItems()[0].quantity, 2);
    EXPECT_TRUE(errors().empty());

    // Nothing typed: Arabic Coffee cannot go in, and stays open for the cashier.
    keys.scan(kTea);
    EXPECT_EQ(addDialogOf(screen.get(), kCoffee), coffee);
    EXPECT_EQ(OverlayLayer::openLayers(screen.get()).size(), 1);
    EXPECT_EQ(cart()->lineCount(), 1);
    const std::vector<QString> told{trKey("225"),
                                    builtInText("لم يُضف الباركود %1: أكمل الصنف المفتوح أولاً (أضفه أو ألغه) ثم امسح مرة أخرى.",
                                                "Barcode %1 was not added: finish the open item first (add or cancel it), then scan again.")
                                        .arg(kTea)};
    EXPECT_EQ(errors(), told);
    coffee->padKey("1")->click();
    coffee->submitButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(screen.get()) == nullptr; }, 3000));
    ASSERT_EQ(cart()->lineCount(), 2);
    EXPECT_EQ(cart()->cartItems()[1].items.itemsBarcode.value_or(QString()), kCoffee);
}

// A person typing into the search field is no scanner, however quick: three keys rolled
// over at a scanner's pace, then a person's pace and Enter, stay in the field; nothing is
// looked up and nothing is said.
TEST_P(SaleScanDialogs, APersonsRollOverInTheSearchFieldIsNoScan)
{
    ASSERT_TRUE(open());
    QLineEdit *search = screen->searchField();
    ASSERT_TRUE(search && search->isVisible());
    search->setFocus();
    key_stream::KeyStream keys(screen.get());
    keys.wait(600);
    keys.type(QStringLiteral("tea"), 10);
    keys.type(QStringLiteral(" bag"), 150);
    keys.enter(150);
    EXPECT_EQ(search->text(), QStringLiteral("tea bag"));
    EXPECT_EQ(lineDialog(screen.get()), nullptr);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(cart()->lineCount(), 0);
}

namespace {

std::string nameOf(const ::testing::TestParamInfo<std::tuple<const char *, bool>> &info)
{
    return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_barcodeCart" : "_itemPicker");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothViews, SaleScanDialogs,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Bool()), nameOf);
INSTANTIATE_TEST_SUITE_P(BothLanguages, SaleScanInTheBarcodeField,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Values(true)), nameOf);
