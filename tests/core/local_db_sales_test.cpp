/*
 * Exercises saving and reading sales invoices, with the stock, customer balance and sales return
 * that a sale touches. Most tests build a Shop, take its standard sale, change a few fields and
 * pass it to createSalesInvoice, then compare the tables with the known starting amounts. A sale
 * is one unit: it is saved whole, or it answers an error map and leaves the tables as they were.
 * Tests that need a fixed time install a clock and remove it before their first ASSERT, because
 * the clock is a local object.
 */
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

// A shop with tea sold by the carton (2 cartons on the unit, 10 in stock) and coffee
// sold without unit (5 in stock), one customer owing 20, and one unused sales return.
struct Shop {
    TempDatabase t;
    qint64 tea = 0, coffee = 0, carton = 0, customer = 0, salesReturn = 0;

    Shop()
    {
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea");
        coffee = t.addItem(category, "قهوة", "Coffee");
        carton = t.addUnit(tea, "كرتون", "Carton", 30, 2);
        t.addStock(tea, "كرتون", 10);
        t.addStock(coffee, "default", 5);
        customer = t.addCustomer("عميل", 20);
        // The return brings a sales invoice of its own, with id 1. That is why the tests count one
        // invoice before any sale, and why the first sale gets id 2.
        salesReturn = t.addSalesReturn();
    }

    // A cash sale without a customer. The tea line is 3 * 30 + 5 for add-ons = 95 and the coffee
    // line is 20, together 115. The coffee line leaves out the add-on keys, and its empty unit
    // stands for the "default" stock row.
    NewSalesInvoice sale() const
    {
        NewSalesInvoice s;
        s.items = Json::array({
            {{"product_id", std::to_string(tea)}, {"product_name", "شاي"}, {"quantity", 3.0}, {"unit_price", 30.0},
             {"total_price", 95.0}, {"unit", "كرتون"}, {"addons_price", 5.0},
             {"addons", Json::array({{{"addons_name", "سكر"}, {"addons_price", 2.0}, {"addons_quantity", 1.0}},
                                     {{"addons_name", "حليب"}, {"addons_price", 3.0}, {"addons_quantity", 1.0}}})}},
            {{"product_id", std::to_string(coffee)}, {"product_name", "قهوة"}, {"quantity", 1.0}, {"unit_price", 20.0},
             {"total_price", 20.0}, {"unit", ""}},
        });
        s.paymentKind = "cash_payment";
        s.paymentMethod = "cash";
        s.totalAmount = 115;
        s.finalAmount = 115;
        s.userId = "1";
        return s;
    }

    qint64 count(const char *table) { return t.count(table); }
    double balance() { return sqlvalue::number(t.db().queryValue("SELECT balance FROM customers WHERE id = ?", {customer})); }
    // 0 while the return is unused, 1 once an exchange sale has used it.
    qint64 returnMark() { return sqlvalue::integer(t.db().queryValue("SELECT is_exchange_processed FROM returns_sales_invoices WHERE id = ?", {salesReturn})); }
};

} // namespace

