/*
 * Drives the item and category screens against a fixture database seeded with one category and two
 * items, then checks what the widgets show, what the tables hold and which messages and window
 * calls were recorded. Reads, saves and deletes complete asynchronously, so a test waits for the
 * first read or polls a condition before it asserts on their result. The tests use the fixture's
 * recording window and dialogs, except the one that routes real pages and must put the fixture's
 * window back at the end. Settings that shape a screen are stored before that screen is built.
 */
#include "core/catalogue/catalogue_fixture.h"

#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/items/local_items_add.h"
#include "screen/local_screen/items/local_items_edit.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "screen/local_screen/items/local_items_view.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/items/barcode_print_dialog.h"
#include "widget/items/qt_catalogue_window.h"
#include "platform/ui/router.h"
#include "core/functions/upload_files.h"
#include "platform/registry.h"
#include "platform/spreadsheet.h"
#include "support/first_read.h"

#include <QFile>
#include <QProgressBar>
#include <QTimer>

#include <QStackedWidget>

#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Gives null when the column's header is some other kind of widget. headerTexts dereferences the
// result directly, so it relies on each column having a QLabel header.
QLabel *headerLabel(CustomDataTable *table, int column)
{
    return qobject_cast<QLabel *>(table->header(column));
}

// Collects the texts in column order, so comparing the result with a list checks the number of
// columns and their order as well as the wording.
QStringList headerTexts(CustomDataTable *table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << headerLabel(table, c)->text();
    return out;
}

// The text must match exactly, and null comes back when nothing does. isVisibleTo(root) skips
// buttons that were hidden on purpose but still accepts the others while root itself has never
// been shown, which is the case for the screen searched here.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(root))
            return b;
    return nullptr;
}

// The expected counts in the tests build on this seed: one category and two items, so one saved
// item makes 3 and one deleted item leaves 1.
class CatalogueScreens : public CatalogueTest {
protected:
    CatalogueScreens()
    {
        drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        tea = db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"), QStringLiteral("111"));
        db.addItem(drinks, QStringLiteral("قهوة"), QStringLiteral("Coffee"), QStringLiteral("222"));
    }
    // Row ids taken from the inserts, which the tests turn into strings for the controllers.
    // Coffee's id is not kept, as no test addresses that row directly.
    qint64 drinks = 0, tea = 0;
};

} // namespace

TEST_F(CatalogueScreens, ItemsListColumnsFollowTheStoredSettings)
{
    {
        // This view lives in its own block so that it is destroyed before the settings change; the
        // second view below is then built from the new values.
        LocalItemsView view;
        ASSERT_TRUE(first_read::wait(*view.controller()));
        EXPECT_EQ(headerTexts(view.table()), (QStringList{trKey("45"), trKey("65"), trKey("66"), trKey("94"), trKey("32"),
                                                          trKey("34")}));
        EXPECT_EQ(view.table()->rowCount(), 2);
        // The stored name is "Tea", so a lower-case search also proves that case is ignored.
        view.searchField()->setText(QStringLiteral("tea"));
        EXPECT_EQ(view.table()->rowCount(), 1);
        // Entries: "all" and the one category in use.
        EXPECT_EQ(view.categoryFilter()->count(), 2);
        EXPECT_EQ(view.exportButton()->text(), trKey("1932"));
    }
    db.store().setBool("use_barcode", true);
    db.store().setBool("use_units", true);
    LocalItemsView view;
    ASSERT_TRUE(first_read::wait(*view.controller()));
    // Two more than the six columns above, now that both settings are on.
    EXPECT_EQ(view.table()->columnCount(), 8);
    EXPECT_TRUE(headerTexts(view.table()).contains(trKey("166")));

    // No units: a warning instead of the dialog.
    view.showUnits(view.controller()->allItems[0]);
    // Each entry joins a message's title and body with a bar. The exact list also proves that no
    // second message was raised.
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + "|" + trKey("153")});
}

