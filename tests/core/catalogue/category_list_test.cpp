/*
 * Checks the category list controller against a real database filled by the fixture: loading,
 * searching, deleting and storing a kitchen printer. Each test starts from two categories, drinks
 * then sweets, and a controller that has finished its first read. The tests drive the controller,
 * then compare its rows with the tables and the recorded dialogs or console lines.
 */
#include "catalogue_fixture.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QTest>

namespace {

class CategoryList : public CatalogueTest {
protected:
    CategoryList()
    {
        // Both rows must exist before the controller is created, since the constructor only waits
        // for a read and never asks for one.
        drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        sweets = db.addCategory(QStringLiteral("حلويات"), QStringLiteral("Sweets 3"));
        list = Registry::instance().put(std::make_unique<LocalViewCategoriesControllerImp>());
        // Read on the database worker, as the screen waits for its rows.
        EXPECT_TRUE(QTest::qWaitFor([this] { return list->statusRequest != StatusRequest::loading; }, 10000));
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto &c : list->shownCategories)
            ids << c.id;
        return ids;
    }

    qint64 drinks = 0, sweets = 0;
    LocalViewCategoriesControllerImp *list = nullptr;
};

} // namespace

TEST_F(CategoryList, LoadsAndSearchesByNameOrId)
{
    EXPECT_EQ(list->statusRequest, StatusRequest::success);
    const QString d = QString::number(drinks), s = QString::number(sweets);
    struct Case {
        QString text;
        QStringList ids;
    };
    // The digit in "Sweets 3" makes "3" find sweets by name, while the drinks id finds its row by
    // number.
    for (const Case &c : {Case{"", {d, s}}, Case{"DRINK", {d}}, Case{"حلو", {s}}, Case{"3", {s}},
                          Case{QString::number(drinks), {d}}, Case{"zzz", {}}}) {
        list->search(c.text);
        EXPECT_EQ(shownIds(), c.ids) << c.text;
    }
}

TEST_F(CategoryList, DeleteTakesItsItemsAndDropsTheSearch)
{
    const qint64 item = db.addItem(drinks, QStringLiteral("شاي"));
    db.addUnit(item, QStringLiteral("كوب"), QStringLiteral("Cup"), 2, 5);
    db.addItem(sweets, QStringLiteral("كعك"));
    // This search hides sweets, so seeing sweets after the delete proves that the filter was
    // dropped.
    list->search(QStringLiteral("Drinks"));
    EXPECT_TRUE(coro::wait(list->deleteCategories(QString::number(drinks))));
    EXPECT_EQ(shownIds(), QStringList{QString::number(sweets)});
    // Only the cake item is left; the single unit belonged to the deleted tea.
    EXPECT_EQ(db.count("items"), 1);
    EXPECT_EQ(db.count("items_units"), 0);

    // Nothing deleted: reported, the rows stay.
    EXPECT_FALSE(coro::wait(list->deleteCategories(QStringLiteral("999"))));
    EXPECT_EQ(list->allCategories.size(), 1u);
    EXPECT_EQ(dialogs.snacks.size(), 1u);
}

TEST_F(CategoryList, StoresAKitchenPrinterAndShowsItAtOnce)
{
    // This is a copy, so the list can change only through updateCategoryPrinter.
    CategoriesModel edited = list->allCategories[0];
    edited.enablePrinting = true;
    edited.printerType = QStringLiteral("bluetooth");
    edited.printerMacAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    edited.printerName.reset();
    list->search(QStringLiteral("Sweets"));
    EXPECT_TRUE(coro::wait(list->updateCategoryPrinter(edited)));
    EXPECT_EQ(list->shownCategories.size(), 2u);
    EXPECT_EQ(list->allCategories[0].printerMacAddress, QStringLiteral("AA:BB:CC:DD:EE:FF"));
    // Serialized text is compared, so the flag must come back as the integer 1.
    EXPECT_EQ(db.db().queryFirst("SELECT enable_printing, printer_type, printer_mac_address FROM categories "
                                 "WHERE id = ?",
                                 {drinks})
                  .dump(),
              Json({{"enable_printing", 1}, {"printer_type", "bluetooth"}, {"printer_mac_address", "AA:BB:CC:DD:EE:FF"}})
                  .dump());

    CategoriesModel missing;
    missing.id = QStringLiteral("999");
    // Clearing first ensures the last line read below comes from the failed update.
    db.clearConsole();
    EXPECT_FALSE(coro::wait(list->updateCategoryPrinter(missing)));
    ASSERT_FALSE(db.consoleLines().isEmpty());
    EXPECT_TRUE(db.consoleLines().back().startsWith(QStringLiteral("❌ فشل التحديث: ")));
}
