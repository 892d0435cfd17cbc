/*
 * Drives the purchase screen with "use_barcode" off, where a panel of tiles stands beside an item
 * grid, and checks both against the cart controller they share. The two screen tests set the store
 * switches first, then build the screen, then work the cart through the registry or through the
 * widgets, settling the event loop before they read a result. A change travels from a button or a
 * dialog to the cart and from there to tiles, badge and supplier field. The screen lives in an
 * inner block, so it is gone before the registry is cleared. The last test needs no screen: it
 * checks the cutting of names through a static function.
 */
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "support/cart_items.h"
#include "support/first_read.h"
#include "support/purchase_screen_kit.h"
#include "support/temp_database.h"
#include "widget/local_purchases_cart/local_custom_purchases_cart_items_tile.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_summary.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/purchases_invoice/local/local_custom_purchases_invoice_items_list.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using purchase_screen_kit::openLineDialog;
using purchase_screen_kit::settle;

} // namespace

// With "use_barcode" off the cart beside the item grid is the panel of tiles: each tile
// shows its line's figures; its pencil edits that line and its bin removes that line
// only; Delete All empties the cart and the supplier field.
TEST(PurchaseCartPanel, TilesShowEditAndRemoveTheirLine)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", false);
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    const qint64 water = t.addItem(category, "مياه", "Water", "222");
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        ASSERT_FALSE(screen.barcodeMode());
        LocalCustomPurchasesInvoiceCartSummary *panel = screen.cartPanel();
        ASSERT_NE(panel, nullptr);
        // The two cart views exclude each other: with the panel present the barcode cart is null,
        // so a caller has to know the mode before it uses either pointer.
        EXPECT_EQ(screen.cartArea(), nullptr);
        EXPECT_TRUE(panel->showsEmptyState());
        // isVisibleTo asks whether the chip would show if the panel did, so the answer rests on
        // the chip's own state and not on whether the window is on screen.
        EXPECT_FALSE(panel->deleteAllChip()->isVisibleTo(panel));

        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        // Tea goes in twice with different units and must stay two lines, since item and unit
        // together tell lines apart. Water, without a unit, makes the third.
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 3, QStringLiteral("كرتون"), 2.5);
        cart->addToCart(cartItem(tea, "شاي", "Tea"), 12, QStringLiteral("حبة"), 0.3);
        cart->addToCart(cartItem(water, "مياه", "Water"), 48, std::nullopt, 0.75);
        SupplierModel supplier;
        supplier.id = QStringLiteral("4");
        supplier.name = QStringLiteral("مؤسسة النور");
        cart->selectSupplier(supplier);
        settle();
        EXPECT_EQ(panel->supplierField()->text(), "مؤسسة النور");
        ASSERT_EQ(panel->tiles().size(), 3);
        EXPECT_EQ(panel->badge()->text(), "3");
        EXPECT_NE(dynamic_cast<LocalCustomPurchasesCartItemsTile *>(panel->tiles()[0]), nullptr);
        struct Expected {
            QString title, subtitle, total;
        };
        const QString name = panel->tiles()[2]->titleText();   // the language's name of water
        // The name is cut from the tile's own title because it depends on the language; the rest
        // is stated in full. The totals are quantity times cost with two decimals: 3 × 2.50 =
        // 7.50, 12 × 0.30 = 3.60 and 48 × 0.75 = 36.00.
        const std::vector<Expected> expected = {
            {panel->tiles()[0]->titleText().section(" | ", 0, 0) + " | " + trKey("158") + " كرتون",
             trKey("131") + " 3 | " + trKey("132") + " 2.50", "7.50"},
            {panel->tiles()[1]->titleText().section(" | ", 0, 0) + " | " + trKey("158") + " حبة",
             trKey("131") + " 12 | " + trKey("132") + " 0.30", "3.60"},
            {name, trKey("131") + " 48 | " + trKey("132") + " 0.75", "36.00"},
        };
        EXPECT_FALSE(name.contains(" | "));   // no unit: the name alone
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panel->tiles()[i]->titleText(), expected[std::size_t(i)].title);
            EXPECT_EQ(panel->tiles()[i]->subtitleText(), expected[std::size_t(i)].subtitle);
            EXPECT_EQ(panel->tiles()[i]->subtotalText(), expected[std::size_t(i)].total);
            EXPECT_FALSE(panel->tiles()[i]->showsAddons());
        }

        // The pencil of the second tile opens that line in the edit dialog.
        panel->tiles()[1]->editButton()->click();
        settle();
        PurchaseLineDialog *dialog = openLineDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->quantityField()->text(), "12");
        EXPECT_EQ(dialog->costField()->text(), "0.30");
        // 10 × 0.35 = 3.50 takes the place of 3.60 on this tile, while the first tile must stay at
        // 7.50.
        dialog->quantityField()->setText("10");
        dialog->costField()->setText("0.35");
        dialog->submit();
        settle();
        ASSERT_EQ(panel->tiles().size(), 3);
        EXPECT_EQ(panel->tiles()[1]->subtitleText(), trKey("131") + " 10 | " + trKey("132") + " 0.35");
        EXPECT_EQ(panel->tiles()[1]->subtotalText(), "3.50");
        EXPECT_EQ(panel->tiles()[0]->subtotalText(), "7.50");

        // The bin of the first tile takes that line only: tea in pieces stays.
        panel->tiles()[0]->removeButton()->click();
        settle();
        ASSERT_EQ(cart->lineCount(), 2);
        EXPECT_EQ(cart->cartItems()[0].unit.value_or(QString()), "حبة");
        ASSERT_EQ(panel->tiles().size(), 2);
        EXPECT_EQ(panel->tiles()[0]->subtotalText(), "3.50");
        EXPECT_EQ(panel->badge()->text(), "2");

        panel->deleteAllChip()->click();
        settle();
        EXPECT_EQ(cart->lineCount(), 0);
        EXPECT_TRUE(panel->showsEmptyState());
        EXPECT_TRUE(panel->supplierField()->text().isEmpty());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().title, trKey("127"));
        EXPECT_EQ(dialogs.snacks.back().message, trKey("128"));
    }
    Registry::instance().clear();
    // The installed address is that of a local, so it is withdrawn before that local ends.
    Dialogs::install(nullptr);
}

