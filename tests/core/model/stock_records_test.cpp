/*
 * Checks reading and writing of stock rows, warehouse items and categories, vouchers and expenses.
 * The fixture replaces the clock with a fixed time and collects console output, because some
 * records fall back to the current time and a voucher reports unreadable items on the console.
 * Both hooks are global, so the fixture sets them before each test and clears them afterwards.
 * Tests then compare default dates with clock.now() and look for messages in lines.
 */
#include "data/model/expenses_model.h"
#include "data/model/stock_model.h"
#include "data/model/warehouse_category_model.h"
#include "data/model/warehouse_item_model.h"
#include "data/model/warehouse_transaction_model.h"
#include "platform/clock.h"
#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

// A new fixture object is built for each test, so lines starts empty and the clock is at its
// starting time.
class StockRecords : public ::testing::Test {
protected:
    StockRecords()
    {
        // Members are constructed before this body runs, so clock and lines already exist when
        // their address and the capturing lambda are handed out.
        Clock::install(&clock);
        console::setSink([this](const QString &l) { lines << l; });
    }
    // The hooks refer to members of this object. They are cleared in the destructor body, which
    // runs before those members are destroyed, so no later call reaches a dead fixture.
    ~StockRecords() override
    {
        Clock::install(nullptr);
        console::setSink({});
    }
    FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30), Qt::LocalTime)};
    QStringList lines;
};

TEST_F(StockRecords, StockRowIdsQuantityAndTime)
{
    // Ids may be integers or integer text, with surrounding space allowed. The next loop shows
    // that a decimal form fails even as "12.0".
    for (const char *id : {"12", R"("12")", R"(" 12")"})
        EXPECT_EQ(StockModel::fromJson(Json{{"id", Json::parse(id)}, {"branch_id", 0}, {"items_id", 3}}).id, 12) << id;
    for (const char *id : {R"("12.0")", "12.5", "null", R"("x")"})
        EXPECT_THROW(StockModel::fromJson(Json{{"id", Json::parse(id)}, {"branch_id", 0}, {"items_id", 3}}), ReadError) << id;
    // A missing branch_id is an error, while 0 is accepted as a branch id in the cases above.
    EXPECT_THROW(StockModel::fromJson(j(R"({"id":1,"items_id":3})")), ReadError);

    const StockModel bare = StockModel::fromJson(j(R"({"id":1,"branch_id":"2","items_id":3,"quantity":"abc","unit_price":""})"));
    // Unreadable text gives 0.0 for the quantity but no value for the unit price, so an unknown
    // price is not mistaken for a price of zero.
    EXPECT_EQ(bare.quantity, 0.0);
    EXPECT_EQ(bare.unitName, QString());
    EXPECT_EQ(bare.unitPrice, std::nullopt);
    // With no last_updated the record takes the current time. The last check of this test shows
    // the same fallback for text that is not a date.
    EXPECT_EQ(bare.lastUpdated, clock.now());
    EXPECT_EQ(json::dump(bare.toJson()),
              QStringLiteral(R"({"id":1,"branch_id":2,"items_id":3,"unit_name":"","quantity":0.0,"last_updated":"2025-06-01T09:30:00.000","branch_name_ar":null,"branch_name_en":null,"item_name_ar":null,"item_name_en":null,"barcode":null,"unit_price":null})"));

    const StockModel full = StockModel::fromJson(j(R"({"id":1,"branch_id":0,"items_id":3,"unit_name":"كرتون","quantity":"3.5",
        "last_updated":"2025-05-01 08:00:00","unit_price":"12.5","branch_name_ar":null})"));
    EXPECT_EQ(full.quantity, 3.5);
    EXPECT_EQ(full.unitPrice, 12.5);
    EXPECT_EQ(full.lastUpdated, QDateTime(QDate(2025, 5, 1), QTime(8, 0), Qt::LocalTime));
    EXPECT_EQ(StockModel::fromJson(j(R"({"id":1,"branch_id":0,"items_id":3,"last_updated":"soon"})")).lastUpdated, clock.now());
}

TEST_F(StockRecords, WarehouseItemsAndCategories)
{
    // The creation time carries a Z, and the expected output keeps it, so the time stays in UTC
    // and is not rewritten as local.
    const WarehouseItemModel item = WarehouseItemModel::fromJson(j(R"({"id":5,"code":"RM-1","name_ar":"دقيق",
        "category_id":2,"category_name_ar":"خام","current_stock":null,"created_at":"2025-01-02T03:04:05Z"})"));
    EXPECT_EQ(item.currentStock, 0.0);
    EXPECT_EQ(json::dump(item.toJson()),
              QStringLiteral(R"({"id":"5","branch_id":null,"code":"RM-1","name_ar":"دقيق","name_en":"","category_id":"2","current_stock":0.0,"created_at":"2025-01-02T03:04:05.000Z","updated_at":null})"));
    // created_at is strict: bad text throws, where a stock row's last_updated would fall back to
    // the clock.
    EXPECT_THROW(WarehouseItemModel::fromJson(j(R"({"created_at":"yesterday"})")), ReadError);
    EXPECT_THROW(WarehouseItemModel::fromJson(j(R"({"name_ar":3})")), ReadError);

    // These rules differ from the manager flags: 1.0 counts as on here, and the text "true" counts
    // as off.
    for (const char *on : {"1", "1.0", R"("1")", "true"})
        EXPECT_TRUE(WarehouseCategoryModel::fromJson(Json{{"is_active", Json::parse(on)}}).isActive) << on;
    for (const char *off : {R"("true")", "0", R"("0")", "2"})
        EXPECT_FALSE(WarehouseCategoryModel::fromJson(Json{{"is_active", Json::parse(off)}}).isActive) << off;
    EXPECT_FALSE(WarehouseCategoryModel::fromJson(Json::object()).isActive);

    EXPECT_EQ(WarehouseCategoryModel::fromJson(j(R"({"sort_order":"3"})")).sortOrder, 3);
    // The text must be a whole number: "3.0" is not cut down to 3 but gives the default 0.
    EXPECT_EQ(WarehouseCategoryModel::fromJson(j(R"({"sort_order":"3.0"})")).sortOrder, 0);
    EXPECT_EQ(WarehouseCategoryModel::fromJson(j(R"({"sort_order":"x"})")).sortOrder, 0);
    const WarehouseCategoryModel cat = WarehouseCategoryModel::fromJson(j(R"({"id":1,"name_ar":"خام","prefix":"RM","is_active":"1","sort_order":2})"));
    // is_active was read from the text "1" but is written as the number 1.
    EXPECT_EQ(json::dump(cat.toJson()),
              QStringLiteral(R"({"id":"1","branch_id":null,"name_ar":"خام","name_en":"","prefix":"RM","color":null,"icon":null,"is_active":1,"sort_order":2})"));
}

