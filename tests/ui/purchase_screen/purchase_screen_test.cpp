/*
 * Runs the purchase screen end to end, mostly in barcode mode: keys or scans open the line dialog,
 * saving it puts a line in the cart, and table, totals and stored purchase are checked from there.
 * Tests reach the cart and the item controller through the registry, which the screen has to fill
 * first, and the open dialogs through their presenters. Store switches, language and layout
 * direction are set before a screen is built. Because much of the work finishes in later turns of
 * the event loop, a settle or a bounded wait stands between an action and its check. Registry,
 * recorded dialogs and layout direction outlast a screen, so tests put them back at the end.
 */
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/functions/money.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "widget/general/overlay_layer.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "support/cart_items.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/purchase_screen_kit.h"
#include "support/temp_database.h"
#include "support/typed_numbers.h"
#include "support/zatca_support.h"
#include "widget/general/placeholder_page.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_barcode_mode.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/purchases_invoice/local/local_custom_purchase_bottom_bar_summary.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Sends a text key by key to whatever has the focus. The focus widget is looked up again for each
// key, so if one key moves the focus the rest follow it. The caller has to give some widget the
// focus first; an empty text sends nothing.
void typeAtFocus(const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
}

using purchase_screen_kit::openLineDialog;
using purchase_screen_kit::settle;

} // namespace

