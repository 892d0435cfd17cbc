/*
 * Checks corrections to saved sales and purchase invoices: totals, stock rows, unit quantities,
 * the credit party's balance and the log of stock movements must move together or not at all. Two
 * fixtures each set up one credit invoice and install a fixed clock, since an invoice accepts
 * corrections for less than 24 hours. The long tests are tables whose rows run in order on one
 * invoice, so each expected state follows from the rows before it. Sales corrections report
 * through a status and message, purchase corrections through exceptions. Both rest on the totals
 * functions tested first.
 */
#include "core/functions/invoice_totals.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Invoices are stored with this local time and the clock is moved relative to it, so the result
// does not depend on when the tests run.
const QDateTime kSoldAt(QDate(2024, 3, 10), QTime(9, 0));
// 86340 seconds, one minute before the window closes.
constexpr qint64 kJustInside = 24 * 3600 - 60;
// 86400 seconds, the first moment that counts as too late; 86399 is still accepted.
constexpr qint64 kDayLater = 24 * 3600;

// What a table row expects after its edit.
struct InvoiceState {
    // Amounts as stored in the invoice row. The order of the fields matters, because the tables
    // below fill them by position.
    double total, tax, discount, final;
    double teaStock;      // stock row of tea in cartons
    qint64 cartons;       // the carton unit's own quantity
    double coffeeStock;   // stock row of coffee without unit (NaN: none)
    double balance;       // the credit party's balance
};

// The field order must match the list returned by amountsOf, which fills it by position.
struct Amounts {
    double total, tax, discount, final;
};

// Sales and purchase invoices name these four columns alike, so one reader serves both. The table
// name is joined into the statement because SQLite cannot bind it as a parameter; callers pass
// literals.
Amounts amountsOf(TempDatabase &t, const char *table, qint64 invoiceId)
{
    const SqlRow row = t.db().queryFirst(std::string("SELECT total_amount, tax_amount, discount_amount, final_amount FROM ")
                                             + table + " WHERE id = ?",
                                         {invoiceId});
    return {sqlvalue::number(row["total_amount"]), sqlvalue::number(row["tax_amount"]),
            sqlvalue::number(row["discount_amount"]), sqlvalue::number(row["final_amount"])};
}

// A credit sale of 2 cartons of tea at 40 with 4 of add-ons (84) and one coffee at 16,
// 15 % tax and 10 % discount on the amount with tax: 115 less 11.5 = 103.5, owed by the
// customer, stored as the cart stores it: 100 − 10 of discount + 13.5 of VAT. Tea: 10 cartons in stock, 20 on the unit; coffee: 10 in stock.
struct SaleToEdit {
    TempDatabase t;
    // The clock is a member because Clock::install is given its address, so it has to live as long
    // as it is installed.
    FixedClock clock{kSoldAt};
    qint64 tea = 0, coffee = 0, water = 0, carton = 0, customer = 0, invoice = 0, teaLine = 0, coffeeLine = 0;

    SaleToEdit()
    {
        Clock::install(&clock);
        // The logged stock movements are expected to carry this id as their user_id.
        t.store().setString("id", "1");
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea");
        coffee = t.addItem(category, "قهوة", "Coffee");
        water = t.addItem(category, "ماء", "Water");
        // The unit holds 20 while the stock row holds 10, so a write that mixes up the two
        // quantities shows in the expected states.
        carton = t.addUnit(tea, "كرتون", "Carton", 40, 20);
        t.addStock(tea, "كرتون", 10);
        // Coffee has no unit. Its stock row is named default, while its invoice line below carries
        // an empty unit; corrections to such a line must find this row.
        t.addStock(coffee, "default", 10);
        customer = t.addCustomer("عميل", 103.5);
        // The VAT is stored on the amount after discount: 15 % of 100 − 10 is 13.5. Taking the
        // discount after tax gives 15 and 11.5 instead, but the same 103.5 to pay. The customer's
        // opening balance equals that sum, so the balance should follow the invoice's final
        // amount.
        invoice = t.db().insert(
            "INSERT INTO sales_invoices (customer_id, total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
            "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, 100, 15, 10, 13.5, 10, 103.5, 'deferred', 'cash_payment', ?)",
            {QString::number(customer), localIsoTimestamp(kSoldAt)});
        // 2 × 40 + 4 = 84; with the coffee line's 16 this makes the invoice total of 100.
        teaLine = addLine(tea, "شاي", 2, 40, 4, "كرتون");
        t.db().insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                      "VALUES (?, 'حليب', 4, 1)",
                      {teaLine});
        coffeeLine = addLine(coffee, "قهوة", 1, 16, 0, "");
    }
    // Uninstalls the clock before the member it points to is destroyed.
    ~SaleToEdit() { Clock::install(nullptr); }

    // Takes the line total from the same function the corrections are checked against, so the
    // starting rows agree with it. The product id is stored as text.
    qint64 addLine(qint64 item, const char *name, double quantity, double price, double addons, const char *unit)
    {
        return t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                             "addons_price, total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             {invoice, QString::number(item), name, quantity, price, addons,
                              invoice_totals::lineTotal(price, quantity, addons), unit});
    }

    double balance() { return sqlvalue::number(t.db().queryValue("SELECT balance FROM customers WHERE id = ?", {customer})); }
};

