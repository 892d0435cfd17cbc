#include "core/services/database.h"
#include "core/services/local_schema.h"
#include "core/services/sqlite_service.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>
#include <string>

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
    // report summaries with their triggers.
    for (const std::string &name : tablesBefore)
        EXPECT_TRUE(tablesAfter.count(name)) << name;
    for (const std::string &name : tablesAfter)
        EXPECT_TRUE(tablesBefore.count(name) || name.rfind("idx_", 0) == 0 || name == "cash_flow_days"
                    || name == "customer_deferred_sales" || name.find("_summary_") != std::string::npos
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
