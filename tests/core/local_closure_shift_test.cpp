/*
 * Checks the figures of a cashier's open shift and of its closing against sums worked by hand, on
 * a temporary database with a clock the tests control. The fixture adds two cashiers and writes
 * sales and returns straight into the tables; the tests then call the data source and compare its
 * JSON, the stored rows and the console lines. A document belongs to a shift by its user, its
 * creation time and its closure_id, which a closing stamps on the rows it claims. Since a closing
 * changes what later summaries and closings find, the order of calls within a test matters, and
 * the clock is moved on between closings.
 */
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Stored refund_method texts, matched as data, so they must stay exactly as written here. The
// tests expect the first two to count as cash and exchange returns, and the last two to enter
// neither figure.
const char *const kCash = "نقدي";
const char *const kExchange = "إستبدال";
const char *const kBank = "تحويل بنكي";
const char *const kAccount = "رصيد عميل";

// Gives a moment in March 2024 as the text the tables store, for example at(10, 7, 30) for half
// past seven on the 10th. Other months have to be spelled out with a QDateTime.
QString at(int day, int hour, int minute = 0)
{
    return localIsoTimestamp(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
}

// The evening of 10 March 2024 (18:00) in a shop with two cashiers, Sara and Omar.
struct Shift {
    // Must stay declared before the clock, which is initialised from it. It keeps the starting
    // time even after a test advances the clock.
    QDateTime now{QDate(2024, 3, 10), QTime(18, 0)};
    FixedClock clock{now};
    TempDatabase t;
    qint64 sara = 0, omar = 0, anySale = 0;

    Shift()
    {
        // The members, the database among them, are built before this line runs, so the fixed time
        // holds from here on. The destructor uninstalls the clock before the member it points to
        // is gone.
        Clock::install(&clock);
        sara = t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('sara', 'سارة', 'x')");
        omar = t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('omar', 'عمر', 'x')");
        // The sale that the returns below go back to; long claimed.
        anySale = sale(1, "cash", "cash_payment", 1, "2023-01-01T00:00:00.000", 99);
    }
    ~Shift() { Clock::install(nullptr); }

    // With the fixed start this is 2024-02-09 18:00, as February 2024 has 29 days.
    QString thirtyDaysAgo() const { return localIsoTimestamp(now.addSecs(-30LL * 24 * 3600)); }

    // Writes an invoice without tax or discount, so total and final amount are equal, and returns
    // its id. A method of "deferred" makes it a deferred sale whatever the kind says; with "cash",
    // the kind decides between cash, network and exchange. User 0 is stored as NULL, a sale that
    // belongs to nobody. The closure is Json so that a test can store null, 0 or an empty text,
    // all of which count as unclaimed.
    qint64 sale(qint64 user, const char *method, const char *kind, double amount, const QString &createdAt,
                const Json &closure = nullptr)
    {
        return t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                             "selected_payment_method, selected_network_or_cash_payment, created_at, user_id, closure_id) "
                             "VALUES (?, 0, 0, ?, ?, ?, ?, ?, ?)",
                             {amount, amount, method, kind, createdAt, user ? SqlParam(user) : SqlParam(nullptr), closure});
    }
    // Every return points at the same old invoice, so it has to be found by its own user, time and
    // closure_id, not by those of the sale it goes back to.
    qint64 giveBack(qint64 user, const char *refund, double amount, const QString &createdAt, const Json &closure = nullptr)
    {
        return t.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
                             "final_return_amount, refund_method, created_at, user_id, closure_id) VALUES (?, ?, 0, ?, ?, ?, ?, ?)",
                             {anySale, amount, amount, refund, createdAt, user, closure});
    }

    // The table name is joined into the text because SQL cannot bind one as a parameter; the id is
    // bound. Rows whose closure_id is NULL do not match.
    std::set<qint64> claimedBy(const char *table, qint64 closureId)
    {
        std::set<qint64> ids;
        for (const SqlRow &row : t.db().query(std::string("SELECT id FROM ") + table + " WHERE closure_id = ?", {closureId}))
            ids.insert(row["id"].get<qint64>());
        return ids;
    }
};

// The shape of one summary figure: an amount and the number of documents behind it.
Json pair(double total, qint64 count)
{
    return Json{{"total", total}, {"count", count}};
}

} // namespace