TEST(LocalDbSales, ACreditExchangeSaleIsSavedWhole)
{
    Shop shop;
    // The 250 milliseconds are there to be found again in created_at, which is compared as exact
    // text below.
    FixedClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30, 15, 250)));
    Clock::install(&clock);
    NewSalesInvoice sale = shop.sale();
    sale.customerId = QString::number(shop.customer);
    sale.paymentMethod = "deferred";
    sale.paymentKind = "exchange_payment";
    sale.exchangeReturnNumber = QString::number(shop.salesReturn);
    sale.exchangeAmount = 20;
    sale.deliveryNumber = "D-9";

    const Json result = LocalSalesInvoiceData().createSalesInvoice(sale);
    // Removed before the ASSERT, which could leave the test while Clock still points at the local
    // object.
    Clock::install(nullptr);
    ASSERT_EQ(result["status"], "success") << result.dump();
    EXPECT_EQ(result["message"], trKey("700").toStdString());
    const qint64 id = result["invoice_id"].get<qint64>();
    EXPECT_EQ(id, 2);

    const SqlRow invoice = shop.t.db().queryFirst("SELECT * FROM sales_invoices WHERE id = ?", {id});
    // The customer id is stored as text, while the user id given as "1" comes back as a number.
    EXPECT_EQ(invoice["customer_id"], std::to_string(shop.customer));
    EXPECT_EQ(invoice["delivery_number"], "D-9");
    EXPECT_EQ(invoice["notes"], "");
    EXPECT_EQ(invoice["created_at"], "2024-03-10T09:30:15.250");
    EXPECT_EQ(invoice["user_id"], 1);
    EXPECT_EQ(invoice["has_returns"], 0);
    EXPECT_TRUE(invoice["closure_id"].is_null());
    EXPECT_EQ(invoice["exchange_amount"], 20.0);

    const SqlRows lines = shop.t.db().query("SELECT product_id, quantity, addons_price, unit FROM sales_invoice_details ORDER BY id");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"product_id":")" + std::to_string(shop.tea) + R"(","quantity":3.0,"addons_price":5.0,"unit":"كرتون"})");
    // The coffee line had no addons_price; a missing one is saved as 0.0.
    EXPECT_EQ(lines[1]["addons_price"], 0.0);
    EXPECT_EQ(shop.count("sales_invoice_addons"), 2);

    // 10 - 3 cartons. Stock and the quantity on the unit are kept separately, and both go down
    // with the sale.
    EXPECT_DOUBLE_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 7);
    EXPECT_EQ(shop.t.unitQuantity(shop.carton), 0);   // 2 - 3, not below 0
    EXPECT_DOUBLE_EQ(shop.t.stockQuantity(shop.coffee, "default"), 4);
    // 20 + 115: the final amount is added in full, and the exchange amount of 20 is not taken off
    // it.
    EXPECT_DOUBLE_EQ(shop.balance(), 135);
    EXPECT_EQ(shop.returnMark(), 1);
    // The note names the invoice number, so the id has to be known before the stock is adjusted.
    EXPECT_EQ(shop.t.db().queryValue("SELECT notes FROM stock_adjustments ORDER BY id LIMIT 1"), "فاتورة مبيعات رقم: 2 - شاي");
}

TEST(LocalDbSales, ASaleThatFailsHalfWayLeavesNothing)
{
    Shop shop;
    const qint64 water = shop.t.addItem(shop.t.addCategory(), "ماء");   // no stock, no unit quantity
    NewSalesInvoice sale = shop.sale();
    sale.customerId = QString::number(shop.customer);
    sale.paymentMethod = "deferred";
    sale.paymentKind = "exchange_payment";
    sale.exchangeReturnNumber = QString::number(shop.salesReturn);
    // Added last, so that the tea and coffee lines come before the one that fails. The checks
    // below then show that their work was undone too.
    sale.items.push_back({{"product_id", std::to_string(water)}, {"product_name", "ماء"}, {"quantity", 1.0}, {"unit_price", 1.0},
                          {"total_price", 1.0}, {"unit", ""}});

    const Json result = LocalSalesInvoiceData().createSalesInvoice(sale);
    EXPECT_EQ(result["status"], "error");
    EXPECT_EQ(result["message"], (trKey("701") + "Exception: فشل في تحديث المخزون للمنتج: ماء").toStdString());
    // The one invoice that came with the sales return.
    EXPECT_EQ(shop.count("sales_invoices"), 1);
    EXPECT_EQ(shop.count("sales_invoice_details"), 0);
    EXPECT_EQ(shop.count("sales_invoice_addons"), 0);
    EXPECT_EQ(shop.count("stock_adjustments"), 0);
    EXPECT_DOUBLE_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 10);
    EXPECT_EQ(shop.t.unitQuantity(shop.carton), 2);
    EXPECT_DOUBLE_EQ(shop.balance(), 20);
    EXPECT_EQ(shop.returnMark(), 0);

    // With negative stock allowed the same sale goes through and the row starts below zero.
    shop.t.store().setBool("allow_negative_stock", true);
    // Works with the same return number because the refused attempt did not mark the return as
    // used. Water goes from no stock row to 0 - 1 = -1.
    EXPECT_EQ(LocalSalesInvoiceData().createSalesInvoice(sale)["status"], "success");
    EXPECT_DOUBLE_EQ(shop.t.stockQuantity(water, "default"), -1);
}

