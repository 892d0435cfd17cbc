/*
 * Runs sales and purchase returns against a temporary database and reads back both the answers and
 * the tables a return may change. Each test builds its own Shop, which pins the clock and fills
 * the stock, so the expected numbers follow from that starting state. A typical path goes from
 * sell or buy to detailOf for the invoice line, then through line and form to build the request
 * that processReturn receives. Refusals are proved by comparing a snapshot taken before the call
 * with one taken after it. The clock and the translation tables are shared by the whole process,
 * so guard objects set them and reset them.
 */
#include "data/data_source/local/returns_purchases_invoice_data/local_returns_purchases_invoice_data.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// These texts are data, not labels: the same words are sent as the refund method and compared with
// the stored refund_method. On a cash sale, the account text lowers the customer's balance while
// the cash and bank texts leave it alone.
const char *const kCash = "نقدي";
const char *const kBank = "تحويل بنكي";
const char *const kAccount = "رصيد عميل";

// Puts the real two-language table in English for one test and restores what was there.
class EnglishTexts {
public:
    // The copy is taken in the initialiser list, before the body replaces the tables; taken any
    // later it would hold the replacement and the destructor would restore nothing.
    EnglishTexts() : m_saved(Translator::instance().tables())
    {
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage("en");
    }
    // Runs even when a failed ASSERT leaves the test early, so a later test does not start with
    // English texts.
    ~EnglishTexts()
    {
        Translator::instance().setLanguage("");
        Translator::instance().setTables(m_saved);
    }

private:
    QHash<QString, Translator::Table> m_saved;
};

// Installs a pointer to its own member, so the object must stay where it is for as long as
// anything asks for the time. A copy would uninstall the clock when it died, while the first
// object still counted on it.
class ClockAt {
public:
    explicit ClockAt(const QDateTime &at) : m_clock(at) { Clock::install(&m_clock); }
    ~ClockAt() { Clock::install(nullptr); }
    // Lets a test move the time while the same clock stays installed.
    FixedClock &clock() { return m_clock; }

private:
    FixedClock m_clock;
};

// A shop on 10 March 2024: tea sold by the carton (the carton unit holds 2, 10 cartons in
// stock), coffee sold without unit (5 in stock), a customer owing 100, a supplier owed
// 200; the signed-in user is 1.
struct Shop {
    // Declared before the database on purpose: members are built in this order and destroyed in
    // reverse, so the fixed time is in force from before the database opens until after it closes.
    ClockAt at{QDateTime(QDate(2024, 3, 10), QTime(11, 0))};
    TempDatabase t;
    qint64 tea = 0, coffee = 0, carton = 0, customer = 0, supplier = 0;

    Shop()
    {
        t.store().setString("id", "1");
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea", "TEA-1");
        coffee = t.addItem(category, "قهوة", "Coffee");
        carton = t.addUnit(tea, "كرتون", "Carton", 30, 2);
        // Stock is kept per item and unit name. Tea has a row under its carton and coffee one
        // under "default", the row that a line without unit moves.
        t.addStock(tea, "كرتون", 10);
        t.addStock(coffee, "default", 5);
        customer = t.addCustomer("عميل", 100);
        supplier = t.addSupplier("مورد", 200);
    }

    // A sale of 3 cartons of tea (with a sugar add-on) and 1 coffee, 110 in all.
    qint64 sell(const QString &method = "cash", qint64 customerId = 0)
    {
        // The sale goes through the real data source, so it has its side effects: tea drops from
        // 10 to 7 cartons and coffee from 5 to 4. With the method "deferred" and a customer, the
        // balance also rises by 110.
        NewSalesInvoice s;
        // The totals are written out, not computed: 3 × 30 plus the 2 for sugar makes 92, and the
        // coffee's 18 brings it to 110. Change one figure and the others, with the balances
        // expected further down, must follow.
        s.items = Json::array({
            {{"product_id", std::to_string(tea)}, {"product_name", "شاي"}, {"quantity", 3.0}, {"unit_price", 30.0},
             {"total_price", 92.0}, {"unit", "كرتون"}, {"addons_price", 2.0},
             {"addons", Json::array({{{"addons_name", "سكر"}, {"addons_price", 2.0}, {"addons_quantity", 1.0}}})}},
            {{"product_id", std::to_string(coffee)}, {"product_name", "قهوة"}, {"quantity", 1.0}, {"unit_price", 18.0},
             {"total_price", 18.0}, {"unit", ""}},
        });
        s.paymentKind = "cash_payment";
        s.paymentMethod = method;
        s.customerId = customerId ? QString::number(customerId) : QString();
        s.totalAmount = s.finalAmount = 110;
        s.userId = "1";
        const Json r = LocalSalesInvoiceData().createSalesInvoice(s);
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns an id.
        EXPECT_EQ(r["status"], "success") << r.dump();
        return r["invoice_id"].get<qint64>();
    }

