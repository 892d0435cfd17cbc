/*
 * Runs the local closings history controller against rows inserted straight into the test
 * database, checking which closings each role gets and how they are totalled, shown and printed. A
 * fresh shop fixture backs each test, and the controller is created through the registry once the
 * rows are in. Filters are plain fields on the controller: a test sets them, calls applyFilters,
 * then waits on getData before reading the rows and totals.
 */
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "support/coro_wait.h"
#include "closure_fixture.h"

#include <gtest/gtest.h>

namespace {

void closing(ClosureShop &s, qint64 user, const char *name, const char *end, double difference)
{
    // Every row shares the same shift start and cash sales, so the closings differ only by
    // cashier, end time and difference. With created_at equal to the end, a date filter expected
    // to keep some rows and drop others cannot be working from the shift start.
    s.t.db().insertRow("cashier_closures", Json{{"cashier_name", name}, {"user_id", user}, {"shift_start_date", "2024-03-01T08:00:00.000"},
                                                {"shift_end_date", end}, {"total_cash_sales", 100.0},
                                                {"cash_difference", difference}, {"created_at", end}});
}

} // namespace

// Nothing until a filter is set; an administrator sees every cashier's closings, a cashier
// only his own; clearing returns to the empty start without a load.
TEST(ClosuresHistoryController, FiltersAndWhoSeesWhat)
{
    ClosureShop s;
    const qint64 omar = s.t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('omar', 'عمر', 'x')");
    closing(s, 1, "سارة", "2024-03-09T18:00:00.000", -5);
    closing(s, omar, "عمر", "2024-03-10T18:00:00.000", 2.5);
    closing(s, 1, "سارة", "2024-03-10T20:00:00.000", 0);

    s.t.store().setString("userType", "admin");
    auto *c = Registry::instance().putNew<LocalClosuresHistoryControllerImp>();
    EXPECT_EQ(c->statusRequest, StatusRequest::none);
    EXPECT_TRUE(c->closures.empty());

    // Both closings of 10 March, at 18:00 and 20:00, must match the one-day case, so the "to" date
    // takes in its whole day. A reversed range gives no rows rather than being swapped. The number
    // "3" finds the third inserted row by its id.
    struct Case {
        const char *name, *cashier, *number;
        std::optional<QDate> from, to;
        size_t rows;
    } cases[] = {
        {"one day", "", "", QDate(2024, 3, 10), QDate(2024, 3, 10), 2},
        {"from only", "", "", QDate(2024, 3, 10), std::nullopt, 2},
        {"from after to", "", "", QDate(2024, 3, 11), QDate(2024, 3, 10), 0},
        {"cashier name", "عمر", "", std::nullopt, std::nullopt, 1},
        {"number contains", "", "3", std::nullopt, std::nullopt, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing first keeps one case's filters from narrowing the next.
        c->clearFilters();
        c->cashierFilterController->setText(QString::fromUtf8(k.cashier));
        c->closuresIdFilterController->setText(QString::fromUtf8(k.number));
        c->fromDate = k.from;
        c->toDate = k.to;
        c->applyFilters();
        coro::wait(c->getData());
        EXPECT_TRUE(c->hasActiveFilters);
        EXPECT_EQ(c->closures.size(), k.rows);
    }
    c->clearFilters();
    c->fromDate = QDate(2024, 3, 9);
    c->applyFilters();
    coro::wait(c->getData());
    ASSERT_EQ(c->closures.size(), 3u);
    // The total covers all three rows: -5 + 2.5 + 0 = -2.5.
    EXPECT_DOUBLE_EQ(c->closuresTotals["total_cash_difference"].get<double>(), -2.5);

    // The role changes before a new controller is made, so none of the administrator's filters or
    // rows carry over.
    Registry::instance().remove<LocalClosuresHistoryControllerImp>();
    s.t.store().setString("userType", "cashier");
    c = Registry::instance().putNew<LocalClosuresHistoryControllerImp>();
    // This date lies before all three closings, so only the cashier's own user id can bring the
    // count down to two.
    c->fromDate = QDate(2024, 3, 1);
    c->applyFilters();
    coro::wait(c->getData());
    ASSERT_EQ(c->closures.size(), 2u);
    for (const Json &row : c->closures)
        EXPECT_EQ(row["cashier_name"], "سارة");

    c->clearFilters();
    EXPECT_FALSE(c->hasActiveFilters);
    EXPECT_TRUE(c->closures.empty());
    EXPECT_TRUE(c->closuresTotals.empty());
}

TEST(ClosuresHistoryController, DetailsPrintAndFormats)
{
    ClosureShop s;
    closing(s, 1, "سارة", "2024-03-10T18:00:00.000", -5);
    auto *c = Registry::instance().putNew<LocalClosuresHistoryControllerImp>();
    Json shown;
    QObject::connect(c, &LocalClosuresHistoryController::detailsReady, [&shown](const Json &row) { shown = row; });
    coro::wait(c->viewClosureDetails(1));
    EXPECT_EQ(shown["cashier_name"], "سارة");
    coro::wait(c->viewClosureDetails(42));
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->title, trKey("105"));

    // The details above found closing 1 without any filter applied, but printing looks in the
    // loaded rows, which are still empty here.
    c->printClosure(1);   // not in the loaded list
    EXPECT_EQ(s.lastSnack()->message, trKey("698"));
    coro::wait(c->printClosuresHistory());
    EXPECT_EQ(s.lastSnack()->message, trKey("1473"));

    // Null and unreadable text count as zero, while numeric text is converted. Only formatMoney
    // groups thousands: 1234.5 gives "1234.50" from money and "1,234.50" from formatMoney.
    struct Case {
        Json value;
        const char *money, *grouped;
    } cases[] = {{nullptr, "0.00", "0.00"}, {1234.5, "1234.50", "1,234.50"}, {"12", "12.00", "12.00"},
                 {"abc", "0.00", "0.00"}, {-12, "-12.00", "-12.00"}};
    for (const Case &k : cases) {
        EXPECT_EQ(LocalClosuresHistoryControllerImp::money(k.value), k.money);
        EXPECT_EQ(LocalClosuresHistoryControllerImp::formatMoney(k.value), k.grouped);
    }
    // A missing date becomes a dash, a readable one is cut to the minute, and text that is no date
    // comes back unchanged.
    EXPECT_EQ(LocalClosuresHistoryControllerImp::formatDateTime(nullptr), "-");
    EXPECT_EQ(LocalClosuresHistoryControllerImp::formatDateTime("2024-03-10T18:05:00.000"), "2024-03-10 18:05");
    EXPECT_EQ(LocalClosuresHistoryControllerImp::formatDateTime("soon"), "soon");
}