// The quantity and the cost of the add-to-cart dialog, typed key by key: the line added
// is the number each text reads as ("12,5" costs 12.50, "١٢" pieces are 12); a text that
// reads as no number is refused with the dialog's message and adds nothing. An edit that
// changes only the quantity keeps the stored cost: 0.125 a piece, 2,000 pieces, 250.00.
TEST(PurchaseScreenTyping, QuantityAndCostAreTheTypedNumbers)
{
    // A person types slower than a scanner: the dialog hears a quick run of keys as a scan.
    constexpr int kPersonsPaceMs = 60;
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    t.addItem(category, "مسمار", "Nail", "6281000000028");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        // QApplication::focusWidget() is null while no window of the application is active, so
        // typing cannot begin until the activation is confirmed.
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        ASSERT_NE(cart, nullptr);
        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen.cartArea();
        // Opens the line dialog by way of the scan field: the code, then Return. The result is
        // null when no dialog came up, so callers assert on it before use.
        auto openDialog = [&] {
            QTest::qWait(600);   // a new code, not the tail of the last one
            area->barcodeField()->setFocus();
            settle();
            typeAtFocus("6281000000028");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return openLineDialog();
        };
        // Each text is tried as a quantity and as a cost. The other field gets a plain number, 3
        // as cost or 2 as quantity, so a refusal can come only from the text under test.
        for (const typed_numbers::Typed &typed : typed_numbers::cases()) {
            const QString text = QString::fromUtf8(typed.text);
            for (const bool quantity : {true, false}) {
                SCOPED_TRACE(std::string(typed.text) + (quantity ? " pieces" : " cost"));
                // A line left from the case before could merge with the new one or be taken for
                // its result.
                cart->clearCart();
                PurchaseLineDialog *dialog = openDialog();
                ASSERT_NE(dialog, nullptr);
                typed_numbers::typeInto(dialog->quantityField(), quantity ? text : QStringLiteral("2"), kPersonsPaceMs);
                typed_numbers::typeInto(dialog->costField(), quantity ? QStringLiteral("3") : text, kPersonsPaceMs);
                // Cleared after the typing and just before the save, so the first message found
                // below belongs to the save.
                dialogs.snacks.clear();
                QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
                settle();
                // A text can be readable as a cost without being a whole count, hence two
                // optionals. The one tested here is the one dereferenced below; the other may be
                // empty.
                const bool reads = quantity ? typed.whole.has_value() : typed.amount.has_value();
                if (!reads) {
                    EXPECT_EQ(cart->lineCount(), 0);
                    ASSERT_FALSE(dialogs.snacks.empty());
                    EXPECT_EQ(dialogs.snacks.front().message, trKey("225"));
                    // A refused save leaves the dialog open, so it is closed by hand before the
                    // next case scans again.
                    PurchaseLineDialogPresenter::current()->closeOpenDialog();
                    settle();
                    continue;
                }
                ASSERT_EQ(cart->lineCount(), 1);
                EXPECT_EQ(cart->cartItems()[0].quantity, quantity ? *typed.whole : 2);
                EXPECT_DOUBLE_EQ(cart->cartItems()[0].price, quantity ? 3 : *typed.amount);
            }
        }

        cart->clearCart();
        PurchaseLineDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        typed_numbers::typeInto(dialog->quantityField(), QStringLiteral("1"), kPersonsPaceMs);
        typed_numbers::typeInto(dialog->costField(), QStringLiteral("0.125"), kPersonsPaceMs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(cart->lineCount(), 1);
        // The 0 is the line's position in the cart, which holds just the line added above.
        PurchaseLineDialogPresenter::current()->openEditLine(&screen, 0);
        settle();
        PurchaseLineDialog *edit = openLineDialog();
        ASSERT_NE(edit, nullptr);
        // The field has to show all three decimals. Were the cost rounded to 0.13 on opening,
        // saving would write 0.13 back and 2,000 pieces would come to 260.00 instead of 250.00.
        EXPECT_EQ(edit->costField()->text(), "0.125");
        // The comma is read by its place: "2,000" is two thousand as a quantity, while "12,5" is a
        // cost of 12.50.
        typed_numbers::typeInto(edit->quantityField(), QStringLiteral("2,000"), kPersonsPaceMs);
        QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(cart->lineCount(), 1);
        EXPECT_EQ(cart->cartItems()[0].quantity, 2000);
        EXPECT_DOUBLE_EQ(cart->cartItems()[0].price, 0.125);
        EXPECT_EQ(money_round::text(cart->cartItems()[0].price * cart->cartItems()[0].quantity), "250.00");
    }
    // Runs once the block above has destroyed the screen, which works with the controllers held in
    // the registry. The recording dialogs are a local whose address was installed, so that is
    // taken back too.
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// A scanner fires while the scan field, a percent field of the bottom bar, the supplier
// field or the lines table has the keyboard: each time the item's add-to-cart dialog
// opens, the field keeps what it held, and the line lands in the cart.
TEST(PurchaseScreenScan, ScansLandInTheCartFromAnyFocusedField)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    t.addUnit(tea, "حبة", "Piece", 1, 0);
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_TRUE(screen.barcodeMode());
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        ASSERT_NE(cart, nullptr);
        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen.cartArea();

        struct Target {
            const char *name;
            QWidget *widget;
        };
        // The table is a different case from the text fields: as an item view it has its own use
        // for typed characters, searching its rows, and must not swallow the code that way.
        const std::vector<Target> targets = {
            {"scan field", area->barcodeField()},
            {"discount field", screen.bottomBar()->discountField()},
            {"supplier field", area->supplierField()},
            {"lines table", area->table()},
        };
        // Item, unit and cost are the same in each round, so the scans merge into one line that
        // grows by 2: 2, 4, 6, 8.
        int expectedQuantity = 0;
        for (const Target &target : targets) {
            SCOPED_TRACE(target.name);
            QTest::qWait(600);   // a new code, not the tail of the last one
            target.widget->setFocus();
            settle();
            // Null for the lines table, which is no line edit and has no text to compare. For a
            // field, the text is noted after the focus has settled and before the first scanned
            // key.
            auto *field = qobject_cast<QLineEdit *>(target.widget);
            const QString before = field ? field->text() : QString();
            typeAtFocus("6281000000011");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            PurchaseLineDialog *dialog = openLineDialog();
            ASSERT_NE(dialog, nullptr);
            if (field)
                EXPECT_EQ(field->text(), before);
            ASSERT_NE(dialog->unitChooser(), nullptr);
            EXPECT_EQ(dialog->unitChooser()->currentText(), "كرتون");   // the first unit, in Arabic
            // The screen's listener rests while the line dialog is open. The check at the end of
            // the round asks for it back, as the next scan depends on it.
            EXPECT_FALSE(Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>()->barcodeListenerActive());
            dialog->quantityField()->setText("2");
            dialog->costField()->setText("12.5");
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            settle();
            expectedQuantity += 2;
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, expectedQuantity);
            // Column 1 holds the quantity. It is read from the cell as well as from the cart, so a
            // table that missed a merge is noticed.
            EXPECT_EQ(area->table()->item(0, 1)->text(), QString::number(expectedQuantity));
            EXPECT_TRUE(Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>()->barcodeListenerActive());
        }

        // A screen reader hears the totals that are painted, not those of the first line.
        int boxes = 0;
        for (const char *name : {"subtotalBox", "taxBox", "netBox"})
            if (auto *box = screen.bottomBar()->findChild<QWidget *>(QString::fromLatin1(name))) {
                ++boxes;
                // The painted amount is the text of a child label, while the accessible name is a
                // separate string on the box. The two can drift apart, so the name must end in
                // exactly the painted text.
                const QString painted = box->findChild<QLabel *>(QStringLiteral("amountValue"))->text();
                EXPECT_TRUE(box->accessibleName().endsWith(painted)) << name << ": " << box->accessibleName().toStdString()
                                                                     << " / " << painted.toStdString();
            }
        EXPECT_GE(boxes, 2);

        // An unknown code typed into the scan field stays there to be corrected.
        QTest::qWait(600);
        area->barcodeField()->setFocus();
        // setText sends no key events, so the code reaches the screen through the field and its
        // Return key, not as a run of keys.
        area->barcodeField()->setText("999");
        QTest::keyClick(area->barcodeField(), Qt::Key_Return);
        EXPECT_EQ(area->barcodeField()->text(), "999");
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, trKey("249"));
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// From the screen to the stored purchase: Continue, Credit without a supplier is refused,
// the supplier picked, Save stores it and the saved-invoice dialog shows.
TEST(PurchaseScreenScan, ContinueCreditAndSave)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    const qint64 supplier = t.addSupplier("مؤسسة النور", 0);
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        EXPECT_EQ(screen.bottomBar()->continueButton(), nullptr);   // empty cart: no Continue
        // 4 × 25 = 100 and the net is 115.00, so the figure carries 15 % on top. One piece more
        // makes 125 and 143.75.
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 4, std::nullopt, 25);
        settle();
        // The button exists only while the cart has lines, so it is asked for again here rather
        // than kept in a variable from before.
        ASSERT_NE(screen.bottomBar()->continueButton(), nullptr);
        EXPECT_EQ(screen.bottomBar()->netLabel()->text(), "115.00");
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 1, std::nullopt, 25);   // the figures follow
        settle();
        EXPECT_EQ(screen.bottomBar()->netLabel()->text(), "143.75");
        cart->editLine(0, 4, 25);
        settle();

        InvoiceDialogCard *options = screen.showInvoiceOptionsDialog(&screen);
        ASSERT_NE(options, nullptr);
        // The card's controls are found by object name, so "creditTile" and "save" have to keep
        // their names for this test to reach them.
        QTest::mouseClick(options->findChild<QPushButton *>("creditTile"), Qt::LeftButton);
        // The tile speaks of credit, but the value the cart holds for it is "deferred".
        EXPECT_EQ(cart->selectedPaymentMethod(), "deferred");
        QTest::mouseClick(options->findChild<QPushButton *>("save"), Qt::LeftButton);
        settle();
        // The refusal is checked in the database: no invoice row was written, whatever the screen
        // says.
        EXPECT_EQ(t.count("purchases_invoices"), 0);

        // The picker's rows arrive after it opens, so they are awaited for up to 50 settles before
        // the count is asserted.
        auto *picker = LocalCustomPurchasesSupplierDialog::openFor(&screen, cart);
        for (int i = 0; i < 50 && picker->rows().isEmpty(); ++i)
            settle();
        ASSERT_EQ(picker->rows().size(), 1);
        QTest::mouseClick(picker->rows().front(), Qt::LeftButton);
        settle();
        EXPECT_EQ(screen.cartArea()->supplierField()->text(), "مؤسسة النور");

        // The credit tile is not clicked this time. The save relies on the payment method the cart
        // kept from the first attempt; what has changed is the supplier.
        options = screen.showInvoiceOptionsDialog(&screen);
        QTest::mouseClick(options->findChild<QPushButton *>("save"), Qt::LeftButton);
        // Saving ends some turns of the event loop later. The loop stops when the row is in the
        // table, and the extra settle after it lets the emptied cart and the saved dialog follow.
        for (int i = 0; i < 50 && t.count("purchases_invoices") == 0; ++i)
            settle();
        settle();
        EXPECT_EQ(t.count("purchases_invoices"), 1);
        // The supplier started with a balance of 0, so the balance now equals the net of the one
        // credit purchase: 4 × 25 with 15 % is 115.
        EXPECT_DOUBLE_EQ(sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier WHERE id = ?", {supplier})), 115);
        EXPECT_EQ(cart->lineCount(), 0);
        EXPECT_TRUE(screen.cartArea()->supplierField()->text().isEmpty());
        // The cast is needed to reach last, which belongs to the concrete presenter. It may be
        // null, so it is tested before isOpen is called.
        auto *saved = dynamic_cast<PurchaseSavedDialogs *>(PurchaseSuccessPresenter::current());
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->last && saved->last->isOpen());
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The screen in both languages, as pictures for a person to look at (MORVITH_SHOTS names
// the folder).
TEST(PurchaseScreenPictures, BothLanguages)
{
    // An unset variable and an empty one are treated alike: the test is skipped and no pictures
    // are written.
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        const bool ar = code == QLatin1String("ar");
        // Database, texts, service language and direction are set up anew for each language and
        // before a screen is built, so no picture mixes two languages.
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        ZatcaScopedTexts texts(code);
        t.env().services().setLang(code);
        QApplication::setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        t.store().setString("id", "1");
        t.store().setBool("show_images", true);
        const qint64 category = t.addCategory("مشروبات", "Drinks");
        const qint64 tea = t.addItem(category, "شاي أخضر", "Green Tea", "6281000000011");
        t.addUnit(tea, "كرتون", "Carton", 30, 10);
        t.addUnit(tea, "حبة", "Piece", 1, 0);
        const qint64 water = t.addItem(category, "مياه معدنية", "Mineral Water", "6281000000035");
        QImage photo(160, 120, QImage::Format_RGB32);
        // A plain green picture serves as the item's photo. It is saved in the output folder,
        // where it stays beside the pictures, and the second language writes it again under the
        // same name.
        photo.fill(QColor(0x2E, 0x7D, 0x32));
        const QString photoPath = dir + "/purchase_item_photo.png";
        photo.save(photoPath);
        t.db().execute("UPDATE items SET image = ? WHERE id = ?", {photoPath.toStdString(), tea});
        // One supplier has a positive balance and the other a negative one, so the picture of the
        // picker shows both signs.
        t.addSupplier(ar ? "مؤسسة النور" : "Al Noor Trading", 1200);
        t.addSupplier(ar ? "شركة الماء" : "Water Co", -250.5);
        for (const bool barcode : {true, false}) {
            // Set before the screen is constructed, as the mode must be known when the cart view
            // is built. Each pass has a screen of its own.
            t.store().setBool("use_barcode", barcode);
            LocalPurchasesInvoiceAdd screen;
            screen.resize(1366, 820);
            screen.show();
            settle();
            auto *cart = Registry::instance().find<LocalPurchasesCartController>();
            cart->addToCart(cartItem(tea, "شاي أخضر", "Green Tea"), 3, ar ? "كرتون" : "Carton", 28.5);
            cart->addToCart(cartItem(tea, "شاي أخضر", "Green Tea"), 12, ar ? "حبة" : "Piece", 1.25);
            cart->addToCart(cartItem(water, "مياه معدنية", "Mineral Water"), 48, std::nullopt, 0.75);
            settle();
            const QString mode = barcode ? "barcode" : "grid";
            screen.grab().save(dir + "/purchase_" + mode + "_" + code + ".png");
            // The narrow window and the dialogs are pictured over the barcode screen only; the
            // grid mode ends after its single picture.
            if (!barcode)
                continue;
            screen.resize(820, 700);
            settle();
            screen.grab().save(dir + "/purchase_narrow_" + code + ".png");
            // The full size is restored before the dialogs are drawn, so that they are pictured
            // over the wide layout.
            screen.resize(1366, 820);
            Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>()->showAddToCartDialog(
                &screen, cartItem(tea, "شاي أخضر", "Green Tea"));
            settle();
            screen.grab().save(dir + "/purchase_add_line_" + code + ".png");
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
            auto *picker = LocalCustomPurchasesSupplierDialog::openFor(&screen, cart);
            for (int i = 0; i < 20 && picker->rows().isEmpty(); ++i)
                settle();
            screen.grab().save(dir + "/purchase_supplier_" + code + ".png");
            picker->close();
            settle();
            InvoiceDialogCard *options = screen.showInvoiceOptionsDialog(&screen);
            settle();
            screen.grab().save(dir + "/purchase_options_" + code + ".png");
            options->close();
            settle();
            // No purchase is stored here. The notice is filled in by hand and handed to the
            // presenter, which is enough to show the dialog.
            SavedPurchaseNotice notice{.invoiceNumber = "17", .paymentMethod = "deferred", .finalAmount = 143.75};
            PurchaseSuccessPresenter::current()->show(cart, notice);
            settle();
            screen.grab().save(dir + "/purchase_saved_" + code + ".png");
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    // The layout direction belongs to the whole application and would carry over into the tests
    // that run after this one.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The keys of the barcode cart on three lines: Down from no selection takes the first,
// Up the last, both wrap; Delete removes the selected line and keeps a selection; Escape
// goes back to the scan field. With "use_barcode" off, a search that finds nothing
// offers Add New Item and a category chip shows that category.
TEST(PurchaseScreenScan, CartKeysAndItemList)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", true);
    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    const qint64 food = t.addCategory("أغذية", "Food");
    const qint64 tea = t.addItem(drinks, "شاي", "Tea", "111");
    const qint64 rice = t.addItem(food, "أرز", "Rice", "222");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        auto *area = screen.cartArea();
        // One item with three units gives three lines; with equal units the adds would merge into
        // one.
        for (const char *unit : {"كرتون", "حبة", "كيس"})
            cart->addToCart(cartItem(tea, "شاي", "Tea"), 1, QString::fromUtf8(unit), 2);
        struct Step {
            int key;
            int selected;
            int lines;
        };
        // Traced: no selection, Down gives 0; Up wraps to 2; Down wraps to 0; Up gives 2 again.
        // Delete there leaves two lines and selects the new last one, 1. Up gives 0, and Up again
        // wraps to 1. Escape drops the selection to -1, so the Delete after it finds no line to
        // remove and the count stays 2.
        const std::vector<Step> steps = {{Qt::Key_Down, 0, 3},  {Qt::Key_Up, 2, 3},   {Qt::Key_Down, 0, 3},
                                         {Qt::Key_Up, 2, 3},    {Qt::Key_Delete, 1, 2}, {Qt::Key_Up, 0, 2},
                                         {Qt::Key_Up, 1, 2},    {Qt::Key_Escape, -1, 2}, {Qt::Key_Delete, -1, 2}};
        for (const Step &step : steps) {
            SCOPED_TRACE(step.key);
            area->handleKey(step.key);
            EXPECT_EQ(area->selectedIndex(), step.selected);
            EXPECT_EQ(cart->lineCount(), step.lines);
        }
        // The steps call handleKey directly and send no key events, so the focus in the scan field
        // comes from the handling of Escape.
        EXPECT_EQ(QApplication::focusWidget(), area->barcodeField());
        cart->clearCart();
        // False tells the caller that the key was not used: an empty cart has no line to select.
        EXPECT_FALSE(area->handleKey(Qt::Key_Down));
        EXPECT_FALSE(area->deleteAllButton()->isEnabled());
    }
    // Changed only after the first screen is gone; the screen built next comes up with the item
    // grid.
    t.store().setBool("use_barcode", false);
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        ASSERT_FALSE(screen.barcodeMode());
        EXPECT_EQ(screen.itemList()->model()->rowCount(), 2);
        // No item has "zzz" in its name or code, so the offer to add one takes the place of the
        // list. Clearing the field has to bring both items back before the chips are tried.
        screen.searchField()->setText("zzz");
        settle();
        EXPECT_TRUE(screen.noMatchBox()->isVisible());
        EXPECT_FALSE(screen.itemList()->isVisible());
        screen.searchField()->clear();
        settle();
        // findChildren gives the chips in child order, so the index below depends on the order in
        // which they were put in the row. Index 2 leaves only rice, the single item in Food.
        const QList<QPushButton *> chips = screen.categoryChips()->findChildren<QPushButton *>();
        ASSERT_EQ(chips.size(), 3);   // All, Drinks, Food (in the interface language)
        QTest::mouseClick(chips[2], Qt::LeftButton);
        settle();
        ASSERT_EQ(screen.itemList()->model()->rowCount(), 1);
        EXPECT_EQ(screen.itemList()->itemsModel()->itemAt(0)->itemsId, QString::number(rice));
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The screen opens without reading its catalogue on the interface thread: a category
// picked meanwhile keeps its list, and a scan made before the catalogue is in opens its
// item's dialog once it is, rather than saying the code is unknown.
TEST(PurchaseScreenScan, TheCatalogueIsReadOnTheDatabaseWorker)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", true);
    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    const qint64 food = t.addCategory("أغذية", "Food");
    const qint64 tea = t.addItem(drinks, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    const qint64 rice = t.addItem(food, "أرز", "Rice", "222");
    {
        // Keeps the database worker occupied, so the read the screen asks for has to queue. It is
        // made before the screen, or the read could be over before the loading state is looked at.
        auto busy = std::make_unique<first_read::BusyWorker>();
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        // Handles what is pending and returns. Waiting for the read here would be in vain, since
        // the worker is held until busy is reset.
        QApplication::processEvents();
        auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
        ASSERT_NE(picker, nullptr);
        // The screen is already up while the controller reports loading. Both lists are empty
        // because nothing has been delivered yet, not because the shop has no items.
        EXPECT_TRUE(picker->readingCatalogue());
        EXPECT_EQ(picker->statusRequest(), StatusRequest::loading);
        EXPECT_TRUE(picker->allItems().empty());
        EXPECT_TRUE(picker->categories().empty());
        screen.cartArea()->barcodeField()->setFocus();
        screen.cartArea()->barcodeField()->setText("6281000000011");
        QTest::keyClick(screen.cartArea()->barcodeField(), Qt::Key_Return);
        // The code cannot be looked up yet, so no dialog opens. The scan has to be remembered, and
        // the empty list of messages further down shows that it was not reported as unknown
        // either.
        EXPECT_EQ(openLineDialog(), nullptr);
        // Index 2 is Food because 0 stands for all items. categories() holds only the two stored
        // ones, so the selected index can equal its size.
        picker->changeCategories(2, QString::number(food));
        // Releases the worker. Only from here can the read finish, and the wait below sees it
        // through.
        busy.reset();
        ASSERT_TRUE(first_read::wait(*picker));
        settle();
        EXPECT_TRUE(dialogs.snacks.empty());
        PurchaseLineDialog *dialog = openLineDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel *>("itemName")->text(), "شاي");
        ASSERT_NE(dialog->unitChooser(), nullptr);
        EXPECT_EQ(dialog->unitChooser()->currentText(), "كرتون");
        PurchaseLineDialogPresenter::current()->closeOpenDialog();
        EXPECT_EQ(picker->allItems().size(), 2u);
        EXPECT_EQ(picker->categories().size(), 2u);
        EXPECT_EQ(picker->statusRequest(), StatusRequest::success);
        // The arriving catalogue must not reset the choice made meanwhile: the index stays 2 and
        // the list shows one of the two items read. The remembered scan still found tea, which
        // that category does not show.
        EXPECT_EQ(picker->selectedCategoryIndex(), 2);
        ASSERT_EQ(picker->shownItems().size(), 1u);
        EXPECT_EQ(picker->shownItems()[0].itemsId, QString::number(rice));
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The lines table repaints only the rows a scan added; what the window shows afterwards
// must be what a full repaint draws.
TEST(PurchaseScreenScan, TheWindowAfterScansIsWhatAFullRepaintDraws)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addItem(category, "سكر", "Sugar with a name long enough to widen its column", "6281000000028");
    t.addItem(category, "رز", "Rice", "6281000000035");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        ASSERT_NE(cart, nullptr);
        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen.cartArea();
        // Scans a code, sets the cost and saves with Return; the quantity stays at the dialog's
        // own 1. A failed ASSERT leaves only the lambda, so the line counts checked by the test
        // matter as well.
        const auto scan = [&](const char *code, const char *cost) {
            QTest::qWait(600);
            area->barcodeField()->setFocus();
            typeAtFocus(code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            PurchaseLineDialog *dialog = openLineDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->costField()->setText(cost);
            QTest::keyClick(dialog->costField(), Qt::Key_Return);
            settle();
        };
        // Lines added, a line merged into (its figures change), a wider cost, a line removed.
        for (const auto &[code, cost] : std::vector<std::pair<const char *, const char *>>{
                 {"6281000000011", "2"}, {"6281000000028", "3"}, {"6281000000011", "2"}, {"6281000000035", "12345.75"}})
            scan(code, cost);
        ASSERT_EQ(cart->lineCount(), 3);
        cart->removeLine(0);
        settle();
        scan("6281000000011", "4");
        ASSERT_EQ(cart->lineCount(), 3);

        // grabWindow reads the pixels the window shows, with any area that was not repainted,
        // whereas grab() has the widgets draw themselves afresh. Both are brought to one format so
        // that only the colours are compared.
        const QImage shown = screen.screen()->grabWindow(screen.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), full.size());
        // Only the table is compared, its rectangle mapped to the window's coordinates.
        // Differences elsewhere, a blinking text cursor for instance, do not count.
        const QRect table(area->table()->mapTo(&screen, QPoint(0, 0)), area->table()->size());
        EXPECT_EQ(shown.copy(table), full.copy(table));
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// Each line's operations cell: a click on its edit half opens that line's edit dialog, on
// the other half removes that line; in Arabic the two halves swap sides.
TEST(PurchaseScreenScan, OperationsCellEditsOrRemovesItsLine)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QApplication::setLayoutDirection(direction);
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        t.store().setBool("use_barcode", true);
        const qint64 category = t.addCategory();
        const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
        const qint64 rice = t.addItem(category, "أرز", "Rice", "222");
        {
            LocalPurchasesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            settle();
            auto *cart = Registry::instance().find<LocalPurchasesCartController>();
            cart->addToCart(cartItem(tea, "شاي", "Tea"), 3, std::nullopt, 2);
            cart->addToCart(cartItem(rice, "أرز", "Rice"), 5, std::nullopt, 4);
            settle();
            QTableWidget *table = screen.cartArea()->table();
            // Gives a point in the middle of one half of the operations cell, column 4. Edit lies
            // left in left-to-right and right in right-to-left, removal on the other side. For a
            // cell from x = 400 with width 100 the left point is 425 and the right one 474, as
            // QRect::right() is 499.
            const auto half = [&](int row, bool edit) {
                const QRect cell = table->visualRect(table->model()->index(row, 4));
                const bool left = (direction == Qt::LeftToRight) == edit;
                return QPoint(left ? cell.left() + cell.width() / 4 : cell.right() - cell.width() / 4, cell.center().y());
            };
            // The click goes to the viewport because visualRect answers in its coordinates. Row 1
            // is rice, so the dialog must show 5 and 4.00.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, half(1, true));
            settle();
            PurchaseLineDialog *dialog = openLineDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->quantityField()->text(), "5");
            EXPECT_EQ(dialog->costField()->text(), "4.00");
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
            // Opening the dialog and closing it without saving must leave both lines in place.
            EXPECT_EQ(cart->lineCount(), 2);

            // Row 0 is tea. Rice has to be what remains, in the cart and in the table alike.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, half(0, false));
            settle();
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].items.itemsId, QString::number(rice));
            EXPECT_EQ(table->rowCount(), 1);
        }
        // Cleared in each round, so the screen for the next direction does not meet controllers
        // left from this one.
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The add-to-cart dialog is kept between scans; each scan shows the scanned item as a new
// dialog would: its name and units, quantity 1, an empty cost, whatever was typed before.
TEST(PurchaseScreenScan, EachScanShowsTheScannedItemsOwnValues)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    t.addUnit(tea, "حبة", "Piece", 1, 0);
    t.addItem(category, "مياه", "Water", "6281000000028");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        LocalCustomPurchasesInvoiceCartBarcodeMode *area = screen.cartArea();
        // Scans a code and returns the dialog that is open afterwards, or null. The last settle
        // comes after Return, so focus and fields are in place when the caller reads them.
        const auto scan = [&](const char *code) {
            QTest::qWait(600);
            area->barcodeField()->setFocus();
            settle();
            typeAtFocus(code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            return openLineDialog();
        };
        const auto nameOf = [](PurchaseLineDialog *d) { return d->findChild<QLabel *>("itemName")->text(); };

        PurchaseLineDialog *dialog = scan("6281000000011");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->unitChooser(), nullptr);
        // Unit, quantity and cost are all moved away from their defaults and then dropped with
        // Escape. If any of them turns up after a later scan, it is a leftover in the kept dialog.
        dialog->unitChooser()->setCurrentIndex(1);
        dialog->quantityField()->setText("3");
        dialog->costField()->setText("9");
        QTest::keyClick(dialog, Qt::Key_Escape);
        settle();
        EXPECT_EQ(openLineDialog(), nullptr);
        EXPECT_EQ(cart->lineCount(), 0);

        dialog = scan("6281000000028");
        ASSERT_NE(dialog, nullptr);
        // Water has no units, so the chooser must be gone although the scan before had one. The
        // line saved from here then carries no unit.
        EXPECT_EQ(dialog->unitChooser(), nullptr);
        EXPECT_EQ(nameOf(dialog), "مياه");
        EXPECT_EQ(dialog->quantityField()->text(), "1");
        EXPECT_TRUE(dialog->costField()->text().isEmpty());
        // An empty cost gives a total of 0.00, not the 27 that 3 × 9 would have left from the
        // cancelled tea.
        EXPECT_EQ(dialog->totalLabel()->text(), trKey("103") + "0.00");
        EXPECT_EQ(QApplication::focusWidget(), dialog->quantityField());
        dialog->costField()->setText("2");
        QTest::keyClick(dialog->costField(), Qt::Key_Return);
        settle();
        ASSERT_EQ(cart->lineCount(), 1);
        EXPECT_FALSE(cart->cartItems()[0].unit.has_value());

        dialog = scan("6281000000011");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(nameOf(dialog), "شاي");
        ASSERT_NE(dialog->unitChooser(), nullptr);
        // The chooser has to come back after an item without units, filled with tea's two and
        // standing on the first, not on the index 1 picked earlier.
        EXPECT_TRUE(dialog->unitChooser()->isVisible());
        EXPECT_EQ(dialog->unitChooser()->count(), 2);
        EXPECT_EQ(dialog->unitChooser()->currentText(), "كرتون");
        EXPECT_EQ(dialog->quantityField()->text(), "1");
        EXPECT_TRUE(dialog->costField()->text().isEmpty());
        dialog->costField()->setText("30");
        QTest::keyClick(dialog->costField(), Qt::Key_Return);
        settle();
        ASSERT_EQ(cart->lineCount(), 2);
        EXPECT_EQ(cart->cartItems()[1].unit.value_or(QString()), "كرتون");
        EXPECT_EQ(cart->cartItems()[1].quantity, 1);
        EXPECT_TRUE(Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>()->barcodeListenerActive());
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The figure columns are as wide as a column fitted to its contents: they grow for a
// wide figure and shrink back when its line goes.
TEST(PurchaseScreenScan, FigureColumnsFitTheirWidestCell)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    const qint64 rice = t.addItem(category, "أرز", "Rice", "222");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        QTableWidget *table = screen.cartArea()->table();
        QHeaderView *header = table->horizontalHeader();
        // Compares the widths of columns 1 to 3 with Qt's own fit. Fitting overwrites the width,
        // so the width found is noted first and put back afterwards; otherwise a check would
        // itself correct a wrong width and hide it from the checks that follow.
        const auto expectFitted = [&] {
            for (int c = 1; c <= 3; ++c) {
                SCOPED_TRACE(c);
                const int shown = header->sectionSize(c);
                table->resizeColumnToContents(c);   // Qt's own fitting, for comparison
                EXPECT_EQ(shown, header->sectionSize(c));
                header->resizeSection(c, shown);
            }
        };
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 2, std::nullopt, 3);
        settle();
        expectFitted();
        // The width of column 3 while the table holds only the short figures of 2 pieces at 3.
        const int narrow = header->sectionSize(3);
        // A quantity of six digits and a cost of 98765.25 need more room than the first line's
        // figures.
        cart->addToCart(cartItem(rice, "أرز", "Rice"), 123456, std::nullopt, 98765.25);
        settle();
        expectFitted();
        EXPECT_GT(header->sectionSize(3), narrow);
        cart->removeLine(1);
        settle();
        expectFitted();
        // With the wide line gone the column must return to exactly its earlier width; one that
        // could only grow would fail here.
        EXPECT_EQ(header->sectionSize(3), narrow);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The selected line is highlighted and scrolled into view in both directions.