TEST(LocalDbSales, RefusedSalesWriteNothing)
{
    struct Case {
        const char *what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing. Each
        // gets a fresh sale and changes just the fields that make it invalid.
        void (*change)(NewSalesInvoice &, const Shop &);
        // Null where the test checks the error status but not its text.
        const char *reason;
    };
    const Case cases[] = {
        {"credit sale without customer", [](NewSalesInvoice &s, const Shop &) { s.paymentMethod = "deferred"; },
         "البيع الآجل يحتاج إلى عميل"},
        {"credit sale to an unknown customer",
         [](NewSalesInvoice &s, const Shop &) {
             s.paymentMethod = "deferred";
             s.customerId = "999";
         },
         "العميل غير موجود: 999"},
        {"exchange with an unknown return",
         [](NewSalesInvoice &s, const Shop &) {
             s.paymentKind = "exchange_payment";
             s.exchangeReturnNumber = "999";
         },
         "المرتجع رقم 999 غير موجود أو استُخدم للاستبدال من قبل"},
        {"unknown payment kind", [](NewSalesInvoice &s, const Shop &) { s.paymentKind = "card_payment"; }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new shop for each case, so the counts below cannot be affected by an earlier one.
        Shop shop;
        NewSalesInvoice sale = shop.sale();
        c.change(sale, shop);
        const Json result = LocalSalesInvoiceData().createSalesInvoice(sale);
        EXPECT_EQ(result["status"], "error");
        if (c.reason)
            EXPECT_EQ(result["message"], (trKey("701") + "Exception: " + QString::fromUtf8(c.reason)).toStdString());
        EXPECT_EQ(shop.count("sales_invoices"), 1);
        EXPECT_EQ(shop.count("sales_invoice_details"), 0);
        EXPECT_DOUBLE_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 10);
    }

    // A return pays for one exchange only.
    Shop shop;
    NewSalesInvoice sale = shop.sale();
    sale.paymentKind = "exchange_payment";
    sale.exchangeReturnNumber = QString::number(shop.salesReturn);
    ASSERT_EQ(LocalSalesInvoiceData().createSalesInvoice(sale)["status"], "success");
    // The first sale set the mark on the return, so the second is refused. The invoices stop at 2
    // and the tea stays at 10 - 3 = 7, not 4.
    const Json again = LocalSalesInvoiceData().createSalesInvoice(sale);
    EXPECT_EQ(again["status"], "error");
    EXPECT_EQ(shop.count("sales_invoices"), 2);
    EXPECT_DOUBLE_EQ(shop.t.stockQuantity(shop.tea, "كرتون"), 7);
}