// Sara closed a shift this morning; Omar never did. Each sees only his own open shift.
TEST(LocalClosureShift, SummaryAcrossTwoCashiersAndAClosedShift)
{
    Shift s;
    // The end of this closing, 08:00, is where Sara's open shift starts, and its closing balance
    // of 20 is the cash she starts with.
    const qint64 morning = s.t.db().insertRow("cashier_closures", Json{{"cashier_name", "سارة"}, {"user_id", s.sara},
                                                                       {"shift_start_date", at(10, 0).toStdString()},
                                                                       {"shift_end_date", at(10, 8).toStdString()},
                                                                       {"cashier_closing_balance", 20.0},
                                                                       {"created_at", at(10, 8).toStdString()}});
    s.sale(s.sara, "cash", "cash_payment", 500, at(10, 7), morning);   // claimed by this morning's closing
    s.sale(s.sara, "cash", "cash_payment", 70, at(10, 7, 30));          // before the open shift began
    s.sale(s.sara, "cash", "cash_payment", 100, at(10, 9), "");          // an empty text is unclaimed too
    s.sale(s.sara, "cash", "network_payment", 50, at(10, 10), 0);        // and so is 0
    // The kind still says cash here, yet the 30 must land in deferred sales and stay out of the
    // cash.
    s.sale(s.sara, "deferred", "cash_payment", 30, at(10, 11));
    s.sale(s.sara, "cash", "exchange_payment", 40, at(10, 12));
    s.giveBack(s.sara, kCash, 10, at(10, 13));
    s.giveBack(s.sara, kExchange, 15, at(10, 14));
    // The bank and customer account refunds, 7 and 8, must leave total_returns at 10 + 15 = 25
    // from two returns.
    s.giveBack(s.sara, kBank, 7, at(10, 15));
    s.giveBack(s.sara, kAccount, 8, at(10, 16));
    s.sale(0, "cash", "cash_payment", 333, at(10, 12));                  // nobody's sale

    s.sale(s.omar, "cash", "cash_payment", 999, at(10, 10));
    // This sale and the next lie one second apart around the thirty-day mark, so a cut-off at
    // thirty days would lose at least one of them.
    s.sale(s.omar, "cash", "cash_payment", 1, s.thirtyDaysAgo());
    // His first shift reaches back to his oldest unclaimed sale, however old.
    s.sale(s.omar, "cash", "cash_payment", 1000, localIsoTimestamp(s.now.addSecs(-30LL * 24 * 3600 - 1)));
    s.giveBack(s.omar, kCash, 5, at(10, 17));

    LocalCashierClosureData data;
    const Json sara = data.getCashierSummaryByUser(QString::number(s.sara));
    // The whole object is compared, so an extra or missing key fails too. Current cash is 20 + 100
    // + 40 - 10 - 15 = 135: exchange sales and exchange returns move it just as cash does, while
    // network and deferred sales do not.
    EXPECT_EQ(sara, Json({{"cash_sales", pair(100, 1)},
                          {"network_sales", pair(50, 1)},
                          {"deferred_sales", pair(30, 1)},
                          {"exchange_sales", pair(40, 1)},
                          {"cash_returns", pair(10, 1)},
                          {"exchange_returns", pair(15, 1)},
                          {"total_returns", pair(25, 2)},
                          {"last_closure_balance", 20.0},
                          {"current_cash_balance", 135.0},
                          {"period_info", (trKey("271") + " 2024-03-10 " + trKey("272") + " 2024-03-10").toStdString()}}));

    const Json omar = data.getCashierSummaryByUser(QString::number(s.omar));
    // 999 + 1 + 1000 = 2000. The count of 3 is what proves the oldest sale is in, since it and the
    // one a second later share the date shown in period_info.
    EXPECT_EQ(omar["cash_sales"], pair(2000, 3));
    EXPECT_EQ(omar["cash_returns"], pair(5, 1));
    // Without an earlier closing the balance starts from zero, so the cash is 2000 - 5 = 1995.
    EXPECT_EQ(omar["last_closure_balance"], 0.0);
    EXPECT_EQ(omar["current_cash_balance"], 1995.0);
    EXPECT_EQ(omar["period_info"], (trKey("271") + " 2024-02-09 " + trKey("272") + " 2024-03-10").toStdString());

    try {
        data.getCashierSummaryByUser("42");
        ADD_FAILURE() << "an unknown user has no summary";
    } catch (const std::exception &e) {
        // The inner error keeps its own "Exception: " and is wrapped in a second one with the
        // translated lead-in. The log line below carries the inner error alone.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Exception: " + trKey("693") + QStringLiteral("Exception: المستخدم غير موجود"));
    }
    EXPECT_EQ(s.t.consoleLines().last(), QStringLiteral("Error in getCashierSummaryByUser: Exception: المستخدم غير موجود"));
}