TEST(PurchaseScreenScan, TheSelectedLineIsInView)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QApplication::setLayoutDirection(direction);
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        t.store().setBool("use_barcode", true);
        const qint64 category = t.addCategory();
        const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
        {
            LocalPurchasesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            settle();
            auto *cart = Registry::instance().find<LocalPurchasesCartController>();
            // Each line gets its own unit, "0" to "29", because equal ones would merge into one
            // line. Thirty rows put distance between the first and the last.
            for (int i = 0; i < 30; ++i)
                cart->addToCart(cartItem(tea, "شاي", "Tea"), 1, QString::number(i), 2);
            settle();
            QTableWidget *table = screen.cartArea()->table();
            // Up from no selection goes to the last line, Down wraps to the first and Up wraps
            // back: 29, 0, 29. Each step crosses the whole table, so the view has to follow a long
            // jump and not just one row.
            for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
                screen.cartArea()->handleKey(key);
                settle();
                const int row = screen.cartArea()->selectedIndex();
                EXPECT_TRUE(table->selectionModel()->isRowSelected(row, {})) << "line " << row;
                // The row's first cell must lie wholly inside the viewport; a row cut off at the
                // edge does not count as in view.
                EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0))))
                    << "line " << row;
            }
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The kept add-to-cart dialog speaks the language chosen since it was last shown.
TEST(PurchaseScreenScan, TheKeptDialogFollowsTheLanguage)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    {
        // The interface texts and the language of the services are set separately, so each change
        // of language here takes both steps.
        ZatcaScopedTexts arabic("ar");
        t.env().services().setLang("ar");
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
        picker->showAddToCartDialog(&screen, cartItem(tea, "شاي", "Tea"));
        PurchaseLineDialog *dialog = openLineDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->saveButton()->text(), trKey("104"));
        // Kept as a copy, because the button's own text is replaced when the dialog is shown
        // again.
        const QString arabicSave = dialog->saveButton()->text();
        PurchaseLineDialogPresenter::current()->closeOpenDialog();
        settle();

        ZatcaScopedTexts english("en");
        t.env().services().setLang("en");
        picker->showAddToCartDialog(&screen, cartItem(tea, "شاي", "Tea"));
        ASSERT_EQ(openLineDialog(), dialog);   // the same dialog, shown again
        // Equality with trKey alone would not show that the label moved. Being different from the
        // Arabic one proves that the text was renewed.
        EXPECT_NE(dialog->saveButton()->text(), arabicSave);
        EXPECT_EQ(dialog->saveButton()->text(), trKey("104"));
        EXPECT_EQ(dialog->findChild<QLabel *>("title")->text(), trKey("102"));
        // The item's name and its unit come from the item data rather than from trKey, and they
        // have to follow the language as well.
        EXPECT_EQ(dialog->findChild<QLabel *>("itemName")->text(), "Tea");
        ASSERT_NE(dialog->unitChooser(), nullptr);
        EXPECT_EQ(dialog->unitChooser()->currentText(), "Carton");
        PurchaseLineDialogPresenter::current()->closeOpenDialog();
        settle();
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// Quantity and cost typed into the add-to-cart dialog stay what was typed, by a person
// and by a quick typist (40 ms a key): the dialog keeps every key typed into it, and the
// line lands with them. (Keys 5 ms apart are a scanner's: a scan, never typing.)
TEST(PurchaseScreenScan, WhatIsTypedIntoTheLineDialogStays)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        key_stream::KeyStream keys(&screen);
        // Both rounds add the same item, unit and cost to one cart, so the lines merge: 24 after
        // the first round, 24 × 2 = 48 after the second.
        int lines = 0;
        for (int gapMs : {180, 40}) {
            SCOPED_TRACE(gapMs);
            screen.cartArea()->barcodeField()->setFocus();
            keys.scan("6281000000011");
            settle();
            PurchaseLineDialog *dialog = openLineDialog();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), dialog->quantityField());
            // The pause sets the first typed key apart from the run of scanned keys before it.
            keys.wait(400);
            // Typing has to replace the selected text; if it were merely inserted, the field would
            // read 124 or 241 instead of 24.
            keys.type("24", gapMs);   // over the selected 1
            keys.enter(gapMs);        // on to the cost
            ASSERT_EQ(QApplication::focusWidget(), dialog->costField());
            keys.type("12.5", gapMs);
            // Both fields are read before the last Enter, so a key lost or moved to the other
            // field is seen here and not only in the saved line.
            EXPECT_EQ(dialog->quantityField()->text(), "24");
            EXPECT_EQ(dialog->costField()->text(), "12.5");
            keys.enter(gapMs);        // saves
            settle();
            ASSERT_EQ(cart->lineCount(), 1);
            EXPECT_EQ(cart->cartItems()[0].quantity, 24 * ++lines);
            EXPECT_DOUBLE_EQ(cart->cartItems()[0].price, 12.5);
            EXPECT_EQ(openLineDialog(), nullptr);
        }
        // Looks through the messages of both rounds at once: none may carry the title
        // trKey("105"), so no key was taken for a failed scan or a refused save.
        const auto errors = std::count_if(dialogs.snacks.begin(), dialogs.snacks.end(),
                                          [](const auto &s) { return s.title == trKey("105"); });
        EXPECT_EQ(errors, 0);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The saved-purchase dialog belongs to the purchase screen: leaving the screen through