    // A purchase of 4 cartons of tea (not yet in stock: the caller adds the stock).
    qint64 buy(const QString &method = "cash", qint64 supplierId = 0)
    {
        // Written straight into the tables, so neither the stock nor the supplier's balance moves:
        // the supplier still stands at 200 after a deferred purchase. A supplierId of 0 is stored
        // as NULL, and the date comes from the installed clock.
        const qint64 id = t.db().insert("INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, "
                                        "final_amount, selected_payment_method, created_at) VALUES (?, 120, 0, 0, 120, ?, ?)",
                                        {supplierId ? SqlParam(QString::number(supplierId)) : SqlParam(nullptr), method,
                                         nowLocalIso()});
        t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, ?, 'شاي', 4, 30, 120, 'كرتون')",
                      {id, QString::number(tea)});
        return id;
    }

    // Finds an invoice line by its position in id order, which is the order of insertion: for a
    // sale from sell, index 0 is the tea and index 1 the coffee. The table name is joined into the
    // text because SQL cannot bind a name as a parameter.
    qint64 detailOf(qint64 invoiceId, const char *table = "sales_invoice_details", int index = 0)
    {
        return sqlvalue::integer(t.db().queryValue(std::string("SELECT id FROM ") + table +
                                                       " WHERE invoice_id = ? ORDER BY id LIMIT 1 OFFSET ?",
                                                   {invoiceId, index}));
    }

    // Builds one returned line as the form would send it, with return_amount always quantity ×
    // price, so 3 at 30 gives 90.
    Json line(qint64 detailId, qint64 productId, const char *name, double quantity, double price, const char *unit)
    {
        Json l{{"original_item_id", detailId}, {"product_id", productId}, {"product_name", name},
               {"return_quantity", quantity}, {"unit_price", price}, {"return_amount", quantity * price}};
        // A null unit leaves the key out altogether, which is how these tests describe goods sold
        // without unit; it is not the same as sending an empty text.
        if (unit)
            l["unit"] = unit;
        return l;
    }

    // The amounts travel as text with two decimals, so 12.5 becomes "12.50". Total and final
    // amount are equal because the tax percent is zero. The final amount is given by the caller
    // and not summed from the lines, which lets a test ask for more than the lines are worth.
    static ReturnForm form(qint64 invoiceId, Json lines, const char *refund, double finalAmount)
    {
        ReturnForm f;
        f.originalInvoiceId = invoiceId;
        f.returnItems = std::move(lines);
        f.returnReason = "تالف";
        f.notes = "";
        f.refundMethod = QString::fromUtf8(refund);
        f.totalReturnAmount = QString::number(finalAmount, 'f', 2);
        f.taxReturnPercent = "0.00";
        f.finalReturnAmount = QString::number(finalAmount, 'f', 2);
        return f;
    }

    // Reads customers or supplier alike, since both tables keep the amount in a column of the same
    // name.
    double balance(const char *table, qint64 id)
    {
        return sqlvalue::number(t.db().queryValue(std::string("SELECT balance FROM ") + table + " WHERE id = ?", {id}));
    }
    qint64 hasReturns(const char *table, qint64 id)
    {
        return sqlvalue::integer(t.db().queryValue(std::string("SELECT has_returns FROM ") + table + " WHERE id = ?", {id}));
    }

    // Everything a return may touch, to show that a refused one touched nothing.
    std::string snapshot()
    {
        // Rows of all the queries go into one array, and its text is compared. Stock adjustments
        // are only counted, which is enough to notice an added or removed entry. A new table that
        // returns write to must be added here, or the refusal tests would not notice a leftover
        // row in it.
        Json s = Json::array();
        for (const char *sql : {"SELECT * FROM returns_sales_invoices", "SELECT * FROM returns_sales_invoice_details",
                                "SELECT * FROM returns_purchases_invoices", "SELECT * FROM returns_purchases_invoice_details",
                                "SELECT * FROM stock ORDER BY id", "SELECT COUNT(*) AS n FROM stock_adjustments",
                                "SELECT id, quantity FROM items_units ORDER BY id", "SELECT id, balance FROM customers",
                                "SELECT id, balance FROM supplier", "SELECT id, has_returns FROM sales_invoices",
                                "SELECT id, has_returns FROM purchases_invoices"})
            for (const SqlRow &row : t.db().query(sql))
                s.push_back(row);
        return s.dump();
    }
};

} // namespace

