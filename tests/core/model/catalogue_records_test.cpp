/*
 * Checks how catalogue records are read from JSON and written back: items with their units and
 * addons, categories, cart lines and invoice addons. The cases pin down where reading is lenient,
 * as with ids turned into text or a bad list emptied, and where a wrong type throws ReadError.
 * Console output is caught by the fixture, so a test can also tell whether a problem was logged.
 */
#include "data/model/cart_items_model.h"
#include "data/model/categories_model.h"
#include "data/model/invoice_addons_model.h"
#include "data/model/items_model.h"
#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

// Lists the keys in the order the object holds them, which comparing whole objects may not show.
std::vector<std::string> keysOf(const Json &map)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    return keys;
}

// Collects console lines for the length of one test. The sink captures this, so the destructor has
// to replace it before the object is gone.
class CatalogueRecords : public ::testing::Test {
protected:
    CatalogueRecords() { console::setSink([this](const QString &l) { lines << l; }); }
    ~CatalogueRecords() override { console::setSink({}); }
    QStringList lines;
};

TEST_F(CatalogueRecords, ItemReadsIdsAsTextAndLocalRowsWithoutBranch)
{
    const ItemsModel server = ItemsModel::fromJson(j(R"({"items_id":7,"items_name_ar":"قهوة","items_categories_id":2,
        "categories_id":2,"branch_id":1,"branches_name_ar":"الرئيسي","units":[],"addons":[],"items_barcode":"628"})"));
    EXPECT_EQ(server.itemsId, QStringLiteral("7"));
    EXPECT_EQ(server.itemsNameAr, QStringLiteral("قهوة"));
    EXPECT_EQ(server.branchId, QStringLiteral("1"));
    EXPECT_EQ(server.itemsBarcode, QStringLiteral("628"));

    const ItemsModel local = ItemsModel::fromJson(j(R"({"items_name_en":"Tea"})"));
    // A missing id becomes the text "null", not an empty string, whereas missing branch names and
    // dates stay without a value.
    EXPECT_EQ(local.itemsId, QStringLiteral("null"));
    EXPECT_EQ(local.branchId, QStringLiteral("null"));
    EXPECT_EQ(local.branchesNameAr, std::nullopt);
    EXPECT_EQ(local.branchesDate, std::nullopt);
    EXPECT_TRUE(local.units.empty());

    // Names and barcodes are not converted the way ids are: a number in their place throws.
    EXPECT_THROW(ItemsModel::fromJson(j(R"({"items_name_ar":5})")), ReadError);
    EXPECT_THROW(ItemsModel::fromJson(j(R"({"items_barcode":628})")), ReadError);
}

