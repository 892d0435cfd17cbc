/*
 * Runs the local catalogue data sources against a fresh temporary SQLite database and checks both
 * what a write answers and what it leaves in the tables. The data sources take no database
 * argument, yet their writes show up through the TempDatabase, so one must be alive before a data
 * source is used. Each test builds its rows with the fixture's helpers, writes through a data
 * source and reads the result back with plain SQL. Three rules run through the tests: a failed
 * save changes nothing, stock rows outlive the catalogue rows they belong to, and a record map may
 * name only columns of its table.
 */
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The English name is the same for each item made here, so the tests tell items apart by the
// Arabic one. An id is left out: an add does not need it, and an edit sets it on the returned map.
Json itemMap(qint64 category, const char *nameAr)
{
    return Json{{"name_ar", nameAr}, {"name_en", "Tea"}, {"description_ar", ""}, {"description_en", ""},
                {"barcode", "622"}, {"categories_id", category}, {"image", ""}};
}

// The price is a double, so a literal 30 reaches the JSON as 30.0, which is the form the expected
// rows below are written in.
Json unit(const char *ar, const char *en, double price)
{
    return Json{{"unit_name_ar", ar}, {"unit_name_en", en}, {"unit_price", price}};
}

// Dumps each unit row to JSON text, so one comparison covers values, number types and order.
// Ordering by id gives insertion order; the ids themselves are left out of the rows, so a test
// does not depend on them.
std::vector<std::string> unitsOf(TempDatabase &t, qint64 item)
{
    std::vector<std::string> rows;
    for (const SqlRow &row : t.db().query("SELECT unit_name_ar, unit_name_en, unit_price, quantity FROM items_units "
                                          "WHERE items_id = ? ORDER BY id",
                                          {item}))
        rows.push_back(row.dump());
    return rows;
}

} // namespace

// Edits and deletes answer the number of categories they touched, 1 or 0, while the printer call
// answers a status with a message.
TEST(LocalWritesCatalogue, CategoriesAndTheirPrinters)
{
    TempDatabase t;
    LocalCategoriesData categories;
    const qint64 id = categories.addData({{"name_ar", "مشروبات"}, {"name_en", "Drinks"}});
    EXPECT_EQ(categories.editData({{"id", id}, {"name_ar", "مشروبات"}, {"name_en", "Beverages"}}), 1);
    EXPECT_EQ(categories.editData({{"id", 999}, {"name_en", "x"}}), 0);

    // Queries afresh on each call and reads the category made above, whichever id the tested call
    // was given. For the call on 999 it therefore shows that the existing category was left alone.
    const auto printer = [&] {
        return t.db().queryFirst("SELECT printer_ip, printer_name, printer_mac_address, printer_type, enable_printing "
                                 "FROM categories WHERE id = ?",
                                 {id})
            .dump();
    };
    // The call is stored rather than run here, so it takes place in the loop, in table order. The
    // state in `after` builds on the rows before it, so moving or removing a row changes what
    // later ones must expect.
    struct Row {
        const char *what;
        std::function<Json()> call;
        Json answer;
        std::string after;
    };
    const std::vector<Row> rows = {
        {"a network printer", [&] { return categories.updatePrinterSettings(id, 1, "10.0.0.5", std::nullopt, "Kitchen", "network"); },
         {{"status", "success"}, {"message", "تم تحديث إعدادات الطابعة بنجاح"}},
         R"({"printer_ip":"10.0.0.5","printer_name":"Kitchen","printer_mac_address":null,"printer_type":"network","enable_printing":1})"},
        {"switched to bluetooth keeps the old address and name",
         [&] { return categories.updatePrinterSettings(QString::number(id), 1, std::nullopt, "AA:BB", std::nullopt, "bluetooth"); },
         {{"status", "success"}, {"message", "تم تحديث إعدادات الطابعة بنجاح"}},
         R"({"printer_ip":"10.0.0.5","printer_name":"Kitchen","printer_mac_address":"AA:BB","printer_type":"bluetooth","enable_printing":1})"},
        {"printing off", [&] { return categories.updatePrinterSettings(id, 0, std::nullopt, std::nullopt, std::nullopt, "bluetooth"); },
         {{"status", "success"}, {"message", "تم تحديث إعدادات الطابعة بنجاح"}},
         R"({"printer_ip":"10.0.0.5","printer_name":"Kitchen","printer_mac_address":"AA:BB","printer_type":"bluetooth","enable_printing":0})"},
        {"no such category", [&] { return categories.updatePrinterSettings(999, 1, "1.1.1.1", std::nullopt, std::nullopt, "network"); },
         {{"status", "failure"}, {"message", "الفئة غير موجودة"}},
         R"({"printer_ip":"10.0.0.5","printer_name":"Kitchen","printer_mac_address":"AA:BB","printer_type":"bluetooth","enable_printing":0})"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(), row.answer);
        EXPECT_EQ(printer(), row.after);
    }

    // Deleting a category takes its items, their units and add-ons; stock rows stay.
    const qint64 item = t.addItem(id, "شاي");
    t.addUnit(item, "كرتون", "Carton", 30, 4);
    t.addAddon(item, "حليب", "Milk", 2);
    t.addStock(item, "كرتون", 4);
    EXPECT_EQ(categories.deleteData(id), 1);
    // Counts cannot be negative, so a sum of 0 means each of the three tables is empty.
    EXPECT_EQ(t.count("items") + t.count("items_units") + t.count("items_addons"), 0);
    EXPECT_EQ(t.count("stock"), 1);
    // A repeated delete finds no row and answers 0 rather than failing.
    EXPECT_EQ(categories.deleteData(id), 0);
}

