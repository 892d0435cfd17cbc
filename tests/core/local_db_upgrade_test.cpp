#include "core/services/database.h"
#include "core/services/local_schema.h"
#include "core/services/sqlite_service.h"
#include "support/counter_day.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QStringList>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <set>
#include <string>
#include <tuple>

namespace {

std::set<std::string> columnsOf(Database &db, const char *table)
{
    std::set<std::string> names;
    for (const SqlRow &row : db.query(std::string("PRAGMA table_info(") + table + ")"))
        names.insert(row["name"].get<std::string>());
    return names;
}

} // namespace

// A file written by the first version keeps every table, column and row, and its sales
// gain the cash part, 0 for the sales it already holds.
TEST(LocalDbUpgrade, AFirstVersionFileGainsTheSaleCashPartAndKeepsEverything)
{
    TempDatabase t;
    SqliteService::close();
    QFile::remove(t.file());
    std::set<std::string> tablesBefore, salesColumnsBefore;
    {
        auto raw = Database::open(t.file());
        for (const char *statement : local_schema::tableStatements())
            raw->execute(statement);
        for (const char *statement : local_schema::indexStatements())
            raw->execute(statement);
        raw->execute("INSERT INTO myadmin (user_name, name, password) VALUES ('sara', 'سارة', 'x')");
        raw->execute("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                     "selected_payment_method, selected_network_or_cash_payment, user_id) "
                     "VALUES (100, 0, 0, 100, 'cash', 'network_payment', 1)");
        raw->execute("PRAGMA user_version = 1");
        for (const SqlRow &row : raw->query("SELECT name FROM sqlite_master"))
            tablesBefore.insert(row["name"].get<std::string>());
        salesColumnsBefore = columnsOf(*raw, "sales_invoices");
    }

    Database &db = SqliteService::db();
    EXPECT_EQ(sqlvalue::integer(db.queryValue("PRAGMA user_version")), local_schema::kVersion);
    std::set<std::string> tablesAfter;
    for (const SqlRow &row : db.query("SELECT name FROM sqlite_master"))
        tablesAfter.insert(row["name"].get<std::string>());
    // Everything is kept; what is new are the indexes of the version in between and the
    // e-invoicing tables and the report summaries with their triggers.
    for (const std::string &name : tablesBefore)
        EXPECT_TRUE(tablesAfter.count(name)) << name;
    for (const std::string &name : tablesAfter)
        EXPECT_TRUE(tablesBefore.count(name) || name.rfind("idx_", 0) == 0 || name == "zatca_documents" || name == "zatca_awaiting"
                    || name == "zatca_unreported"
                    || name == "cash_flow_days" || name == "customer_deferred_sales" || name.find("_summary_") != std::string::npos
                    || name.find("_months") != std::string::npos
                    || name.find("_days") != std::string::npos || name == "sales_day_hours"
                    || name.rfind("sqlite_autoindex_", 0) == 0)
            << name;

    std::set<std::string> expectedColumns = salesColumnsBefore;
    expectedColumns.insert("cash_amount");
    EXPECT_EQ(columnsOf(db, "sales_invoices"), expectedColumns);
    const SqlRow sale = db.queryFirst("SELECT final_amount, cash_amount FROM sales_invoices");
    EXPECT_EQ(sale["final_amount"], 100.0);
    EXPECT_EQ(sale["cash_amount"], 0.0);
    EXPECT_EQ(db.queryValue("SELECT user_name FROM myadmin"), "sara");

    // Opening again changes nothing, and running the step twice is harmless.
    t.reopen();
    local_schema::addSaleCashPart(t.db());
    EXPECT_EQ(columnsOf(t.db(), "sales_invoices"), expectedColumns);
}