TEST_F(CatalogueRecords, ItemCategoryComesFromWhicheverKeyCarriesIt)
{
    // items_categories_id wins when it holds something; null and empty text both fall through to
    // categories_id. With neither key the result is empty text and not "null".
    const struct {
        const char *map;
        const char *category;
    } cases[] = {
        {R"({"items_categories_id":4})", "4"},
        {R"({"categories_id":"5"})", "5"},
        {R"({"items_categories_id":null,"categories_id":6})", "6"},
        {R"({"items_categories_id":"","categories_id":7})", "7"},
        {R"({"items_categories_id":8,"categories_id":9})", "8"},
        {R"({})", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemsModel::fromJson(j(c.map)).categoryId(), QString::fromLatin1(c.category)) << c.map;
}

TEST_F(CatalogueRecords, BadUnitOrAddonListIsEmptiedAndLogged)
{
    // A value that is no list at all gives no units and is not logged, as the check after the loop
    // shows.
    for (const char *units : {"null", R"("kg")", R"({"unit_name_ar":"x"})"}) {
        const ItemsModel item = ItemsModel::fromJson(Json{{"units", Json::parse(units)}});
        EXPECT_TRUE(item.units.empty()) << units;
    }
    EXPECT_TRUE(lines.isEmpty());

    const ItemsModel item = ItemsModel::fromJson(j(R"({"items_id":"3",
        "units":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":5},{"unit_name_en":"Box"}],
        "addons":[{"addons_name_ar":"حليب","addons_name_en":"Milk","addons_price":2,"quantity":1}]})"));
    // One unreadable unit empties the whole list: the first unit is fine, but the second lacks
    // unit_name_ar. The addons are read separately and survive.
    EXPECT_TRUE(item.units.empty());
    ASSERT_EQ(item.addons.size(), 1u);
    EXPECT_EQ(item.addons[0].addonsPrice, QStringLiteral("2"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("❌ خطأ في قراءة الوحدات: "))) << lines[0];
    EXPECT_TRUE(lines[0].contains(QStringLiteral("unit_name_ar")));

    const ItemsModel badAddon = ItemsModel::fromJson(j(R"({"addons":[3]})"));
    EXPECT_TRUE(badAddon.addons.empty());
    // The count is 2 because the line from the units above is still in the list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("❌ خطأ في قراءة الاضافات : "))) << lines[1];
}

TEST_F(CatalogueRecords, UnitPriceText)
{
    // Zero prices become empty text, but by their spelling and not their value: "0", "0.0" and
    // "0.00" are blanked while "0.000" and "00" stay. Other numbers keep the form they had in the
    // JSON, so 15.0 and 15 differ.
    const std::pair<const char *, const char *> cases[] = {
        {"0", ""}, {"0.0", ""}, {R"("0")", ""}, {R"("0.0")", ""}, {R"("0.00")", ""}, {"null", ""},
        {"12.5", "12.5"}, {"15.0", "15.0"}, {"15", "15"}, {R"("0.000")", "0.000"}, {R"("00")", "00"},
    };
    for (const auto &[price, expected] : cases) {
        Json unit = j(R"({"unit_name_ar":"a","unit_name_en":"b"})");
        unit["unit_price"] = Json::parse(price);
        EXPECT_EQ(ItemUnit::fromJson(unit).unitPrice, QString::fromUtf8(expected)) << price;
    }
    const ItemUnit noPrice = ItemUnit::fromJson(j(R"({"unit_name_ar":"a","unit_name_en":"b"})"));
    EXPECT_EQ(noPrice.unitPrice, QString());
    // A missing quantity reads as the text "null", unlike a missing price, which is empty.
    EXPECT_EQ(noPrice.quantity, QStringLiteral("null"));
}

TEST_F(CatalogueRecords, ItemToJsonKeepsOrderAndDropsUnitIds)
{
    const ItemsModel item = ItemsModel::fromJson(j(R"({"addons":[{"id":4,"addons_name_ar":"a","addons_name_en":"b",
        "addons_price":1.5,"quantity":2}],"items_id":"9","units":[{"id":1,"unit_name_ar":"حبة","unit_name_en":"Piece",
        "unit_price":0,"quantity":4}]})"));
    const Json out = item.toJson();
    // The order is fixed by toJson and not taken from the input, where addons came first.
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"items_id", "items_name_ar", "items_name_en", "items_description_ar",
        "items_description_en", "items_image", "items_categories_id", "categories_id", "categories_name_ar",
        "categories_name_en", "branch_id", "branches_name_ar", "branches_name_en", "branches_location_ar",
        "branches_location_en", "branches_date", "items_barcode", "units", "addons"}));
    EXPECT_EQ(out["units"], j(R"([{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"","quantity":"4"}])"));
    EXPECT_EQ(out["addons"], j(R"([{"addons_name_ar":"a","addons_name_en":"b","addons_price":"1.5","quantity":"2"}])"));
    // A field without a value is written as null; its key is not dropped.
    EXPECT_TRUE(out["items_name_ar"].is_null());
}