// The worked example of a closing: opening 100, cash sales 1500 (1000 of them a month
// old), exchange sales 50, cash returns 30, exchange returns 20, network 200, 590 counted.
TEST(LocalClosureShift, AClosingClaimsExactlyTheUnclaimedDocumentsAndTheNextClaimsNone)
{
    Shift s;
    // The second sale carries closure 0 and must be claimed like those with NULL.
    const std::set<qint64> saraSales = {
        s.sale(s.sara, "cash", "cash_payment", 300, at(10, 9)),
        s.sale(s.sara, "cash", "cash_payment", 200, at(10, 10), 0),
        s.sale(s.sara, "cash", "exchange_payment", 50, at(10, 11)),
        s.sale(s.sara, "cash", "network_payment", 200, at(10, 12)),
        s.sale(s.sara, "deferred", "cash_payment", 80, at(10, 13)),
    };
    const std::set<qint64> saraReturns = {
        s.giveBack(s.sara, kCash, 30, at(10, 14)),
        s.giveBack(s.sara, kExchange, 20, at(10, 15)),
        s.giveBack(s.sara, kBank, 9, at(10, 16)),   // claimed, counted in no figure
    };
    // Older than a month and never claimed: the first closing reaches back to it.
    const qint64 old = s.sale(s.sara, "cash", "cash_payment", 1000, localIsoTimestamp(QDateTime(QDate(2024, 2, 1), QTime(9, 0))));
    std::set<qint64> saraClaimed = saraSales;
    saraClaimed.insert(old);
    // Omar's documents fall inside Sara's shift by time, so the user alone keeps them out of her
    // closing.
    const qint64 omarSale = s.sale(s.omar, "cash", "cash_payment", 999, at(10, 12));
    const qint64 omarReturn = s.giveBack(s.omar, kCash, 5, at(10, 12));

    LocalCashierClosureData data;
    // The user id and both amounts arrive as text here; the stored row is expected to hold
    // numbers.
    const qint64 first = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                                       {"opening_balance", "100"}, {"actual_cash", "590"}});
    EXPECT_EQ(first, 1);
    const Json row = data.getClosureDetails(first)["closure_info"];
    // Expected cash is 100 + 1500 + 50 - 30 - 20 = 1600. The difference is counted minus expected,
    // 590 - 1600 = -1010, so a short drawer is negative. The closing balance is the expected 1600,
    // not the 590 counted. Six sales are counted across all kinds, but two returns, as the bank
    // refund is left out. Notes that were not given are stored as an empty text.
    const Json expected{{"cashier_name", "سارة"}, {"user_id", s.sara},
                        {"shift_start_date", "2024-02-01T09:00:00.000"},
                        {"shift_end_date", "2024-03-10T18:00:00.000"},
                        {"total_cash_sales", 1500.0}, {"total_network_sales", 200.0}, {"total_deferred_sales", 80.0},
                        {"total_exchange_sales", 50.0}, {"total_returns", 50.0}, {"total_sales_count", 6},
                        {"total_returns_count", 2}, {"total_exchange_count", 1}, {"opening_balance", 100.0},
                        {"expected_cash", 1600.0}, {"expected_network", 200.0}, {"expected_cash_and_network", 1800.0},
                        {"actual_cash", 590.0}, {"cash_difference", -1010.0}, {"cashier_closing_balance", 1600.0},
                        {"total_cash_returns", 30.0}, {"total_exchange_returns", 20.0}, {"total_cash_returns_count", 1},
                        {"total_exchange_returns_count", 1}, {"notes", ""}, {"status", "closed"},
                        {"created_at", "2024-03-10T18:00:00.000"}, {"updated_at", "2024-03-10T18:00:00.000"}};
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ(row[key], value) << key;

    EXPECT_EQ(s.claimedBy("sales_invoices", first), saraClaimed);
    EXPECT_EQ(s.claimedBy("returns_sales_invoices", first), saraReturns);
    EXPECT_TRUE(s.t.db().queryValue("SELECT closure_id FROM sales_invoices WHERE id = ?", {omarSale}).is_null());
    EXPECT_TRUE(s.t.db().queryValue("SELECT closure_id FROM returns_sales_invoices WHERE id = ?", {omarReturn}).is_null());

    // A minute later: the next shift starts where this one ended, and holds nothing.
    s.clock.advanceSecs(60);
    // The opening balance is a number this time, and it is taken as given: 600, although the
    // closing before ended on 1600.
    const qint64 second = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                                        {"opening_balance", 600.0}, {"actual_cash", "600"}, {"notes", "لا شيء"}});
    EXPECT_EQ(second, 2);
    const Json next = data.getClosureDetails(second)["closure_info"];
    EXPECT_EQ(next["shift_start_date"], "2024-03-10T18:00:00.000");
    EXPECT_EQ(next["total_cash_sales"], 0.0);
    EXPECT_EQ(next["total_sales_count"], 0);
    EXPECT_EQ(next["expected_cash"], 600.0);
    EXPECT_EQ(next["cash_difference"], 0.0);
    EXPECT_EQ(next["notes"], "لا شيء");
    EXPECT_TRUE(s.claimedBy("sales_invoices", second).empty());
    EXPECT_TRUE(s.claimedBy("returns_sales_invoices", second).empty());

    const Json summary = data.getCashierSummaryByUser(QString::number(s.sara));
    EXPECT_EQ(summary["cash_sales"], pair(0, 0));
    // The latest closing counts: its 600, not the 1600 of the first.
    EXPECT_EQ(summary["last_closure_balance"], 600.0);
}