// The balance comes in as a value because customers and suppliers live in different tables.
// Amounts of money are compared with a small tolerance, the carton count exactly.
void expectState(TempDatabase &t, const char *table, qint64 invoiceId, const InvoiceState &want, double balance, qint64 tea,
                 qint64 coffee, qint64 carton)
{
    const Amounts got = amountsOf(t, table, invoiceId);
    EXPECT_NEAR(got.total, want.total, 1e-9);
    EXPECT_NEAR(got.tax, want.tax, 1e-9);
    EXPECT_NEAR(got.discount, want.discount, 1e-9);
    EXPECT_NEAR(got.final, want.final, 1e-9);
    EXPECT_DOUBLE_EQ(t.stockQuantity(tea, "كرتون"), want.teaStock);
    EXPECT_EQ(t.unitQuantity(carton), want.cartons);
    // NaN is unequal even to itself, so a missing stock row needs its own check. It differs from a
    // row that has gone down to 0.
    if (std::isnan(want.coffeeStock))
        EXPECT_TRUE(std::isnan(t.stockQuantity(coffee, "default")));
    else
        EXPECT_DOUBLE_EQ(t.stockQuantity(coffee, "default"), want.coffeeStock);
    EXPECT_NEAR(balance, want.balance, 1e-9);
}

// Turns each movement into text, with the difference in the application's number form, such as
// -1.0. Ordering by id keeps the movements in the order they were written.
std::vector<std::vector<std::string>> movementLog(TempDatabase &t)
{
    std::vector<std::vector<std::string>> log;
    for (const SqlRow &row : t.db().query("SELECT reason, difference, notes, user_id FROM stock_adjustments ORDER BY id"))
        log.push_back({row["reason"].get<std::string>(), json::formNumber(sqlvalue::number(row["difference"])).toStdString(),
                       row["notes"].get<std::string>(), sqlvalue::text(row["user_id"]).toStdString()});
    return log;
}

} // namespace

// Fixes the arithmetic on which the invoice figures below rest, including an empty invoice and a
// negative total.
TEST(LocalWritesInvoices, OneTotalsFunctionForTheCartAndTheEdits)
{
    EXPECT_DOUBLE_EQ(invoice_totals::lineTotal(40, 2, 4), 84);   // add-ons once per line
    EXPECT_DOUBLE_EQ(invoice_totals::lineTotal(2.5, 3), 7.5);
    struct Case {
        double total, taxPercent, discountPercent;
        InvoiceTotals want;
    };
    // For the first case, 100 plus 15 of tax is 115, 10 % of that is 11.5, and 103.5 remains. In
    // the fourth the tax is rounded before it is added, so a full discount is 114.99 and leaves
    // exactly 0.
    const Case cases[] = {
        {100, 15, 10, {100, 15, 11.5, 103.5}},   // the discount is taken on the amount with tax
        {100, 0, 0, {100, 0, 0, 100}},
        {0, 15, 10, {0, 0, 0, 0}},
        {99.99, 15, 100, {99.99, 15, 114.99, 0}},   // each figure to the cent: 14.9985 of VAT is 15.00
        {-20, 15, 0, {-20, -3, 0, -23}},
    };
    for (const Case &c : cases) {
        const InvoiceTotals got = invoice_totals::compute(c.total, c.taxPercent, c.discountPercent);
        EXPECT_DOUBLE_EQ(got.totalAmount, c.want.totalAmount);
        EXPECT_NEAR(got.taxAmount, c.want.taxAmount, 1e-9);
        EXPECT_NEAR(got.discountAmount, c.want.discountAmount, 1e-9);
        EXPECT_NEAR(got.finalAmount, c.want.finalAmount, 1e-9);
    }
}

