/*
 * Drives the local item form against the fixture's database and checks three things after a save:
 * the rows stored, the messages shown and the window calls made. A form reads its categories and
 * the codes in use on the database worker, so a test has to wait for that read before it relies on
 * either. The usual path is to fill the form, adjust one thing, wait for addItems and then compare
 * database, snacks and window trail. The dialogs, window and database come from the shared
 * catalogue fixture.
 */
#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/first_read.h"

#include <QFile>

#include <gtest/gtest-spi.h>

#include <deque>

namespace {

// Draws the preset codes first, then ordinary ones.
class PresetBarcodes : public LocalAddItemsControllerImp {
public:
    // Handed out front to back. Once it is empty the base class draws as usual, so a test only
    // lists the codes it cares about.
    std::deque<QString> preset;

protected:
    // Replaces the draw alone, so the check against codes in use in generateRandomBarcode still
    // runs on what this returns.
    QString drawBarcode() override
    {
        if (preset.empty())
            return LocalAddItemsControllerImp::drawBarcode();
        QString code = preset.front();
        preset.pop_front();
        return code;
    }
};

// Opens a registered form over a database with one category and lets its first read finish before
// a test body starts.
class ItemForm : public CatalogueTest {
protected:
    ItemForm()
    {
        // Added before the form is made, because the form's opening read has to find it: a later
        // test expects exactly one entry in categoriesList.
        category = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        // The registry takes ownership and the fixture keeps a borrowed pointer, valid only while
        // the controller stays registered.
        form = Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>());
        EXPECT_TRUE(first_read::wait(*form));
        bindForm(form->formKey);
    }

    // Sets the texts and the category and leaves barcode, units, add-ons and picture alone. A test
    // that calls only this saves with the generated barcode.
    void fill(const QString &nameAr = QStringLiteral("شاي"))
    {
        form->nameAr->setText(nameAr);
        form->nameEn->setText(QStringLiteral("Tea"));
        form->descriptionAr->setText(QStringLiteral("وصف"));
        form->descriptionEn->setText(QStringLiteral("Description"));
        // The form holds the category as text while the database hands out a number, hence the
        // conversion.
        form->categoryId = QString::number(category);
    }

    qint64 category = 0;
    LocalAddItemsControllerImp *form = nullptr;
};

} // namespace

// A wait for the form's read that runs out fails the test that waited, whatever that test
// does with the answer.
TEST_F(ItemForm, AWaitForTheFormsReadThatRunsOutFailsItsTest)
{
    // Keeps the database worker occupied, so the read started next cannot finish before release
    // and the short wait is bound to run out.
    first_read::BusyWorker busy;
    form->getCategorise();
    // The macro catches the failure the wait reports and fails if none comes. The result is cast
    // away because the failure itself is what counts here.
    EXPECT_NONFATAL_FAILURE((void)first_read::wait(*form, 1), "the read never came in");
    // Must come before the second wait, which would otherwise run out as well. That wait then
    // shows the delayed read still arrives.
    busy.release();
    EXPECT_TRUE(first_read::wait(*form));
}

TEST_F(ItemForm, GeneratedCodesAreEan13AndSkipCodesInUse)
{
    // The codes are random, so a single draw would prove little. Size and digits are asserted
    // first because the check digit line relies on twelve leading digits.
    for (int i = 0; i < 50; ++i) {
        const QString code = form->generateRandomBarcode();
        ASSERT_EQ(code.size(), 13);
        ASSERT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); }));
        EXPECT_EQ(code.back().digitValue(), LocalAddItemsControllerImp::ean13CheckDigit(code.left(12)));
    }
    // Weights 1 and 3 alternate from the left: 4+0+0+18+3+24+1+9+3+9+9+9 = 89, and 1 more reaches
    // the next multiple of ten.
    EXPECT_EQ(LocalAddItemsControllerImp::ean13CheckDigit(QStringLiteral("400638133393")), 1);

    // Stored after the form's first read, so the code is unknown until the categories are read
    // again.
    db.addItem(category, QStringLiteral("قديم"), QStringLiteral("Old"), QStringLiteral("4006381333931"));
    // The codes in use are read with a form's categories, on the database worker.
    coro::wait(form->getCategorise());
    // Nothing waits for a read of this form's own; the codes it has to avoid are those brought in
    // by the read awaited just above.
    PresetBarcodes fresh;
    fresh.preset = {QStringLiteral("4006381333931"), QStringLiteral("5901234123457")};
    // The first preset code belongs to the stored item and is passed over, so the second draw is
    // the answer.
    EXPECT_EQ(fresh.generateRandomBarcode(), QStringLiteral("5901234123457"));
}

