/*
 * Checks how local_write::judge turns the outcome of a database call, whether an answer or an
 * exception, into one WriteResult with a verdict, a status and a text for the user. The first test
 * runs a table of outcomes against a real temporary database, and the second checks which words
 * reach the user and which the log.
 */
#include "core/class/local_write.h"
#include "core/class/operation_error.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "platform/translator.h"
#include "support/temp_database.h"
#include "support/program_texts.h"

#include <gtest/gtest.h>

#include <functional>

// A write to the shop's database is judged into the shape of the server's writes: what
// the form shows follows from the verdict, whichever way the call answered.
TEST(LocalWriteJudge, EveryAnswerOfTheDatabaseHasOneShape)
{
    TempDatabase t;
    const qint64 before = t.count("categories");
    // The write is kept as a function and runs only in the loop below, so the rows take effect in
    // table order and under their own trace name.
    struct Row {
        const char *what;
        std::function<WriteResult()> write;
        WriteVerdict verdict;
        StatusRequest status;
        QString text;
    };
    const QString failed = trKey("8");
    const std::vector<Row> rows{
        {"a success map", [] { return local_write::judge([] { return Json{{"status", "success"}, {"message", "ok"}}; }); },
         WriteVerdict::done, StatusRequest::success, {}},
        {"an error map with its message",
         [] { return local_write::judge([] { return Json{{"status", "error"}, {"message", "no such invoice"}}; }); },
         WriteVerdict::refused, StatusRequest::failure, QStringLiteral("no such invoice")},
        {"an error map without a message",
         [] { return local_write::judge([] { return Json{{"status", "error"}}; }); }, WriteVerdict::refused,
         StatusRequest::failure, {}},
        {"a new row's id", [] { return local_write::judge([] { return LocalCategoriesData().addData({{"name_ar", "أ"}, {"name_en", "A"}}); }); },
         WriteVerdict::done, StatusRequest::success, {}},
        {"no row changed", [] { return local_write::judge([] { return LocalCategoriesData().editData({{"id", 999}, {"name_en", "x"}}); }); },
         WriteVerdict::refused, StatusRequest::failure, {}},
        {"an operation's refusal",
         [] { return local_write::judge([]() -> Json { throw OperationError(QStringLiteral("Supplier not found")); }); },
         WriteVerdict::refused, StatusRequest::failure, QStringLiteral("Supplier not found")},
        {"a read-only database",
         [&t] {
             // SQLite refuses writes on this connection while query_only is on. It must be off
             // again before returning, and that line is reached only because judge hands the
             // failure back as a result instead of letting it escape.
             t.db().execute("PRAGMA query_only = ON");
             WriteResult r = local_write::judge([] { return LocalCategoriesData().addData({{"name_ar", "ب"}, {"name_en", "B"}}); });
             t.db().execute("PRAGMA query_only = OFF");
             return r;
         },
         WriteVerdict::notDone, StatusRequest::none, trKey("database_read_only")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const WriteResult r = row.write();
        // Refused goes with status failure, and its text may be empty. The write that the database
        // could not carry out is notDone, with status none and a text that says why.
        EXPECT_EQ(r.verdict, row.verdict);
        EXPECT_EQ(r.done(), row.verdict == WriteVerdict::done);
        EXPECT_EQ(r.status(), row.status);
        EXPECT_EQ(r.userText(), row.text);
    }
    // Only the add that was judged done wrote a row.
    EXPECT_EQ(t.count("categories"), before + 1);
}

// The database's reason is told in the screen's language; SQLite's own words go to the log.
TEST(LocalWriteJudge, ADatabaseFailureIsToldInTheScreensLanguageAndLoggedInSqlitesWords)
{
    TempDatabase t;
    // Loads the texts before the write is judged, so the message and the trKey it is compared with
    // come from the same table.
    const ProgramTexts arabic;
    // The column "colour" makes the insert fail inside the database, which gives notDone and not a
    // refusal.
    const WriteResult r = local_write::judge([] { return LocalCategoriesData().addData({{"name_ar", "أ"}, {"colour", "A"}}); },
                                             local_write::databaseWords);
    EXPECT_EQ(r.verdict, WriteVerdict::notDone);
    EXPECT_EQ(r.userText(), trKey("database_failed"));
    // Stops here if nothing was logged, so a silent failure is reported as such and not as a wrong
    // wording.
    ASSERT_FALSE(t.consoleLines().isEmpty());
    EXPECT_TRUE(t.consoleLines().join(QLatin1Char('\n')).contains(QStringLiteral("no such column")));
}
