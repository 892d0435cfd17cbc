/*
 * Exercises everything that moves stock: manual counts, warehouse vouchers, and the sale, edit and
 * return of a unit kept in kilos. Most checks come in pairs, the returned JSON first and then the
 * quantities in the tables, so that a refused call is also shown to have written nothing. The
 * warehouse tests share a small fixture that owns the database and one category. Many steps build
 * on the quantities left by the steps before them, so their order matters.
 */
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"
#include "platform/clock.h"
#include "support/counter_day.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Runs each case in its own database, then checks the stock row, the units and the adjustment log
// written for it.
TEST(LocalWritesStock, ManualAdjustmentsMoveTheUnitByTheDifference)
{
    // One case: the state before the count, the counted quantity, and the units expected
    // afterwards. unitsAfter runs parallel to unitQuantities and must have the same length, since
    // both are read by one index.
    struct Row {
        const char *what;
        const char *stockUnit;
        std::vector<qint64> unitQuantities;   // units named "كرتون", in row order
        double stock, counted;
        std::vector<qint64> unitsAfter;
    };
    // The unit moves by counted - stock and is not set to the counted value. Counting 7 where the
    // stock says 10 takes 3 off a unit of 10, leaving 7. From -2 to 5 adds 7, so a unit of 1
    // becomes 8. A unit of 4 that should lose 7 stops at 0. With two units of the same name the
    // first alone moves: {5, 5} less 2 gives {3, 5}.
    const std::vector<Row> rows = {
        {"down by 3", "كرتون", {10}, 10, 7, {7}},
        {"the unit stops at 0", "كرتون", {4}, 10, 3, {0}},
        {"up from below zero", "كرتون", {1}, -2, 5, {8}},
        {"a stock row without unit of that name", "default", {4}, 10, 12, {4}},
        {"only the first matching unit", "كرتون", {5, 5}, 10, 8, {3, 5}},
        {"the same quantity again", "كرتون", {6}, 6, 6, {6}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TempDatabase t;
        FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        // Fixes the time that the log's created_at and the stock row's last_updated are compared
        // with below.
        Clock::install(&clock);
        const qint64 item = t.addItem(t.addCategory(), "شاي");
        std::vector<qint64> units;
        for (qint64 quantity : row.unitQuantities)
            units.push_back(t.addUnit(item, "كرتون", "Carton", 1, quantity));
        const qint64 stock = t.addStock(item, row.stockUnit, row.stock);

        const Json result = LocalStockData().updateStockQuantity(stock, row.counted, "count", "جرد", "1");
        Clock::install(nullptr);
        EXPECT_EQ(result, (Json{{"status", "success"}, {"message", "تم تحديث المخزون بنجاح"}}));
        // The stock row takes the counted quantity itself, even in the case where the unit stopped
        // at 0.
        EXPECT_DOUBLE_EQ(t.stockQuantity(item, row.stockUnit), row.counted);
        for (std::size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(t.unitQuantity(units[i]), row.unitsAfter[i]);
        // The database is new for each case, so the first log row is the one just written. The
        // case with an unchanged quantity is logged as well, with a difference of 0.
        const SqlRow log = t.db().queryFirst("SELECT * FROM stock_adjustments");
        EXPECT_EQ(log["stock_id"], stock);
        EXPECT_DOUBLE_EQ(log["old_quantity"].get<double>(), row.stock);
        EXPECT_DOUBLE_EQ(log["new_quantity"].get<double>(), row.counted);
        // The difference is signed: 7 counted against 10 is logged as -3, also when the unit could
        // not follow it all the way.
        EXPECT_DOUBLE_EQ(log["difference"].get<double>(), row.counted - row.stock);
        EXPECT_EQ(log["reason"], "count");
        EXPECT_EQ(log["notes"], "جرد");
        // The user id went in as the text "1" and is read back as a number.
        EXPECT_EQ(log["user_id"], 1);
        EXPECT_EQ(log["created_at"], "2024-06-01T10:00:00.000");
        EXPECT_EQ(t.db().queryValue("SELECT last_updated FROM stock WHERE id = ?", {stock}), "2024-06-01T10:00:00.000");
    }

    // An unknown stock id comes back as an error object and does not throw.
    TempDatabase t;
    EXPECT_EQ(LocalStockData().updateStockQuantity(42, 1, "count", "", ""),
              (Json{{"status", "error"}, {"message", "Exception: عنصر المخزون غير موجود"}}));
    const qint64 stock = t.addStock(t.addItem(t.addCategory(), "شاي"), "default", 3);
    EXPECT_EQ(LocalStockData().updateStockQuantity(stock, 1, "count", "", "")["status"], "success");
    // An empty user id is stored as NULL.
    EXPECT_TRUE(t.db().queryValue("SELECT user_id FROM stock_adjustments").is_null());
}

namespace {

// Shared start for the warehouse tests. The database member is declared before the data object, so
// it is built first and destroyed last.
struct Warehouse {
    TempDatabase t;
    LocalWarehouseData data;
    qint64 category = 0;

    // Creates the one category with prefix MAT, then looks up its id, because addItem needs it and
    // addCategory is checked here only for its status.
    Warehouse()
    {
        EXPECT_EQ(data.addCategory({{"name_ar", "مواد"}, {"name_en", "Materials"}, {"prefix", "MAT"}, {"color", "#FF0000"},
                                    {"icon", "build"}, {"is_active", 1}})["status"],
                  "success");
        category = sqlvalue::integer(t.db().queryValue("SELECT id FROM warehouse_categories WHERE prefix = 'MAT'"));
    }

    // Returns the code generated for the new item. If the answer holds no code the result is empty
    // text, which then fails the caller's comparison.
    std::string addItem(const char *name = "مسمار")
    {
        const Json result = data.addItem({{"name_ar", name}, {"name_en", "Nail"}, {"category_id", category}});
        EXPECT_EQ(result["status"], "success");
        return result.value("code", "");
    }

    qint64 idOf(const std::string &code)
    {
        return sqlvalue::integer(t.db().queryValue("SELECT id FROM warehouse_items WHERE code = ?", {code}));
    }

    double stockOf(qint64 id)
    {
        return sqlvalue::number(t.db().queryValue("SELECT current_stock FROM warehouse_items WHERE id = ?", {id}));
    }

    // The lines travel as JSON text inside the voucher, not as a nested array. The type is "in"
    // for goods received and "out" for goods issued.
    Json voucher(const char *type, const char *number, const Json &lines)
    {
        return data.addTransaction({{"type", type}, {"invoice_number", number}, {"date", "2024-06-01T10:00:00.000"},
                                    {"items", json::dump(lines).toStdString()}, {"notes", ""}});
    }
};

// Quantity is text so that a test can send something unreadable. The code is a plain "MAT" and the
// names are those of the nail for each item, so item_id is what tells the lines apart.
Json line(qint64 itemId, const char *quantity)
{
    return Json{{"item_id", std::to_string(itemId)}, {"item_code", "MAT"}, {"item_name_ar", "مسمار"},
                {"item_name_en", "Nail"}, {"quantity", quantity}};
}

} // namespace

// Item codes join the category's prefix to a number of at least four digits, and the number
// continues from the highest one in use.
TEST(LocalWritesStock, WarehouseCategoriesAndItemCodes)
{
    Warehouse w;
    EXPECT_EQ(w.data.addCategory({{"name_ar", "أدوات"}, {"name_en", "Tools"}, {"prefix", "MAT"}, {"is_active", 1}}),
              (Json{{"status", "failure"}, {"message", "البادئة مستخدمة مسبقاً"}}));
    EXPECT_EQ(w.data.addCategory({{"name_ar", "أدوات"}, {"name_en", "Tools"}, {"prefix", "TOL"}, {"is_active", 1}}),
              (Json{{"status", "success"}, {"message", "تم إضافة الفئة بنجاح"}}));
    // The refused category took no place in the order: the two stored ones are numbered 1 and 2.
    EXPECT_EQ(w.t.db().queryValue("SELECT group_concat(sort_order) FROM warehouse_categories"), "1,2");

    std::vector<std::string> codes;
    for (int i = 0; i < 7; ++i)
        codes.push_back(w.addItem());
    EXPECT_EQ(codes.front(), "MAT-0001");
    EXPECT_EQ(codes.back(), "MAT-0007");
    // Removing a number in the middle leaves a gap that is not filled. Six items remain, yet the
    // next code is 0008, so the number comes from the highest code and not from the count.
    EXPECT_EQ(w.data.deleteItem(QString::number(w.idOf("MAT-0003"))), (Json{{"status", "success"}}));
    EXPECT_EQ(w.addItem(), "MAT-0008");
    // Removing the highest number frees it, so the next item gets 0008 again. This call passes the
    // id as a number, the one above as text.
    EXPECT_EQ(w.data.deleteItem(w.idOf("MAT-0008")), (Json{{"status", "success"}}));
    EXPECT_EQ(w.addItem(), "MAT-0008");

    // Past 9999 the numbers keep counting as numbers.
    w.t.db().execute("INSERT INTO warehouse_items (code, name_ar, name_en, category_id) VALUES ('MAT-9999', 'x', 'x', ?)",
                     {w.category});
    EXPECT_EQ(w.addItem(), "MAT-10000");
    // This second step matters: compared as text, MAT-9999 would still rank above MAT-10000, and
    // the same code would come up twice.
    EXPECT_EQ(w.addItem(), "MAT-10001");
    EXPECT_EQ(w.data.addItem({{"name_ar", "x"}, {"name_en", "x"}, {"category_id", 99}}),
              (Json{{"status", "failure"}, {"message", "الفئة غير موجودة"}}));

    const qint64 id = w.idOf("MAT-0001");
    // An edit changes the names but never the code.
    EXPECT_EQ(w.data.updateItem({{"id", id}, {"name_ar", "برغي"}, {"name_en", "Screw"}, {"category_id", w.category}}),
              (Json{{"status", "success"}}));
    EXPECT_EQ(w.t.db().queryValue("SELECT code FROM warehouse_items WHERE id = ?", {id}), "MAT-0001");
    // An unknown id gives a bare failure without a message, for the edit and the deletion alike.
    EXPECT_EQ(w.data.updateItem({{"id", 999}, {"name_ar", "x"}}), (Json{{"status", "failure"}}));
    EXPECT_EQ(w.data.deleteItem("999"), (Json{{"status", "failure"}}));
}

// A voucher must be accepted or refused with all its lines, and deleting one must undo its stock
// movement just as completely.
TEST(LocalWritesStock, WarehouseVouchersAreCheckedWholeAndWrittenWhole)
{
    Warehouse w;
    const qint64 nails = w.idOf(w.addItem());
    const qint64 screws = w.idOf(w.addItem("برغي"));
    // The first voucher in this database, so it has id 1, under which it is deleted further down.
    ASSERT_EQ(w.voucher("in", "IN-0001", Json::array({line(nails, "5"), line(screws, "2.5")}))["status"], "success");
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 5);
    EXPECT_DOUBLE_EQ(w.stockOf(screws), 2.5);

    // Two lines of 3 nails each ask 6 of the 5 in stock: refused, nothing written.
    const Json overdrawn = w.voucher("out", "OUT-0001", Json::array({line(nails, "3"), line(screws, "1"), line(nails, "3")}));
    // The quantities are added up per item before they are compared, as either line of 3 would
    // pass on its own. The message names MAT-0001 although the line said "MAT", so the code shown
    // comes from the item itself.
    EXPECT_EQ(overdrawn, (Json{{"status", "failure"},
                               {"message", "كمية غير كافية للصنف:\nالكود: MAT-0001\nالاسم: مسمار\n"
                                           "الكمية المتاحة: 5.0\nالكمية المطلوبة: 6.0"}}));
    EXPECT_EQ(w.t.count("warehouse_transactions"), 1);
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 5);
    EXPECT_DOUBLE_EQ(w.stockOf(screws), 2.5);

    // A voucher that must not go through, with the answer expected for it.
    struct Refusal {
        const char *what;
        const char *type;
        const char *number;
        Json lines;
        const char *message;   // nullptr: raised as an error
    };
    // Several cases put a good line before the bad one, so a voucher written line by line would
    // show up as changed nail stock: 7 after the "2" of an in voucher, 4 after the "1" of an out
    // voucher. In the first case the line is unreadable too, but the number in use is reported
    // first.
    const std::vector<Refusal> refusals = {
        {"a number in use, before the lines are read", "in", "IN-0001", Json::array({line(nails, "x")}),
         "رقم الفاتورة موجود مسبقاً"},
        {"an unknown item", "out", "OUT-0002", Json::array({line(nails, "1"), line(999, "1")}), "الصنف غير موجود"},
        {"an in line that is no number", "in", "IN-0002", Json::array({line(nails, "2"), line(screws, "two")}), nullptr},
        {"an out line that is no number", "out", "OUT-0003", Json::array({line(nails, "1"), line(screws, "")}), nullptr},
        {"an in line of zero", "in", "IN-0003", Json::array({line(nails, "2"), line(screws, "0")}), nullptr},
        {"a negative in line", "in", "IN-0004", Json::array({line(nails, "-2")}), nullptr},
        {"a negative out line", "out", "OUT-0006", Json::array({line(nails, "-1")}), nullptr},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        if (r.message)
            EXPECT_EQ(w.voucher(r.type, r.number, r.lines), (Json{{"status", "failure"}, {"message", r.message}}));
        else
            EXPECT_THROW(w.voucher(r.type, r.number, r.lines), std::exception);
        // Checked after each refusal, so the state from IN-0001 has to hold through the whole
        // loop: one voucher, 5 nails and 2.5 screws.
        EXPECT_EQ(w.t.count("warehouse_transactions"), 1);
        EXPECT_DOUBLE_EQ(w.stockOf(nails), 5);
        EXPECT_DOUBLE_EQ(w.stockOf(screws), 2.5);
    }
    // The items text is valid JSON but an object, not a list of lines.
    EXPECT_THROW(w.data.addTransaction({{"type", "in"}, {"invoice_number", "IN-0009"}, {"date", ""}, {"items", "{}"}}),
                 std::exception);

    // Exactly the stock passes, over two lines.
    ASSERT_EQ(w.voucher("out", "OUT-0004", Json::array({line(nails, "2"), line(nails, "3")})),
              (Json{{"status", "success"}, {"message", "تم حفظ الفاتورة وتحديث المخزون بنجاح"}}));
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 0);
    const SqlRow saved = w.t.db().queryFirst("SELECT * FROM warehouse_transactions WHERE invoice_number = 'OUT-0004'");
    // The two nail lines are added up for the check only; the voucher keeps them as two.
    EXPECT_EQ(json::parse(QString::fromStdString(saved["items"].get<std::string>())).size(), 2u);
    EXPECT_FALSE(saved["created_at"].get<std::string>().empty());

    // Deleting the out voucher gives the nails back; the in voucher cannot be deleted once
    // one of its screws was issued (the balance would go below zero), and nothing moves.
    ASSERT_EQ(w.voucher("out", "OUT-0005", Json::array({line(screws, "1")}))["status"], "success");
    EXPECT_EQ(w.data.deleteTransaction(saved["id"].get<qint64>()), (Json{{"status", "success"}}));
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 5);
    // Undoing IN-0001 would take back 5 nails and 2.5 screws. The nails are there but just 1.5
    // screws are, so the nails must stay at 5 as well.
    const Json refused = w.data.deleteTransaction("1");
    EXPECT_EQ(refused["status"], "failure");
    EXPECT_TRUE(QString::fromStdString(refused["message"].get<std::string>()).contains(QStringLiteral("الكمية المتاحة: 1.5")));
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 5);
    EXPECT_DOUBLE_EQ(w.stockOf(screws), 1.5);
    // IN-0001 and OUT-0005 are left; OUT-0004 was deleted above.
    EXPECT_EQ(w.t.count("warehouse_transactions"), 2);
    // With the screw back the in voucher goes, and with it its stock.
    ASSERT_EQ(w.voucher("in", "IN-0010", Json::array({line(screws, "1")}))["status"], "success");
    EXPECT_EQ(w.data.deleteTransaction("1"), (Json{{"status", "success"}}));
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 0);
    EXPECT_DOUBLE_EQ(w.stockOf(screws), 0);
    EXPECT_EQ(w.data.deleteTransaction("1"), (Json{{"status", "failure"}, {"message", "المعاملة غير موجودة"}}));

    // A stored voucher whose lines cannot be read is not removed half-way.
    w.t.db().execute("UPDATE warehouse_transactions SET items = ? WHERE invoice_number = 'OUT-0005'",
                     {json::dump(Json::array({line(nails, "1"), line(screws, "?")}))});
    const qint64 last =
        sqlvalue::integer(w.t.db().queryValue("SELECT id FROM warehouse_transactions WHERE invoice_number = 'OUT-0005'"));
    EXPECT_THROW(w.data.deleteTransaction(last), std::exception);
    // IN-0010 and OUT-0005 are still there.
    EXPECT_EQ(w.t.count("warehouse_transactions"), 2);
    EXPECT_DOUBLE_EQ(w.stockOf(nails), 0);
}