// An item, its units and its add-ons are saved as one whole, and an edit replaces the lists of
// units and add-ons with the ones it is given.
TEST(LocalWritesCatalogue, ItemSavesAreWholeAndEditsKeepUnitQuantities)
{
    TempDatabase t;
    LocalItemsData items;
    const qint64 category = t.addCategory();
    // The extra key x inside an add-on does not stop the save, unlike an unknown key in the item
    // map itself, which the last test expects to be refused.
    const Json addons = Json::array({{{"addons_name_ar", "حليب"}, {"addons_name_en", "Milk"}, {"addons_price", 2.0}, {"x", 1}}});
    const qint64 id =
        items.addData(itemMap(category, "شاي"), Json::array({unit("كرتون", "Carton", 30), unit("علبة", "Box", 3)}), addons);
    EXPECT_EQ(unitsOf(t, id), (std::vector<std::string>{
                                  R"({"unit_name_ar":"كرتون","unit_name_en":"Carton","unit_price":30.0,"quantity":0})",
                                  R"({"unit_name_ar":"علبة","unit_name_en":"Box","unit_price":3.0,"quantity":0})"}));
    EXPECT_EQ(t.count("items_addons"), 1);

    // Sales and purchases have since moved the units' own quantities.
    t.db().execute("UPDATE items_units SET quantity = 7 WHERE unit_name_ar = 'كرتون'");
    t.db().execute("UPDATE items_units SET quantity = 3 WHERE unit_name_ar = 'علبة'");
    t.addStock(id, "كرتون", 7);

    // The box keeps its quantity under a new Arabic name (same English name), the carton
    // under a new price; the pack is new. Each old quantity is carried once.
    Json edited = itemMap(category, "شاي أخضر");
    // The id goes in as text here and as a number for the missing item further down; the edit
    // takes both.
    edited["id"] = std::to_string(id);
    // The last unit shares its Arabic name with the carton, but that carton's 7 has already gone
    // to the entry with both names equal, so this one starts at 0. Handing it out again would turn
    // 7 cartons into 14.
    const Json units = Json::array({unit("حزمة", "Pack", 1), unit("كرتون", "Carton", 32), unit("صندوق", "Box", 3.5),
                                    unit("كرتون", "Carton 2", 33)});
    // An item edit answers the item's id, not a count of changed rows as the category edit does.
    EXPECT_EQ(items.editData(edited, units, Json::array()), id);
    EXPECT_EQ(unitsOf(t, id), (std::vector<std::string>{
                                  R"({"unit_name_ar":"حزمة","unit_name_en":"Pack","unit_price":1.0,"quantity":0})",
                                  R"({"unit_name_ar":"كرتون","unit_name_en":"Carton","unit_price":32.0,"quantity":7})",
                                  R"({"unit_name_ar":"صندوق","unit_name_en":"Box","unit_price":3.5,"quantity":3})",
                                  R"({"unit_name_ar":"كرتون","unit_name_en":"Carton 2","unit_price":33.0,"quantity":0})"}));
    EXPECT_EQ(t.db().queryValue("SELECT name_ar FROM items WHERE id = ?", {id}), "شاي أخضر");
    EXPECT_EQ(t.count("items_addons"), 0);
    // The stock row is kept apart from the unit's own quantity, and the edit leaves it at 7.
    EXPECT_DOUBLE_EQ(t.stockQuantity(id, "كرتون"), 7);

    // An edit of an item that does not exist answers 0 and writes nothing.
    Json ghost = itemMap(category, "شبح");
    ghost["id"] = 999;
    EXPECT_EQ(items.editData(ghost, Json::array({unit("كرتون", "Carton", 1)}), addons), 0);
    EXPECT_EQ(t.count("items_units"), 4);
    EXPECT_EQ(t.count("items_addons"), 0);
    // An id that is no number throws, while a well-formed id without a row answers 0.
    ghost["id"] = "abc";
    EXPECT_THROW(items.editData(ghost, Json::array(), Json::array()), std::exception);

    // A save that fails half-way (a unit without price) leaves nothing: not the item, not
    // its first unit, and an edit keeps the old units.
    const Json broken = Json::array({unit("كيس", "Bag", 1), Json{{"unit_name_ar", "x"}, {"unit_name_en", "x"}}});
    EXPECT_THROW(items.addData(itemMap(category, "أرز"), broken, addons), DatabaseError);
    EXPECT_EQ(t.count("items"), 1);
    EXPECT_THROW(items.editData(edited, broken, addons), DatabaseError);
    EXPECT_EQ(unitsOf(t, id).size(), 4u);
    EXPECT_EQ(t.db().queryValue("SELECT name_ar FROM items WHERE id = ?", {id}), "شاي أخضر");

    EXPECT_EQ(items.deleteData(id), 1);
    EXPECT_EQ(t.count("items_units"), 0);
    // As with a category, deleting the item removes its units but leaves its stock row.
    EXPECT_EQ(t.count("stock"), 1);
}

