/*
 * Checks the read side of the local data classes for purchases, stock, expenses, warehouse and
 * items: the shape of the rows, their order, and what unknown ids or missing relations give. Rows
 * are inserted with plain SQL or TempDatabase helpers, then read back through the data class under
 * test. Where the age of a row matters, a fixed clock is installed first, so the insert and the
 * read agree on the present moment. One test also covers a supplier balance changed inside the
 * caller's transaction.
 */
#include "core/class/operation_error.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tax and discount are 0, so the total equals the final amount. Without createdAt a null QString
// is bound as NULL, and COALESCE then picks the current time. The supplier id is text and need not
// belong to an existing supplier.
qint64 addPurchase(TempDatabase &t, const QString &supplierId, double finalAmount, const QString &createdAt = {})
{
    return t.db().insert("INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
                         "selected_payment_method, created_at) VALUES (?, ?, 0, 0, ?, 'cash', COALESCE(?, CURRENT_TIMESTAMP))",
                         {supplierId, finalAmount, finalAmount, createdAt});
}

// The quantity is fixed at 1, so the line total equals the unit price. The item id is bound as
// text.
void addPurchaseLine(TempDatabase &t, qint64 invoice, qint64 item, const QString &unit, double price)
{
    t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, "
                  "unit) VALUES (?, ?, 'x', 1, ?, ?, ?)",
                  {invoice, QString::number(item), price, price, unit});
}

// Installs a fixed clock for as long as the object lives. The destructor uninstalls it, so a test
// that leaves early through a failed ASSERT does not leave Clock pointing at a destroyed object.
struct ClockAt {
    FixedClock clock;
    explicit ClockAt(const QDateTime &at) : clock(at) { Clock::install(&clock); }
    ~ClockAt() { Clock::install(nullptr); }
};

// Turns one column into strings, so that numbers and texts compare alike. The number kind stays
// visible: a float 30 gives "30.0", an integer 0 gives "0".
std::vector<std::string> texts(const SqlRows &rows, const char *column)
{
    std::vector<std::string> out;
    for (const Json &row : rows)
        out.push_back(sqlvalue::text(row[column]).toStdString());
    return out;
}

} // namespace