TEST_F(StockRecords, VoucherItemsFromTextListOrNothing)
{
    // The items can arrive as JSON text whose quotes are escaped as &quot;. They are unescaped
    // before parsing, so this string becomes one item with id "5" and quantity "2", which is read
    // as 2.0.
    const WarehouseTransactionModel escaped = WarehouseTransactionModel::fromJson(
        j(R"({"id":9,"invoice_number":"IN-1","items":"[{&quot;item_id&quot;:&quot;5&quot;,&quot;quantity&quot;:&quot;2&quot;}]"})"));
    ASSERT_EQ(escaped.items.size(), 1u);
    EXPECT_EQ(escaped.items[0].itemId, QStringLiteral("5"));
    EXPECT_EQ(escaped.items[0].quantity, 2.0);
    EXPECT_EQ(escaped.items[0].itemCode, QString());
    // A voucher with no type counts as "in", and one with no date takes the current time.
    EXPECT_EQ(escaped.type, QStringLiteral("in"));
    EXPECT_EQ(escaped.date, clock.now());
    EXPECT_TRUE(lines.isEmpty());

    // Item text that cannot be parsed does not fail the voucher. The list stays empty, the other
    // fields are kept and one line goes to the console.
    const WarehouseTransactionModel broken = WarehouseTransactionModel::fromJson(j(R"({"type":"out","items":"[{oops"})"));
    EXPECT_TRUE(broken.items.empty());
    EXPECT_EQ(broken.type, QStringLiteral("out"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("خطأ في تحويل items: ")));

    // Tolerance ends at broken text: a number in place of the list, or a list entry that is no
    // map, throws. So does a date that is present but unreadable.
    EXPECT_THROW(WarehouseTransactionModel::fromJson(j(R"({"items":5})")), ReadError);
    EXPECT_THROW(WarehouseTransactionModel::fromJson(j(R"({"items":[1]})")), ReadError);
    EXPECT_THROW(WarehouseTransactionModel::fromJson(j(R"({"date":"tomorrow"})")), ReadError);
    EXPECT_TRUE(WarehouseTransactionModel::fromJson(j(R"({"items":null})")).items.empty());

    const WarehouseTransactionModel v = WarehouseTransactionModel::fromJson(j(R"({"id":"3","type":"out","invoice_number":"OUT-7",
        "date":"2025-02-03 04:05:06","items":[{"item_id":"1","item_code":"RM-1","item_name_ar":"سكر","item_name_en":"Sugar","quantity":2}],
        "created_by":"ali"})"));
    const Json out = v.toJson();
    EXPECT_EQ(out["date"], "2025-02-03T04:05:06.000");
    // The items are written as one JSON text, not as an array, even though they were read from an
    // array. The quantity 2 becomes 2.0 inside it.
    EXPECT_EQ(out["items"], R"([{"item_id":"1","item_code":"RM-1","item_name_ar":"سكر","item_name_en":"Sugar","quantity":2.0}])");
    EXPECT_TRUE(out["created_at"].is_null());
    EXPECT_EQ(out.size(), 11u);
}

TEST_F(StockRecords, Expenses)
{
    const ExpensesModel e = ExpensesModel::fromJson(j(R"({"id":2,"expense_title":"كهرباء","expense_amount":250.5})"));
    EXPECT_EQ(e.expenseAmount, QStringLiteral("250.5"));
    // The amount is kept as text, so a missing one becomes the word "null", while the other
    // missing fields below are written as JSON null.
    EXPECT_EQ(ExpensesModel::fromJson(Json::object()).expenseAmount, QStringLiteral("null"));
    EXPECT_THROW(ExpensesModel::fromJson(j(R"({"expense_date":20250101})")), ReadError);
    EXPECT_EQ(json::dump(e.toJson()),
              QStringLiteral(R"({"id":"2","branch_id":null,"expense_title":"كهرباء","expense_description":null,"expense_amount":"250.5","expense_category":null,"expense_date":null,"expense_invoice":null,"expense_created_at":null,"expense_updated_at":null})"));
}

} // namespace