TEST(LocalDbSales, PlainSalesTouchNoBalanceAndNoReturn)
{
    Shop shop;
    NewSalesInvoice sale = shop.sale();
    sale.customerId = QString::number(shop.customer);        // cash sale to a customer
    sale.exchangeReturnNumber = QString::number(shop.salesReturn);   // named, but not paid by exchange
    ASSERT_EQ(LocalSalesInvoiceData().createSalesInvoice(sale)["status"], "success");
    // The balance moves for deferred sales, and the return is marked for exchange payments. Naming
    // a customer or a return is not enough by itself.
    EXPECT_DOUBLE_EQ(shop.balance(), 20);
    EXPECT_EQ(shop.returnMark(), 0);

    // A sale without lines is accepted. The two detail rows and two adjustments counted below come
    // from the sale before it.
    NewSalesInvoice empty = shop.sale();
    empty.items = Json::array();
    const Json result = LocalSalesInvoiceData().createSalesInvoice(empty);
    ASSERT_EQ(result["status"], "success");
    EXPECT_EQ(shop.count("sales_invoice_details"), 2);
    EXPECT_EQ(shop.count("stock_adjustments"), 2);
    // No customer was set, and that is stored as NULL, not as empty text.
    EXPECT_TRUE(shop.t.db().queryValue("SELECT customer_id FROM sales_invoices WHERE id = ?", {result["invoice_id"]}).is_null());
}

TEST(LocalDbSales, FirstSaleOfANewFileIsNumberOne)
{
    // Uses a bare TempDatabase and not a Shop, whose sales return would already have taken invoice
    // number 1.
    TempDatabase t;
    NewSalesInvoice sale;
    sale.paymentKind = "network_payment";
    sale.paymentMethod = "cash";
    EXPECT_EQ(LocalSalesInvoiceData().createSalesInvoice(sale)["invoice_id"], 1);
}

TEST(LocalDbSales, OneInvoiceWithLinesAddOnsAndPayments)
{
    Shop shop;
    NewSalesInvoice sale = shop.sale();
    sale.customerId = QString::number(shop.customer);
    // Set apart from the total of 115 to show which amount counts: 100 - 80 paid leaves 20, where
    // the total would leave 35.
    sale.finalAmount = 100;
    const qint64 id = LocalSalesInvoiceData().createSalesInvoice(sale)["invoice_id"].get<qint64>();
    for (double paid : {50.0, 30.0})
        shop.t.db().insert("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount) VALUES (?, ?, ?)",
                           {shop.customer, id, paid});

    const Json result = LocalSalesInvoiceData().getInvoiceById(id);
    ASSERT_EQ(result["status"], "success");
    const Json &invoice = result["data"];
    EXPECT_EQ(invoice["customer_name"], "عميل");
    EXPECT_TRUE(invoice["customer_tax_number"].is_string());
    EXPECT_EQ(invoice["details"].size(), 2u);
    EXPECT_EQ(invoice["details"][0]["addons"].size(), 2u);
    // The coffee line has no add-ons but still carries the list, empty.
    EXPECT_EQ(invoice["details"][1]["addons"].size(), 0u);
    EXPECT_EQ(invoice["payments"].size(), 2u);
    EXPECT_DOUBLE_EQ(invoice["paid_amount"].get<double>(), 80);
    EXPECT_DOUBLE_EQ(invoice["remaining_amount"].get<double>(), 20);

    const Json unknown = LocalSalesInvoiceData().getInvoiceById(999);
    // Compares the whole map, so an unknown invoice must not carry a data key either.
    EXPECT_EQ(unknown, (Json{{"status", "error"}, {"message", trKey("323").toStdString()}}));
    const Json noCustomer = LocalSalesInvoiceData().getInvoiceById(1);
    EXPECT_TRUE(noCustomer["data"]["customer_name"].is_null());
    // The invoice of the sales return has no payments, so its full final amount of 50 remains.
    EXPECT_DOUBLE_EQ(noCustomer["data"]["remaining_amount"].get<double>(), 50);
}