// Covers three outcomes in turn: the question refused, the question accepted, and an accepted
// delete of an id that does not exist.
TEST_F(CatalogueScreens, DeleteAsksFirstAndReportsOnlyWhatHappened)
{
    LocalItemsView view;
    ASSERT_TRUE(first_read::wait(*view.controller()));
    // The canned reply to the next confirmation. With false the delete must stop before it touches
    // the database, so both rows are still counted.
    dialogs.answer = false;
    view.confirmDelete(QString::number(tea));
    EXPECT_EQ(db.count("items"), 2);
    dialogs.answer = true;
    view.confirmDelete(QString::number(tea));
    // Deleted on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 3000));
    // The message is raised only after the work is done, so once it has arrived the row must
    // already be gone from both the database and the table.
    EXPECT_EQ(db.count("items"), 1);
    EXPECT_EQ(view.table()->rowCount(), 1);
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + "|" + trKey("25")});
    // Without this the next wait would be satisfied at once by the message of the previous delete.
    dialogs.snacks.clear();
    // No row has this id, so the delete changes nothing and must be reported under the warning
    // title, not the success title.
    view.confirmDelete(QStringLiteral("999"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 3000));
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
}

TEST_F(CatalogueScreens, AddScreenSavesThroughItsForm)
{
    db.store().setBool("use_units", true);
    LocalItemsAdd screen;
    LocalAddItemsControllerImp *c = screen.controller();
    // Add rests while the form's categories are read, as a user sees.
    ASSERT_TRUE(first_read::wait(*c));
    // The form refuses empty fields.
    screen.form()->submit();
    // Still the two seeded items: the refused submit wrote nothing.
    EXPECT_EQ(db.count("items"), 2);

    QPushButton *addUnit = buttonWithText(&screen, trKey("157"));
    // Fatal on purpose, since the click on the next line would go through a null pointer.
    ASSERT_NE(addUnit, nullptr);
    addUnit->click();
    EXPECT_EQ(c->unitRows.size(), 1u);
    // Unit rows are addressed by index and column name. Index 0 is valid only because the click
    // above created the first row.
    c->setUnitText(0, "unit_name_ar", QStringLiteral("كوب"));
    c->nameAr->setText(QStringLiteral("عصير"));
    c->nameEn->setText(QStringLiteral("Juice"));
    c->descriptionAr->setText(QStringLiteral("بارد"));
    c->descriptionEn->setText(QStringLiteral("Cold"));
    c->categoryId = QString::number(drinks);
    screen.form()->submit();
    // The save ends with calls on the recording window, so three recorded calls mark its
    // completion. Counting rows before that could run ahead of the write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.trail().size() == 3; }, 3000));
    EXPECT_EQ(db.count("items"), 3);
    // The query needs no WHERE because the fixture adds no units, which leaves the saved one as
    // the only row.
    EXPECT_EQ(db.db().queryValue("SELECT unit_name_ar FROM items_units"), "كوب");
}