// One day at the counter, worked by hand: opening 50; cash sale 120; card sale 80; credit
// sale 70; a 100 sale paid 60 by card and 40 in cash; exchange sale 30; a cash refund of
// 25; a 15 expense paid from the drawer. Expected cash = 50 + 120 + 40 + 30 - 25 = 215
// (expenses are not part of the shift); network = 80 + 60 = 140. Each row counts the
// invoices its amount comes from: cash 120 and 40 (two), network 80 and 60 (two).
TEST(LocalClosureShift, ADayWithEveryKindOfPaymentClosedTwice)
{
    Shift s;
    // The insert helper does not write cash_amount, so the cash part is set afterwards. The rest
    // of the total is the card part: 100 with 40 in cash leaves 60.
    auto mixed = [&s](double total, double cashPart, const QString &at) {
        const qint64 id = s.sale(s.sara, "cash", "network_payment", total, at);
        s.t.db().update("UPDATE sales_invoices SET cash_amount = ? WHERE id = ?", {cashPart, id});
        return id;
    };
    s.sale(s.sara, "cash", "cash_payment", 120, at(10, 9));
    s.sale(s.sara, "cash", "network_payment", 80, at(10, 10));
    s.sale(s.sara, "deferred", "cash_payment", 70, at(10, 11));
    mixed(100, 40, at(10, 12));
    s.sale(s.sara, "cash", "exchange_payment", 30, at(10, 13));
    s.giveBack(s.sara, kCash, 25, at(10, 14));
    LocalExpensesData().addData(Json{{"expense_title", "شاي"}, {"expense_description", "ضيافة"}, {"expense_amount", "15"}, {"expense_category", "مصاريف ضيافة داخلية"},
                                     {"expense_date", "2024-03-10"}, {"expense_invoice", ""}});

    LocalCashierClosureData data;
    const Json summary = data.getCashierSummaryByUser(QString::number(s.sara));
    EXPECT_EQ(summary["cash_sales"], pair(160, 2));
    EXPECT_EQ(summary["network_sales"], pair(140, 2));
    EXPECT_EQ(summary["deferred_sales"], pair(70, 1));
    EXPECT_EQ(summary["exchange_sales"], pair(30, 1));
    EXPECT_EQ(summary["cash_returns"], pair(25, 1));

    const qint64 first = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                                       {"opening_balance", "50"}, {"actual_cash", "215"}});
    const Json row = data.getClosureDetails(first)["closure_info"];
    EXPECT_EQ(row["expected_cash"], 215.0);
    EXPECT_EQ(row["cash_difference"], 0.0);
    EXPECT_EQ(row["total_cash_sales"], 160.0);
    EXPECT_EQ(row["total_network_sales"], 140.0);
    EXPECT_EQ(row["expected_network"], 140.0);
    // The split invoice appears in both the cash and the network count above, so the four rows add
    // up to 2 + 2 + 1 + 1 = 6; the closing counts each invoice once, which gives 5.
    EXPECT_EQ(row["total_sales_count"], 5);
    EXPECT_EQ(s.claimedBy("sales_invoices", first).size(), 5u);
    EXPECT_EQ(s.claimedBy("returns_sales_invoices", first).size(), 1u);

    // Closing again at once finds nothing: no sale or return is claimed twice.
    s.clock.advanceSecs(1);
    const qint64 second = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                                        {"opening_balance", "215"}, {"actual_cash", "215"}});
    const Json again = data.getClosureDetails(second)["closure_info"];
    for (const char *key : {"total_cash_sales", "total_network_sales", "total_deferred_sales", "total_exchange_sales",
                            "total_returns"})
        EXPECT_EQ(again[key], 0.0) << key;
    EXPECT_EQ(again["expected_cash"], 215.0);
    EXPECT_EQ(again["total_sales_count"], 0);
    EXPECT_TRUE(s.claimedBy("sales_invoices", second).empty());
    // The second closing must not have moved the stamps of the first onto itself.
    EXPECT_EQ(s.claimedBy("sales_invoices", first).size(), 5u);

    // A card-and-cash sale corrected down to 30 after 50 was taken in cash counts 30, as a
    // cash sale only.
    s.clock.advanceSecs(60);
    // Dated by the advanced clock, 18:01:01, because the open shift began with the second closing
    // at 18:00:01; an earlier hour of the day would fall outside it.
    mixed(30, 50, localIsoTimestamp(s.clock.now()));
    s.clock.advanceSecs(1);
    const Json corrected = data.getCashierSummaryByUser(QString::number(s.sara));
    EXPECT_EQ(corrected["cash_sales"], pair(30, 1));
    // The cash part is held to the total, 30 of the 50, which leaves 0 for the card, and an empty
    // card part does not count as a network sale.
    EXPECT_EQ(corrected["network_sales"], pair(0, 0));
}

