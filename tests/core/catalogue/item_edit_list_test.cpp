/*
 * Checks the item list controller and the item edit controller together on one small catalogue.
 * The fixture stores a tea with two units and an addon, and a cake with neither, then waits for
 * the list's first read. Edit tests open a form from a row of that list, change it, save it and
 * compare the tables and the recorded window calls. The other tests cover search, category filter,
 * deletion and an empty catalogue.
 */
#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_edit_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/first_read.h"

#include <QTest>

namespace {

class ItemEditAndList : public CatalogueTest {
protected:
    ItemEditAndList()
    {
        drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        sweets = db.addCategory(QStringLiteral("حلويات"), QStringLiteral("Sweets"));
        // Names and barcodes are chosen for the search test: the cake has a 7 in its Arabic name,
        // but 777 occurs only in its barcode.
        tea = db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"), QStringLiteral("111"));
        cupUnit = db.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 0, 7);
        potUnit = db.addUnit(tea, QStringLiteral("إبريق"), QStringLiteral("Pot"), 9.5, 3);
        db.addAddon(tea, QStringLiteral("نعناع"), QStringLiteral("Mint"), 1);
        cake = db.addItem(sweets, QStringLiteral("كعكة 7"), QStringLiteral("Cake"), QStringLiteral("777"));
        list = Registry::instance().put(std::make_unique<LocalViewItemsControllerImp>());
        EXPECT_TRUE(first_read::wait(*list));
    }

    // Opens the form with the model already held by the list, so the list must be loaded first.
    // Returns null for an id that is not in it, which callers should check before use. The form
    // key is bound before the wait, and the pointer is handed back once the categories have been
    // read.
    LocalEditItemsControllerImp *openEdit(qint64 id)
    {
        for (const ItemsModel &item : list->allItems)
            if (item.itemsId == QString::number(id)) {
                auto *edit = Registry::instance().put(std::make_unique<LocalEditItemsControllerImp>(
                    QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(item)}}));
                // EXPECT is used below because ASSERT cannot return from a function that has a
                // non-void result.
                bindForm(edit->formKey);
                // The form's categories are read on the database worker.
                EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->statusRequest != StatusRequest::loading; }, 10000));
                return edit;
            }
        return nullptr;
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto &i : list->shownItems)
            ids << i.itemsId;
        return ids;
    }

    qint64 drinks = 0, sweets = 0, tea = 0, cake = 0, cupUnit = 0, potUnit = 0;
    LocalViewItemsControllerImp *list = nullptr;
};

} // namespace

TEST_F(ItemEditAndList, EditFillsTheFormAndKeepsTheStockOfKeptUnits)
{
    auto *edit = openEdit(tea);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameAr->text(), QStringLiteral("شاي"));
    EXPECT_EQ(edit->barcodeController->text(), QStringLiteral("111"));
    EXPECT_EQ(edit->categoryId, QString::number(drinks));
    ASSERT_EQ(edit->unitRows.size(), 2u);
    EXPECT_EQ(edit->unitRows[0]["unit_price"], 0.0);   // a stored 0 comes back as 0.0

    edit->nameEn->setText(QStringLiteral("Green tea"));
    edit->setUnitPrice(1, QStringLiteral("11"));
    // The tea has one addon, so removing index 0 leaves none to store.
    edit->removeAddons(0);
    // The new row lands at index 2, after cup and pot. Only its name is filled in, so it is saved
    // with price 0.0 and quantity 0.
    edit->addUnit();
    edit->setUnitText(2, "unit_name_ar", QStringLiteral("كيس"));
    edit->categoryId = QString::number(sweets);
    coro::wait(edit->editItems());

    EXPECT_EQ(db.db().queryFirst("SELECT name_en, categories_id FROM items WHERE id = ?", {tea}).dump(),
              Json({{"name_en", "Green tea"}, {"categories_id", sweets}}).dump());
    // Each unit is rendered as name=price x quantity. The pot goes from 9.5 to 11.0 but keeps its
    // stock of 3, and the untouched cup keeps 7.
    EXPECT_EQ(db.db().queryValue("SELECT group_concat(unit_name_ar || '=' || unit_price || 'x' || quantity, ',') "
                                 "FROM items_units WHERE items_id = ?",
                                 {tea}),
              "كوب=0.0x7,إبريق=11.0x3,كيس=0.0x0");
    EXPECT_EQ(db.count("items_addons"), 0);
    // A successful save shows its message and closes the dialog before returning; the unchanged
    // form in the next test only returns.
    EXPECT_EQ(window.trail(), (QStringList{"message", "closeDialog", "returnTo"}));
    // The list was reloaded.
    ASSERT_TRUE(first_read::wait(*list));
    // Still two items, so the save updated the tea instead of adding another.
    EXPECT_EQ(list->allItems.size(), 2u);
}