// Checks both ways a number can get into the field: the step buttons, which stop at the limits,
// and typed text, which is checked when printing.
TEST_F(CatalogueScreens, LabelDialogKeepsCopiesWithinOneToAHundred)
{
    // The dialog takes its starting count from this setting. 99 is one below the upper limit, so
    // the first step reaches 100 and the second must have no effect.
    db.store().setInt("number_of_copies", 99);
    // Declared before the dialog, which receives a pointer to it, so that it is destroyed after
    // the dialog.
    LocalViewItemsControllerImp list;
    BarcodePrintDialog dialog(&list, QStringLiteral("111"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                              QString::number(tea));
    EXPECT_EQ(dialog.copiesField()->text(), QStringLiteral("99"));
    dialog.stepUp();
    dialog.stepUp();
    EXPECT_EQ(dialog.copiesField()->text(), QStringLiteral("100"));
    dialog.copiesField()->setText(QStringLiteral("1"));
    dialog.stepDown();
    EXPECT_EQ(dialog.copiesField()->text(), QStringLiteral("1"));
    // Setting the text bypasses the limits of the step buttons, so 150 stays in the field until
    // print() refuses it with a message.
    dialog.copiesField()->setText(QStringLiteral("150"));
    dialog.print();
    EXPECT_EQ(snackTexts(), QStringList{trKey("123") + "|" + trKey("1878")});
}

TEST_F(CatalogueScreens, CategoryListShowsPrintersAndDeletes)
{
    db.db().execute("UPDATE categories SET enable_printing = 1, printer_type = 'bluetooth', "
                    "printer_mac_address = 'AA:BB:CC:DD:EE:FF' WHERE id = ?",
                    {drinks});
    const qint64 empty = db.addCategory(QStringLiteral("فارغة"), QStringLiteral("Empty"));
    LocalCategoriesView view;
    // Read on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.controller()->statusRequest != StatusRequest::loading; }, 10000));
    // The wait above ends as soon as loading is over, whatever the outcome; the two rows are what
    // show that the read succeeded.
    EXPECT_EQ(view.tableScreen()->table()->rowCount(), 2);
    // The seeded category comes first and the one added above second, so index 0 has the bluetooth
    // printer and index 1 has none.
    const CategoryPrinterStatus status = CategoryPrinterStatus::of(view.controller()->allCategories[0]);
    EXPECT_EQ(status.kind, QStringLiteral("bluetooth"));
    EXPECT_EQ(status.firstLine, trKey("457"));
    // The stored address has 17 characters. Its first 15, "AA:BB:CC:DD:EE:", are kept and three
    // dots replace the rest. left(15) removes the dots already in the literal before they are
    // added again.
    EXPECT_EQ(status.secondLine, QStringLiteral("AA:BB:CC:DD:EE:...").left(15) + QStringLiteral("..."));
    EXPECT_EQ(CategoryPrinterStatus::of(view.controller()->allCategories[1]).firstLine, trKey("1516"));

    view.tableScreen()->searchField()->setText(QStringLiteral("Empty"));
    EXPECT_EQ(view.tableScreen()->table()->rowCount(), 1);
    // The search for "Empty" is still active, so the category being deleted is not among the rows
    // shown. The delete works by id, and the table has one row before and after it, which is why
    // the wait looks at the controller's full list.
    view.confirmDelete(QString::number(drinks));
    // Deleted on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.controller()->allCategories.size() == 1u; }, 3000));
    EXPECT_EQ(view.tableScreen()->table()->rowCount(), 1);
    // Both seeded items belonged to the deleted category and go with it.
    EXPECT_EQ(db.count("items"), 0);
    EXPECT_EQ(view.controller()->allCategories[0].id, QString::number(empty));

    // A printer that cannot be stored is reported.
    CategoriesModel gone;
    // An id without a row makes the store fail, so the screen has to report it instead of passing
    // over it silently.
    gone.id = QStringLiteral("999");
    dialogs.snacks.clear();
    view.savePrinter(gone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 3000));
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + "|" + trKey("1515")});
}

TEST_F(CatalogueScreens, CategoryFormsAddAndEdit)
{
    {
        LocalCategoriesAdd add;
        add.controller()->nameAr->setText(QStringLiteral("حلويات"));
        add.controller()->nameEn->setText(QStringLiteral("Sweets"));
        add.form()->submit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.trail().size() == 3; }, 3000));
        EXPECT_EQ(window.calls.back().route, QStringLiteral("/localCategoriesView"));
        EXPECT_EQ(db.count("categories"), 2);
    }
    // Emptied so that the trail checked below holds only the calls made by the edit screen.
    window.calls.clear();
    // Carries the same names as the stored row, so the first save on the edit screen finds no
    // difference.
    CategoriesModel drinksModel;
    drinksModel.id = QString::number(drinks);
    drinksModel.nameAr = QStringLiteral("مشروبات");
    drinksModel.nameEn = QStringLiteral("Drinks");
    LocalCategoriesEdit edit(QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(drinksModel)}});
    EXPECT_EQ(edit.controller()->nameAr->text(), QStringLiteral("مشروبات"));
    // Unchanged: nothing written, the warning.
    coro::wait(edit.controller()->editCategories());
    // One single call: the screen is left, without the three-call sequence that follows a real
    // save.
    EXPECT_EQ(window.trail(), QStringList{"returnTo"});
    edit.controller()->nameEn->setText(QStringLiteral("Beverages"));
    // The same call as before, now with one field changed, so this time the row must be updated.
    coro::wait(edit.controller()->editCategories());
    EXPECT_EQ(db.db().queryValue("SELECT name_en FROM categories WHERE id = ?", {drinks}), "Beverages");
}