// The invoice card and the returns lookup read a sale's add-ons in one statement: each
// line still gets its own, in stored order, and none of another sale's.
TEST(LocalReturnsData, EachLineOfASaleKeepsItsOwnAddonsInOrder)
{
    Shop shop;
    // The sale under test sits between two others, so add-ons leaking from a lower or a higher
    // invoice id would both show.
    const qint64 before = shop.sell();
    const qint64 sale = shop.sell();
    const qint64 after = shop.sell();
    const qint64 tea = shop.detailOf(sale), coffee = shop.detailOf(sale, "sales_invoice_details", 1);
    // The new rows alternate between the lines: coffee, tea, coffee. Code that assumed the add-ons
    // of one line are stored next to each other would split or mix them here.
    for (const auto &[line, name] : {std::pair{coffee, "حليب"}, std::pair{tea, "هيل"}, std::pair{coffee, "قرفة"}})
        shop.t.db().insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                           "VALUES (?, ?, 1, 1)",
                           {line, name});
    auto names = [](const Json &addons) {
        std::vector<std::string> out;
        for (const Json &a : addons)
            out.push_back(a["addons_name"].get<std::string>());
        return out;
    };
    // Tea has the sugar from sell followed by the one added later; coffee has only the two added
    // here, in the order they were inserted.
    const std::vector<std::vector<std::string>> expected = {{"سكر", "هيل"}, {"حليب", "قرفة"}};

    const Json card = LocalSalesInvoiceData().getInvoiceById(sale);
    ASSERT_EQ(card["status"], "success") << card.dump();
    const Json &details = card["data"]["details"];
    ASSERT_EQ(details.size(), 2u);
    const Json found = LocalReturnsSalesInvoiceData().searchInvoice(QString::number(sale));
    ASSERT_EQ(found["status"], "success") << found.dump();
    ASSERT_EQ(found["items"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names(details[i]["addons"]), expected[i]);
        EXPECT_EQ(names(found["items"][i]["addons"]), expected[i]);
        // Both readers must give the same objects, not just the same names, so a field added to
        // one answer has to be added to the other.
        EXPECT_EQ(details[i]["addons"], found["items"][i]["addons"]);
        for (const Json &a : details[i]["addons"])
            EXPECT_EQ(a["invoice_detail_id"], details[i]["id"]);
    }
    for (const qint64 other : {before, after}) {
        const Json neighbour = LocalSalesInvoiceData().getInvoiceById(other);
        EXPECT_EQ(names(neighbour["data"]["details"][0]["addons"]), std::vector<std::string>{"سكر"});
        // A line without add-ons answers an empty array, so a reader can loop over it without
        // first testing for a missing key.
        EXPECT_EQ(neighbour["data"]["details"][1]["addons"], Json::array());
    }
}