TEST(LocalDbPurchases, OneInvoiceWithPaymentsAndSupplier)
{
    TempDatabase t;
    const qint64 supplier = t.addSupplier("مورد");
    const qint64 paidPart = addPurchase(t, QString::number(supplier), 200);
    // No supplier has id 77. The invoice must still be found, with a null supplier name.
    const qint64 unpaid = addPurchase(t, "77", 200);
    // 120 + 30 makes 150 paid, which leaves 50 of the 200.
    for (double paid : {120.0, 30.0})
        t.db().insert("INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount) VALUES (?, ?, ?)", {supplier, paidPart, paid});

    LocalPurchasesInvoiceData data;
    const Json invoice = data.getInvoiceDetails(paidPart);
    EXPECT_EQ(invoice["supplier_name"], "مورد");
    EXPECT_EQ(invoice["payments"].size(), 2u);
    EXPECT_EQ(invoice["details"].size(), 0u);
    EXPECT_DOUBLE_EQ(invoice["paid_amount"].get<double>(), 150);
    EXPECT_DOUBLE_EQ(invoice["remaining_amount"].get<double>(), 50);

    const Json other = data.getInvoiceDetails(unpaid);
    EXPECT_TRUE(other["supplier_name"].is_null());
    EXPECT_DOUBLE_EQ(other["paid_amount"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(other["remaining_amount"].get<double>(), 200);
    EXPECT_TRUE(data.getInvoiceDetails(999).is_null());
}

TEST(LocalDbPurchases, EditingWindow)
{
    TempDatabase t;
    // Many European time zones set their clocks back on this date. There, 24 elapsed hours before
    // noon reads 13:00 on the previous day, so comparing wall times would come out an hour short.
    const QDateTime now(QDate(2024, 10, 27), QTime(12, 0));
    ClockAt at(now);
    struct Case {
        const char *what;
        QString createdAt;
        bool expired;       // 24 hours or more; the list flags the same invoices
    };
    const Case cases[] = {
        {"23 hours 59 minutes ago", localIsoTimestamp(now.addSecs(-(24 * 3600 - 60))), false},
        {"exactly 24 hours ago", localIsoTimestamp(now.addSecs(-24 * 3600)), true},
        {"24 hours and 1 second ago", localIsoTimestamp(now.addSecs(-(24 * 3600 + 1))), true},
        {"in the future", localIsoTimestamp(now.addSecs(3600)), false},
        {"unreadable", "yesterday", true},
    };
    LocalPurchasesInvoiceData data;
    std::vector<int> expectedFlags;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addPurchase(t, "1", 10, c.createdAt);
        EXPECT_EQ(data.isInvoiceExpired(id), c.expired);
        // Opened after the insert and never committed; it ends with the loop pass, so the next
        // insert runs outside it. The static form must give the same answer on the transaction's
        // own database.
        Transaction txn(t.db());
        EXPECT_EQ(LocalPurchasesInvoiceData::_isInvoiceExpired(txn.db(), id), c.expired);
        // Put in front because the list returns the last inserted invoice first. The five cases
        // build up to 1,0,1,1,0. Sorting by created_at instead would give 1,0,0,1,1, so the
        // comparison below also pins the order.
        expectedFlags.insert(expectedFlags.begin(), c.expired ? 1 : 0);
    }
    // An invoice that does not exist counts as expired.
    EXPECT_TRUE(data.isInvoiceExpired(999));
    std::vector<int> flags;
    for (const Json &invoice : data.getAllInvoices())
        flags.push_back(invoice["isExpired"].get<int>());
    EXPECT_EQ(flags, expectedFlags);
}

TEST(LocalDbPurchases, SupplierBalanceMovesInsideTheTransaction)
{
    TempDatabase t;
    const qint64 supplier = t.addSupplier("مورد", 100);
    {
        Transaction txn(t.db());
        // The amount is a change, not a new balance: 100 - 40 gives 60. The helper does not
        // commit; that stays with the caller.
        LocalPurchasesInvoiceData::updateSupplierBalance(txn, QString::number(supplier), -40);
        txn.commit();
    }
    EXPECT_DOUBLE_EQ(sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier WHERE id = ?", {supplier})), 60);
    Transaction txn(t.db());
    try {
        // An update that matches no supplier is an error here, not a silent success, so the
        // caller's transaction does not go on without the balance change.
        LocalPurchasesInvoiceData::updateSupplierBalance(txn, "999", 5);
        FAIL();
    } catch (const OperationError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Exception: " + trKey("328"));
    }
}

TEST(LocalDbPurchases, ItemsWithTheirUnits)
{
    TempDatabase t;
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي");
    t.addItem(category, "قهوة");
    t.addUnit(tea, "كرتون", "Carton", 30, 1);
    const SqlRows items = LocalPurchasesInvoiceData().getItemsAndUnit();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["units"].size(), 1u);
    // An item without units carries an empty array, not null or a missing key.
    EXPECT_EQ(items[1]["units"], Json::array());
    EXPECT_EQ(items[1]["categories_name_ar"], "فئة");
    EXPECT_EQ(LocalPurchasesInvoiceData().getAllItems().size(), 2u);
}

TEST(LocalDbStockList, UnitPriceFallbackAndBranchShape)
{
    TempDatabase t;
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    const qint64 gone = t.addItem(category, "محذوف");
    t.addUnit(tea, "كرتون", "Carton", 30, 0);
    t.addUnit(tea, "Piece", "حبة", 2, 0);   // a row kept under the unit's other name is priced too
    const qint64 invoice = addPurchase(t, "1", 10);
    // These purchase prices must not win: the unit has its own price of 2, and that is what the
    // stock row shows.
    addPurchaseLine(t, invoice, tea, "حبة", 1.25);
    addPurchaseLine(t, invoice, tea, "حبة", 1.5);
    addPurchaseLine(t, invoice, tea, "default", 9);
    t.db().execute("UPDATE purchases_invoice_details SET product_id = ' 7' WHERE unit_price = 9");   // not this item
    const auto stock = [&](qint64 item, const char *unit, const char *updated) {
        t.db().insert("INSERT INTO stock (items_id, unit_name, quantity, last_updated) VALUES (?, ?, 1, ?)", {item, unit, updated});
    };
    // The dates fall by one day per row, which fixes the result order: carton, piece, default,
    // then the deleted item.
    stock(tea, "كرتون", "2024-01-04T00:00:00.000");
    stock(tea, "حبة", "2024-01-03T00:00:00.000");
    stock(tea, "default", "2024-01-02T00:00:00.000");
    stock(gone, "default", "2024-01-01T00:00:00.000");
    // The stock row outlives its item. It must stay in the list, with its item and category fields
    // null, which is why four rows are expected.
    t.db().execute("DELETE FROM items WHERE id = ?", {gone});

    const SqlRows rows = LocalStockData().getData();
    ASSERT_EQ(rows.size(), 4u);
    // Carton and piece take the price of their units. The default row has no unit, and its one
    // purchase line now belongs to another product, so it falls back to 0, as does the deleted
    // item.
    EXPECT_EQ(texts(rows, "unit_price"), (std::vector<std::string>{"30.0", "2.0", "0", "0"}));
    std::vector<std::string> keys;
    // Walks the keys in stored order, so the comparison checks the column order as well as the
    // names.
    for (auto it = rows[0].begin(); it != rows[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "branch_id", "items_id", "unit_name", "quantity", "last_updated",
                                              "last_purchase_price", "branch_name_ar", "branch_name_en", "item_name_ar",
                                              "item_name_en", "barcode", "items_categories_id", "categories_id",
                                              "categories_name_ar", "categories_name_en", "unit_price", "unit_name_ar",
                                              "unit_name_en"}));
    // The unit's names in both languages, for a row of a unit the item has.
    EXPECT_EQ(rows[0]["unit_name_en"], "Carton");
    // The stock row holds the name that this unit carries as its English one, so the match has to
    // look at both names.
    EXPECT_EQ(rows[1]["unit_name_ar"], "Piece");
    // Without a matching unit the name keys are absent, not null.
    EXPECT_FALSE(rows[2].contains("unit_name_en"));
    EXPECT_EQ(rows[0]["branch_id"], 0);
    EXPECT_TRUE(rows[0]["branch_name_ar"].is_null());
    EXPECT_EQ(rows[0]["barcode"], "111");
    EXPECT_TRUE(rows[3]["item_name_ar"].is_null());
    EXPECT_TRUE(rows[3]["categories_id"].is_null());
}