// A closing stores the cents it shows: cash 58.17 + 50.11 + the 7.88 cash part of a 16.88
// card sale, less a 0.30 refund, on an opening of 100 is 215.86 expected (binary sums make
// it 215.85999999999999), and counted 215.86 is no difference at all.
TEST(LocalClosureShift, AClosingStoresTheCentsItShows)
{
    Shift s;
    s.sale(s.sara, "cash", "cash_payment", 58.17, at(10, 9));
    s.sale(s.sara, "cash", "cash_payment", 50.11, at(10, 10));
    const qint64 mixed = s.sale(s.sara, "cash", "network_payment", 16.88, at(10, 11));
    s.t.db().update("UPDATE sales_invoices SET cash_amount = 7.88 WHERE id = ?", {mixed});
    s.giveBack(s.sara, kCash, 0.3, at(10, 12));
    LocalCashierClosureData data;
    const qint64 id = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                                    {"opening_balance", "100"}, {"actual_cash", "215.86"}});
    // Read from the table itself, since the stored values matter here. The comparisons are exact,
    // so a sum left unrounded, such as 215.85999999999999, would fail.
    const SqlRow row = s.t.db().queryFirst("SELECT * FROM cashier_closures WHERE id = ?", {id});
    EXPECT_EQ(row["total_cash_sales"], 116.16);
    EXPECT_EQ(row["total_network_sales"], 9.0);
    EXPECT_EQ(row["expected_cash"], 215.86);
    // The card part is 16.88 - 7.88 = 9, and 215.86 + 9 = 224.86.
    EXPECT_EQ(row["expected_cash_and_network"], 224.86);
    EXPECT_EQ(row["cashier_closing_balance"], 215.86);
    EXPECT_EQ(row["cash_difference"], 0.0);
    // SQL compares exactly as well, so a tiny binary remainder in the difference would be found as
    // a row here.
    EXPECT_EQ(s.t.db().queryValue("SELECT COUNT(*) FROM cashier_closures WHERE cash_difference <> 0"), 0);
}