TEST(LocalReturnsData, SearchAnswersTheInvoiceWithItsLinesOrTheMessages)
{
    Shop shop;
    const qint64 sale = shop.sell();
    const qint64 purchase = shop.buy();

    const Json found = LocalReturnsSalesInvoiceData().searchInvoice(QString::number(sale));
    ASSERT_EQ(found["status"], "success") << found.dump();
    EXPECT_EQ(found["invoice"]["id"], sale);
    EXPECT_EQ(found["can_return"], true);
    EXPECT_EQ(found["has_previous_return"], false);
    ASSERT_EQ(found["items"].size(), 2u);
    EXPECT_EQ(found["items"][0]["addons"].size(), 1u);
    EXPECT_EQ(found["items"][0]["addons"][0]["addons_name"], "سكر");
    EXPECT_EQ(found["items"][1]["addons"], Json::array());   // present even without add-ons

    const Json bought = LocalReturnsPurchasesInvoiceData().searchInvoice(QString::number(purchase));
    ASSERT_EQ(bought["status"], "success") << bought.dump();
    // The two searches differ in shape: can_return and the lines' addons belong to sales only,
    // while has_previous_return is present in both.
    EXPECT_FALSE(bought.contains("can_return"));
    EXPECT_EQ(bought["has_previous_return"], false);
    ASSERT_EQ(bought["items"].size(), 1u);
    EXPECT_FALSE(bought["items"][0].contains("addons"));

    // Switched on only now, because the next checks compare literal English sentences. The sales
    // message has the number appended and the purchase message does not.
    EnglishTexts english;
    const Json noSale = LocalReturnsSalesInvoiceData().searchInvoice("77");
    EXPECT_EQ(noSale, Json({{"status", "error"}, {"message", "Invoice No. Not Found:77"}}));
    const Json noPurchase = LocalReturnsPurchasesInvoiceData().searchInvoice("77");
    EXPECT_EQ(noPurchase, Json({{"status", "error"}, {"message", "Invoice not found"}}));
}

// A partial return is written whole; the invoice is then closed to a second return, by
// the search and by the processing alike.
TEST(LocalReturnsData, APartialSalesReturnThenASecondReturnIsRefused)
{
    Shop shop;
    const qint64 sale = shop.sell();
    const qint64 teaLine = shop.detailOf(sale);
    // 10 cartons less the 3 sold. ASSERT stops the test here, since each later stock figure builds
    // on this one.
    ASSERT_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 7);
    const qint64 unitBefore = shop.t.unitQuantity(shop.carton);
    const qint64 logsBefore = shop.t.count("stock_adjustments");

    LocalReturnsSalesInvoiceData data;
    // One of the 3 cartons comes back, leaving 2 that could still be returned by quantity alone.
    const Json done = data.processReturn(Shop::form(sale, Json::array({shop.line(teaLine, shop.tea, "شاي", 1, 30, "كرتون")}), kCash, 30),
                                         "1");
    ASSERT_EQ(done["status"], "success") << done.dump();
    EXPECT_EQ(done["message"], trKey("493").toStdString());
    // The new return's id is answered as text, although the row is looked up by the number 1
    // below.
    EXPECT_EQ(done["return_invoice_id"], "1");

    const SqlRow header = shop.t.db().queryFirst("SELECT * FROM returns_sales_invoices WHERE id = 1");
    EXPECT_EQ(header["original_invoice_id"], sale);
    EXPECT_EQ(header["final_return_amount"], 30.0);
    EXPECT_EQ(header["refund_method"], kCash);
    EXPECT_EQ(header["user_id"], 1);
    // Exactly the time of the fixed clock, so the stamp comes from the installed clock and not
    // from SQLite's own.
    EXPECT_EQ(header["created_at"], "2024-03-10T11:00:00.000");
    EXPECT_TRUE(header["closure_id"].is_null());
    const SqlRow returned = shop.t.db().queryFirst("SELECT * FROM returns_sales_invoice_details");
    EXPECT_EQ(returned["original_item_id"], teaLine);
    EXPECT_EQ(returned["return_quantity"], 1.0);
    EXPECT_EQ(returned["unit"], "كرتون");

    EXPECT_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 8);
    // The unit's quantity rises by 1, not by 2: it counts cartons, and the 2 that a carton holds
    // is not multiplied in.
    EXPECT_EQ(shop.t.unitQuantity(shop.carton), unitBefore + 1);
    EXPECT_EQ(shop.t.count("stock_adjustments"), logsBefore + 1);
    const SqlRow log = shop.t.db().queryFirst("SELECT * FROM stock_adjustments ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(log["reason"], "return_sale");
    EXPECT_EQ(log["notes"], "مرتجع مبيعات للفاتورة رقم: " + std::to_string(sale) + " - شاي");
    EXPECT_EQ(shop.hasReturns("sales_invoices", sale), 1);

    // The search refuses with has_previous_return set beside the message, so the caller can tell
    // this refusal from an invoice that was not found.
    const Json search = data.searchInvoice(QString::number(sale));
    EXPECT_EQ(search, Json({{"status", "error"}, {"message", trKey("697").toStdString()}, {"has_previous_return", true}}));

    // The rest of the tea is still on the invoice, yet the second return is refused whole.
    const std::string before = shop.snapshot();
    const Json again = data.processReturn(Shop::form(sale, Json::array({shop.line(teaLine, shop.tea, "شاي", 2, 30, "كرتون")}), kCash, 60),
                                          "1");
    // The processing gives the same text with "Exception: " in front, and without the
    // has_previous_return key that the search adds.
    EXPECT_EQ(again, Json({{"status", "error"}, {"message", ("Exception: " + trKey("697")).toStdString()}}));
    EXPECT_EQ(shop.snapshot(), before);

    // A return without lines and with amount 0 is accepted. It gets id 2, so the refused attempt
    // in between used up no number.
    const Json next = data.processReturn(Shop::form(shop.sell(), Json::array(), kCash, 0), "1");
    EXPECT_EQ(next["return_invoice_id"], "2");   // ids keep counting up
}

