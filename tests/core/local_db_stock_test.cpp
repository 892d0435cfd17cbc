/*
 * Runs stock movements through LocalStockFunctions::updateStock against a temporary database and
 * checks what they leave behind. A table of cases seeds stock rows, unit quantities and the
 * negative-stock setting, makes one movement each, then compares the returned verdict, the stock
 * rows and the stock_adjustments log. Every movement goes through one helper that commits only
 * when updateStock accepts it, so the later queries show the committed result. Two further tests
 * cover the last purchase price and a movement whose log row cannot be written.
 */
#include "core/functions/local_stock_functions.h"
#include "core/services/sqlite_service.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

struct UnitSeed {
    const char *nameAr;
    const char *nameEn;
    // Stored in items_units, apart from the stock row's quantity; the movement may draw on it but
    // must leave it unchanged.
    qint64 quantity;
};
struct Log {
    // The difference is not always new minus old. When the row exists it is the requested change:
    // stock 2, change -3 and unit quantity 5 log 2, 4, -3. When the movement creates the row it is
    // the new quantity: change -2 on unit quantity 5 logs 0, 3, 3.
    double oldQuantity, newQuantity, difference;
};
struct StockCase {
    const char *what;
    std::map<QString, double> stockBefore;   // unit name → quantity
    std::vector<UnitSeed> units;
    bool allowNegative;
    const char *unit;
    const char *type;
    double change;
    double price;
    bool expected;
    std::map<QString, double> stockAfter;
    // Empty for a refused movement, which must leave no log row; a change of 0 that is accepted
    // still logs one.
    std::optional<Log> log;
};

const char *kPiece = "حبة";
const char *kCarton = "كرتون";

// With negatives off, a sale that would go below zero adds the unit quantity first: 2 + 5 - 3 = 4
// is accepted, 1 + 1 - 5 = -3 is refused. With negatives on, an existing row simply goes down, 2 -
// 3 = -1. A purchase_delete may also take an existing row below zero, but is refused when there is
// no row.
const std::vector<StockCase> kCases = {
    {"blank unit moves the default row", {{"default", 5}}, {}, false, "   ", "sale", -2, 0, true, {{"default", 3}}, Log{5, 3, -2}},
    {"no unit creates the default row", {}, {}, false, "", "purchase", 4, 0, true, {{"default", 4}}, Log{0, 4, 4}},
    {"another unit's row is not borrowed", {{kCarton, 10}}, {}, false, kPiece, "sale", -3, 0, false, {{kCarton, 10}}, std::nullopt},
    {"a purchase in a unit without a row makes it", {{kCarton, 10}}, {}, false, kPiece, "purchase", 6, 0, true, {{kCarton, 10}, {kPiece, 6}}, Log{0, 6, 6}},
    {"the same unit under its English name moves", {{"Carton", 10}}, {{kCarton, "Carton", 0}}, false, kCarton, "sale", -3, 0, true, {{"Carton", 7}}, Log{10, 7, -3}},
    {"unit quantity covers the shortfall", {{kPiece, 2}}, {{kPiece, "Piece", 5}}, false, kPiece, "sale", -3, 0, true, {{kPiece, 4}}, Log{2, 4, -3}},
    {"English unit name finds the unit quantity", {{"Piece", 2}}, {{kPiece, "Piece", 5}}, false, "Piece", "sale_edit", -3, 0, true, {{"Piece", 4}}, Log{2, 4, -3}},
    {"largest unit quantity of another unit", {{kPiece, 1}}, {{kPiece, "Piece", 0}, {kCarton, "Carton", 4}}, false, kPiece, "sale", -3, 0, true, {{kPiece, 2}}, Log{1, 2, -3}},
    {"no unit quantity: refused", {{kPiece, 2}}, {}, false, kPiece, "sale", -3, 0, false, {{kPiece, 2}}, std::nullopt},
    {"unit quantity still short: refused", {{kPiece, 1}}, {{kPiece, "Piece", 1}}, false, kPiece, "return_purchase", -5, 0, false, {{kPiece, 1}}, std::nullopt},
    {"negative stock allowed", {{kPiece, 2}}, {}, true, kPiece, "sale", -3, 0, true, {{kPiece, -1}}, Log{2, -1, -3}},
    {"purchase line removal goes below zero anyway", {{kPiece, 1}}, {}, false, kPiece, "purchase_delete", -3, 0, true, {{kPiece, -2}}, Log{1, -2, -3}},
    {"purchase without a row creates it", {}, {}, false, kPiece, "purchase", 10, 7, true, {{kPiece, 10}}, Log{0, 10, 10}},
    {"sale without a row starts from the unit quantity", {}, {{kPiece, "Piece", 5}}, false, kPiece, "sale", -2, 0, true, {{kPiece, 3}}, Log{0, 3, 3}},
    {"sale without a row, unit quantity short", {}, {{kPiece, "Piece", 2}}, false, kPiece, "sale", -5, 0, false, {}, std::nullopt},
    {"sale without a row, unit quantity short, negatives on", {}, {{kPiece, "Piece", 2}}, true, kPiece, "sale", -5, 0, true, {{kPiece, -3}}, Log{0, -3, -3}},
    {"sale without a row or unit quantity", {}, {}, false, kPiece, "sale", -1, 0, false, {}, std::nullopt},
    {"sale without a row or unit quantity, negatives on", {}, {}, true, kPiece, "sale", -2, 0, true, {{kPiece, -2}}, Log{0, -2, -2}},
    {"purchase line removal without a row", {}, {}, false, kPiece, "purchase_delete", -1, 0, false, {}, std::nullopt},
    {"a change of 0 without a row creates it", {}, {}, false, kPiece, "sale_delete", 0, 0, true, {{kPiece, 0}}, Log{0, 0, 0}},
};