TEST_F(ItemForm, StartsWithAGeneratedCodeAndTheSwitchMovesBetweenAutoAndTyped)
{
    // Asserted rather than expected, since the next line dereferences the optional.
    ASSERT_TRUE(form->generatedBarcode);
    EXPECT_EQ(form->barcodeController->text(), *form->generatedBarcode);
    ASSERT_EQ(form->categoriesList.size(), 1u);
    EXPECT_EQ(form->statusRequest, StatusRequest::success);

    // Copied now, because switching generation off empties the optional.
    const QString first = *form->generatedBarcode;
    form->toggleAutoGenerate(false);
    EXPECT_FALSE(form->generatedBarcode);
    EXPECT_TRUE(form->barcodeController->text().isEmpty());
    form->toggleAutoGenerate(true);
    ASSERT_TRUE(form->generatedBarcode);
    // Switching back draws a new code instead of restoring the earlier one.
    EXPECT_NE(*form->generatedBarcode, first);
}

// Follows a full save: item row, unit rows, add-on row, then navigation, a cleared form and a list
// that already holds the new item.
TEST_F(ItemForm, SavesTheItemWithItsRowsThenShowsTheList)
{
    fill();
    form->toggleAutoGenerate(false);
    // Three digits are enough for a typed code; the 13-digit form applies to generated ones.
    form->barcodeController->setText(QStringLiteral("622"));
    form->addUnit();
    form->setUnitText(0, "unit_name_ar", QStringLiteral("كوب"));
    form->setUnitText(0, "unit_name_en", QStringLiteral("Cup"));
    // Text that is not a number does not block the save. It is stored as 0.0, as the unit query
    // below shows.
    form->setUnitPrice(0, QStringLiteral("abc"));
    // This unit gets no English name and is still saved.
    form->addUnit();
    form->setUnitText(1, "unit_name_ar", QStringLiteral("إبريق"));
    form->setUnitPrice(1, QStringLiteral("12.5"));
    form->addAddons();
    form->setAddonText(0, "addons_name_ar", QStringLiteral("نعناع"));
    form->setAddonPrice(0, QStringLiteral("1"));

    coro::wait(form->addItems());

    // Both sides are compared as JSON text, which also pins the types: the barcode stays a string
    // and the category id is a number.
    EXPECT_EQ(db.db().queryFirst("SELECT name_ar, barcode, categories_id FROM items").dump(),
              Json({{"name_ar", "شاي"}, {"barcode", "622"}, {"categories_id", category}}).dump());
    EXPECT_EQ(db.db().queryValue("SELECT group_concat(unit_name_ar || '=' || unit_price, ',') FROM items_units"),
              "كوب=0.0,إبريق=12.5");
    EXPECT_EQ(db.count("items_addons"), 1);
    // Back to the list the form came from, the form emptied and ready for the next item.
    EXPECT_EQ(window.trail(), (QStringList{"returnTo", "message", "closeDialog"}));
    EXPECT_EQ(window.calls.front().route, QStringLiteral("/localItemsView"));
    EXPECT_EQ(form->statusRequest, StatusRequest::none);
    EXPECT_TRUE(form->nameAr->text().isEmpty());
    // The test registers no list itself, so returning to the list has to leave one in the
    // registry. Its read runs on the worker and needs its own wait.
    auto *list = Registry::instance().find<LocalViewItemsControllerImp>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(first_read::wait(*list));
    ASSERT_EQ(list->allItems.size(), 1u);
    EXPECT_FALSE(form->isSaving);
}

// Passing false selects the quick add: the window goes back one step instead of returning to the
// list route, and the form emits quickAddSaved once.
TEST_F(ItemForm, QuickAddClosesOnlyTheMessageAndTellsItsScreen)
{
    fill();
    int saved = 0;
    // Connected before the save, as a signal emitted earlier would go uncounted.
    QObject::connect(form, &LocalAddItemsControllerImp::quickAddSaved, [&] { ++saved; });
    coro::wait(form->addItems(false));
    EXPECT_EQ(window.trail(), (QStringList{"back", "message", "closeDialog"}));
    EXPECT_EQ(saved, 1);
    // Nothing was typed as a barcode, so the stored one is the generated 13-digit code.
    EXPECT_EQ(db.db().queryValue("SELECT barcode FROM items").get<std::string>().size(), 13u);
}