// Dates of the counter_day shop are kept in kilograms. Counted to 144.75 on the stock
// screen, then sold, edited, added to, removed and returned: the kilo unit keeps its
// fraction as its stock row does, and the inventory valuation is worth what the stock
// screen holds.
TEST(LocalWritesStock, AUnitKeptInKilosKeepsItsFractionThroughSalesReturnsAndEdits)
{
    TempDatabase t;
    // Without the fixture data the test is skipped. This comes before the clock is installed, so
    // leaving early keeps no pointer to a local clock behind.
    if (!counter_day::load(t))
        GTEST_SKIP() << "no counter_day fixture";
    FixedClock clock(QDateTime(QDate(2026, 12, 19), QTime(20, 0)));
    Clock::install(&clock);
    t.store().setString("id", "1");
    // The item id as text for the invoice calls; the SQL below uses the same 4 as a number.
    const QString dates = QStringLiteral("4");
    const QString kilo = QStringLiteral("كيلو");
    const qint64 kiloUnit = sqlvalue::integer(t.db().queryValue("SELECT id FROM items_units WHERE items_id = 4"));
    const qint64 kiloStock = sqlvalue::integer(t.db().queryValue("SELECT id FROM stock WHERE items_id = 4"));
    const auto unitQuantity = [&] { return sqlvalue::number(t.db().queryValue("SELECT quantity FROM items_units WHERE id = ?", {kiloUnit})); };
    // What the stock screen holds, at the units' prices.
    const auto stockScreenValue = [&] {
        return sqlvalue::number(t.db().queryValue(
            "SELECT SUM(s.quantity * u.unit_price) FROM stock s JOIN items_units u ON u.items_id = s.items_id "
            "AND u.unit_name_ar = s.unit_name WHERE s.quantity > 0"));
    };
    LocalSalesInvoiceData sales;
    // Filled in by the sale step and read by the later ones through their references, so the steps
    // must run in order. The removal step uses line + 1, which relies on the added line getting
    // the very next id.
    qint64 invoice = 0, line = 0;
    // Each step is kept as a function and runs only when the loop reaches it. The after value is
    // the full quantity and not the change: 144.75, less 1 sold is 143.75, less 2 more for the
    // line raised from 1 to 3 is 141.75, less 1 added is 140.75, plus 1 removed is 141.75, plus 2
    // returned is 143.75.
    const struct Step {
        const char *what;
        std::function<Json()> run;
        double after;
    } steps[] = {
        {"counted", [&] { return LocalStockData().updateStockQuantity(kiloStock, 144.75, "count", "", "1"); }, 144.75},
        {"a kilo sold",
         [&] {
             NewSalesInvoice sale;
             sale.items = Json::array({Json{{"product_id", "4"}, {"product_name", "Dates"}, {"quantity", 1.0},
                                            {"unit_price", 33.33}, {"total_price", 33.33}, {"unit", "كيلو"},
                                            {"addons", Json::array()}, {"addons_price", 0}}});
             sale.paymentKind = "cash_payment";
             sale.paymentMethod = "cash";
             sale.totalAmount = sale.finalAmount = 33.33;
             sale.userId = "1";
             Json done = sales.createSalesInvoice(sale);
             // The later steps need both ids: the invoice for adding a line, the line for editing
             // and returning it. At this point the invoice has a single line.
             invoice = sqlvalue::integer(done["invoice_id"]);
             line = sqlvalue::integer(t.db().queryValue("SELECT id FROM sales_invoice_details WHERE invoice_id = ?", {invoice}));
             return done;
         },
         143.75},
        {"the line edited to 3", [&] { return sales.updateInvoiceItem(line, 3, 33.33); }, 141.75},
        {"a kilo added", [&] { return sales.addItemToInvoice(invoice, dates, "Dates", 1, 33.33, 0, 33.33, kilo); }, 140.75},
        {"the added kilo removed", [&] { return sales.deleteInvoiceItem(line + 1); }, 141.75},
        {"two kilos returned",
         [&] {
             // Returns 2 of the 3 kilos on the edited line, at 2 x 33.33 = 66.66. The form takes
             // its totals as text while the line carries numbers.
             ReturnForm f;
             f.originalInvoiceId = invoice;
             f.returnItems = Json::array({Json{{"original_item_id", line}, {"product_id", 4}, {"product_name", "Dates"},
                                               {"return_quantity", 2}, {"unit_price", 33.33}, {"return_amount", 66.66},
                                               {"unit", "كيلو"}}});
             f.refundMethod = QStringLiteral("نقدي");
             f.totalReturnAmount = f.finalReturnAmount = "66.66";
             f.taxReturnPercent = "0.00";
             return LocalReturnsSalesInvoiceData().processReturn(f, "1");
         },
         143.75},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const Json result = step.run();
        EXPECT_EQ(result["status"], "success") << result.dump();
        // The stock row and the unit must agree after each step, down to the .75.
        EXPECT_DOUBLE_EQ(t.stockQuantity(4, kilo), step.after);
        EXPECT_DOUBLE_EQ(unitQuantity(), step.after);
        const Json report = LocalFinancialReportsData().getInventoryValuationReport();
        // Two sums of floating-point products may differ in their last digits, hence the small
        // tolerance.
        EXPECT_NEAR(report["data"]["summary"]["total_inventory_value"].get<double>(), stockScreenValue(), 1e-6);
    }
    Clock::install(nullptr);
}