// Keyed by unit name, so the comparison with stockAfter does not depend on row order and also
// catches an unexpected extra unit.
std::map<QString, double> stockRows(TempDatabase &t, qint64 item)
{
    std::map<QString, double> rows;
    for (const Json &row : t.db().query("SELECT unit_name, quantity FROM stock WHERE items_id = ?", {item}))
        rows[sqlvalue::text(row["unit_name"])] = sqlvalue::number(row["quantity"]);
    return rows;
}

// The user "3" and the note are fixed here; the log checks in the table test expect these same
// values.
bool move(TempDatabase &t, qint64 item, const QString &unit, const char *type, double change, double price = 0)
{
    Transaction txn(t.db());
    const bool moved = LocalStockFunctions::updateStock(txn, QString::number(item), unit, QString::fromLatin1(type),
                                                        QStringLiteral("3"), QStringLiteral("ملاحظة"), change, price);
    // A refused movement leaves the scope without a commit.
    if (moved)
        txn.commit();
    return moved;
}

} // namespace

TEST(LocalDbStock, MovementsFollowTheNegativeStockRuleAndTheUnitFallback)
{
    for (const StockCase &c : kCases) {
        SCOPED_TRACE(c.what);
        // A new database per case keeps the unfiltered queries on stock_adjustments and
        // items_units below limited to this case's rows.
        TempDatabase t;
        t.store().setBool("allow_negative_stock", c.allowNegative);
        const qint64 item = t.addItem(t.addCategory(), "شاي");
        for (const auto &[unit, quantity] : c.stockBefore)
            t.addStock(item, unit, quantity);
        for (const UnitSeed &u : c.units)
            t.addUnit(item, QString::fromUtf8(u.nameAr), QString::fromUtf8(u.nameEn), 1, u.quantity);

        EXPECT_EQ(move(t, item, QString::fromUtf8(c.unit), c.type, c.change, c.price), c.expected);
        EXPECT_EQ(stockRows(t, item), c.stockAfter);
        const SqlRows logs = t.db().query("SELECT * FROM stock_adjustments");
        // Must be an ASSERT: logs[0] is read next and needs a row to exist.
        ASSERT_EQ(logs.size(), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_DOUBLE_EQ(sqlvalue::number(logs[0]["old_quantity"]), c.log->oldQuantity);
            EXPECT_DOUBLE_EQ(sqlvalue::number(logs[0]["new_quantity"]), c.log->newQuantity);
            EXPECT_DOUBLE_EQ(sqlvalue::number(logs[0]["difference"]), c.log->difference);
            EXPECT_EQ(logs[0]["reason"], c.type);
            EXPECT_EQ(logs[0]["user_id"], 3);
            EXPECT_EQ(logs[0]["notes"], "ملاحظة");
        }
        // Units are read, never changed, by the movement.
        for (const UnitSeed &u : c.units)
            EXPECT_EQ(t.db().queryValue("SELECT quantity FROM items_units WHERE unit_name_ar = ?", {u.nameAr}), u.quantity);
    }
}

TEST(LocalDbStock, LastPurchasePriceFollowsPricedPurchasesOnly)
{
    TempDatabase t;
    const qint64 item = t.addItem(t.addCategory(), "شاي");
    const qint64 row = t.addStock(item, kPiece, 5);
    // A starting price of 3 differs from the prices passed below, so each check shows whether the
    // movement replaced it.
    t.db().execute("UPDATE stock SET last_purchase_price = 3 WHERE id = ?", {row});
    const auto price = [&] { return sqlvalue::number(t.db().queryValue("SELECT last_purchase_price FROM stock WHERE id = ?", {row})); };

    // A price of 0 means no price was given, so 3 stays.
    ASSERT_TRUE(move(t, item, kPiece, "purchase", 2, 0));
    EXPECT_EQ(price(), 3);
    ASSERT_TRUE(move(t, item, kPiece, "purchase_edit", 1, 4.5));
    EXPECT_EQ(price(), 4.5);
    // A sales return carries a price too, 9, but it is not a purchase and must not replace 4.5.
    ASSERT_TRUE(move(t, item, kPiece, "return_sale", 1, 9));
    EXPECT_EQ(price(), 4.5);
    // 5 + 2 + 1 + 1 = 9: the movements that left the price alone still moved the stock.
    EXPECT_DOUBLE_EQ(t.stockQuantity(item, kPiece), 9);
    const QString updated = sqlvalue::text(t.db().queryValue("SELECT last_updated FROM stock WHERE id = ?", {row}));
    // The 'T' and the fraction tell this form from SQLite's own CURRENT_TIMESTAMP text, which has
    // a space and whole seconds.
    EXPECT_TRUE(updated.contains('T') && updated.contains('.')) << updated.toStdString();
}

TEST(LocalDbStock, AMovementWhoseLogFailsIsRefused)
{
    TempDatabase t;
    const qint64 item = t.addItem(t.addCategory(), "شاي");
    t.addStock(item, kPiece, 5);
    // Makes each log insert fail with a known message. Being TEMP, the trigger belongs to this
    // connection and is not stored in the database file.
    t.db().execute("CREATE TEMP TRIGGER refuse_log BEFORE INSERT ON stock_adjustments BEGIN SELECT RAISE(ABORT, 'log refused'); END");
    EXPECT_FALSE(move(t, item, kPiece, "sale", -2));
    EXPECT_FALSE(move(t, item, "", "purchase", 2));
    // Still 5 rather than 3: the sale's stock change must not outlive its failed log.
    EXPECT_DOUBLE_EQ(t.stockQuantity(item, kPiece), 5);
    EXPECT_TRUE(t.consoleLines().contains("⚠️ فشل تسجيل حركة المخزون: log refused"));
}
