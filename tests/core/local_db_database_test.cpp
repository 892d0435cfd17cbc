/*
 * Exercises the database layer on temporary databases: the value kinds a read returns, row maps
 * turned into inserts and updates, misuse raised as DatabaseError, and transactions that vanish
 * unless committed. Each test builds its own TempDatabase and works through db(), so no rows carry
 * over. The last test also reads the same data from another thread through SqliteService, and so
 * relies on that service using the TempDatabase of the moment.
 */
#include "core/services/database.h"
#include "core/services/sqlite_service.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QThread>

#include <stdexcept>

TEST(LocalDbDatabase, RowsKeepSQLiteValueKindsAndColumnOrder)
{
    TempDatabase t;
    Database &db = t.db();
    // SQLite has no boolean type, so true comes back as 1. A null QString is bound as NULL, not as
    // empty text, and 2.0 stays a float, which is why the dump shows 2.0 and not 2.
    const SqlRow row = db.queryFirst("SELECT ? AS i, ? AS r, ? AS s, ? AS n, ? AS b, ? AS q, 2.0 AS two",
                                     {qint64(12), 12.5, QString("نص"), nullptr, true, QString()});
    EXPECT_EQ(row.dump(), R"({"i":12,"r":12.5,"s":"نص","n":null,"b":1,"q":null,"two":2.0})");
    EXPECT_TRUE(row["two"].is_number_float());
    EXPECT_TRUE(db.queryFirst("SELECT 1 WHERE 0").is_null());
    EXPECT_TRUE(db.queryValue("SELECT NULL").is_null());

    // Text that holds a number is converted, and null gives the caller's fallback, here -1.
    EXPECT_DOUBLE_EQ(sqlvalue::number(Json("2.5")), 2.5);
    EXPECT_EQ(sqlvalue::integer(Json("7")), 7);
    EXPECT_EQ(sqlvalue::integer(Json(nullptr), -1), -1);
    EXPECT_EQ(sqlvalue::text(Json(3)), "3");
}

TEST(LocalDbDatabase, RecordMapsInsertAndUpdateButRefuseOddNames)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 id = db.insertRow("categories", Json{{"name_ar", "مشروبات"}, {"name_en", "Drinks"}, {"enable_printing", "1"}});
    EXPECT_EQ(db.queryValue("SELECT enable_printing FROM categories WHERE id = ?", {id}), 1);
    EXPECT_EQ(db.updateRows("categories", Json{{"name_en", "Beverages"}}, "id = ?", {id}), 1);
    EXPECT_EQ(db.updateRows("categories", Json{{"name_en", "Beverages"}}, "id = ?", {id + 100}), 0);
    EXPECT_EQ(db.queryValue("SELECT name_en FROM categories WHERE id = ?", {id}), "Beverages");

    // Names cannot be bound like values, so they end up in the SQL text itself; a name that is not
    // a plain identifier has to be refused before anything runs.
    EXPECT_THROW(db.insertRow("categories", Json{{"name_ar) VALUES ('x'); DROP TABLE items; --", "x"}}), DatabaseError);
    EXPECT_THROW(db.updateRows("categories; DROP TABLE items", Json{{"name_en", "x"}}, "id = 1"), DatabaseError);
    EXPECT_EQ(db.deleteRows("categories", "id = ?", {id}), 1);
    EXPECT_EQ(t.count("items"), 0);   // still there and empty
}

TEST(LocalDbDatabase, MisuseIsReportedNotIgnored)
{
    TempDatabase t;
    Database &db = t.db();
    EXPECT_THROW(db.execute("SELECT 1; DROP TABLE items"), DatabaseError);
    // SQLite itself would treat the unbound placeholder as NULL, so the count has to be checked by
    // the layer above it.
    EXPECT_THROW(db.query("SELECT ?", {}), DatabaseError);
    EXPECT_THROW(db.query("SELECT * FROM no_such_table"), DatabaseError);
    try {
        db.execute("INSERT INTO myadmin (user_name, name, password) VALUES ('admin', 'x', 'y')");
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_STREQ(e.what(), "UNIQUE constraint failed: myadmin.user_name");
    }
    EXPECT_EQ(t.count("items"), 0);
}

TEST(LocalDbDatabase, TransactionCommitsOrLeavesNothing)
{
    TempDatabase t;
    Database &db = t.db();
    {
        Transaction txn(db);
        txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('a', 'a')");
        // SQLite cannot nest BEGIN, so a second Transaction is refused in its constructor while
        // the first stays open.
        EXPECT_THROW(Transaction nested(db), DatabaseError);
        // no commit: rolled back
    }
    EXPECT_EQ(t.count("categories"), 0);
    try {
        Transaction txn(db);
        txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('a', 'a')");
        // Unwinding destroys txn before the handler runs, and that destructor does the rollback.
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(t.count("categories"), 0);
    EXPECT_FALSE(db.inTransaction());
    {
        Transaction txn(db);
        txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('a', 'a')");
        txn.commit();
    }
    EXPECT_EQ(t.count("categories"), 1);
    EXPECT_EQ(db.queryValue("SELECT COUNT(*) FROM sqlite_master WHERE name = 'categories'"), 1);
}

TEST(LocalDbDatabase, OtherThreadsWaitForAnOpenTransaction)
{
    TempDatabase t;
    Database &db = t.db();
    // Lives outside the block because the read can finish only after the transaction ends; asking
    // for its result inside would wait forever.
    QFuture<qint64> counted;
    {
        Transaction txn(db);
        txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('a', 'a')");
        counted = SqliteService::run([] { return sqlvalue::integer(SqliteService::db().queryValue("SELECT COUNT(*) FROM categories")); });
        QThread::msleep(100);
        EXPECT_FALSE(counted.isFinished());
        txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('b', 'b')");
        txn.commit();
    }
    // The value 2 shows that the read saw both inserts, not the state between them.
    EXPECT_EQ(counted.result(), 2);
}