// Each bad line refuses the whole return: the header written before it and any earlier
// good line are rolled back with it.
TEST(LocalReturnsData, ABadLineRefusesTheWholeReturn)
{
    Shop shop;
    const qint64 other = shop.sell();
    const qint64 sale = shop.sell();
    const qint64 teaLine = shop.detailOf(sale);
    const qint64 coffeeLine = shop.detailOf(sale, "sales_invoice_details", 1);
    // Put in front of the bad line in each case, so it has been handled by the time the bad one is
    // reached; without a rollback its stock would stay raised and the snapshots would differ.
    const Json goodCoffee = shop.line(coffeeLine, shop.coffee, "قهوة", 1, 18, nullptr);

    // Messages are spelled out in full because they name the product, and the cases cover three
    // separate checks: the line belongs to this invoice, the quantity is a positive number, and it
    // does not exceed what was sold.
    struct Case {
        const char *name;
        Json badLine;
        const char *message;
    } cases[] = {
        {"line of another invoice", shop.line(shop.detailOf(other), shop.tea, "شاي", 1, 30, "كرتون"),
         "Exception: خطأ في بيانات المنتج: شاي"},
        {"no such line", shop.line(9999, shop.tea, "شاي", 1, 30, "كرتون"), "Exception: خطأ في بيانات المنتج: شاي"},
        {"zero quantity", shop.line(teaLine, shop.tea, "شاي", 0, 30, "كرتون"), "Exception: كمية الإرجاع غير صحيحة للمنتج: شاي"},
        {"negative quantity", shop.line(teaLine, shop.tea, "شاي", -1, 30, "كرتون"),
         "Exception: كمية الإرجاع غير صحيحة للمنتج: شاي"},
        {"quantity as a word", [&] { Json l = shop.line(teaLine, shop.tea, "شاي", 1, 30, "كرتون"); l["return_quantity"] = "كثير"; return l; }(),
         "Exception: كمية الإرجاع غير صحيحة للمنتج: شاي"},
        {"more than sold", shop.line(teaLine, shop.tea, "شاي", 3.5, 30, "كرتون"),
         "Exception: كمية الإرجاع أكبر من الكمية المتاحة للإرجاع للمنتج: شاي"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a failure is reported under the case that caused it and
        // does not spill into the next.
        const std::string before = shop.snapshot();
        const Json r = LocalReturnsSalesInvoiceData().processReturn(
            Shop::form(sale, Json::array({goodCoffee, c.badLine}), kCash, 100), "1");
        EXPECT_EQ(r, Json({{"status", "error"}, {"message", c.message}}));
        EXPECT_EQ(shop.snapshot(), before);
    }

    // Two lines on the same invoice line together may not take back more than was sold.
    const std::string before = shop.snapshot();
    // Each line alone would pass, 2 being less than 3, but together they ask for 4. The limit must
    // therefore count what earlier lines of the same request have already taken.
    const Json twice = LocalReturnsSalesInvoiceData().processReturn(
        Shop::form(sale, Json::array({shop.line(teaLine, shop.tea, "شاي", 2, 30, "كرتون"),
                                      shop.line(teaLine, shop.tea, "شاي", 2, 30, "كرتون")}),
                   kCash, 120),
        "1");
    EXPECT_EQ(twice["message"], "Exception: كمية الإرجاع أكبر من الكمية المتاحة للإرجاع للمنتج: شاي");
    EXPECT_EQ(shop.snapshot(), before);

    // Exactly what was sold is accepted.
    const Json all = LocalReturnsSalesInvoiceData().processReturn(
        Shop::form(sale, Json::array({shop.line(teaLine, shop.tea, "شاي", 3, 30, "كرتون"), goodCoffee}), kCash, 108), "1");
    // Success here also shows that none of the refusals above marked the invoice as returned;
    // otherwise this request would be turned away as a second return.
    EXPECT_EQ(all["status"], "success") << all.dump();
}

// Whose balance a sales return lowers, by the refund method and the sale's payment.
TEST(LocalReturnsData, SalesReturnBalanceRules)
{
    // The coffee line of 18 is returned in each case. From a balance of 100, a cash sale refunded
    // to the account leaves 82; a credit sale first raises it to 210 and the return brings it to
    // 192, whichever refund was asked for.
    struct Case {
        const char *name;
        const char *method;
        bool withCustomer;
        const char *refund;
        double balanceAfter;
        const char *storedRefund;   // null: the return is refused
    } cases[] = {
        {"cash sale, cash refund", "cash", true, kCash, 100, kCash},
        {"cash sale, bank refund", "cash", true, kBank, 100, kBank},
        {"cash sale, refund to the account", "cash", true, kAccount, 82, kAccount},
        // Nobody's account could hold it: refused rather than recorded nowhere.
        {"sale without customer, refund to the account", "cash", false, kAccount, 100, nullptr},
        // The credit is lowered once, and the closure must not count cash as well.
        {"credit sale, cash refund", "deferred", true, kCash, 100 + 110 - 18, kAccount},
        {"credit sale, bank refund", "deferred", true, kBank, 100 + 110 - 18, kAccount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new shop for each case, so balances start at 100 again and the queries on the returns
        // table see at most one row.
        Shop shop;
        const qint64 sale = shop.sell(c.method, c.withCustomer ? shop.customer : 0);
        const qint64 coffeeLine = shop.detailOf(sale, "sales_invoice_details", 1);
        const qint64 unitBefore = shop.t.unitQuantity(shop.carton);
        const Json r = LocalReturnsSalesInvoiceData().processReturn(
            Shop::form(sale, Json::array({shop.line(coffeeLine, shop.coffee, "قهوة", 1, 18, nullptr)}), c.refund, 18), "1");
        // Checked before the branch, so it holds for the refused case too. That sale has no
        // customer, and the shop's customer must stay at 100.
        EXPECT_DOUBLE_EQ(shop.balance("customers", shop.customer), c.balanceAfter);
        if (!c.storedRefund) {
            EXPECT_EQ(r["status"], "error");
            EXPECT_EQ(shop.t.count("returns_sales_invoices"), 0);
            // Still 4, the 5 less the one sold: the refused return brought nothing back.
            EXPECT_EQ(shop.t.stockQuantity(shop.coffee, "default"), 4);
            continue;
        }
        ASSERT_EQ(r["status"], "success") << r.dump();
        // For a credit sale the stored method is the account even though cash or bank was asked
        // for, so this compares with what was recorded and not with c.refund.
        EXPECT_EQ(shop.t.db().queryValue("SELECT refund_method FROM returns_sales_invoices"), c.storedRefund);
        // A line without unit moves the default stock and no unit quantity.
        EXPECT_EQ(shop.t.stockQuantity(shop.coffee, "default"), 5);
        EXPECT_EQ(shop.t.unitQuantity(shop.carton), unitBefore);
    }
}

// 2 × 50 with 15 % tax and 10 % off: 100 + 15 − 11.5 = 103.5 paid, 51.75 a piece.
TEST(LocalReturnsData, ARefundNeverExceedsWhatWasPaidForTheLines)
{
    // The asked amount is capped at the line's paid share and never raised to it: 57.5, which is
    // 115 / 2, is stored as 51.75, while 40 stays 40.
    struct Case {
        const char *name;
        double asked;
        double stored;
    } cases[] = {
        {"the price with tax but without the discount", 57.5, 51.75},
        {"exactly the paid share", 51.75, 51.75},
        {"less than paid", 40, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop;
        // Inserted directly, because sell has no tax or discount. The customer's balance is
        // untouched by it and stays 100 until the return.
        const qint64 sale = shop.t.db().insert(
            "INSERT INTO sales_invoices (customer_id, total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
            "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, 100, 15, 10, 15, 11.5, 103.5, 'cash', 'cash_payment', '2024-03-10T10:00:00.000')",
            {QString::number(shop.customer)});
        const qint64 line = shop.t.db().insert(
            "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
            "VALUES (?, ?, 'قهوة', 2, 50, 100, '')",
            {sale, QString::number(shop.coffee)});
        // Refunding to the account makes the capped amount visible twice, in the stored return and
        // in the balance: 100 − 51.75 = 48.25 for the first two cases.
        const Json r = LocalReturnsSalesInvoiceData().processReturn(
            Shop::form(sale, Json::array({shop.line(line, shop.coffee, "قهوة", 1, 50, nullptr)}), kAccount, c.asked), "1");
        ASSERT_EQ(r["status"], "success") << r.dump();
        // The time of the return, 11:00, and not the 10:00 of the sale it refers to.
        EXPECT_EQ(r["created_at"], "2024-03-10T11:00:00.000");
        EXPECT_DOUBLE_EQ(sqlvalue::number(shop.t.db().queryValue("SELECT final_return_amount FROM returns_sales_invoices")),
                         c.stored);
        EXPECT_DOUBLE_EQ(shop.balance("customers", shop.customer), 100 - c.stored);
    }
}

TEST(LocalReturnsData, PurchaseReturnsTakeGoodsOutAndLowerTheSupplierBalance)
{
    Shop shop;
    const qint64 purchase = shop.buy("deferred", shop.supplier);
    const qint64 line = shop.detailOf(purchase, "purchases_invoice_details");
    LocalReturnsPurchasesInvoiceData data;

    // 4 bought, but only 1 left in stock (and the carton unit holds 2): 4 cannot go back.
    shop.t.db().execute("UPDATE stock SET quantity = 1 WHERE items_id = ?", {shop.tea});
    // The stock row and the unit row hold separate quantities, so both are set by hand to describe
    // the same shortage.
    shop.t.db().execute("UPDATE items_units SET quantity = 0 WHERE id = ?", {shop.carton});
    std::string before = shop.snapshot();
    const Json tooMany = data.processReturn(Shop::form(purchase, Json::array({shop.line(line, shop.tea, "شاي", 4, 30, "كرتون")}), kCash, 120));
    // 4 is no more than was bought, so the quantity check lets it through; the refusal comes from
    // the stock, and it must also undo what was written before that step.
    EXPECT_EQ(tooMany, Json({{"status", "error"}, {"message", "Exception: فشل في تحديث المخزون للمنتج: شاي"}}));
    EXPECT_EQ(shop.snapshot(), before);

    shop.t.db().execute("UPDATE stock SET quantity = 10 WHERE items_id = ?", {shop.tea});
    shop.t.db().execute("UPDATE items_units SET quantity = 5 WHERE id = ?", {shop.carton});
    const Json done = data.processReturn(Shop::form(purchase, Json::array({shop.line(line, shop.tea, "شاي", 3, 30, "كرتون")}), kCash, 90));
    ASSERT_EQ(done["status"], "success") << done.dump();
    EXPECT_EQ(done["return_invoice_id"], "1");
    EXPECT_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 7);
    // Both quantities fall by the same 3 cartons, stock from 10 to 7 and the unit from 5 to 2.
    EXPECT_EQ(shop.t.unitQuantity(shop.carton), 2);
    EXPECT_DOUBLE_EQ(shop.balance("supplier", shop.supplier), 110);   // a credit purchase: 200 − 90
    EXPECT_EQ(shop.hasReturns("purchases_invoices", purchase), 1);
    const SqlRow log = shop.t.db().queryFirst("SELECT * FROM stock_adjustments ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(log["reason"], "return_purchase");
    // The difference is signed: goods going back to the supplier are logged as negative.
    EXPECT_EQ(log["difference"], -3.0);

    before = shop.snapshot();
    // One carton of the 4 is left and the stock would cover it, so only the earlier return can be
    // the reason for this refusal.
    const Json again = data.processReturn(Shop::form(purchase, Json::array({shop.line(line, shop.tea, "شاي", 1, 30, "كرتون")}), kCash, 30));
    EXPECT_EQ(again, Json({{"status", "error"}, {"message", ("Exception: " + trKey("485")).toStdString()}}));
    EXPECT_EQ(shop.snapshot(), before);
    EXPECT_EQ(data.searchInvoice(QString::number(purchase)),
              Json({{"status", "error"}, {"message", trKey("484").toStdString()}, {"has_previous_return", true}}));
}

TEST(LocalReturnsData, ListStatisticsAndDetails)
{
    Shop shop;
    LocalReturnsSalesInvoiceData sales;
    LocalReturnsPurchasesInvoiceData purchases;

    for (const Json &empty : {sales.getReturnsList(), purchases.getReturnsList()}) {
        EXPECT_EQ(empty["data"], Json::array());
        // With no returns at all the total is 0 and not null, so the caller needs no special case
        // for an empty list.
        EXPECT_EQ(empty["statistics"], Json({{"total_returns", 0}, {"total_amount", 0}, {"today_returns", 0}}));
    }

    // One return yesterday evening and one this morning, by the shop's clock.
    shop.at.clock().set(QDateTime(QDate(2024, 3, 9), QTime(23, 30)));
    const qint64 first = shop.sell();
    ASSERT_EQ(sales.processReturn(Shop::form(first, Json::array({shop.line(shop.detailOf(first), shop.tea, "شاي", 1, 30, "كرتون")}), kCash, 30), "1")["status"],
              "success");
    // Only 45 minutes after the first return, but past midnight. This separates counting by
    // calendar day from counting the last 24 hours.
    shop.at.clock().set(QDateTime(QDate(2024, 3, 10), QTime(0, 15)));
    const qint64 second = shop.sell();
    ASSERT_EQ(sales.processReturn(Shop::form(second, Json::array({shop.line(shop.detailOf(second, "sales_invoice_details", 1), shop.coffee, "قهوة", 1, 12.5, nullptr)}), kBank, 12.5), "1")["status"], "success");

    const Json list = sales.getReturnsList();
    ASSERT_EQ(list["status"], "success");
    ASSERT_EQ(list["data"].size(), 2u);
    EXPECT_EQ(list["data"][0]["id"], 2);   // newest first
    EXPECT_EQ(list["data"][0]["items_count"], 1);
    EXPECT_EQ(list["data"][1]["items_count"], 1);
    EXPECT_EQ(list["data"][1]["original_invoice_number"], first);
    EXPECT_EQ(list["data"][1]["original_invoice_amount"], 110.0);
    EXPECT_EQ(list["data"][1]["original_invoice_date"], "2024-03-09T23:30:00.000");
    // 30 + 12.5 = 42.5 over both returns, while today counts only the one made at 00:15.
    EXPECT_EQ(list["statistics"], Json({{"total_returns", 2}, {"total_amount", 42.5}, {"today_returns", 1}}));

    const Json details = sales.getReturnDetails("1");
    ASSERT_EQ(details["status"], "success") << details.dump();
    EXPECT_EQ(details["return_info"]["original_invoice_number"], first);
    ASSERT_EQ(details["return_details"].size(), 1u);
    // The returned line was sent with an Arabic name and no barcode, so these two values must come
    // from the item itself.
    EXPECT_EQ(details["return_details"][0]["name_en"], "Tea");
    EXPECT_EQ(details["return_details"][0]["barcode"], "TEA-1");
    EXPECT_EQ(sales.getReturnDetails("9"), Json({{"status", "error"}, {"message", trKey("606").toStdString()}}));

    const qint64 purchase = shop.buy();
    ASSERT_EQ(purchases.processReturn(Shop::form(purchase, Json::array({shop.line(shop.detailOf(purchase, "purchases_invoice_details"), shop.tea, "شاي", 1, 30, nullptr)}), kCash, 30))["status"],
              "success");
    // Purchase returns are numbered apart from sales returns: this is id 1 although two sales
    // returns exist already.
    const Json bought = purchases.getReturnDetails("1");
    ASSERT_EQ(bought["return_details"].size(), 1u);
    EXPECT_FALSE(bought["return_details"][0].contains("name_en"));
    // The line was sent without a unit key and reads back as an empty text, not as null.
    EXPECT_EQ(bought["return_details"][0]["unit"], "");
    EXPECT_EQ(purchases.getReturnsList()["statistics"]["today_returns"], 1);
}