// SQLite can bind values but not column names, so a key from a map has to be checked before it can
// stand in a statement. An unknown key must raise DatabaseError and write nothing.
TEST(LocalWritesCatalogue, RecordMapsAcceptOnlyColumnsOfTheirTable)
{
    TempDatabase t;
    const qint64 category = t.addCategory();
    const qint64 customer = t.addCustomer("عميل", 40);
    struct Row {
        const char *what;
        std::function<void()> write;
    };
    // In SQLite, rowid, oid and _rowid_ are other names for an integer primary key although no
    // table declares them. Accepting one in an edit would change a row's id.
    const std::vector<Row> rows = {
        {"rowid moves a row", [&] { LocalCustomersData().editData({{"id", customer}, {"rowid", 77}}); }},
        {"oid in an add", [&] { LocalCustomersData().addData({{"name", "x"}, {"oid", 5}}); }},
        {"a column of another table", [&] { LocalCategoriesData().addData({{"name_ar", "x"}, {"name_en", "x"}, {"balance", 1}}); }},
        {"a statement in a key",
         [&] { LocalCompanyInfoData().addData({{"name_ar) VALUES ('x'); DROP TABLE items; --", "x"}}); }},
        {"an unknown key in an item",
         [&] {
             // The map is complete apart from the added key, so the refusal can only come from
             // that key.
             Json item = itemMap(category, "شاي");
             item["price"] = 5;
             LocalItemsData().addData(item, Json::array(), Json::array());
         }},
        {"an unknown key in an expense edit", [&] { LocalExpensesData().editData({{"id", "1"}, {"expense_titel", "x"}}); }},
        {"an unknown key in a user", [&] { LocalManagersData().editData({{"id", 1}, {"_rowid_", 9}}); }},
        {"an unknown key in a warehouse item",
         [&] { LocalWarehouseData().updateItem({{"id", 1}, {"name_ar", "x"}, {"current_stock = 0, code", "x"}}); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_THROW(row.write(), DatabaseError);
    }
    // The customer still has its first id, not 77, and the counts below show that none of the
    // refused adds left a row behind.
    EXPECT_EQ(t.db().queryValue("SELECT id FROM customers"), customer);
    EXPECT_EQ(t.count("customers"), 1);
    EXPECT_EQ(t.count("categories"), 1);
    EXPECT_EQ(t.count("items"), 0);
    // Column names are matched without regard to letter case, as SQLite does.
    EXPECT_EQ(LocalCustomersData().editData({{"id", customer}, {"Name", "زبون"}}), 1);
}
