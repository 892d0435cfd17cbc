// Scans at the counter with fixed selling prices off, where each scan opens its item's
// dialog: every scan ends as its item in the cart or a refusal in words, whatever dialog or
// line has the focus, in both languages. A person's keys, on exact key schedules (stamped
// as the window system stamps them), are never a scan: they stay where they were typed.
#include "controller/local_controller/items/item_form_backend.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/built_in_text.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/snackbar_host.h"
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
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

const QString kTea = QStringLiteral("6281100000011");
const QString kCoffee = QStringLiteral("6281100000028");
const QString kWater = QStringLiteral("12345670");
const QString kUnknown = QStringLiteral("9990001112223");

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


// The same shop with Water (12.50 a bottle) under a short code, each case at a fresh screen
// over an empty cart, the selling price typed in the item's dialog or fixed.
class SaleScanTyping : public SaleScanDialogs {
protected:
    void SetUp() override
    {
        SaleScanDialogs::SetUp();
        t.addUnit(t.addItem(t.addCategory("مياه", "Waters"), "ماء", "Water", kWater), "قارورة", "Bottle", 12.5, 50);
    }
    bool reopen(bool fixedPrice = false)
    {
        screen.reset();
        Registry::instance().remove<LocalSalesCartController>();
        dialogs.snacks.clear();
        t.store().setBool("use_fixed_price", fixedPrice);
        return open();
    }
    // The messages a code looked up gives.
    std::vector<QString> codeMessages() const
    {
        std::vector<QString> out;
        for (const RecordingDialogs::Snack &s : dialogs.snacks)
            if (s.message.contains(trKey("261").trimmed()) || s.message == trKey("249") || s.message.contains(kWater))
                out.push_back(s.message);
        return out;
    }
    QLineEdit *scanField() const
    {
        auto *mode = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(screen->barcodeCart());
        return mode ? mode->scanField() : nullptr;
    }
};

// The barcode cart alone has a barcode field.
class SaleScanTypingInTheBarcodeField : public SaleScanTyping {};

// Where a person types.
enum class Field { discount, itemsPrice, itemsQuantity };

struct Typed {
    const char *what;
    Field field;
    QString text;
    int gapMs;        // from press to press
    int holdMs;       // from a key's press to its release
    int enterGapMs;   // Enter's press after the last key's; negative: no Enter
};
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

    // Nothing typed: Arabic Coffee cannot go in, and stays open for the cashier; the scan is
    // told that its Quantity is missing.
    ASSERT_EQ(coffee->state()->priceText(), "12.00");
    keys.scan(kTea);
    EXPECT_EQ(addDialogOf(screen.get(), kCoffee), coffee);
    EXPECT_EQ(OverlayLayer::openLayers(screen.get()).size(), 1);
    EXPECT_EQ(cart()->lineCount(), 1);
    const std::vector<QString> told{builtInText("لم يُضف الباركود %1: أدخل %2 للصنف المفتوح أولاً (أو ألغه) ثم امسح مرة أخرى.",
                                                "Barcode %1 was not added: enter the %2 of the open item first (or cancel it), then scan again.")
                                        .arg(kTea, trKey("59"))};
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

