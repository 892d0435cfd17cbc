/*
 * Checks the closures history against a temporary database: filters, newest-first order, totals,
 * the details of one closing and the answers when a query fails. The rows go into a new table in a
 * fixed order, so the tests name closings by id, counting from 1. Answers are compared as JSON,
 * with the totals taken as a whole object so that a missing or extra key fails as well.
 */
#include "data/data_source/local/closures_history_data/local_closures_history_data.h"
#include "support/temp_database.h"
#include "support/program_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Eleven closings, one a day from 1 to 11 March 2024 at 20:00, taken in turn by Sara
// Ali (odd days) and Omar (even days): closing i sold 10·i in cash, 5 by network, 1 on
// credit, 2 returned, expected 10·i and counted 10·i − 1. A twelfth closing, on 5 March
// at 09:00, belongs to a user who no longer exists and holds unreadable figures.
struct History {
    TempDatabase t;
    // Kept from the inserts because the closings and the user filter need the real ids, whatever
    // other rows the user table holds.
    qint64 sara = 0, omar = 0;

    History()
    {
        sara = t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('sara', 'سارة', 'x')");
        omar = t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('omar', 'عمر', 'x')");
        for (int i = 1; i <= 11; ++i) {
            // The day is padded to two digits, so closing 3 ends on 2024-03-03 and all the dates
            // have the same width.
            const std::string end = QStringLiteral("2024-03-%1T20:00:00.000").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            t.db().insertRow("cashier_closures",
                             Json{{"cashier_name", i % 2 ? "Sara Ali" : "Omar"}, {"user_id", i % 2 ? sara : omar},
                                  {"shift_start_date", end}, {"shift_end_date", end}, {"total_cash_sales", 10.0 * i},
                                  {"total_network_sales", 5.0}, {"total_deferred_sales", 1.0}, {"total_returns", 2.0},
                                  {"expected_cash", 10.0 * i}, {"actual_cash", 10.0 * i - 1}, {"cash_difference", -1.0}});
        }
        // Written as plain SQL to put text and NULL where numbers belong. In the totals '7.5'
        // counts as 7.5, while 'abc' and NULL add nothing. Being inserted last, it gets id 12
        // although its date lies among the others.
        t.db().execute("INSERT INTO cashier_closures (cashier_name, user_id, shift_start_date, shift_end_date, "
                       "total_cash_sales, actual_cash, cash_difference) VALUES ('Ghost', 99, '2024-03-05T08:00:00.000', "
                       "'2024-03-05T09:00:00.000', '7.5', 'abc', NULL)");
    }
};

// Keeps the order of the answer, so a comparison checks the sorting too. The answer must hold a
// data list whose rows have an integer id, which is why callers assert the status first.
std::vector<qint64> ids(const Json &answer)
{
    std::vector<qint64> out;
    for (const Json &row : answer["data"])
        out.push_back(row["id"].get<qint64>());
    return out;
}

// Builds the full set of seven totals, in the argument order cash, network, deferred, returns,
// expected, actual, difference.
Json totals(double cash, double network, double deferred, double returns, double expected, double actual, double difference)
{
    return Json{{"total_cash_sales", cash},        {"total_network_sales", network}, {"total_deferred_sales", deferred},
                {"total_returns", returns},        {"total_expected_cash", expected}, {"total_actual_cash", actual},
                {"total_cash_difference", difference}};
}

} // namespace

