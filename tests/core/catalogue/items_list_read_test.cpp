// The items list read on the database worker, straight from its statements.
#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_view_items_controller.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "platform/registry.h"
#include "support/quiet.h"
#include "support/first_read.h"


namespace {

// Turns models into JSON text so that two lists can be compared record by record, in order, with a
// readable difference on failure.
std::vector<std::string> recordsOf(const std::vector<ItemsModel> &items)
{
    std::vector<std::string> out;
    for (const ItemsModel &item : items)
        out.push_back(item.toJson().dump());
    return out;
}

// Registers no list, so a test can occupy the worker before it creates one and so decide when the
// read runs.
class ItemsListRead : public CatalogueTest {};

} // namespace

// Reads the same rows twice, once as maps turned into models and once straight into models, and
// expects equal records. The data covers the awkward cases: no price, no units, no add-ons, a lost
// category and a null quantity.
TEST_F(ItemsListRead, TheRecordsAreThoseOfTheRowMaps)
{
    const qint64 drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    const qint64 gone = db.addCategory(QStringLiteral("قديم"), QStringLiteral("Old"));
    const qint64 tea = db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"), QStringLiteral("111"));
    db.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 0, 7);        // no price
    db.addUnit(tea, QStringLiteral("إبريق"), QStringLiteral("Pot"), 9.5, 3);
    db.addAddon(tea, QStringLiteral("نعناع"), QStringLiteral("Mint"), 1);
    db.addItem(drinks, QStringLiteral("ماء"), QStringLiteral("Water"));          // no units, no add-ons
    const qint64 cake = db.addItem(gone, QStringLiteral("كعكة"), QStringLiteral("Cake"), QStringLiteral("777"));
    db.addAddon(cake, QStringLiteral("كريمة"), QStringLiteral("Cream"), 2.25);
    db.addUnit(cake, QStringLiteral("قطعة"), QStringLiteral("Piece"), 12, 0);
    // The category of the cake is gone: its category columns read as null.
    db.db().execute("PRAGMA foreign_keys = OFF");
    // Needs the foreign keys switched off just before; with them enforced, the delete could not
    // leave the cake pointing at a missing category.
    db.db().execute("DELETE FROM categories WHERE id = ?", {gone});
    // A unit with a stored quantity of null.
    db.db().execute("UPDATE items_units SET quantity = NULL WHERE unit_name_en = 'Pot'");

    std::vector<ItemsModel> fromMaps;
    for (const SqlRow &row : LocalItemsData().getData())
        fromMaps.push_back(ItemsModel::fromJson(row));
    const std::vector<ItemsModel> straight = LocalItemsData().getItems();
    // The cake counts although its category is gone, so the read must not drop items without a
    // category.
    ASSERT_EQ(straight.size(), 3u);
    EXPECT_EQ(recordsOf(straight), recordsOf(fromMaps));
    // A stored price of 0 reads as empty text, while 9.5 next to it keeps its value.
    EXPECT_EQ(straight[0].units[0].unitPrice, QString(""));
    EXPECT_EQ(straight[0].units[1].unitPrice, QStringLiteral("9.5"));
    // The two missing columns differ: the id becomes the text null, while the name is an empty
    // optional.
    EXPECT_EQ(straight[2].categoriesId, QStringLiteral("null"));
    EXPECT_FALSE(straight[2].categoriesNameAr);
}

// The first page, read before the rest, is the start of the whole list with its own units
// and add-ons; the list takes the whole catalogue after it and keeps a search typed between.
TEST_F(ItemsListRead, TheFirstPageIsTheStartOfTheWholeListAndTheRestFollows)
{
    const qint64 drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    // Longer than one page by 30 rows, so the list needs the second read to be complete.
    const int count = LocalViewItemsControllerImp::kPageRows + 30;
    for (int i = 0; i < count; ++i) {
        const qint64 item = db.addItem(drinks, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i));
        // The price differs from item to item, so a unit attached to the wrong item would change a
        // record.
        db.addUnit(item, QStringLiteral("حبة"), QStringLiteral("Piece"), 1 + i, 5);
        // Every third item gets an add-on, which mixes items with and without one inside a page.
        if (i % 3 == 0)
            db.addAddon(item, QStringLiteral("كيس"), QStringLiteral("Bag"), 0.5);
    }
    const std::vector<ItemsModel> whole = LocalItemsData().getItems();
    ASSERT_EQ(whole.size(), std::size_t(count));
    // The limits worth checking: no rows, one row, exactly a page, and more than there are, which
    // gives the whole list.
    for (const int first : {0, 1, LocalViewItemsControllerImp::kPageRows, count + 5}) {
        const std::vector<ItemsModel> page = LocalItemsData().getItems(first);
        // Capped at count, because the last limit would otherwise step past the end of the whole
        // list.
        const std::vector<ItemsModel> start(whole.begin(), whole.begin() + std::min(first, count));
        EXPECT_EQ(recordsOf(page), recordsOf(start)) << first;
    }

    // Occupied before the list is made, so its reads queue up and start only at the release.
    auto busy = std::make_unique<first_read::BusyWorker>();
    auto *list = Registry::instance().put(std::make_unique<LocalViewItemsControllerImp>());
    busy->release();
    // Success can already be reported with the first page. The search below may therefore be typed
    // before the rest has arrived, and first_read::wait then covers the remainder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->statusRequest == StatusRequest::success; }, 10000));
    // Lower case on purpose: the match with Item 125 ignores case.
    list->search(QStringLiteral("item 125"));
    ASSERT_TRUE(first_read::wait(*list));
    EXPECT_EQ(list->allItems.size(), std::size_t(count));
    ASSERT_EQ(list->shownItems.size(), 1u);
    EXPECT_EQ(list->shownItems[0].itemsNameEn, QStringLiteral("Item 125"));
}

TEST_F(ItemsListRead, TheListOpensWhileTheWorkerIsBusyAndASearchTypedMeanwhileHolds)
{
    const qint64 drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"));
    db.addItem(drinks, QStringLiteral("قهوة"), QStringLiteral("Coffee"));
    auto busy = std::make_unique<first_read::BusyWorker>();
    auto *list = Registry::instance().put(std::make_unique<LocalViewItemsControllerImp>());
    // The interface goes on; the list says it is loading.
    EXPECT_EQ(list->statusRequest, StatusRequest::loading);
    EXPECT_TRUE(list->allItems.empty());
    // Typed while there are no rows to search. The text is kept and applied when they arrive: two
    // items are read and only Coffee is shown.
    list->search(QStringLiteral("cof"));
    busy->release();
    ASSERT_TRUE(first_read::wait(*list));
    EXPECT_EQ(list->statusRequest, StatusRequest::success);
    EXPECT_EQ(list->allItems.size(), 2u);
    ASSERT_EQ(list->shownItems.size(), 1u);
    EXPECT_EQ(list->shownItems[0].itemsNameEn, QStringLiteral("Coffee"));

    // A list closed while its read runs takes no answer.
    busy = std::make_unique<first_read::BusyWorker>();
    // Starts another read that cannot finish yet, so the controller is removed while its answer is
    // still due.
    list->getData();
    // Destroys the controller; the local pointer must not be used after this line.
    Registry::instance().remove<LocalViewItemsControllerImp>();
    busy->release();
    // Lets the late answer come through before the test ends, so that an answer reaching for the
    // removed controller would happen here.
    ASSERT_TRUE(station_test::quiet());
    EXPECT_FALSE(Registry::instance().has<LocalViewItemsControllerImp>());
}