// A version-3 file's party payments carry SQLite's default, the UTC time; opened in
// Riyadh (three hours ahead) they are read in local time like every other record, once:
// a payment made at 00:30 on 1 March is dated 1 March. One already in local form stays.
TEST(LocalDbUpgrade, PaymentTimesTurnLocalOnce)
{
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Asia/Riyadh");
    tzset();
    TempDatabase t;
    SqliteService::close();
    QFile::remove(t.file());
    {
        auto raw = Database::open(t.file());
        for (const char *statement : local_schema::tableStatements())
            raw->execute(statement);
        for (const char *statement : local_schema::indexStatements())
            raw->execute(statement);
        for (const char *statement : local_schema::version2IndexStatements())
            raw->execute(statement);
        local_schema::addSaleCashPart(*raw);
        raw->execute("INSERT INTO customers (name, address, phone, tax_number, building_number, street_name, district, city, "
                     "postal_code, additional_number, email) VALUES ('Ali', '', '', '', '', '', '', '', '', '', '')");
        raw->execute("INSERT INTO supplier (name, address, phone, tax_number, email) VALUES ('Nile', '', '', '', '')");
        raw->execute("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                     "selected_payment_method, selected_network_or_cash_payment) VALUES ('1', 50, 0, 0, 50, 'deferred', 'cash_payment')");
        raw->execute("INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
                     "selected_payment_method) VALUES ('1', 50, 0, 0, 50, 'deferred')");
        raw->execute("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount, payment_date) VALUES "
                     "(1, 1, 10, '2026-02-28 21:30:00'), (1, 1, 20, '2026-03-31T23:30:00.000')");
        raw->execute("INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount, payment_date) VALUES "
                     "(1, 1, 5, '2026-03-31 20:30:00')");
        raw->execute("PRAGMA user_version = 3");
    }
    const auto dates = [&](const char *table) {
        QStringList out;
        for (const SqlRow &row : t.db().query(std::string("SELECT payment_date FROM ") + table + " ORDER BY id"))
            out << sqlvalue::text(row["payment_date"]);
        return out;
    };
    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    EXPECT_EQ(dates("customers_payments"), QStringList({"2026-03-01T00:30:00.000", "2026-03-31T23:30:00.000"}));
    EXPECT_EQ(dates("supplier_payments"), QStringList({"2026-03-31T23:30:00.000"}));
    EXPECT_EQ(t.db().queryValue("SELECT SUM(paid_amount) FROM customers_payments"), 30.0);

    // Opened again, nothing moves.
    t.reopen();
    EXPECT_EQ(dates("customers_payments"), QStringList({"2026-03-01T00:30:00.000", "2026-03-31T23:30:00.000"}));
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();
}