TEST(LocalDbStockList, AdjustmentHistoryKeepsTheFiftyNewest)
{
    TempDatabase t;
    const qint64 tea = t.addItem(t.addCategory(), "شاي");
    const qint64 row = t.addStock(tea, "default", 0);
    // Minutes 00 to 59 make 60 rows; keeping the newest 50 drops 00 to 09, so the last one kept is
    // 10:10. The minute is padded to two digits because the times are text, where "9" would sort
    // after "10".
    for (int i = 0; i < 60; ++i)
        t.db().insert("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, created_at) "
                      "VALUES (?, 0, 0, 0, 'sale', ?)",
                      {row, QStringLiteral("2024-01-01T10:%1:00.000").arg(i, 2, 10, QLatin1Char('0'))});
    const SqlRows history = LocalStockData().getAdjustmentsHistory(row);
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front()["created_at"], "2024-01-01T10:59:00.000");
    EXPECT_EQ(history.back()["created_at"], "2024-01-01T10:10:00.000");
    EXPECT_EQ(history.front()["item_name_ar"], "شاي");
    EXPECT_TRUE(LocalStockData().getAdjustmentsHistory(row + 1).empty());
}

TEST(LocalDbListReads, OrderingAndFilters)
{
    TempDatabase t;
    Database &db = t.db();
    // The last two dates are equal, so the higher id decides: 3, 2, 1.
    for (const char *date : {"2024-02-01", "2024-03-01", "2024-03-01"})
        db.insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, expense_date) "
                  "VALUES ('t', 'd', '10.5', 'c', ?)",
                  {date});
    EXPECT_EQ(texts(LocalExpensesData().getData(), "id"), (std::vector<std::string>{"3", "2", "1"}));

    // Categories sort by sort_order, then by Arabic name. C has order 0 and leads; A and B tie on
    // 1 and the name puts A first, although B was inserted earlier. D is inactive and left out.
    const auto category = [&](const char *nameAr, const char *prefix, int active, int order) {
        return db.insert("INSERT INTO warehouse_categories (name_ar, name_en, prefix, is_active, sort_order) VALUES (?, ?, ?, ?, ?)",
                         {nameAr, nameAr, prefix, active, order});
    };
    const qint64 b = category("ب", "B", 1, 1);
    category("أ", "A", 1, 1);
    category("ج", "C", 1, 0);
    category("د", "D", 0, 0);
    EXPECT_EQ(texts(LocalWarehouseData().getCategories(), "prefix"), (std::vector<std::string>{"C", "A", "B"}));

    db.insert("INSERT INTO warehouse_items (code, name_ar, name_en, category_id, created_at) VALUES ('B-1', 'x', 'x', ?, '2024-01-01')", {b});
    db.insert("INSERT INTO warehouse_items (code, name_ar, name_en, category_id, created_at) VALUES ('B-2', 'x', 'x', ?, '2024-01-02')", {b});
    const SqlRows items = LocalWarehouseData().getItems();
    EXPECT_EQ(texts(items, "code"), (std::vector<std::string>{"B-2", "B-1"}));
    EXPECT_EQ(items[0]["category_prefix"], "B");
    // The insert above gave no color, so this value is a default.
    EXPECT_EQ(items[0]["category_color"], "#2196F3");

    // The parts are date, created_at, type and invoice number. The date sorts first: invoice 2
    // leads with the later date despite the earliest created_at. Invoices 3 and 1 share a date, so
    // 11:00 comes before 10:00.
    for (const char *v : {"2024-01-01|2024-01-01 10:00:00|in|1", "2024-01-02|2024-01-01 09:00:00|out|2", "2024-01-01|2024-01-01 11:00:00|in|3"}) {
        const QStringList p = QString::fromLatin1(v).split('|');
        db.insert("INSERT INTO warehouse_transactions (type, invoice_number, date, items, created_at) VALUES (?, ?, ?, '[]', ?)",
                  {p[2], p[3], p[0], p[1]});
    }
    EXPECT_EQ(texts(LocalWarehouseData().getTransactions(), "invoice_number"), (std::vector<std::string>{"2", "3", "1"}));
}

TEST(LocalDbListReads, ItemsWithUnitsAndAddOns)
{
    TempDatabase t;
    const qint64 tea = t.addItem(t.addCategory(), "شاي");
    const qint64 plain = t.addItem(t.addCategory(), "ماء");
    t.addUnit(tea, "كرتون", "Carton", 30, 1);
    t.addAddon(tea, "سكر", "Sugar", 1);
    LocalItemsData data;
    const SqlRows items = data.getData();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["units"].size(), 1u);
    EXPECT_EQ(items[0]["addons"].size(), 1u);
    EXPECT_EQ(items[1]["units"], Json::array());
    EXPECT_EQ(items[1]["addons"], Json::array());
    EXPECT_EQ(data.getUnitsForItem(tea)["units"][0]["unit_name_en"], "Carton");
    // A known item without add-ons still answers an object with an empty list, while an unknown id
    // answers null. Callers can tell the two apart.
    EXPECT_EQ(data.getAddonsForItem(plain)["addons"], Json::array());
    EXPECT_TRUE(data.getUnitsForItem(999).is_null());
    EXPECT_TRUE(data.getAddonsForItem(999).is_null());
}