// Walks one credit sale through accepted and refused corrections. A refused one must leave
// amounts, stock, units and balance as the row before it left them.
TEST(LocalWritesInvoices, SalesLineEditsWithinAndPastTheWindow)
{
    SaleToEdit s;
    LocalSalesInvoiceData data;
    const auto msg = [](const char *key) { return trKey(key); };
    // The edit is kept as a function so that it runs only after the clock has been set for its
    // row.
    struct Row {
        const char *what;
        qint64 secondsAfterSale;
        std::function<Json()> edit;
        const char *status;
        QString message;
        InvoiceState after;
    };
    // With tea at 3 the lines give 124 + 16 = 140. The discount is 14, the VAT 15 % of 126 = 18.9,
    // the final amount 144.9, and the customer owes the same. Stock moves by the difference alone:
    // going from 2 to 3 takes one carton from the stock row and one from the unit. The new coffee
    // line adds 32, so 172 − 17.2 + 23.22 = 178.02.
    const std::vector<Row> rows = {
        {"same quantity and price change nothing", kJustInside, [&] { return data.updateInvoiceItem(s.teaLine, 2, 40); },
         "success", msg("706"), {100, 13.5, 10, 103.5, 10, 20, 10, 103.5}},
        {"tea up to 3 keeps its add-ons: 3 × 40 + 4", kJustInside, [&] { return data.updateInvoiceItem(s.teaLine, 3, 40); },
         "success", msg("706"), {140, 18.9, 14, 144.9, 9, 19, 10, 144.9}},
        {"a new coffee line", kJustInside,
         [&] { return data.addItemToInvoice(s.invoice, QString::number(s.coffee), "قهوة", 2, 16, 0, 32, ""); }, "success",
         msg("702"), {172, 23.22, 17.2, 178.02, 9, 19, 8, 178.02}},
        {"the stock covers 25 but the carton unit cannot", kJustInside,
         [&] { return data.updateInvoiceItem(s.teaLine, 25, 40); }, "error", "Exception: " + msg("705"),
         {172, 23.22, 17.2, 178.02, 9, 19, 8, 178.02}},
        {"water has no stock", kJustInside,
         [&] { return data.addItemToInvoice(s.invoice, QString::number(s.water), "ماء", 1, 5, 0, 5, ""); }, "error",
         msg("703") + "Exception: فشل في تحديث المخزون للمنتج: ماء", {172, 23.22, 17.2, 178.02, 9, 19, 8, 178.02}},
        {"remove the first coffee line", kJustInside, [&] { return data.deleteInvoiceItem(s.coffeeLine); }, "success",
         msg("706"), {156, 21.06, 15.6, 161.46, 9, 19, 9, 161.46}},
        {"remove the added coffee line", kJustInside, [&] { return data.deleteInvoiceItem(s.coffeeLine + 1); }, "success",
         msg("706"), {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"the last line stays", kJustInside, [&] { return data.deleteInvoiceItem(s.teaLine); }, "error", msg("266"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"24 hours after the sale", kDayLater, [&] { return data.updateInvoiceItem(s.teaLine, 1, 40); }, "error", msg("244"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"adding past the window", kDayLater + 3600,
         [&] { return data.addItemToInvoice(s.invoice, QString::number(s.coffee), "قهوة", 1, 16, 0, 16, ""); }, "error",
         msg("244"), {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"removing past the window", kDayLater, [&] { return data.deleteInvoiceItem(s.teaLine); }, "error", msg("244"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"no such line to change", kJustInside, [&] { return data.updateInvoiceItem(999, 1, 1); }, "error", msg("704"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"no such line to remove", kJustInside, [&] { return data.deleteInvoiceItem(999); }, "error", msg("707"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
        {"no such invoice", kJustInside,
         [&] { return data.addItemToInvoice(999, QString::number(s.coffee), "قهوة", 1, 16, 0, 16, ""); }, "error", msg("244"),
         {124, 16.74, 12.4, 128.34, 9, 19, 11, 128.34}},
    };
    // Order matters here. The added coffee line is addressed as coffeeLine + 1, which holds
    // because it is the first line inserted after the fixture's own, and the last-line refusal
    // needs both coffee lines to be gone.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Set anew for each row, so a row past the window does not close the invoice for the rows
        // after it.
        s.clock.set(kSoldAt.addSecs(row.secondsAfterSale));
        const Json result = row.edit();
        EXPECT_EQ(result["status"], row.status);
        EXPECT_EQ(result["message"], row.message.toStdString());
        expectState(s.t, "sales_invoices", s.invoice, row.after, s.balance(), s.tea, s.coffee, s.carton);
    }

    // 3 × 40 + 4: the add-ons count once per line, whatever the quantity, and their own row
    // survives the edit.
    EXPECT_EQ(s.t.db().queryValue("SELECT total_price FROM sales_invoice_details WHERE id = ?", {s.teaLine}), 124.0);
    EXPECT_EQ(s.t.count("sales_invoice_addons"), 1);
    // Four of the rows moved stock, and just those appear. Goods leaving are negative and goods
    // coming back positive; the unchanged line and the refused corrections leave no entry.
    const std::vector<std::vector<std::string>> log = {
        {"sale_edit", "-1.0", "تعديل فاتورة مبيعات رقم: 1", "1"},
        {"sale", "-2.0", "إضافة منتج لفاتورة مبيعات رقم: 1 - قهوة", "1"},
        {"sale_delete", "1.0", "حذف من فاتورة مبيعات رقم: 1 - قهوة", "1"},
        {"sale_delete", "2.0", "حذف من فاتورة مبيعات رقم: 1 - قهوة", "1"},
    };
    EXPECT_EQ(movementLog(s.t), log);
}

// Tests the edges of the window to the second, then what a correction moves when the invoice is
// not on credit.
TEST(LocalWritesInvoices, SalesWindowEdgesAndCashInvoices)
{
    SaleToEdit s;
    LocalSalesInvoiceData data;
    s.clock.set(kSoldAt.addSecs(kDayLater - 1));
    EXPECT_FALSE(data.isInvoiceExpired(s.invoice));
    s.clock.set(kSoldAt.addSecs(kDayLater));
    EXPECT_TRUE(data.isInvoiceExpired(s.invoice));
    // An invoice that does not exist counts as expired, so a caller sees it as closed.
    EXPECT_TRUE(data.isInvoiceExpired(999));
    // A creation time that cannot be read closes the invoice: no correction goes through.
    s.t.db().execute("UPDATE sales_invoices SET created_at = 'yesterday', selected_payment_method = 'cash'");
    EXPECT_TRUE(data.isInvoiceExpired(s.invoice));
    EXPECT_NE(data.updateInvoiceItem(s.teaLine, 4, 40)["status"], "success");
    // Restores a readable time for the part below. The payment method stays cash, as set together
    // with the unreadable time.
    s.t.db().execute("UPDATE sales_invoices SET created_at = ?", {localIsoTimestamp(kSoldAt)});
    s.clock.set(kSoldAt);

    // A cash invoice moves no balance; a unit name without a unit row moves only the stock.
    s.t.db().execute("UPDATE sales_invoice_details SET unit = 'علبة' WHERE id = ?", {s.teaLine});
    s.t.addStock(s.tea, "علبة", 5);
    // The line goes from 2 to 4, so 2 leave the stock row of 5 and 3 remain, while the carton unit
    // keeps its 20.
    ASSERT_EQ(data.updateInvoiceItem(s.teaLine, 4, 40)["status"], "success");
    EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.tea, "علبة"), 3);
    EXPECT_EQ(s.t.unitQuantity(s.carton), 20);
    EXPECT_DOUBLE_EQ(s.balance(), 103.5);
    EXPECT_NEAR(amountsOf(s.t, "sales_invoices", s.invoice).final, 186.3, 1e-9);   // (164 + 16) × 1.15 × 0.9

    // The fixture's category is the first row of a new database, hence id 1. It holds tea, coffee
    // and water; a category without items gives an empty list.
    const Json grid = data.getItemsByCategory(1);
    ASSERT_EQ(grid["status"], "success");
    EXPECT_EQ(grid["data"].size(), 3u);
    EXPECT_EQ(grid["data"][0]["items_name_en"], "Tea");
    EXPECT_EQ(data.getItemsByCategory(2)["data"].size(), 0u);
}

namespace {

// A credit purchase of 10 cartons of tea at 5 (50), 15 % tax and 10 % discount on the
// amount with tax: 50 + 7.5 − 5.75 = 51.75, owed to the supplier. Tea: 10 cartons in
// stock and on the unit; no coffee stock yet.
struct PurchaseToEdit {
    // Stored tax and discount differ in form from the sale: here the tax is 15 % of the full 50
    // and the discount 10 % of 57.5.
    TempDatabase t;
    FixedClock clock{kSoldAt};
    qint64 tea = 0, coffee = 0, carton = 0, supplier = 0, invoice = 0, teaLine = 0;

    PurchaseToEdit()
    {
        // Must come before any correction, because the window is measured against the installed
        // clock.
        Clock::install(&clock);
        t.store().setString("id", "1");
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea");
        coffee = t.addItem(category, "قهوة", "Coffee");
        carton = t.addUnit(tea, "كرتون", "Carton", 5, 10);
        t.addStock(tea, "كرتون", 10);
        // The opening debt equals the invoice's final amount, so after each accepted credit
        // correction the balance should equal the new final amount.
        supplier = t.addSupplier("مورد", 51.75);
        invoice = t.db().insert(
            "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_percent, discount_percent, tax_amount, "
            "discount_amount, final_amount, selected_payment_method, created_at) "
            "VALUES (?, 50, 15, 10, 7.5, 5.75, 51.75, 'deferred', ?)",
            {QString::number(supplier), localIsoTimestamp(kSoldAt)});
        teaLine = t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, "
                                "unit_price, total_price, unit) VALUES (?, ?, 'شاي', 10, 5, 50, 'كرتون')",
                                {invoice, QString::number(tea)});
    }
    // Takes away whichever clock is installed, so two fixtures must not be alive together. The
    // last test keeps its two in separate blocks for this reason.
    ~PurchaseToEdit() { Clock::install(nullptr); }

    double balance() { return sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier WHERE id = ?", {supplier})); }
};

// Runs a purchase correction and answers the error text it raised, or "" when none.
QString raised(const std::function<void()> &edit)
{
    // Purchase corrections signal refusal by throwing. Turning that into text lets one table
    // compare successes, as an empty string, and refusals alike.
    try {
        edit();
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// The purchase counterpart of the sales walk, with the stock moving the other way: a larger line
// adds goods and a smaller one takes them back.
TEST(LocalWritesInvoices, PurchaseLineEditsWithinAndPastTheWindow)
{
    PurchaseToEdit p;
    LocalPurchasesInvoiceData data;
    const auto refused = [](const char *key) { return "Exception: " + trKey(key); };
    // Marks the states in which coffee has no stock row yet.
    const double none = std::nan("");
    // Filled in by the row that adds the coffee line and read by the later row that removes it.
    // The lambdas capture it by reference, so that row must run first.
    qint64 coffeeLine = 0;
    struct Row {
        const char *what;
        qint64 secondsAfterPurchase;
        std::function<void()> edit;
        QString error;
        InvoiceState after;
    };
    // For 6 cartons at 5 the total is 30, the tax 4.5, the discount 10 % of 34.5 = 3.45, and 31.05
    // is owed. At a cost of 6 that becomes 36 + 5.4 − 4.14 = 37.26 with no stock moved. The coffee
    // line adds 100, giving 136 + 20.4 − 15.64 = 140.76.
    const std::vector<Row> rows = {
        {"same quantity and cost change nothing", kJustInside, [&] { data.updateInvoiceDetail(p.teaLine, 10, 5); }, {},
         {50, 7.5, 5.75, 51.75, 10, 10, none, 51.75}},
        {"10 cartons down to 6", kJustInside, [&] { data.updateInvoiceDetail(p.teaLine, 6, 5); }, {},
         {30, 4.5, 3.45, 31.05, 6, 6, none, 31.05}},
        {"only the cost changes", kJustInside, [&] { data.updateInvoiceDetail(p.teaLine, 6, 6); }, {},
         {36, 5.4, 4.14, 37.26, 6, 6, none, 37.26}},
        {"a coffee line of 100 without unit", kJustInside,
         [&] {
             // No unit is given, so the goods go to the default stock row, which this add creates
             // with 10. Removing the line later leaves that row at 0 rather than deleting it.
             coffeeLine = data.addInvoiceDetail({{"invoice_id", p.invoice}, {"product_id", std::to_string(p.coffee)},
                                                 {"product_name", "قهوة"}, {"quantity", 10}, {"unit_price", 10.0},
                                                 {"total_price", 100.0}});
         },
         {}, {136, 20.4, 15.64, 140.76, 6, 6, 10, 140.76}},
        {"the carton unit holds less than the line", kJustInside,
         [&] {
             // Lowers the unit to 5 outside the correction while the line still holds 6. Removing
             // the line would need 6 back, so it is refused even though the stock row has them.
             // The 5 itself remains, which is why the later rows expect it.
             p.t.db().execute("UPDATE items_units SET quantity = 5 WHERE id = ?", {p.carton});
             data.deleteInvoiceDetail(p.teaLine);
         },
         refused("325"), {136, 20.4, 15.64, 140.76, 6, 5, 10, 140.76}},
        {"a quantity of 0 is no purchase line", kJustInside, [&] { data.updateInvoiceDetail(p.teaLine, 0, 6); }, refused("106"),
         {136, 20.4, 15.64, 140.76, 6, 5, 10, 140.76}},
        {"remove the coffee line", kJustInside, [&] { data.deleteInvoiceDetail(coffeeLine); }, {},
         {36, 5.4, 4.14, 37.26, 6, 5, 0, 37.26}},
        {"the last line stays", kJustInside, [&] { data.deleteInvoiceDetail(p.teaLine); }, refused("266"),
         {36, 5.4, 4.14, 37.26, 6, 5, 0, 37.26}},
        {"24 hours after the purchase", kDayLater, [&] { data.updateInvoiceDetail(p.teaLine, 5, 6); }, refused("244"),
         {36, 5.4, 4.14, 37.26, 6, 5, 0, 37.26}},
        {"adding past the window", kDayLater,
         [&] {
             // Complete enough to fail on time alone: the invoice exists and still has a line, but
             // the clock stands exactly 24 hours after the purchase.
             data.addInvoiceDetail({{"invoice_id", p.invoice}, {"product_id", std::to_string(p.coffee)}, {"quantity", 1},
                                    {"unit_price", 1}, {"total_price", 1}});
         },
         refused("244"), {36, 5.4, 4.14, 37.26, 6, 5, 0, 37.26}},
        {"no such line", kJustInside, [&] { data.deleteInvoiceDetail(999); }, refused("324"),
         {36, 5.4, 4.14, 37.26, 6, 5, 0, 37.26}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The clock is set per row, so the last row is judged on its missing line and not on the
        // window closed just before.
        p.clock.set(kSoldAt.addSecs(row.secondsAfterPurchase));
        EXPECT_EQ(raised(row.edit), row.error);
        expectState(p.t, "purchases_invoices", p.invoice, row.after, p.balance(), p.tea, p.coffee, p.carton);
    }

    // Going from 10 to 6 logs -4, and the coffee line logs 10 in and 10 out. Changing only the
    // cost moves no goods and leaves no entry.
    const std::vector<std::vector<std::string>> log = {
        {"purchase_edit", "-4.0", "تعديل فاتورة مشتريات رقم: 1", "1"},
        {"purchase", "10.0", "إضافة منتج لفاتورة مشتريات رقم: 1", "1"},
        {"purchase_delete", "-10.0", "حذف من فاتورة مشتريات رقم: 1", "1"},
    };
    EXPECT_EQ(movementLog(p.t), log);
    // Adding the coffee line recorded its unit price of 10 on the stock row, and removing the line
    // does not take that price back.
    EXPECT_EQ(p.t.db().queryValue("SELECT last_purchase_price FROM stock WHERE items_id = ?", {p.coffee}), 10.0);
    // The correction passes just quantity and cost, so the line must keep the unit it was saved
    // with.
    EXPECT_EQ(p.t.db().queryValue("SELECT unit FROM purchases_invoice_details WHERE id = ?", {p.teaLine}), "كرتون");
}

TEST(LocalWritesInvoices, PurchaseCashInvoicesUnreadableTimesAndMissingSuppliers)
{
    PurchaseToEdit p;
    LocalPurchasesInvoiceData data;
    // One hour after the purchase, so the window is open and the refusals below have other causes.
    p.clock.set(kSoldAt.addSecs(3600));

    // A cash invoice never moves the supplier's balance.
    p.t.db().execute("UPDATE purchases_invoices SET selected_payment_method = 'cash'");
    // From 10 to 20 cartons the stock row doubles, but the 51.75 owed stays as it was.
    data.updateInvoiceDetail(p.teaLine, 20, 5);
    EXPECT_DOUBLE_EQ(p.balance(), 51.75);
    EXPECT_DOUBLE_EQ(p.t.stockQuantity(p.tea, "كرتون"), 20);

    // A credit invoice whose supplier is gone is refused whole.
    p.t.db().execute("UPDATE purchases_invoices SET selected_payment_method = 'deferred', supplier_id = '999'");
    EXPECT_EQ(raised([&] { data.updateInvoiceDetail(p.teaLine, 1, 5); }), "Exception: " + trKey("328"));
    // The line would have dropped from 20 to 1. Both quantities still stand at 20, so the missing
    // supplier stopped the correction before any stock change could last.
    EXPECT_DOUBLE_EQ(p.t.stockQuantity(p.tea, "كرتون"), 20);
    EXPECT_EQ(p.t.unitQuantity(p.carton), 20);

    // A creation time that cannot be read closes the invoice.
    p.t.db().execute("UPDATE purchases_invoices SET created_at = 'yesterday'");
    // The supplier is still missing here, yet the error is the one for a closed invoice: the
    // window is checked ahead of the supplier.
    EXPECT_EQ(raised([&] { data.updateInvoiceDetail(p.teaLine, 1, 5); }), "Exception: " + trKey("244"));

    // The category id is accepted as text and as a number, with the same two items, tea and
    // coffee, found for both.
    EXPECT_EQ(data.getItemsByCategory("1").size(), 2u);
    EXPECT_EQ(data.getItemsByCategory(1).size(), 2u);
}

// A line changed on a saved purchase keeps the purchase in the cents it shows, as the cart
// saved it: 7 × 3.335 is 23.35, its VAT 3.50 (3.5025), 10 % of 26.85 off 2.69 (2.685),
// 24.16 left, and the supplier owes that.
TEST(LocalWritesInvoices, APurchaseLineChangeKeepsThePurchasesCents)
{
    PurchaseToEdit p;
    p.clock.set(kSoldAt.addSecs(60));
    LocalPurchasesInvoiceData().updateInvoiceDetail(p.teaLine, 7, 3.335);
    const Amounts got = amountsOf(p.t, "purchases_invoices", p.invoice);
    // Compared exactly, not within a tolerance, so a stored 23.345 or a sum with binary residue
    // would fail.
    EXPECT_EQ(got.total, 23.35);
    EXPECT_EQ(got.tax, 3.5);
    EXPECT_EQ(got.discount, 2.69);
    EXPECT_EQ(got.final, 24.16);
    EXPECT_EQ(sqlvalue::number(p.t.db().queryValue("SELECT total_price FROM purchases_invoice_details WHERE id = ?",
                                                   {p.teaLine})),
              23.35);
    // The supplier owed 51.75 before, so the balance has to fall by 27.59 to match the new net.
    EXPECT_NEAR(p.balance(), 24.16, 1e-9);
}

// A saved net that is whole because its cents are, not because "Change Discount" took a
// fraction off, is not read as rounded down: the edit charges the new net with its cents.
TEST(LocalWritesInvoices, AnEditOfAWholeNetNotRoundedDownKeepsTheNewFraction)
{
    // Pairs a stored net with the totals computed for the same invoice; roundedDown tells whether
    // the stored one is to be read as having lost its fraction.
    struct Case {
        const char *name;
        double stored;
        InvoiceTotals computed;
        bool roundedDown;
    };
    // Only the first case counts as rounded down: 114 is stored where 114.99 was computed. For 25
    // × 18.40 the product 460 × 1.15 is 529, and a binary value just below or above a whole number
    // must not pass for a lost fraction. Likewise 115 × 0.95653 = 110.00095 is 110.00 in cents, so
    // a stored 110 has lost nothing.
    const Case cases[] = {
        {"114.99 stored as 114", 114, invoice_totals::sale(99.99, 15, 0, false), true},
        {"114.99 stored as it is", 114.99, invoice_totals::sale(99.99, 15, 0, false), false},
        {"25 × 18.40: 529.00, 528.99999… in binary", 529, invoice_totals::compute(18.40 * 25, 15, 0), false},
        {"25 × 8.80: 253.00, 253.00000…3 in binary", 8.80 * 25 * 1.15, invoice_totals::compute(8.80 * 25, 15, 0), false},
        {"100 at 4.347 % off: 110.00095 is 110.00", 110, invoice_totals::sale(100, 15, 4.347, false), false},
        {"the same computed without cents", 110, invoice_totals::compute(100, 15, 4.347), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(invoice_totals::isRoundedDown(c.stored, c.computed), c.roundedDown);
    }

    {
        // The sale of 100 at 4.347 % off, stored as the cart stores it: 110.00, 14.35 of VAT.
        SaleToEdit s;
        // 4.347 % of 100 is 4.35 in cents, and 15 % of the remaining 95.65 is 14.35, which makes
        // the net exactly 110.00. It is whole without having been cut.
        s.t.db().execute("UPDATE sales_invoices SET discount_percent = 4.347, tax_amount = 14.35, discount_amount = 4.35, "
                         "final_amount = 110 WHERE id = ?",
                         {s.invoice});
        // Brings the debt in line with the rewritten invoice, so that it can be compared with the
        // new net after the edit.
        s.t.db().execute("UPDATE customers SET balance = 110 WHERE id = ?", {s.customer});
        LocalSalesInvoiceData data;
        s.clock.set(kSoldAt.addSecs(60));
        // A second coffee raises the lines from 100 to 84 + 32 = 116.
        EXPECT_EQ(data.updateInvoiceItem(s.coffeeLine, 2, 16)["status"], "success");
        // 116 × 1.15 × 0.95653 = 127.601102: 127.60, not 127; VAT of 110.96 is 16.64.
        const Amounts got = amountsOf(s.t, "sales_invoices", s.invoice);
        EXPECT_EQ(got.total, 116);
        EXPECT_EQ(got.final, 127.60);
        EXPECT_EQ(got.tax, 16.64);
        // 4.347 % of 116 is 5.04252, stored as 5.04; the 110.96 used for the VAT above is 116 less
        // this discount.
        EXPECT_EQ(got.discount, 5.04);
        EXPECT_NEAR(s.balance(), 127.60, 1e-9);
    }
    {
        // A purchase of 25 × 8.80 with 15 % tax, stored unrounded: 253.00000000000003.
        PurchaseToEdit p;
        // Kept unrounded on purpose of the case: 220 × 1.15 lands a hair above 253 in binary, and
        // the edit must not take that for a cut net.
        const double lines = invoice_totals::lineTotal(8.80, 25);
        const InvoiceTotals stored = invoice_totals::compute(lines, 15, 0);
        // The line is rewritten along with the invoice, so the saved totals still agree with the
        // saved lines when the edit adds them up.
        p.t.db().execute("UPDATE purchases_invoice_details SET quantity = 25, unit_price = 8.8, total_price = ? WHERE id = ?",
                         {lines, p.teaLine});
        p.t.db().execute("UPDATE purchases_invoices SET total_amount = ?, discount_percent = 0, tax_amount = ?, "
                         "discount_amount = 0, final_amount = ? WHERE id = ?",
                         {stored.totalAmount, stored.taxAmount, stored.finalAmount, p.invoice});
        LocalPurchasesInvoiceData data;
        p.clock.set(kSoldAt.addSecs(60));
        // One more piece at the same price, so 26 × 8.80 = 228.80 is the new total.
        data.updateInvoiceDetail(p.teaLine, 26, 8.80);
        // 228.80 + 34.32 = 263.12, not 263.
        const Amounts got = amountsOf(p.t, "purchases_invoices", p.invoice);
        EXPECT_NEAR(got.final, 263.12, 1e-9);
        // The discount percentage is 0, so no part of the new net may turn up as a discount.
        EXPECT_NEAR(got.discount, 0, 1e-9);
    }
}