// The walked shop as the older program left it after two returns: a purchase return of
// 4 Kg of dates stored as product 3 (water, the purchase line's id) and a sales return of
// a box of tea stored as product 9 (the sale line's id; item 9, sugar, also sold by the
// box, had its box count raised instead of tea's). Opened, each line names its item and
// the unit counts agree with the stock; opened again, nothing moves.
TEST(LocalDbUpgrade, ReturnLinesNameTheirItemsAndUnitCountsFollowTheStock)
{
    TempDatabase t;
    ASSERT_TRUE(counter_day::load(t)) << "the counter_day shop is missing";
    Database &db = t.db();
    // Read through the connection of the moment: the file is opened again below.
    const auto unit = [&t](qint64 item, const char *name) {
        return sqlvalue::number(t.db().queryValue("SELECT quantity FROM items_units WHERE items_id = ? AND unit_name_en = ?",
                                              {item, QString::fromUtf8(name)}));
    };
    const auto stock = [&t](qint64 item, const char *name) {
        return sqlvalue::number(t.db().queryValue("SELECT quantity FROM stock WHERE items_id = ? AND unit_name = ?",
                                              {item, QString::fromUtf8(name)}));
    };
    const qint64 tea = 1, water = 3, dates = 4, juice = 5;
    qint64 sugar = 0;
    for (const char *name : {"خبز", "أرز", "ملح", "سكر"})
        sugar = t.addItem(1, QString::fromUtf8(name), QStringLiteral("x"));
    ASSERT_EQ(sugar, 9);
    db.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) "
              "VALUES (?, 'علبة', 'Box', 5, 20)",
              {sugar});

    // The purchase: water, juice, then 10 Kg of dates on its third line; 4 Kg went back.
    db.update("UPDATE items_units SET quantity = 38 WHERE items_id = ? AND unit_name_en = 'Kg'", {dates});
    db.update("UPDATE stock SET quantity = 38 WHERE items_id = ? AND unit_name = 'كيلو'", {dates});
    const qint64 purchase = db.insert("INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                      "selected_payment_method, created_at, has_returns) "
                                      "VALUES (300, 0, 0, 300, 'cash', '2026-12-19T20:00:00.000', 1)");
    for (const auto &[item, name, unitName] : {std::tuple{water, "ماء", "قارورة"}, std::tuple{juice, "عصير", "علبة"},
                                               std::tuple{dates, "تمر", "كيلو"}})
        db.insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                  "total_price, unit) VALUES (?, ?, ?, 10, 10, 100, ?)",
                  {purchase, QString::number(item), QString::fromUtf8(name), QString::fromUtf8(unitName)});
    const qint64 datesLine = sqlvalue::integer(db.queryValue("SELECT MAX(id) FROM purchases_invoice_details"));
    ASSERT_EQ(datesLine, water);
    const qint64 purchaseReturn = db.insert("INSERT INTO returns_purchases_invoices (original_invoice_id, total_return_amount, "
                                            "tax_return_percent, final_return_amount, refund_method) VALUES (?, 40, 0, 40, 'نقدي')",
                                            {purchase});
    db.insert("INSERT INTO returns_purchases_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
              "return_quantity, unit_price, return_amount, unit) VALUES (?, ?, ?, 'تمر', 4, 10, 40, 'كيلو')",
              {purchaseReturn, datesLine, datesLine});
    db.update("UPDATE stock SET quantity = quantity - 4 WHERE items_id = ? AND unit_name = 'كيلو'", {dates});

    // The sale of a box of tea on line 9, given back.
    const qint64 sale = db.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                  "selected_payment_method, selected_network_or_cash_payment, created_at, has_returns) "
                                  "VALUES (12.5, 0, 0, 12.5, 'cash', 'cash_payment', '2026-12-19T20:10:00.000', 1)");
    const qint64 teaLine = db.insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, "
                                     "unit_price, total_price, unit) VALUES (?, '1', 'Tea', 1, 12.5, 12.5, 'Box')",
                                     {sale});
    ASSERT_EQ(teaLine, sugar);
    const qint64 saleReturn = db.insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                        "tax_return_percent, final_return_amount, refund_method) VALUES (?, 12.5, 0, 12.5, 'نقدي')",
                                        {sale});
    db.insert("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
              "return_quantity, unit_price, return_amount, unit) VALUES (?, ?, ?, 'Tea', 1, 12.5, 12.5, 'Box')",
              {saleReturn, teaLine, teaLine});
    db.update("UPDATE items_units SET quantity = quantity + 1 WHERE items_id = ? AND unit_name_en = 'Box'", {sugar});
    const double teaBoxes = unit(tea, "Box");

    ASSERT_DOUBLE_EQ(unit(dates, "Kg"), 38);
    ASSERT_DOUBLE_EQ(stock(dates, "كيلو"), 34);
    db.execute("PRAGMA user_version = 7");
    t.reopen();

    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    const auto named = [&t](const char *table) { return sqlvalue::integer(t.db().queryValue(std::string("SELECT product_id FROM ") + table)); };
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        EXPECT_EQ(named("returns_purchases_invoice_details"), dates);
        EXPECT_EQ(named("returns_sales_invoice_details"), tea);
        EXPECT_DOUBLE_EQ(unit(dates, "Kg"), 34);
        EXPECT_DOUBLE_EQ(stock(dates, "كيلو"), 34);
        EXPECT_DOUBLE_EQ(unit(tea, "Box"), teaBoxes + 1);
        EXPECT_DOUBLE_EQ(unit(sugar, "Box"), 20);
        EXPECT_DOUBLE_EQ(unit(water, "Bottle"), 190);
        t.reopen();
    }
}