TEST_F(ItemEditAndList, NoChangeWritesNothingAndWarns)
{
    auto *edit = openEdit(tea);
    // Adding and removing an empty unit row is no change.
    edit->addUnit();
    edit->removeUnit(2);
    coro::wait(edit->editItems());
    EXPECT_EQ(window.trail(), QStringList{"returnTo"});
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + "|" + trKey("35")});
    EXPECT_EQ(edit->statusRequest, StatusRequest::success);

    // Only a price changed: written.
    window.calls.clear();
    // The same form is saved again after the refused attempt: the cup's price becomes 2.0 while
    // its quantity stays 7.
    edit->setUnitPrice(0, QStringLiteral("2"));
    coro::wait(edit->editItems());
    EXPECT_EQ(db.db().queryFirst("SELECT unit_price, quantity FROM items_units WHERE unit_name_ar = 'كوب'").dump(),
              Json({{"unit_price", 2.0}, {"quantity", 7}}).dump());
}

TEST_F(ItemEditAndList, SearchAndCategoryFilter)
{
    EXPECT_EQ(list->statusRequest, StatusRequest::success);
    const QString t = QString::number(tea), c = QString::number(cake);
    list->search(QStringLiteral("7"));
    EXPECT_EQ(shownIds(), QStringList{c});
    list->search(QStringLiteral("TEA"));
    EXPECT_EQ(shownIds(), QStringList{t});
    list->search(QStringLiteral("777"));   // barcodes are not searched
    EXPECT_TRUE(shownIds().isEmpty());

    // A category drops the typed text until it is edited again.
    list->selectCategory(QString::number(sweets));
    EXPECT_EQ(shownIds(), QStringList{c});
    // Typing again combines both filters: the tea matches the text but belongs to drinks, so
    // nothing is left.
    list->search(QStringLiteral("Tea"));
    EXPECT_TRUE(shownIds().isEmpty());
    // Clearing the category also drops "Tea", which would otherwise hide the cake.
    list->selectCategory(std::nullopt);
    EXPECT_EQ(shownIds(), (QStringList{t, c}));

    // There is one entry per category, with no extra one for showing everything, and the name is
    // the Arabic one.
    const auto entries = list->categoryEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, QString::number(drinks));
    EXPECT_EQ(entries[0].name, QStringLiteral("مشروبات"));
}

TEST_F(ItemEditAndList, DeleteReportsOnlyWhatTheDatabaseDid)
{
    // With this filter kept, the cake would stay hidden after the delete.
    list->search(QStringLiteral("Tea"));
    EXPECT_TRUE(coro::wait(list->deleteItem(QString::number(tea))));
    EXPECT_EQ(shownIds(), QStringList{QString::number(cake)});
    // The tea owned every unit and addon in the fixture, so both tables must end up empty.
    EXPECT_EQ(db.count("items_units"), 0);
    EXPECT_EQ(db.count("items_addons"), 0);

    EXPECT_FALSE(coro::wait(list->deleteItem(QStringLiteral("999"))));
    EXPECT_EQ(list->allItems.size(), 1u);
    // The count spans both deletes, so exactly one message may exist by now.
    EXPECT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
}

TEST_F(ItemEditAndList, EmptyCatalogueLoadsAsSuccess)
{
    coro::wait(list->deleteItem(QString::number(tea)));
    coro::wait(list->deleteItem(QString::number(cake)));
    // Starts a new read, so the wait must come after it; an empty result still has to count as
    // success.
    list->getData();
    ASSERT_TRUE(first_read::wait(*list));
    EXPECT_EQ(list->statusRequest, StatusRequest::success);
    EXPECT_TRUE(list->shownItems.empty());
}