// A closing is all or nothing: whether the input or a query fails, no closing row is left and no
// document is stamped.
TEST(LocalClosureShift, AFailedClosingWritesAndStampsNothing)
{
    Shift s;
    s.sale(s.sara, "cash", "cash_payment", 300, at(10, 9));
    s.giveBack(s.sara, kCash, 30, at(10, 14));
    LocalCashierClosureData data;
    auto unclaimed = [&s] {
        return sqlvalue::integer(s.t.db().queryValue("SELECT COUNT(*) FROM sales_invoices WHERE closure_id IS NULL")) +
               sqlvalue::integer(s.t.db().queryValue("SELECT COUNT(*) FROM returns_sales_invoices WHERE closure_id IS NULL"));
    };
    const qint64 before = unclaimed();
    // Returns the error text of a closing that is expected to fail. The opening is Json so that
    // both a text and a null can be tried.
    auto close = [&](const Json &opening) {
        try {
            data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", std::to_string(s.sara)},
                                          {"opening_balance", opening}, {"actual_cash", "0"}});
            ADD_FAILURE() << "the closing should have failed";
            return QString();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    };

    // A bad opening balance is refused with its value named, not read as 0 the way safeToDouble
    // reads such input.
    EXPECT_EQ(close("مئة"), "Exception: " + trKey("694") + "Invalid number: مئة");
    EXPECT_EQ(close(nullptr), "Exception: " + trKey("694") + "Invalid number: null");

    // The returns can no longer be summed: the summary shows zeros, but the closing must
    // not record zeros and claim documents it could not count.
    s.t.db().execute("ALTER TABLE returns_sales_invoices RENAME COLUMN final_return_amount TO amount_gone");
    // The sale of 300 can still be read, but one failing query turns the whole calculation to
    // zeros, cash sales included.
    EXPECT_EQ(data.getCashierSummaryByUser(QString::number(s.sara))["cash_sales"], pair(0, 0));
    EXPECT_TRUE(s.t.consoleLines().contains(QStringLiteral("Error in _calculateSalesData: no such column: final_return_amount")))
        << s.t.consoleLines().join('\n').toStdString();
    // The opening is valid this time, so the sum of the returns is what stops the closing.
    const QString failed = close("100");
    // The user is told in the screen's words; the log keeps SQLite's.
    EXPECT_EQ(failed, "Exception: " + trKey("694") + trKey("database_failed"));
    EXPECT_EQ(s.t.consoleLines().last(), "Error in closeCashierAccount: no such column: final_return_amount");

    EXPECT_EQ(s.t.count("cashier_closures"), 0);
    EXPECT_EQ(unclaimed(), before);
}

// Asking for an unknown id throws instead of giving an empty result; the user's text wraps the
// inner error, and the log holds the inner one.
TEST(LocalClosureShift, ClosureDetailsOfAMissingClosingFail)
{
    Shift s;
    try {
        LocalCashierClosureData().getClosureDetails(5);
        ADD_FAILURE() << "closing 5 does not exist";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Exception: " + trKey("699") + "Exception: " + trKey("698"));
    }
    EXPECT_EQ(s.t.consoleLines().last(), "Error in getClosureDetails: Exception: " + trKey("698"));
}

// The lenient conversions fall back to 0 instead of throwing. Whole numbers are cut towards zero,
// so -3.9 gives -3. Text is trimmed, so " 8 " gives 8, but "7.5" is not a whole number and gives 0
// as an integer. Booleans and arrays are not treated as numbers.
TEST(LocalClosureShift, Conversions)
{
    struct Case {
        Json value;
        double asDouble;
        qint64 asInt;
    } cases[] = {
        {nullptr, 0, 0},   {12, 12, 12},       {12.75, 12.75, 12}, {-3.9, -3.9, -3},
        {"7.5", 7.5, 0},   {" 8 ", 8, 8},      {"abc", 0, 0},      {"", 0, 0},
        {true, 0, 0},      {Json::array(), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(LocalCashierClosureData::safeToDouble(c.value), c.asDouble);
        EXPECT_EQ(LocalCashierClosureData::safeToInt(c.value), c.asInt);
    }
    EXPECT_EQ(LocalCashierClosureData::_formatDate("2024-03-05T07:08:09.123456"), "2024-03-05");
    // The year is not padded to four digits, while month and day keep two. Text that is not a date
    // comes back unchanged.
    EXPECT_EQ(LocalCashierClosureData::_formatDate("0999-12-31T00:00:00"), "999-12-31");
    EXPECT_EQ(LocalCashierClosureData::_formatDate("yesterday"), "yesterday");
}