// The item grid draws the item's picture when "show_images" is on (a grey box when the
// file is missing), and a tap opens the add-to-cart dialog of the item.
TEST(PurchaseItemGrid, CardsShowThePictureAndOpenTheItem)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    t.store().setBool("use_barcode", false);
    t.store().setBool("show_images", true);
    // The folder and its files go when this object does, so it is declared outside the block and
    // outlives the screen that draws from it.
    QTemporaryDir dir;
    const QString red = dir.filePath("red.png");
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(red));
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    const qint64 water = t.addItem(category, "مياه", "Water", "222");
    t.db().execute("UPDATE items SET image = ? WHERE id = ?", {red.toStdString(), tea});
    // Nothing is ever written to this path, which makes water the item whose picture is missing.
    t.db().execute("UPDATE items SET image = ? WHERE id = ?", {dir.filePath("gone.png").toStdString(), water});
    {
        LocalPurchasesInvoiceAdd screen;
        screen.resize(1280, 800);
        screen.show();
        settle();
        SalesItemsGridView *grid = screen.itemList();
        ASSERT_EQ(grid->model()->rowCount(), 2);
        auto *cards = dynamic_cast<LocalCustomPurchasesInvoiceItemsList *>(grid->itemDelegate());
        ASSERT_NE(cards, nullptr);
        EXPECT_TRUE(cards->showImages());
        // The viewport is grabbed rather than the whole grid because visualRect answers in
        // viewport coordinates; a cell's rectangle can then address the picture directly.
        const QImage shot = grid->viewport()->grab().toImage();
        // Reads one pixel in the middle of the card's width and a quarter of the way down: a cell
        // 200 high with its top at 0 is read at y = 50.
        const auto colourAt = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            return shot.pixelColor(cell.center().x(), cell.top() + cell.height() / 4);
        };
        // The order of the rows is not assumed. Tea is found by its id, and with two rows the
        // other one is 1 - teaRow.
        const int teaRow = grid->itemsModel()->itemAt(0)->itemsId == QString::number(tea) ? 0 : 1;
        EXPECT_EQ(colourAt(teaRow), QColor(Qt::red));
        EXPECT_NE(colourAt(1 - teaRow), QColor(Qt::red));
        EXPECT_EQ(LocalCustomPurchasesInvoiceItemsList::footerText("7"), trKey("175") + "7");

        grid->choose(teaRow);
        // The dialog may need several turns of the event loop, so up to 20 settles are allowed.
        // The loop stops as soon as it is open, and the assert below catches a dialog that does
        // not come.
        for (int i = 0; i < 20 && !openLineDialog(); ++i)
            settle();
        ASSERT_NE(openLineDialog(), nullptr);
        // 2 pieces at 4 make the 8.00 expected on the tile.
        openLineDialog()->quantityField()->setText("2");
        openLineDialog()->costField()->setText("4");
        openLineDialog()->submit();
        settle();
        auto *cart = Registry::instance().find<LocalPurchasesCartController>();
        ASSERT_EQ(cart->lineCount(), 1);
        EXPECT_EQ(cart->cartItems()[0].items.itemsId, QString::number(tea));
        ASSERT_EQ(screen.cartPanel()->tiles().size(), 1);
        EXPECT_EQ(screen.cartPanel()->tiles()[0]->subtotalText(), "8.00");
    }
    Registry::instance().clear();
    Dialogs::install(nullptr);
}

// Names longer than the card are cut to the card's lines, the last one ending in "…".
TEST(PurchaseItemGrid, LongNamesAreCutToTheCardsLines)
{
    const QFont font = QApplication::font();
    const QString name = "Extra long premium green tea leaves in a family carton of twenty four boxes";
    // The name is too long for either limit, so the limit must be filled exactly. The width is a
    // bound in pixels, measured with the same font and with the ellipsis included.
    for (const int lines : {2, 3}) {
        const QStringList shown = LocalCustomPurchasesInvoiceItemsList::elidedLines(name, font, 120, lines);
        ASSERT_EQ(shown.size(), lines);
        EXPECT_TRUE(shown.back().endsWith(QChar(0x2026)));
        for (const QString &line : shown)
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 120);
    }
    // A name that fits gives a single line, neither padded to the limit of two nor ended with an
    // ellipsis.
    EXPECT_EQ(LocalCustomPurchasesInvoiceItemsList::elidedLines("Tea", font, 120, 2), QStringList{"Tea"});
}