// Uses real routing in place of the recording window, because the point is which page and which
// controller survive after the form closes and the list is shown again.
TEST_F(CatalogueScreens, SavingFromTheListsAddScreenLandsOnAWorkingList)
{
    QStackedWidget host;
    Router &router = Router::instance();
    router.setHost(&host);
    // The factories build a new page each time a route is opened, so a reopened form is a new
    // widget even when its controller is shared.
    router.addPage(RoutePage{"/localItemsView", [](const QVariantMap &) { return new LocalItemsView; }, {}});
    router.addPage(RoutePage{"/localItemsAdd", [](const QVariantMap &) { return new LocalItemsAdd; }, {}});
    QtCatalogueWindow routed;
    CatalogueWindow::install(&routed);

    router.clearAllAndOpen("/localItemsView");
    auto *list = qobject_cast<LocalItemsView *>(router.currentPage());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(first_read::wait(*list->controller()));
    list->controller()->goToAddItem();
    auto *add = qobject_cast<LocalItemsAdd *>(router.currentPage());
    ASSERT_NE(add, nullptr);
    LocalAddItemsControllerImp *c = add->controller();
    EXPECT_EQ(c, list->formController());   // the list's instance
    c->nameAr->setText(QStringLiteral("عصير"));
    c->nameEn->setText(QStringLiteral("Juice"));
    c->descriptionAr->setText(QStringLiteral("بارد"));
    c->descriptionEn->setText(QStringLiteral("Cold"));
    c->categoryId = QString::number(drinks);
    add->form()->submit();
    // Opening the form made the stack two pages deep. Both conditions are needed: depth 1 says the
    // form was left, and 3 items say the list has read the new row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.depth() == 1 && list->controller()->allItems.size() == 3u; }, 3000));
    // deleteLater() requests are not carried out by a plain processEvents() here, so they are
    // delivered explicitly. The closed form is then really destroyed before the checks below,
    // which would otherwise pass while its objects were still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    // The list the form came from is usable after the form is gone, and so is the form
    // opened from it again.
    auto *shown = qobject_cast<LocalItemsView *>(router.currentPage());
    ASSERT_NE(shown, nullptr);
    // Destroying the form must not take the list's controller out of the registry, and the page on
    // screen must be using that same registered instance.
    ASSERT_NE(Registry::instance().find<LocalViewItemsControllerImp>(), nullptr);
    EXPECT_EQ(shown->controller(), Registry::instance().find<LocalViewItemsControllerImp>());
    EXPECT_EQ(shown->controller()->allItems.size(), 3u);
    shown->searchField()->setText(QStringLiteral("Juice"));
    EXPECT_EQ(shown->table()->rowCount(), 1);
    shown->controller()->goToAddItem();
    auto *again = qobject_cast<LocalItemsAdd *>(router.currentPage());
    ASSERT_NE(again, nullptr);
    // The reopened form must carry nothing over from the finished save: no status cover, an
    // enabled submit button and an empty name field.
    EXPECT_EQ(again->form()->statusCover(), nullptr);
    EXPECT_TRUE(again->form()->submitButton()->isEnabled());
    EXPECT_TRUE(again->controller()->nameAr->text().isEmpty());
    // The save's success message closes itself a moment later through this window: waited
    // for, or it would stay open over every test after this one.
    const auto messageOpen = [] {
        // The test holds no pointer to the message, so it is recognised among the top-level
        // widgets as a visible dialog with the success title.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w) && w->isVisible() && w->windowTitle() == trKey("24"))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messageOpen(); }, 5000));
    QCoreApplication::processEvents();
    // The router outlives this test, so the page factories are removed from it again.
    router.clearPages();
    // routed is a local object; the fixture's window has to be installed again before routed goes
    // out of scope, or the global pointer would dangle.
    CatalogueWindow::install(&window);
}

TEST_F(CatalogueScreens, EditScreenShowsTheStoredItemAndAsksBeforeSaving)
{
    db.store().setBool("use_units", true);
    db.store().setBool("show_images", true);
    db.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 2, 5);
    db.addUnit(tea, QStringLiteral("إبريق"), QStringLiteral("Pot"), 9, 1);
    // The picture path leads to no file, which lets the test check the drop area without loading
    // an image. The descriptions are filled so that the submit below can get as far as its
    // question.
    db.db().execute("UPDATE items SET image = '/no/such/picture.png', description_ar = 'أ', description_en = 'a' "
                    "WHERE id = ?",
                    {tea});
    LocalViewItemsControllerImp list;
    // No view is built here to start the read, so the test starts it itself.
    list.getData();
    ASSERT_TRUE(first_read::wait(list));
    // A copy of the first item in the list, which is Tea, the one given the two units above.
    const ItemsModel item = list.allItems[0];
    LocalItemsEdit screen(QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(item)}});
    // Two unit cards with their own names; the drop area although a picture is stored.
    QStringList cardNames;
    // Unit name fields are told apart from the form's other text fields by their accessible name.
    // The comparison below is ordered, so the cards must follow the order in which the units were
    // added.
    for (CustomTextForm *f : screen.findChildren<CustomTextForm *>())
        if (f->accessibleName() == trKey("154"))
            cardNames << f->text();
    EXPECT_EQ(cardNames, (QStringList{QStringLiteral("كوب"), QStringLiteral("إبريق")}));
    EXPECT_NE(screen.findChild<QWidget *>(QStringLiteral("dropArea")), nullptr);

    // Submitting asks first; no change writes nothing.
    screen.form()->submit();
    EXPECT_TRUE(window.calls.empty());
    CustomConfirmationDialog *question = nullptr;
    // The question need not be a child of the screen, so every widget in the application is
    // searched. isOpen() leaves out dialogs that still exist but are already closed.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<CustomConfirmationDialog *>(w); d && d->isOpen())
            question = d;
    ASSERT_NE(question, nullptr);
    question->yesButton()->click();
    // Yes runs the save, which finds nothing changed: the screen is left with one call and the
    // message says so.
    EXPECT_EQ(window.trail(), QStringList{"returnTo"});
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + "|" + trKey("35")});
}