// A person's keys, however quick, however long held, with or without Enter, stay in the
// field they were typed into: nothing is looked up, nothing opens, nothing is said of a
// code. In the item's dialog a typed price and Enter add the line at that price.
TEST_P(SaleScanTyping, APersonsKeysStayWhereTheyWereTyped)
{
    const Typed cases[] = {
        {"40 ms a key, each held 20 ms", Field::discount, "723", 40, 20, 40},
        {"a key every 120 ms held 110 ms", Field::discount, "723", 120, 110, 120},
        {"a key every 100 ms held 130 ms, rolled over", Field::discount, "723", 100, 130, 150},
        {"two keys at a scanner's pace", Field::discount, "72", 10, 1, 10},
        {"a code's digits at 31 ms", Field::discount, kWater, 31, 20, 31},
        {"two digits and Enter 37 ms after", Field::itemsPrice, "45", 5, 1, 37},
        {"three digits at 5 ms, no Enter", Field::itemsQuantity, "723", 5, 1, -1},
        {"three digits at 20 ms held 15 ms, no Enter", Field::itemsQuantity, "723", 20, 15, -1},
        {"thirteen digits at 31 ms, no Enter", Field::itemsQuantity, "1111111111111", 31, 20, -1},
        {"three digits at 5 ms, each held 130 ms, no Enter", Field::itemsQuantity, "723", 5, 130, -1},
    };
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(reopen());
        key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
        LocalAddToCartDialog *d = nullptr;
        QLineEdit *field = nullptr;
        if (c.field == Field::discount) {
            field = screen->bottomBar()->discountField();
            field->setFocus();
            field->selectAll();
        } else {
            keys.scan(kWater);
            d = addDialogOf(screen.get(), kWater);
            ASSERT_NE(d, nullptr);
            if (c.field == Field::itemsPrice) {
                d->padKey("1")->click();
                field = d->priceField();
                ASSERT_NE(field, nullptr);
                QTest::mouseClick(field, Qt::LeftButton);
                for (int i = 0; i < 5; ++i)
                    keys.key(Qt::Key_Backspace);
                ASSERT_EQ(d->state()->priceText(), "");
            }
        }
        keys.wait(600);
        keys.typeHeld(c.text, c.gapMs, c.holdMs, c.enterGapMs);

        switch (c.field) {
        case Field::discount:
            // Whatever the keys set off (an item's units read for its dialog) is in too.
            SqliteService::workerPool().waitForDone();
            QApplication::processEvents();
            EXPECT_EQ(field->text(), c.text);
            EXPECT_EQ(lineDialog(screen.get()), nullptr);
            EXPECT_EQ(cart()->lineCount(), 0);
            break;
        case Field::itemsPrice:
            EXPECT_TRUE(QTest::qWaitFor([&] { return cart()->lineCount() == 1; }, 3000));
            if (cart()->lineCount() != 1)
                break;
            EXPECT_EQ(cart()->cartItems()[0].items.itemsBarcode.value_or(QString()), kWater);
            EXPECT_EQ(cart()->cartItems()[0].quantity, 1);
            EXPECT_DOUBLE_EQ(cart()->cartItems()[0].price, 45);
            break;
        case Field::itemsQuantity:
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->state()->quantityText() == c.text; }, 3000))
                << d->state()->quantityText().toStdString();
            EXPECT_EQ(d->quantityField()->text(), c.text);
            EXPECT_EQ(lineDialog(screen.get()), d);
            break;
        }
        EXPECT_TRUE(codeMessages().empty()) << codeMessages().front().toStdString();
    }
}

// An unknown code is named and leaves the barcode field empty, so the next scan is read
// alone: at a fixed price it lands in the cart, else it opens its item.
TEST_P(SaleScanTypingInTheBarcodeField, AfterAnUnknownCodeTheNextScanIsReadAlone)
{
    for (const bool fixedPrice : {true, false}) {
        SCOPED_TRACE(fixedPrice ? "fixed price" : "price in the dialog");
        ASSERT_TRUE(reopen(fixedPrice));
        QLineEdit *field = scanField();
        ASSERT_NE(field, nullptr);
        key_stream::KeyStream keys(screen.get());
        QTest::mouseClick(field, Qt::LeftButton);
        keys.scan(kUnknown);
        const std::vector<QString> told{trKey("262") + kUnknown + trKey("261")};
        EXPECT_EQ(codeMessages(), told);
        EXPECT_EQ(field->text(), "");
        QTest::mouseClick(field, Qt::LeftButton);
        keys.scan(kWater);
        if (fixedPrice) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return cart()->lineCount() == 1; }, 3000));
            if (cart()->lineCount() != 1)
                break;
            EXPECT_EQ(cart()->cartItems()[0].items.itemsBarcode.value_or(QString()), kWater);
        } else {
            EXPECT_NE(addDialogOf(screen.get(), kWater), nullptr);
        }
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(codeMessages(), told);
    }
}