TEST(LocalClosureHistory, FiltersOrderAndTotals)
{
    History h;
    const QString sara = QString::number(h.sara);
    // The text fields stand in the order of the arguments of getClosuresHistory(), and an empty
    // one means no filter. For number "1" the ids 11, 10, 12 and 1 match: cash is 110 + 100 + 7.5
    // + 10 = 227.5, and counted cash is 109 + 99 + 9 = 217, since closing 12 has no readable
    // figure.
    struct Case {
        const char *name;
        QString cashier, number, from, to, user;
        std::vector<qint64> expectedIds;
        Json expectedTotals;
    } cases[] = {
        {"one user, no filter", {}, {}, {}, {}, sara, {11, 9, 7, 5, 3, 1}, totals(360, 30, 6, 12, 360, 354, -6)},
        {"cashier name, any case", "sara", {}, {}, {}, {}, {11, 9, 7, 5, 3, 1}, totals(360, 30, 6, 12, 360, 354, -6)},
        {"closing number contained", {}, "1", {}, {}, {}, {11, 10, 12, 1}, totals(227.5, 15, 3, 6, 220, 217, -3)},
        {"one day, whatever the time", {}, {}, "2024-03-05", "2024-03-05", {}, {5, 12}, totals(57.5, 5, 1, 2, 50, 49, -1)},
        {"a range with a user", {}, {}, "2024-03-03", "2024-03-06", sara, {5, 3}, totals(80, 10, 2, 4, 80, 78, -2)},
        {"nothing found", "Nobody", {}, {}, {}, {}, {}, totals(0, 0, 0, 0, 0, 0, 0)},
        {"a percent sign is a percent sign", "%", {}, {}, {}, {}, {}, totals(0, 0, 0, 0, 0, 0, 0)},
        {"an underscore is an underscore", "Sara_Ali", {}, {}, {}, {}, {}, totals(0, 0, 0, 0, 0, 0, 0)},
        {"a number pattern is a number", {}, "_", {}, {}, {}, {}, totals(0, 0, 0, 0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = LocalClosuresHistoryData().getClosuresHistory(c.cashier, c.number, c.from, c.to, c.user);
        ASSERT_EQ(answer["status"], "success") << answer.dump();
        EXPECT_EQ(ids(answer), c.expectedIds);
        EXPECT_EQ(answer["totals"], c.expectedTotals);
    }

    const Json all = LocalClosuresHistoryData().getClosuresHistory({}, {}, {}, {}, {});
    ASSERT_EQ(all["data"].size(), 12u);
    EXPECT_EQ(all["data"][0]["user_name"], "سارة");
    EXPECT_EQ(all["data"][0]["cashier_name"], "Sara Ali");
    // Closing 12 follows closing 5 because both fall on 5 March, at 09:00 and 20:00; the order
    // goes by the end time and not by the id.
    EXPECT_EQ(ids(all), std::vector<qint64>({11, 10, 9, 8, 7, 6, 5, 12, 4, 3, 2, 1}));
    EXPECT_TRUE(all["data"][7]["user_name"].is_null());   // its user is gone
}

TEST(LocalClosureHistory, DetailsAndFailures)
{
    History h;
    const ProgramTexts arabic;
    LocalClosuresHistoryData data;
    const Json found = data.getClosureDetails(3);
    ASSERT_EQ(found["status"], "success");
    EXPECT_EQ(found["closure_info"]["id"], 3);
    EXPECT_EQ(found["closure_info"]["total_cash_sales"], 30.0);
    // The history holds ids 1 to 12, so 40 is simply not found, which has its own message and is
    // no database failure.
    EXPECT_EQ(data.getClosureDetails(40), Json({{"status", "error"}, {"message", "الإقفال غير موجود"}}));

    // Dropping the table makes both queries fail. The answer carries only the general translated
    // text, while the SQLite message goes to the console. A failed history still has data and
    // totals, but the totals are an empty object, unlike the zeros of a search that finds nothing.
    h.t.db().execute("DROP TABLE cashier_closures");
    EXPECT_EQ(data.getClosuresHistory({}, {}, {}, {}, {}),
              Json({{"status", "error"},
                    {"message", "خطأ في استرجاع البيانات: " + trKey("database_failed").toStdString()},
                    {"data", Json::array()},
                    {"totals", Json::object()}}));
    EXPECT_EQ(h.t.consoleLines().last(), QStringLiteral("Error in getClosuresHistory: no such table: cashier_closures"));
    EXPECT_EQ(data.getClosureDetails(3),
              Json({{"status", "error"}, {"message", "خطأ في استرجاع تفاصيل الإقفال: " + trKey("database_failed").toStdString()}}));
    EXPECT_EQ(h.t.consoleLines().last(), QStringLiteral("Error in getClosureDetails: no such table: cashier_closures"));
}

// A month asked for holds its first and last moment in either stored form of a time,
// and nothing of the days around it, across a year's end too.
TEST(LocalClosureHistory, ADayRangeHoldsItsFirstAndLastMomentInBothForms)
{
    TempDatabase t;
    // The two forms differ at the eleventh character, where a space sorts before "T". Compared as
    // plain text, a lower bound of "2024-12-01T00:00:00.000" would lose row 4, and an upper bound
    // of "2024-12-31 23:59:59" would lose row 5.
    const char *ends[] = {
        "2024-11-30T23:59:59.999", "2024-11-30 23:59:59",   // 1, 2: the day before
        "2024-12-01T00:00:00.000", "2024-12-01 00:00:00",   // 3, 4: the first moment
        "2024-12-31T23:59:59.999", "2024-12-31 23:59:59",   // 5, 6: the last moment
        "2025-01-01T00:00:00.000", "2025-01-01 00:00:00",   // 7, 8: the day after
    };
    // Inserted in list order, so the ids are the numbers given beside the dates above.
    for (const char *end : ends)
        t.db().insertRow("cashier_closures", Json{{"cashier_name", "Sara"}, {"user_id", 1}, {"shift_start_date", end},
                                                  {"shift_end_date", end}, {"total_cash_sales", 1.0}});
    // An empty from or to leaves that side open, as in the last two cases.
    struct Case {
        const char *name;
        QString from, to;
        std::vector<qint64> expectedIds;
    } cases[] = {
        {"December", "2024-12-01", "2024-12-31", {5, 6, 3, 4}},
        {"its first day", "2024-12-01", "2024-12-01", {3, 4}},
        {"its last day", "2024-12-31", "2024-12-31", {5, 6}},
        {"to the year's end", {}, "2024-12-31", {5, 6, 3, 4, 1, 2}},
        {"from the new year", "2025-01-01", {}, {7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = LocalClosuresHistoryData().getClosuresHistory({}, {}, c.from, c.to, {});
        ASSERT_EQ(answer["status"], "success") << answer.dump();
        std::vector<qint64> got = ids(answer);
        std::vector<qint64> want = c.expectedIds;
        // Both lists are sorted because only membership in the range matters here; the order of
        // the two forms of one moment is left open.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}