// the menu takes it away with the screen.
TEST(PurchaseScreenScan, TheSavedDialogLeavesWithThePurchaseScreen)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    {
        MainWindow window;
        Router &router = Router::instance();
        // The router is one instance for the whole program, so pages left from elsewhere are
        // cleared before these two are added, and these are cleared again at the end.
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/localPurchasesInvoiceAdd"), &LocalPurchasesInvoiceAdd::create, {}});
        // A placeholder is enough for the second page, since the test is about leaving the first.
        router.addPage({QStringLiteral("/localHome"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
        router.clearAllAndOpen("/localPurchasesInvoiceAdd");
        window.show();
        settle();
        SavedPurchaseNotice notice;
        notice.invoiceNumber = QStringLiteral("7");
        notice.finalAmount = 25;
        ASSERT_NE(PurchaseSuccessPresenter::current(), nullptr);
        // The dialog is shown through the presenter without saving a purchase. The presenter
        // exists only once the purchase page has been opened, hence the null check before it.
        PurchaseSuccessPresenter::current()->show(Registry::instance().find<LocalPurchasesCartController>(), notice);
        // One layer has to be open before the page is left; otherwise the empty list afterwards
        // would prove nothing.
        ASSERT_EQ(OverlayLayer::openLayers(&window).size(), 1);
        router.openFromMenu("/localHome");
        QApplication::processEvents();
        EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
        router.clearPages();
        // Outside a running event loop processEvents leaves deleteLater requests pending. They are
        // carried out here, while the window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// The purchase screen with the keyboard focus on each of its controls in turn: a scanner
// (5 ms a key, stamped as the window system stamps keys) opens the scanned item's dialog
// every time, and a field keeps what it held. Then again with the window not active and
// the keys handed to the window, as on a till without a window manager.
TEST(PurchaseScreenScan, EachScanOpensTheItemWhateverControlHasTheFocus)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setString("id", "1");
    t.store().setBool("use_barcode", true);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "كرتون", "Carton", 30, 10);
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        // A line in the cart gives the table a row and lets the Continue button exist, so more
        // controls can take the focus. front() needs a catalogue that has been read, which is why
        // the screen is settled first.
        cart->addToCart(Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>()->allItems().front(), 1,
                        QStringLiteral("كرتون"), 5);
        settle();
        using Delivery = key_stream::KeyStream::Delivery;
        for (const Delivery delivery : {Delivery::ToFocusWidget, Delivery::ThroughWindow}) {
            SCOPED_TRACE(delivery == Delivery::ThroughWindow ? "window not active" : "window active");
            // With no active window Qt reports no focus widget, so there is nothing to aim a key
            // at; in this mode the keys are handed to the window instead.
            if (delivery == Delivery::ThroughWindow) {
                QApplication::setActiveWindow(nullptr);
                settle();
                ASSERT_EQ(QApplication::focusWidget(), nullptr);
            }
            key_stream::KeyStream keys(&screen, delivery);
            // Collected again for each delivery. The assert below makes sure that the lines table
            // is among the controls visited.
            const QList<QWidget *> found = key_stream::focusableControls(&screen);
            ASSERT_TRUE(found.contains(screen.cartArea()->table()));
            // Through the window, first with no control remembered at all.
            const bool withNone = delivery == Delivery::ThroughWindow;
            // Runs once for each focus position. The field is null when the focused control is no
            // line edit, and then there is no text to compare. The dialog is closed at the end so
            // that the next position starts from the bare screen.
            const auto step = [&](QWidget *, QLineEdit *field, const QString &before) {
                keys.scan("6281000000011");
                settle();
                PurchaseLineDialog *dialog = openLineDialog();
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->findChild<QLabel *>("itemName")->text(), "شاي");
                if (field)
                    EXPECT_EQ(field->text(), before);
                PurchaseLineDialogPresenter::current()->closeOpenDialog();
                settle();
            };
            // The walk reports how many positions it tried. Asking for more than 4 keeps an almost
            // empty walk from passing.
            EXPECT_GT(key_stream::eachFocus(&screen, found, withNone, step, [] { settle(); }), 4);
        }
        const auto errors = std::count_if(dialogs.snacks.begin(), dialogs.snacks.end(),
                                          [](const auto &s) { return s.title == trKey("105"); });
        EXPECT_EQ(errors, 0);
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// A second scan while a dialog of the purchase screen is open is one item, in both
// languages: with the quantity or the cost in the add-to-cart dialog focused it opens
// the scanned item's dialog and types nothing, nor does its Enter add a line; it does
// the same over the supplier picker and the saved-purchase dialog. A quantity the
// dialog cannot hold is refused in words and adds nothing.
TEST(PurchaseScreenScan, AScanWhileADialogIsOpenIsOneItem)
{
    for (const char *lang : {"ar", "en"}) {
        SCOPED_TRACE(lang);
        const QString code = QString::fromLatin1(lang);
        const bool ar = code == QLatin1String("ar");
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        ZatcaScopedTexts texts(code);
        t.env().services().setLang(code);
        QApplication::setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        t.store().setString("id", "1");
        t.store().setBool("use_barcode", true);
        const qint64 category = t.addCategory();
        const qint64 tea = t.addItem(category, "صندوق شاي", "Tea Box", "6281000000011");
        t.addUnit(tea, "كرتون", "Carton", 30, 47);
        const qint64 coffee = t.addItem(category, "قهوة", "Coffee", "12345670");
        t.addUnit(coffee, "كوب", "Cup", 5, 10);
        const QString teaName = ar ? "صندوق شاي" : "Tea Box";
        const QString coffeeName = ar ? "قهوة" : "Coffee";
        {
            LocalPurchasesInvoiceAdd screen;
            screen.resize(1280, 800);
            screen.show();
            QApplication::setActiveWindow(&screen);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
            settle();
            auto *cart = Registry::instance().find<LocalPurchasesCartController>();
            key_stream::KeyStream keys(&screen);
            // Gives an empty text when no dialog is open, so a comparison with a name fails
            // cleanly instead of following a null pointer.
            const auto shownItem = [] {
                PurchaseLineDialog *dialog = openLineDialog();
                return dialog ? dialog->findChild<QLabel *>("itemName")->text() : QString();
            };
            screen.cartArea()->barcodeField()->setFocus();
            keys.scan("6281000000011");
            settle();
            ASSERT_EQ(shownItem(), teaName);
            ASSERT_EQ(QApplication::focusWidget(), openLineDialog()->quantityField());

            // Into the quantity, then into the cost.
            for (const bool cost : {false, true}) {
                SCOPED_TRACE(cost ? "cost focused" : "quantity focused");
                PurchaseLineDialog *dialog = openLineDialog();
                ASSERT_NE(dialog, nullptr);
                (cost ? dialog->costField() : dialog->quantityField())->setFocus();
                // Had the digits been typed, the focused field would hold 12345670; had the Enter
                // been taken as a save, the cart would hold a line. In the second pass coffee is
                // already shown, and scanning it again must still leave quantity 1 and no cost.
                keys.scan("12345670");
                settle();
                EXPECT_EQ(cart->lineCount(), 0);
                ASSERT_EQ(shownItem(), coffeeName);
                EXPECT_EQ(openLineDialog()->quantityField()->text(), "1");
                EXPECT_EQ(openLineDialog()->costField()->text(), "");
            }

            // Over the supplier picker.
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
            // QPointer turns null when the picker is deleted, so the check after the scan holds
            // for a picker that is closed and for one that no longer exists.
            QPointer<LocalCustomPurchasesSupplierDialog> pickerAlive =
                LocalCustomPurchasesSupplierDialog::openFor(&screen, cart);
            settle();
            keys.scan("6281000000011");
            settle();
            EXPECT_TRUE(!pickerAlive || !pickerAlive->isOpen());
            ASSERT_EQ(shownItem(), teaName);

            // A quantity beyond what a line holds, typed at a person's pace.
            PurchaseLineDialog *dialog = openLineDialog();
            // The pause ends the scan, so the digits after it count as typing. The first Enter
            // then moves on to the cost, and the second tries to save.
            keys.wait(600);
            keys.type("10000000");
            keys.enter();
            keys.type("2");
            keys.enter();
            settle();
            EXPECT_EQ(cart->lineCount(), 0);
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
            EXPECT_NE(openLineDialog(), nullptr);
            // The refusal left the dialog open with the cost of 2 still in it, so only the
            // quantity is replaced. 999999 is accepted and makes the line.
            dialog->quantityField()->setText("999999");
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            settle();
            ASSERT_EQ(cart->lineCount(), 1);
            // One more of it is beyond the line too, whether typed or stepped up.
            PurchaseLineDialogPresenter::current()->openEditLine(&screen, 0);
            settle();
            dialog = openLineDialog();
            ASSERT_NE(dialog, nullptr);
            // The stepper is found by its label. At 999999 a click must leave the figure as it is,
            // not take it to 1,000,000.
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == "+")
                    b->click();
            EXPECT_EQ(dialog->quantityField()->text(), "999999");
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
            // The line of 999999 was never saved as a purchase; it is dropped so that the next
            // part starts with an empty cart.
            cart->clearCart();

            // Over the saved-purchase dialog: the scan starts the next purchase with its item.
            SavedPurchaseNotice notice{.invoiceNumber = "1", .paymentMethod = "cash", .finalAmount = 60};
            PurchaseSuccessPresenter::current()->show(cart, notice);
            auto *saved = dynamic_cast<PurchaseSavedDialogs *>(PurchaseSuccessPresenter::current());
            // Before the scan the saved dialog has to exist and be open. Afterwards it may be
            // closed or already deleted, so the later check accepts a null last.
            ASSERT_TRUE(saved && saved->last && saved->last->isOpen());
            keys.scan("6281000000011");
            settle();
            EXPECT_TRUE(!saved->last || !saved->last->isOpen());
            EXPECT_EQ(shownItem(), teaName);
            PurchaseLineDialogPresenter::current()->closeOpenDialog();
            settle();
        }
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