// A code scanned while the cursor is in Discount % is judged as a scan, as from any other
// field: an unknown one is named, nothing is said of the discount, and the field keeps
// what it held.
TEST_P(SaleScanTyping, AnUnknownCodeScannedInTheDiscountIsNamedAsFromAnyField)
{
    for (const QString held : {QStringLiteral("0"), QStringLiteral("15")}) {
        SCOPED_TRACE(held.toStdString());
        ASSERT_TRUE(reopen());
        key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
        QLineEdit *field = screen->bottomBar()->discountField();
        field->setFocus();
        field->selectAll();
        keys.wait(600);
        keys.type(held, 150);
        ASSERT_EQ(field->text(), held);
        dialogs.snacks.clear();
        keys.scan(kUnknown);
        SqliteService::workerPool().waitForDone();
        QApplication::processEvents();
        const std::vector<QString> told{trKey("262") + kUnknown + trKey("261")};
        EXPECT_EQ(codeMessages(), told);
        for (const RecordingDialogs::Snack &s : dialogs.snacks)
            EXPECT_NE(s.message, LocalSalesCartController::discountRangeText());
        EXPECT_EQ(field->text(), held);
        EXPECT_EQ(lineDialog(screen.get()), nullptr);
    }
}

// An item's units and add-ons answered at once, as when the read is in before the scan's
// handling ends: the item's dialog opens within the scan.
namespace {
struct ChoicesAtOnce : LocalItemFormBackend {
    QCoro::Task<ItemRows<ItemUnit>> units(QString) override
    {
        ItemUnit bottle;
        bottle.unitNameAr = QStringLiteral("قارورة");
        bottle.unitNameEn = QStringLiteral("Bottle");
        bottle.unitPrice = QStringLiteral("12.5");
        bottle.quantity = QStringLiteral("50");
        co_return ItemRows<ItemUnit>{StatusRequest::success, {bottle}};
    }
    QCoro::Task<ItemRows<ItemAddons>> addons(QString) override
    {
        co_return ItemRows<ItemAddons>{StatusRequest::success, {}};
    }
};
} // namespace

// With a line in the cart, a scanned item's dialog that opens within the scan keeps the
// keys typed into it: its quantity takes them, the cart's lines stay as they were.
TEST_P(SaleScanTyping, AQuantityTypedIntoAScannedItemsDialogStaysInIt)
{
    ASSERT_TRUE(reopen());
    key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
    keys.scan(kTea);
    LocalAddToCartDialog *tea = addDialogOf(screen.get(), kTea);
    ASSERT_NE(tea, nullptr);
    tea->padKey("3")->click();
    tea->submitButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineDialog(screen.get()) == nullptr; }, 3000));
    ASSERT_EQ(cart()->lineCount(), 1);

    Registry::instance().remove<LocalAddItemsControllerImp>();
    Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>(std::make_shared<ChoicesAtOnce>()));
    keys.scan(kWater);
    LocalAddToCartDialog *water = lineDialog(screen.get());
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->state()->item().itemsBarcode.value_or(QString()), kWater);
    keys.wait(600);
    keys.type(QStringLiteral("2"), 150);
    EXPECT_TRUE(QTest::qWaitFor([&] { return water->state()->quantityText() == "2"; }, 3000))
        << water->state()->quantityText().toStdString();
    EXPECT_EQ(lineDialog(screen.get()), water);
    ASSERT_EQ(cart()->lineCount(), 1);
    EXPECT_EQ(cart()->cartItems()[0].quantity, 3);
    water->submitButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart()->lineCount() == 2; }, 3000));
    if (cart()->lineCount() == 2) {
        EXPECT_EQ(cart()->cartItems()[0].quantity, 3);
        EXPECT_EQ(cart()->cartItems()[1].items.itemsBarcode.value_or(QString()), kWater);
        EXPECT_EQ(cart()->cartItems()[1].quantity, 2);
    }
}

