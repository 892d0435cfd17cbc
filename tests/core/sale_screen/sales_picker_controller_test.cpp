// The counter's item picker: loading, search over names and barcodes, category choice,
// and the barcode lookup the scanner uses.
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "platform/registry.h"
#include "support/temp_database.h"
#include "support/first_read.h"

#include <QTest>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

QStringList ids(const std::vector<ItemsModel> &items)
{
    QStringList out;
    for (const ItemsModel &i : items)
        out << i.itemsId;
    return out;
}

class SalesPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        drinks = db.addCategory("مشروبات", "Drinks");
        food = db.addCategory("طعام", "Food");
        cola = db.addItem(drinks, "كولا", "Cola", "6281000000011");
        tea = db.addItem(drinks, "شاي", "Green Tea", " 777 ");
        bread = db.addItem(food, "خبز", "BREAD", "");
        // An item without an English name and without a barcode.
        bare = db.db().insert("INSERT INTO items (name_ar, name_en, description_ar, description_en, image, "
                              "categories_id, barcode) VALUES ('تمر', '', '', '', '', ?, '')",
                              {food});
        picker = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
        EXPECT_TRUE(first_read::wait(*picker));
    }

    TempDatabase db;
    qint64 drinks = 0, food = 0, cola = 0, tea = 0, bread = 0, bare = 0;
    LocalSalesInvoiceAddControllerImp *picker = nullptr;
};

} // namespace

TEST_F(SalesPicker, StartsWithEveryItemAndTheCategoriesInDatabaseOrder)
{
    EXPECT_EQ(picker->statusRequest(), StatusRequest::success);
    EXPECT_EQ(picker->categories().size(), 2u);
    EXPECT_FALSE(picker->selectedCategoryIndex().has_value());
    const QStringList all = {QString::number(cola), QString::number(tea), QString::number(bread), QString::number(bare)};
    EXPECT_EQ(ids(picker->allItems()), all);
    EXPECT_EQ(ids(picker->shownItems()), all);
}

// Nothing of the catalogue is read on the interface thread; a category chosen before it
// is in keeps its list, and the barcodes find their items once it is.
TEST_F(SalesPicker, TheCatalogueIsReadOnTheDatabaseWorker)
{
    Registry::instance().remove<LocalSalesInvoiceAddControllerImp>();
    first_read::BusyWorker busy;
    picker = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
    EXPECT_TRUE(picker->readingCatalogue());
    EXPECT_EQ(picker->statusRequest(), StatusRequest::loading);
    EXPECT_TRUE(picker->allItems().empty());
    EXPECT_EQ(picker->itemByBarcode("6281000000011"), nullptr);
    picker->changeCategories(1, QString::number(food));
    busy.release();
    ASSERT_TRUE(first_read::wait(*picker));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->statusRequest() != StatusRequest::loading; }, 10000));
    EXPECT_EQ(picker->allItems().size(), 4u);
    ASSERT_NE(picker->itemByBarcode("6281000000011"), nullptr);
    EXPECT_EQ(picker->itemByBarcode("6281000000011")->itemsId, QString::number(cola));
    EXPECT_EQ(picker->selectedCategoryIndex(), 1);
    EXPECT_EQ(picker->statusRequest(), StatusRequest::success);
    EXPECT_EQ(ids(picker->shownItems()), (QStringList{QString::number(bread), QString::number(bare)}));
}

TEST_F(SalesPicker, SearchMatchesNamesAndBarcodesCaseBlindButNotTrimmed)
{
    struct Case {
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {"TEA", {QString::number(tea)}},            // capitals find small letters
        {"bread", {QString::number(bread)}},        // small letters find capitals
        {"0000001", {QString::number(cola)}},       // any part of a barcode
        {"خبز", {QString::number(bread)}},          // Arabic unchanged
        {" Green", {}},                             // a leading blank is kept
        {"تمر", {QString::number(bare)}},           // no English name, no barcode: still found by Arabic
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        picker->setSearchQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(ids(picker->shownItems()), c.expected) << c.query;
    }
    picker->setSearchQuery("");
    EXPECT_EQ(picker->shownItems().size(), 4u);
}

