// The parts of the counter screen on their own: the unit drop-down, the item cards and
// rows, and the quick add-item dialog saving a new item.
#include "support/first_read.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"
#include "support/typed_numbers.h"
#include "widget/sales_invoice/local/custom_local_sales_chose_units.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"
#include "widget/general/custom_text_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Checks pieces of the counter screen without opening the screen itself: the unit drop-down, the
// item table and cards, and the quick add-item dialog. The fixture registers one form controller
// and waits for its first read before a test starts. The widgets work on that shared controller,
// so a test can change its fields and look at the widget, or act on the widget and look at the
// controller or the database. The item views are filled directly through their models and do not
// need the form.
class SalesScreenParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        Translator::instance().setLanguage("en");
        db.env().services().setLang("en");
        // The registry owns the controller; form is a borrowed pointer that dangles once TearDown
        // clears the registry.
        form = Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>());
        ASSERT_TRUE(first_read::wait(*form));
    }
    void TearDown() override
    {
        Registry::instance().clear();
        Dialogs::install(nullptr);
        Translator::instance().setLanguage("");
    }
    void units(std::initializer_list<std::pair<const char *, const char *>> names)
    {
        form->itemUnits.clear();
        for (const auto &[ar, en] : names) {
            ItemUnit u;
            u.unitNameAr = QString::fromUtf8(ar);
            u.unitNameEn = QString::fromUtf8(en);
            // The price is the unit's place in the list, read before the push: three units cost 1,
            // 2 and 3.
            u.unitPrice = QString::number(form->itemUnits.size() + 1);
            form->itemUnits.push_back(u);
        }
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    LocalAddItemsControllerImp *form = nullptr;
};

} // namespace

TEST_F(SalesScreenParts, UnitChooserFollowsTheFormControllerInTheCurrentLanguage)
{
    QStringList picked;
    // No units: the hint and no entry.
    CustomLocalSalesChoseUnits none([&](const QString &n) { picked << n; });
    // An index of -1 means no entry is current, which is when a combo box shows its placeholder
    // text.
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.currentIndex(), -1);
    EXPECT_EQ(none.placeholderText(), trKey("216"));

    // The last two units differ in Arabic but share the English name, so a list merged by name
    // would count 2 instead of 3.
    units({{"حبة", "Piece"}, {"كرتون", "Box"}, {"علبة", "Box"}});
    form->selectedUnit = "Piece";
    CustomLocalSalesChoseUnits chooser([&](const QString &n) { picked << n; });
    EXPECT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.currentText(), "Piece");
    // A pick stays shown after the redraw; two units of one name are two entries.
    Q_EMIT chooser.activated(2);
    // Emitting activated does not move the combo box by itself. The text goes from "Piece" to
    // "Box" because the controller took the pick and the chooser was redrawn from it.
    EXPECT_EQ(picked, QStringList{"Box"});
    EXPECT_EQ(form->selectedUnit, "Box");
    EXPECT_EQ(chooser.currentText(), "Box");

    // A name of the other language is no choice: the hint shows.
    form->selectedUnit = "حبة";
    // Assigning the field alone tells nobody; update() drops the name that matches no English unit
    // and redraws the chooser.
    form->update();
    EXPECT_FALSE(form->selectedUnit.has_value());
    EXPECT_EQ(chooser.currentIndex(), -1);
}

TEST_F(SalesScreenParts, CardsShowNoImageForAMissingPictureAndRowsAlternate)
{
    EXPECT_TRUE(LocalCustomSalesInvoiceItemsList::itemPicture(db.env().dir() + "/gone.png").isNull());
    const QString broken = db.env().dir() + "/broken.png";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing flushes the buffered bytes, so the picture is read from a file that has its content
    // rather than an empty one.
    f.close();
    EXPECT_TRUE(LocalCustomSalesInvoiceItemsList::itemPicture(broken).isNull());
    EXPECT_EQ(LocalCustomSalesInvoiceItemsList::noImageText(), "No Image");
    Translator::instance().setLanguage("ar");
    EXPECT_EQ(LocalCustomSalesInvoiceItemsList::noImageText(), "لا توجد صورة");
    EXPECT_EQ(ModernTableView::rowColor(0), QColor(Qt::white));
    EXPECT_NE(ModernTableView::rowColor(1), QColor(Qt::white));
    EXPECT_EQ(ModernTableView::rowColor(2), QColor(Qt::white));

    // A click and Enter on the same row open the same item.
    ModernTableView table;
    ItemsModel item;
    item.itemsId = "7";
    item.itemsNameEn = "Tea";
    table.itemsModel()->setItems({item});
    QStringList opened;
    table.setOnItemChosen([&](const ItemsModel &i) { opened << i.itemsId; });
    table.choose(0);
    // The key acts on the current row, so one has to be set before Return can choose it.
    table.setCurrentIndex(table.model()->index(0, 0));
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"7", "7"}));
    EXPECT_EQ(table.model()->index(0, 0).data(SalesItemsModel::IdRole).toString(), "7");
}