// A refused discount is told once for what the field holds, never once a key, and goes
// when the field is put right: typed "123456" key by key, then set back to 0, the next
// message (a scan over an open item whose Quantity is empty) shows at once.
TEST_P(SaleScanTyping, ARefusedDiscountIsToldOnceAndWithdrawnWhenMended)
{
    ASSERT_TRUE(reopen());
    auto *bar = new SnackbarHost(screen.get());
    QtDialogs shown(screen.get(), bar);
    Dialogs::install(&shown);
    key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
    QLineEdit *field = screen->bottomBar()->discountField();
    field->setFocus();
    field->selectAll();
    keys.wait(600);
    keys.typeHeld(QStringLiteral("123456"), 80, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->currentMessage() == LocalSalesCartController::discountRangeText(); },
                                2000));
    EXPECT_EQ(bar->pending(), 0);
    for (int i = 0; i < 6; ++i)
        keys.key(Qt::Key_Backspace, {}, 80);
    keys.type(QStringLiteral("0"), 80);
    ASSERT_EQ(field->text(), "0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isShowing(); }, 1000)) << bar->currentMessage().toStdString();
    EXPECT_EQ(bar->pending(), 0);

    keys.scan(kWater);
    ASSERT_NE(addDialogOf(screen.get(), kWater), nullptr);
    keys.scan(kTea);
    const QString next = builtInText("لم يُضف الباركود %1: أدخل %2 للصنف المفتوح أولاً (أو ألغه) ثم امسح مرة أخرى.",
                                     "Barcode %1 was not added: enter the %2 of the open item first (or cancel it), then scan again.")
                             .arg(kTea, trKey("59"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->currentMessage() == next; }, 2500)) << bar->currentMessage().toStdString();
    Dialogs::install(&dialogs);
}

// A refusal told for what a bottom-bar field holds is not told again for the same text when
// a key is typed and taken back before the keys settle: once for "150", however often the
// cashier's finger slips, in VAT % and in Discount %.
TEST_P(SaleScanTyping, ARefusalIsNotToldAgainForTheSameTextAfterAKeyTakenBack)
{
    ASSERT_TRUE(reopen());
    LocalCustomSalesBottomBarSummary *bar = screen->bottomBar();
    const struct {
        const char *name;
        QLineEdit *field;
        QString refusal;
    } fields[] = {{"VAT", bar->taxField(), LocalSalesCartController::taxRateText()},
                  {"discount", bar->discountField(), LocalSalesCartController::discountRangeText()}};
    for (const auto &f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.field, nullptr);
        const auto told = [&] {
            return std::count_if(dialogs.snacks.begin(), dialogs.snacks.end(),
                                 [&](const RecordingDialogs::Snack &s) { return s.message == f.refusal; });
        };
        key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
        f.field->setFocus();
        f.field->selectAll();
        keys.wait(600);
        dialogs.snacks.clear();
        keys.type(QStringLiteral("150"), 120);
        EXPECT_TRUE(QTest::qWaitFor([&] { return told() == 1; }, 2000));
        for (const char *slip : {"5", "."}) {
            keys.type(QString::fromLatin1(slip), 60);
            keys.key(Qt::Key_Backspace, {}, 60);
            ASSERT_EQ(f.field->text(), QStringLiteral("150"));
            EXPECT_FALSE(QTest::qWaitFor([&] { return told() > 1; }, 400)) << "told again after " << slip;
        }
        f.field->clear();
        QApplication::processEvents();
    }
}

namespace {

std::string nameOf(const ::testing::TestParamInfo<std::tuple<const char *, bool>> &info)
{
    return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_barcodeCart" : "_itemPicker");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothViews, SaleScanDialogs,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Bool()), nameOf);
INSTANTIATE_TEST_SUITE_P(BothLanguagesBothViews, SaleScanTyping,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Bool()), nameOf);
INSTANTIATE_TEST_SUITE_P(BothLanguages, SaleScanTypingInTheBarcodeField,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Values(true)), nameOf);
INSTANTIATE_TEST_SUITE_P(BothLanguages, SaleScanInTheBarcodeField,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Values(true)), nameOf);