namespace {

// Stands in for the file dialog: it returns the preset path at once and ignores the filters, so
// the import runs without a user.
class PresetWorkbook : public FileChooser {
public:
    QString path;
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

} // namespace

TEST_F(CatalogueScreens, ImportShowsItsProgressWhileTheWindowStaysResponsive)
{
    xlsx::Workbook book;
    for (const char *name : {"categories", "items", "items_units"})
        book.addSheet(QString::fromLatin1(name));
    book.sheet("categories")->appendRow({xlsx::Cell::text("name_ar"), xlsx::Cell::text("name_en")});
    book.sheet("categories")->appendRow({xlsx::Cell::text("مخبوزات"), xlsx::Cell::text("Bakery")});
    // The first row of a sheet is taken as headings whatever it says. The final count confirms it:
    // 2 seeded items and 3000 data rows make 3002, with no item named "header".
    book.sheet("items")->appendRow(std::vector<xlsx::Cell>(7, xlsx::Cell::text("header")));
    book.sheet("items_units")->appendRow(std::vector<xlsx::Cell>(5, xlsx::Cell::text("header")));
    // The rows are linked by name: each item names the category from the first sheet, and each
    // unit row repeats its item's Arabic name. Numbering the names keeps the 3000 items distinct.
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("خبز %1").arg(i);
        book.sheet("items")->appendRow({xlsx::Cell::text(name), xlsx::Cell::text("Bread"), xlsx::Cell::text(""),
                                        xlsx::Cell::text(""), xlsx::Cell::text(""), xlsx::Cell::text("مخبوزات"),
                                        xlsx::Cell::text(QString::number(5000000 + i))});
        book.sheet("items_units")->appendRow({xlsx::Cell::text(name), xlsx::Cell::text("رغيف"), xlsx::Cell::text("Loaf"),
                                              xlsx::Cell::decimal(1.5), xlsx::Cell::integer(3)});
    }
    PresetWorkbook chooser;
    chooser.path = db.env().dir() + QStringLiteral("/bakery.xlsx");
    QFile file(chooser.path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*xlsx::write(book));
    // Closing flushes the data, so the import reads a complete workbook.
    file.close();
    FileChooser::install(&chooser);