TEST_F(SalesScreenParts, QuickAddItemSavesANewItemWithItsCategory)
{
    const qint64 category = db.addCategory("مشروبات", "Drinks");
    // The category was written straight to the database, so the controller has to read its list
    // again before the dialog can offer it.
    form->getCategorise();
    ASSERT_TRUE(first_read::wait(*form));
    form->clearAddItemsForm();
    QWidget window;
    window.resize(900, 800);
    window.show();
    auto *dialog = LocalQuickAddItemDialog::open(&window);
    ASSERT_NE(dialog, nullptr);
    // isVisibleTo asks whether the section would show along with its dialog, so the answer does
    // not depend on the dialog being on screen.
    EXPECT_FALSE(dialog->unitsSection()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->imageSection()->isVisibleTo(dialog));
    ASSERT_EQ(dialog->categoryBox()->count(), 1);
    dialog->categoryBox()->setCurrentIndex(0);
    // Setting the index from code does not emit activated, the signal a user's pick sends, so it
    // is emitted here to pass the category to the form.
    Q_EMIT dialog->categoryBox()->activated(0);
    EXPECT_EQ(form->categoryId, QString::number(category));

    // An empty field refuses the save: nothing reaches the database however long it is
    // given, and the dialog stays with its fields.
    const qint64 before = db.count("items");
    dialog->addButton()->click();
    // A save may pass between this thread and the worker pool more than once. Alternating the two
    // five times gives a wrongly accepted save the chance to reach the table before the count.
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
        ASSERT_TRUE(SqliteService::workerPool().waitForDone(5000));
    }
    EXPECT_EQ(db.count("items"), before);
    EXPECT_TRUE(dialog->isVisible());

    form->nameAr->setText("حليب");
    form->nameEn->setText("Milk");
    form->descriptionAr->setText("طازج");
    form->descriptionEn->setText("Fresh");
    QPointer<LocalQuickAddItemDialog> alive(dialog);
    dialog->addButton()->click();
    // Waits up to 300 × 10 ms, about 3 seconds, and stops as soon as the count changes; qWait
    // keeps events running meanwhile.
    for (int i = 0; i < 300 && db.count("items") == before; ++i)
        QTest::qWait(10);
    EXPECT_EQ(db.count("items"), before + 1);
}

// The unit and add-on prices of the quick add-item dialog, typed key by key: the price the
// item is saved with is what the field's text reads as ("12,5" is 12.50, never 125); a text
// that reads as no number is no price.
TEST_F(SalesScreenParts, QuickAddItemPricesAreTheTypedNumbers)
{
    // Both settings are stored before the form is cleared and the dialog opened, so its unit and
    // add-on sections have price fields to type into.
    db.store().setBool("use_units", true);
    db.store().setBool("use_additions", true);
    form->clearAddItemsForm();
    form->addUnit();
    form->addAddons();
    QWidget window;
    window.resize(900, 800);
    window.show();
    auto *dialog = LocalQuickAddItemDialog::open(&window);
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    auto field = [&](const char *key) {
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            if (edit->accessibleName() == trKey(key))
                return edit;
        // The cast gives both returns the type QLineEdit *; a bare nullptr would make the lambda's
        // return type ambiguous.
        return static_cast<QLineEdit *>(nullptr);
    };
    for (const typed_numbers::Typed &t : typed_numbers::cases()) {
        SCOPED_TRACE(t.text);
        // The row lists are passed by address, so the check reads what the form holds after the
        // typing and not a copy made before it.
        for (const auto &[key, row, column] : {std::tuple{"156", &form->unitRows, "unit_price"},
                                               std::tuple{"449", &form->addonRows, "addons_price"}}) {
            QLineEdit *price = field(key);
            ASSERT_TRUE(price) << key;
            typed_numbers::typeInto(price, QString::fromUtf8(t.text));
            // A text that is no number has no amount and is expected as 0. Row 0 is the one added
            // before the dialog opened.
            EXPECT_DOUBLE_EQ((*row)[0][column].get<double>(), t.amount.value_or(0)) << key;
        }
    }
    dialog->cancelButton()->click();
}

TEST_F(SalesScreenParts, ACardGrowsUnderThePointerAndReturnsWhenItLeaves)
{
    SalesItemsGridView grid;
    std::vector<ItemsModel> items(3);
    for (int i = 0; i < 3; ++i) {
        items[i].itemsId = QString::number(i + 1);
        items[i].itemsNameEn = QStringLiteral("Item %1").arg(i + 1);
    }
    grid.itemsModel()->setItems(items);
    grid.resize(600, 400);
    grid.setColumns(3);
    grid.show();
    // Lets the shown grid lay itself out, so that the cell rectangle taken next is where the card
    // really is.
    QApplication::processEvents();
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseMove(grid.viewport(), cell.center());
    EXPECT_EQ(grid.hoveredRow(), 1);
    // The card grows over time, hence the wait of up to 10 seconds. Comparing with exactly 1.0
    // requires the growth to finish on its end value, not merely near it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.growth(1) == 1.0; }, 10000));
    EXPECT_DOUBLE_EQ(grid.growth(1), 1.0);
    EXPECT_DOUBLE_EQ(grid.growth(0), 0.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    EXPECT_EQ(grid.hoveredRow(), -1);
    // Read straight after the leave: the card must still be more than half grown, so it shrinks
    // gradually instead of snapping back.
    EXPECT_GT(grid.growth(1), 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.growth(1) == 0.0; }, 10000));
    EXPECT_DOUBLE_EQ(grid.growth(1), 0.0);
}