// A file of the version before keeps its e-invoicing queue and gains the table of the
// Online writes awaiting their e-invoice, once however often it is opened.
TEST(LocalDbUpgrade, ANinthVersionFileGainsTheAwaitedWritesAndKeepsItsQueue)
{
    TempDatabase t;
    Database &db = t.db();
    db.execute("DROP TABLE zatca_awaiting");
    db.insert("INSERT INTO zatca_queue (invoiceId, totalAmount, status, facts) VALUES ('5', 46, 'pending', '{\"kind\":388}')");
    db.execute("PRAGMA user_version = 9");
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        t.reopen();
        EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
        EXPECT_EQ(columnsOf(t.db(), "zatca_awaiting"), (std::set<std::string>{"id", "kind", "total", "createdAt"}));
        EXPECT_EQ(sqlvalue::text(t.db().queryValue("SELECT invoiceId || ':' || status || ':' || facts FROM zatca_queue")),
                  QStringLiteral("5:pending:{\"kind\":388}"));
    }
}

// A file of the version before, whose link is on and whose documents are kept: opened, it
// gains an index for each e-invoicing lookup and the mark of where the sales that may lack
// their e-invoice begin: with no earlier switching on recorded, the sale of its first kept
// document, by its number, and the first return to come. A kill before the upgrade's commit leaves the file as it was, and
// it is upgraded once however often it is opened.
TEST(LocalDbUpgrade, ATenthVersionFileGainsTheEInvoiceLookupsAndTheirMark)
{
    TempDatabase t;
    Database &db = t.db();
    std::set<std::string> freshIndexes;
    for (const SqlRow &row : db.query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'zatca_%'"))
        freshIndexes.insert(row["name"].get<std::string>());
    for (const char *at : {"2026-01-10T09:00:00.000", "2026-02-01T10:00:00.000", "2026-02-01T11:00:00.000"})
        db.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                  "selected_payment_method, selected_network_or_cash_payment, created_at) "
                  "VALUES (100, 15, 0, 115, 'cash', 'cash_payment', ?)",
                  {QString::fromLatin1(at)});
    db.insert("INSERT INTO zatca_settings (isActive, lastSync) VALUES (1, '2026-02-20T08:00:00.000')");
    db.insert("INSERT INTO zatca_documents (invoiceId, kind, hash, icv, createdAt) "
              "VALUES ('2', 'invoice', 'h', 1, '2026-02-01T10:00:01.000')");
    for (const SqlRow &row : db.query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'zatca_%' "
                                      "AND name <> 'idx_zatca_documents_invoice'"))
        db.execute("DROP INDEX " + row["name"].get<std::string>());
    db.execute("DROP TABLE IF EXISTS zatca_unreported");
    db.execute("PRAGMA user_version = 10");
    SqliteService::close();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto raw = Database::open(t.file());
        raw->execute("BEGIN EXCLUSIVE");
        SqliteService::upgrade(*raw, 10);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    {
        auto raw = Database::open(t.file());
        EXPECT_EQ(sqlvalue::integer(raw->queryValue("PRAGMA user_version")), 10);
        EXPECT_EQ(sqlvalue::integer(raw->queryValue("SELECT COUNT(*) FROM sqlite_master WHERE name = 'zatca_unreported'")), 0);
        EXPECT_EQ(sqlvalue::text(raw->queryValue("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        t.reopen();
        Database &upgraded = t.db();
        EXPECT_EQ(sqlvalue::integer(upgraded.queryValue("PRAGMA user_version")), local_schema::kVersion);
        std::set<std::string> indexes;
        for (const SqlRow &row :
             upgraded.query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'zatca_%'"))
            indexes.insert(row["name"].get<std::string>());
        EXPECT_EQ(indexes, freshIndexes);
        EXPECT_EQ(sqlvalue::text(upgraded.queryValue(
                      "SELECT since || ' ' || salesFrom || ' ' || returnsFrom FROM zatca_unreported")),
                  QStringLiteral("2026-02-01T10:00:01.000 2 1"));
        EXPECT_EQ(t.count("sales_invoices"), 3);
        EXPECT_EQ(t.count("zatca_documents"), 1);
    }
    // The step run again changes nothing.
    {
        Transaction tx(t.db());
        SqliteService::upgrade(t.db(), 10);
        tx.commit();
    }
    EXPECT_EQ(sqlvalue::text(t.db().queryValue("SELECT since || ' ' || salesFrom FROM zatca_unreported")),
              QStringLiteral("2026-02-01T10:00:01.000 2"));
}