TEST(LocalDbSales, InvoiceListFlagsInvoicesPastTheEditingWindow)
{
    TempDatabase t;
    const QDateTime now(QDate(2024, 3, 31), QTime(12, 0));
    FixedClock clock(now);
    Clock::install(&clock);
    const auto add = [&](const QString &createdAt) {
        return t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                             "selected_payment_method, selected_network_or_cash_payment, created_at) "
                             "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?)",
                             {createdAt});
    };
    add(localIsoTimestamp(now.addSecs(-(24 * 3600 + 60))));
    add(localIsoTimestamp(now.addSecs(-23 * 3600)));
    // This form has a space in place of the T and no milliseconds; it must be read as well as the
    // form that localIsoTimestamp writes.
    add("2024-03-30 12:00:01");   // schema default form, 23:59:59 ago
    // A time that cannot be read counts as past the window, so its flag is 1.
    add("not a time");
    const Json result = LocalSalesInvoiceData().getAllInvoices();
    Clock::install(nullptr);
    ASSERT_EQ(result["status"], "success");
    std::vector<int> flags;
    for (const Json &invoice : result["data"])
        flags.push_back(invoice["isExpired"].get<int>());
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 1}));   // newest first
}

TEST(LocalDbSales, ItemsAndCategoriesOfTheSalesScreen)
{
    Shop shop;
    // With enforcement on, SQLite could refuse an item whose category 999 does not exist. The item
    // must still be listed, with null category fields.
    shop.t.db().execute("PRAGMA foreign_keys = OFF");
    shop.t.addItem(999, "يتيم");
    const Json items = LocalSalesInvoiceData().getItemsView();
    ASSERT_EQ(items["status"], "success");
    ASSERT_EQ(items["data"].size(), 3u);
    const Json &first = items["data"][0];
    std::vector<std::string> keys;
    // Collected in stored order, so the comparison covers the order of the fields too.
    for (auto it = first.begin(); it != first.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"items_id", "items_name_ar", "items_name_en", "items_description_ar",
                                              "items_description_en", "items_image", "items_categories_id", "items_barcode",
                                              "categories_id", "categories_name_ar", "categories_name_en"}));
    EXPECT_TRUE(items["data"][2]["categories_name_ar"].is_null());
    EXPECT_EQ(LocalSalesInvoiceData().getCategories()["categories"].size(), 1u);

    // A failing read answers its failure map.
    shop.t.db().execute("DROP TABLE sales_invoice_addons");
    shop.t.db().execute("DROP TABLE sales_invoice_details");
    // The tables it reads from are gone, so the query fails. The failure comes back as an error
    // map with the general database text, not as an exception or SQLite's own message.
    const Json failed = LocalSalesInvoiceData().getInvoiceById(1);
    EXPECT_EQ(failed["status"], "error");
    EXPECT_EQ(failed["message"], (trKey("708") + trKey("database_failed")).toStdString());
}

// On a full disk every refused sale says the disk is full, whichever write met it first
// (the invoice, its lines or the stock update), and nothing of it is kept.
TEST(LocalDbSales, ASaleRefusedOnAFullDiskSaysTheDiskIsFull)
{
    Shop shop;
    // 150 sales of 3 cartons need 450, and the shop starts with 10. Without this, the fourth sale
    // would be refused for lack of stock and not for lack of space.
    shop.t.db().execute("UPDATE stock SET quantity = 1000000");
    const qint64 pages = sqlvalue::integer(shop.t.db().queryValue("PRAGMA page_count"));
    shop.t.db().execute("PRAGMA max_page_count = " + std::to_string(pages + 2));
    const std::string expected = (trKey("701") + trKey("database_disk_full")).toStdString();
    int refused = 0;
    // Repeated because the write that first needs a new page differs from one attempt to the next.
    // A small sale may still fit after a refused one, so the loop carries on either way.
    for (int i = 0; i < 150; ++i) {
        const qint64 invoices = shop.count("sales_invoices");
        const Json result = LocalSalesInvoiceData().createSalesInvoice(shop.sale());
        if (result["status"] == "success")
            continue;
        ++refused;
        EXPECT_EQ(result["message"], expected) << i;
        // Compared with the count taken just before this attempt, since earlier sales in the loop
        // may have been saved.
        EXPECT_EQ(shop.count("sales_invoices"), invoices);
    }
    // The checks in the loop run only for refused sales. Without this line the test would also
    // pass if the limit were never reached.
    EXPECT_GT(refused, 0);
}