// Runs the same save with one requirement broken per case and expects one message and no row. The
// last part shows that the same empty units pass once the setting is false.
TEST_F(ItemForm, RefusalsByTheStoredSettings)
{
    struct Case {
        const char *name;
        // Runs after the form has been cleared and refilled, so what it breaks is the only reason
        // for the refusal.
        std::function<void()> arrange;
        QString snack;
    };
    const std::vector<Case> cases = {
        {"no category", [&] { form->categoryId.reset(); }, trKey("8") + "|" + trKey("173")},
        {"units asked for", [&] { db.store().setBool("use_units", true); }, trKey("105") + "|" + trKey("539")},
        {"barcode asked for",
         [&] {
             // The setting alone would not refuse, because a generated code fills the field.
             // Switching generation off empties it.
             db.store().setBool("use_barcode", true);
             form->toggleAutoGenerate(false);
         },
         trKey("105") + "|" + trKey("172")},
        {"picture asked for", [&] { db.store().setBool("show_images", true); }, trKey("8") + "|" + trKey("47")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Settings outlive a case, so they are removed first; otherwise the units demanded by one
        // case would also refuse the next.
        for (const char *key : {"use_units", "use_barcode", "show_images"})
            db.store().remove(key);
        form->clearAddItemsForm();
        fill();
        // Emptied so that the comparison sees this case's message alone.
        dialogs.snacks.clear();
        c.arrange();
        coro::wait(form->addItems());
        EXPECT_EQ(snackTexts(), QStringList{c.snack});
        EXPECT_EQ(db.count("items"), 0);
    }

    // A setting stored as false counts as never written.
    db.store().remove("show_images");
    db.store().setBool("use_units", false);
    form->clearAddItemsForm();
    fill();
    coro::wait(form->addItems());
    EXPECT_EQ(db.count("items"), 1);
}

// Provokes two failures past the form's own checks, a picture that cannot be copied and a category
// that does not exist, and expects no row and a form that can save again.
TEST_F(ItemForm, AFailedSaveShowsTheErrorAndLeavesTheFormUsable)
{
    fill();
    // No file is ever written at this path, so storing the picture fails, and the item must not be
    // left behind without it.
    form->selectedImage = db.env().dir() + QStringLiteral("/missing.png");
    coro::wait(form->addItems());
    EXPECT_EQ(db.count("items"), 0);
    EXPECT_FALSE(form->isSaving);
    EXPECT_EQ(form->statusRequest, StatusRequest::none);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
    // The window is not touched, so the user stays on the form.
    EXPECT_TRUE(window.calls.empty());

    // An unknown category is refused by the database, also without a message of its own.
    form->selectedImage.reset();
    // With the picture cleared, the category is the only thing wrong in this second attempt.
    form->categoryId = QStringLiteral("999");
    coro::wait(form->addItems());
    EXPECT_EQ(db.count("items"), 0);
    EXPECT_EQ(form->statusRequest, StatusRequest::none);
    // Two in total, since the first failure's message was not cleared.
    EXPECT_EQ(dialogs.snacks.size(), 2u);
}

TEST_F(ItemForm, PictureDropsAndTheChooser)
{
    // The test creates no files at these paths, so the answer depends on the name alone, and an
    // upper-case ending is refused.
    EXPECT_FALSE(form->dropImage({QStringLiteral("/tmp/a.PNG")}));
    EXPECT_FALSE(form->dropImage({}));
    EXPECT_FALSE(form->selectedImage);
    // Of several dropped files the first one is taken.
    EXPECT_TRUE(form->dropImage({QStringLiteral("/tmp/a.jpeg"), QStringLiteral("/tmp/b.png")}));
    EXPECT_EQ(form->selectedImage, QStringLiteral("/tmp/a.jpeg"));
    // Cancelling the chooser drops the picture chosen before.
    form->chooseImage();
    EXPECT_FALSE(form->selectedImage);
}

TEST_F(ItemForm, SavedPictureIsACopyUnderTheImagesFolder)
{
    const QString source = db.env().dir() + QStringLiteral("/photo.jpg");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg-bytes");
    // Closed before the save so that the bytes are on disk when the form copies the file.
    f.close();
    fill();
    form->selectedImage = source;
    coro::wait(form->addItems());
    const QString stored = QString::fromStdString(db.db().queryValue("SELECT image FROM items").get<std::string>());
    EXPECT_TRUE(stored.contains(QStringLiteral("MorvithImages/img_")));
    // The stored name ends in .png although the source is a .jpg: the ending is not taken from the
    // source.
    EXPECT_TRUE(stored.endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(QFile::exists(stored));
}

TEST_F(ItemForm, CartDialogsLoadOneItemsUnitsAndAddons)
{
    const qint64 item = db.addItem(category, QStringLiteral("قهوة"));
    // A price of 0 stands for no price and is read back as empty text below, while the 40 of the
    // second unit is a real one.
    db.addUnit(item, QStringLiteral("حبة"), QStringLiteral("Piece"), 0, 3);
    db.addUnit(item, QStringLiteral("كرتون"), QStringLiteral("Box"), 40, 1);
    db.addAddon(item, QStringLiteral("سكر"), QStringLiteral("Sugar"), 1);

    // Box also exists among the units about to load, yet loading drops the selection: it is
    // cleared whatever the new units are.
    form->selectedUnit = QStringLiteral("Box");
    coro::wait(form->getUnitsForItemLocal(QString::number(item)));
    ASSERT_EQ(form->itemUnits.size(), 2u);
    EXPECT_EQ(form->itemUnits[0].unitPrice, QString());
    EXPECT_EQ(form->itemUnits[1].unitNameEn, QStringLiteral("Box"));
    EXPECT_FALSE(form->selectedUnit);
    EXPECT_EQ(form->statusRequest, StatusRequest::success);

    coro::wait(form->getAddonsForItemLocal(QString::number(item)));
    ASSERT_EQ(form->itemAddons.size(), 1u);

    // Set again to show that a load that finds nothing clears the selection too.
    form->selectedUnit = QStringLiteral("Box");
    coro::wait(form->getUnitsForItemLocal(QStringLiteral("999")));
    EXPECT_TRUE(form->itemUnits.empty());
    // No units counts as a failure, not as a success with an empty list.
    EXPECT_EQ(form->statusRequest, StatusRequest::failure);
    EXPECT_FALSE(form->selectedUnit);
}