TEST_F(SalesPicker, CategoryChoiceIgnoresTheSearchUntilTheNextKeystroke)
{
    picker->setSearchQuery("cola");
    picker->changeCategories(1, QString::number(food));
    // The category's items are read on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->statusRequest() != StatusRequest::loading; }, 10000));
    EXPECT_EQ(picker->selectedCategoryIndex(), 1);
    EXPECT_EQ(picker->selectedCategoryId(), QString::number(food));
    EXPECT_EQ(ids(picker->shownItems()), (QStringList{QString::number(bread), QString::number(bare)}));

    // The next search runs over every item; the chip stays chosen.
    picker->setSearchQuery("col");
    EXPECT_EQ(ids(picker->shownItems()), QStringList{QString::number(cola)});
    EXPECT_EQ(picker->selectedCategoryIndex(), 1);

    // "All" reloads from the database, keeps the search and clears the chip.
    db.addItem(drinks, "كولا زيرو", "Cola Zero", "55");
    picker->showAllItems();
    ASSERT_TRUE(first_read::wait(*picker));
    EXPECT_FALSE(picker->selectedCategoryIndex().has_value());
    EXPECT_EQ(picker->shownItems().size(), 2u);
}

TEST_F(SalesPicker, ABadCategoryIdIsAServerFailureWithNothingShown)
{
    picker->changeCategories(0, "abc");
    // The category's items are read on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->statusRequest() != StatusRequest::loading; }, 10000));
    EXPECT_EQ(picker->statusRequest(), StatusRequest::serverFailure);
    EXPECT_TRUE(picker->shownItems().empty());
    EXPECT_EQ(picker->allItems().size(), 4u);
}

TEST_F(SalesPicker, BarcodeLookupTrimsBothSidesAndTakesTheFirstOfEqualCodes)
{
    const qint64 twin = db.addItem(food, "توأم", "Twin", "6281000000011");
    picker->showAllItems();
    ASSERT_TRUE(first_read::wait(*picker));
    ASSERT_NE(picker->itemByBarcode(" 6281000000011\t"), nullptr);
    EXPECT_EQ(picker->itemByBarcode("6281000000011")->itemsId, QString::number(cola));
    EXPECT_NE(QString::number(twin), picker->itemByBarcode("6281000000011")->itemsId);
    ASSERT_NE(picker->itemByBarcode("777"), nullptr);   // stored with blanks around it
    EXPECT_EQ(picker->itemByBarcode("777")->itemsId, QString::number(tea));
    EXPECT_EQ(picker->itemByBarcode("628100000001"), nullptr);   // a part is no match
}

TEST_F(SalesPicker, AddonsGoToTheCartInTheOrderTheyWereChosen)
{
    const auto list = LocalSalesInvoiceAddControllerImp::convertAddonsMapToList(
        {{"جبن", 2, 1.5}, {"صوص", 1, 0.75}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].addonsName, "جبن");
    EXPECT_DOUBLE_EQ(list[0].addonsQuantity, 2);
    EXPECT_DOUBLE_EQ(list[0].addonsPrice, 1.5);
    EXPECT_FALSE(list[0].id.has_value());
    EXPECT_EQ(list[1].addonsName, "صوص");
}

// A year's catalogue takes a while to read whole: the screen shows its first rows as soon
// as they are read, and the rest, with the barcodes, once the whole catalogue is in.
TEST(SalesPickerFirstRows, TheFirstRowsShowBeforeTheWholeCatalogueIsIn)
{
    TempDatabase db;
    const qint64 category = db.addCategory("مشروبات", "Drinks");
    const int count = LocalSalesInvoiceAddControllerImp::kFirstRows + 20;
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << QString::number(db.addItem(category, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i),
                                          QString::number(6280000000000LL + i)));
    auto made = std::make_unique<LocalSalesInvoiceAddControllerImp>();
    LocalSalesInvoiceAddControllerImp *picker = made.get();
    // What the screen is told at each change: the rows it shows, whether the catalogue is in.
    struct Seen {
        QStringList shown;
        bool reading;
        StatusRequest status;
    };
    std::vector<Seen> seen;
    QObject::connect(picker, &Controller::updated, [&seen, picker] {
        seen.push_back({ids(picker->shownItems()), picker->readingCatalogue(), picker->statusRequest()});
    });
    auto *kept = Registry::instance().put(std::move(made));
    ASSERT_TRUE(first_read::wait(*kept));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept->statusRequest() != StatusRequest::loading; }, 10000));
    const auto early = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.reading && !s.shown.isEmpty(); });
    ASSERT_NE(early, seen.end());
    EXPECT_EQ(early->shown, all.mid(0, LocalSalesInvoiceAddControllerImp::kFirstRows));
    EXPECT_EQ(early->status, StatusRequest::success);
    EXPECT_EQ(ids(kept->shownItems()), all);
    EXPECT_NE(kept->itemByBarcode(QString::number(6280000000000LL + count)), nullptr);
    Registry::instance().remove<LocalSalesInvoiceAddControllerImp>();
}