TEST_F(CatalogueRecords, CategoryPrinter)
{
    const CategoriesModel bare = CategoriesModel::fromJson(j(R"({"id":4,"name_ar":"مشروبات"})"));
    EXPECT_EQ(bare.printerType, QStringLiteral("network"));
    EXPECT_FALSE(bare.enablePrinting);
    EXPECT_EQ(bare.toJson(), j(R"({"id":"4","name_ar":"مشروبات","name_en":null,"printer_ip":null,"printer_name":null,
        "printer_mac_address":null,"printer_type":"network","enable_printing":false})"));
    EXPECT_EQ(keysOf(bare.toJson()).front(), "id");

    // Printing is turned on by the number 1 or a true flag. The same values as text leave it off.
    for (const char *on : {"1", "true"})
        EXPECT_TRUE(CategoriesModel::fromJson(Json{{"enable_printing", Json::parse(on)}}).enablePrinting) << on;
    for (const char *off : {"0", R"("1")", R"("true")"})
        EXPECT_FALSE(CategoriesModel::fromJson(Json{{"enable_printing", Json::parse(off)}}).enablePrinting) << off;
    EXPECT_EQ(CategoriesModel::fromJson(j(R"({"printer_type":"bluetooth"})")).printerType, QStringLiteral("bluetooth"));
}

TEST_F(CatalogueRecords, CartLineTotalsAndAddons)
{
    const ItemsModel item = ItemsModel::fromJson(j(R"({"items_id":"1","items_name_ar":"شاي"})"));
    const CartItemsModel line(item, 3, 2.5, QStringLiteral("كوب"), {InvoiceAddonsModel(QStringLiteral("سكر"), 0.5, 2)}, 1.0);
    // 3 x 2.5 is 7.5, and the addons' 1.0 is added once for the line, not once per cup: 8.5.
    EXPECT_DOUBLE_EQ(line.total(), 8.5);
    EXPECT_TRUE(line.hasAddons());
    EXPECT_EQ(line.selectedAddonsJson(),
              j(R"([{"id":null,"invoice_detail_id":null,"addons_name":"سكر","addons_price":0.5,"addons_quantity":2.0}])"));

    const CartItemsModel free(item, 1, 4, std::nullopt,
                              {InvoiceAddonsModel(QStringLiteral("Ice"), 0, 1), InvoiceAddonsModel(QStringLiteral("Lemon"), 0, 1)});
    // Two addons are attached, but they cost nothing, so hasAddons is false. The display text
    // lists them all the same.
    EXPECT_FALSE(free.hasAddons());
    EXPECT_EQ(free.addonsDisplayText(), QStringLiteral("Ice, Lemon"));
    EXPECT_DOUBLE_EQ(free.total(), 4.0);

    const CartItemsModel plain(item, 2, 1.25, std::nullopt);
    EXPECT_EQ(plain.addonsDisplayText(), QString());
    EXPECT_FALSE(plain.hasAddons());
    EXPECT_TRUE(plain.toString().startsWith(QStringLiteral("CartItemsModel{items: شاي, quantity: 2, price: 1.25, unit: null")));
}

TEST_F(CatalogueRecords, InvoiceAddonKinds)
{
    const InvoiceAddonsModel a = InvoiceAddonsModel::fromJson(
        j(R"({"id":3,"invoice_detail_id":null,"addons_name":"Milk","addons_price":5,"addons_quantity":1.5})"));
    EXPECT_EQ(a.id, 3);
    // The whole number 5 is read as a double and written back as 5.0.
    EXPECT_EQ(a.addonsPrice, 5.0);
    EXPECT_EQ(a.toJson(), j(R"({"id":3,"invoice_detail_id":null,"addons_name":"Milk","addons_price":5.0,"addons_quantity":1.5})"));
    // Prices must be numbers, not text; an id must be a whole number, so 3.0 is refused; and the
    // name cannot be left out.
    EXPECT_THROW(InvoiceAddonsModel::fromJson(j(R"({"addons_name":"x","addons_price":"5","addons_quantity":1})")), ReadError);
    EXPECT_THROW(InvoiceAddonsModel::fromJson(j(R"({"id":3.0,"addons_name":"x","addons_price":5,"addons_quantity":1})")), ReadError);
    EXPECT_THROW(InvoiceAddonsModel::fromJson(j(R"({"addons_price":5,"addons_quantity":1})")), ReadError);
}

} // namespace