    LocalItemsView view;
    ASSERT_TRUE(first_read::wait(*view.controller()));
    // The import runs in the form controller that the list view has registered, so its progress
    // can be followed without opening the form.
    auto *form = Registry::instance().find<LocalAddItemsControllerImp>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(view.importBar()->isVisibleTo(&view));
    int ticks = 0;
    std::vector<int> shownValues;
    // Declared after the view and the variables its handler captures by reference, so it is
    // destroyed before them.
    QTimer timer;   // the interface thread keeps running while the rows go in
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (view.importBar()->isVisibleTo(&view)) {
            shownValues.push_back(view.importBar()->value());
            EXPECT_FALSE(view.importButton()->isEnabled());
        }
    });
    timer.start(20);
    view.importButton()->click();
    // Relies on the click having started the import before it returns; otherwise the condition
    // would already hold and the wait would end at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isImporting(); }, 60000));
    timer.stop();
    // The installed chooser is a local object, so it is withdrawn before it goes out of scope.
    FileChooser::install(nullptr);

    EXPECT_EQ(db.count("items"), 3002);
    // Ticks are 20 ms apart and are delivered only while the event loop turns. A blocked interface
    // thread would leave the count near zero.
    EXPECT_GT(ticks, 5);
    ASSERT_FALSE(shownValues.empty());
    EXPECT_LT(shownValues.front(), 1000);
    EXPECT_FALSE(view.importBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.importButton()->isEnabled());
}

TEST_F(CatalogueScreens, ALongCatalogueIsLaidOutAPageAtATime)
{
    {
        // Groups the 248 inserts in one transaction. Numbering starts at 3 because two items exist
        // already, which gives 250 in all.
        Transaction batch(db.db());
        for (int i = 3; i <= 250; ++i)
            db.addItem(drinks, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i));
        // Committed before the view is built, so its first read finds all the rows.
        batch.commit();
    }
    LocalItemsView view;
    ASSERT_TRUE(first_read::wait(*view.controller()));
    ASSERT_EQ(view.controller()->allItems.size(), 250u);
    // All 250 items are in memory but only 100 get rows. Each click adds up to 100 more: 100, 200,
    // then the last 50, after which the button has nothing left to offer and hides.
    EXPECT_EQ(view.table()->rowCount(), 100);
    EXPECT_TRUE(view.showMoreButton()->isVisibleTo(&view));
    EXPECT_EQ(view.showMoreButton()->text(), trKey("294"));
    view.showMoreButton()->click();
    EXPECT_EQ(view.table()->rowCount(), 200);
    view.showMoreButton()->click();
    EXPECT_EQ(view.table()->rowCount(), 250);
    EXPECT_FALSE(view.showMoreButton()->isVisibleTo(&view));

    // A search starts again from the first page of what it finds.
    view.searchField()->setText(QStringLiteral("Item 1"));
    EXPECT_EQ(view.table()->rowCount(), 100);   // Item 10 … 19 and 100 … 199: 110 of them
    EXPECT_TRUE(view.showMoreButton()->isVisibleTo(&view));
    view.searchField()->setText(QStringLiteral("Item 24"));
    // Eleven matches fit in one page, so the button disappears again.
    EXPECT_EQ(view.table()->rowCount(), 11);   // 24, 240 … 249
    EXPECT_FALSE(view.showMoreButton()->isVisibleTo(&view));
}

// With MORVITH_SHOTS set to a folder, leaves pictures of a long items list in both
// languages.
TEST_F(CatalogueScreens, LongListPicturesInBothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    // An ordinary run has no use for pictures. GTEST_SKIP returns from the test, so nothing below
    // is executed.
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    MyTranslation::install();
    {
        Transaction batch(db.db());
        for (int i = 3; i <= 130; ++i)
            db.addItem(drinks, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i));
        batch.commit();
    }
    // The language is set in both the translator and the services before the view is created, and
    // each language gets a new view, so no text from the previous round remains.
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        db.env().services().setLang(QString::fromLatin1(lang));
        LocalItemsView view;
        ASSERT_TRUE(first_read::wait(*view.controller()));
        view.setLayoutDirection(QString::fromLatin1(lang) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        view.resize(1200, 900);
        // The view has to be shown and its events processed before the scroll bars have their real
        // range; until then maximum() would not lead to the end of the list.
        view.show();
        QApplication::processEvents();
        for (auto *scroll : view.findChildren<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // A second round of events paints the scrolled position before the picture is taken.
        QApplication::processEvents();
        view.grab().save(dir + QStringLiteral("/items_long_list_%1.png").arg(QString::fromLatin1(lang)));
    }
    // The translator is a single instance for the whole process, so the loop's last language would
    // otherwise carry over into later tests.
    Translator::instance().setLanguage(QString());
}
