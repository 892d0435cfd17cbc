#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "support/coro_wait.h"
#include "closure_fixture.h"

#include <gtest/gtest.h>

namespace {

qint64 closings(ClosureShop &s)
{
    return sqlvalue::integer(s.t.db().queryValue("SELECT COUNT(*) FROM cashier_closures"));
}

} // namespace

// Opening 100, cash sales 250 (one of them the 40 cash part of a card sale), exchange
// sales 40, cash return 30, exchange return 10: the cashier expects 350.00 and, counting
// 345, is 5.00 short. Network and credit sales change nothing.
TEST(CashierClosureController, ExpectedCashAndTheOneClosing)
{
    ClosureShop s;
    s.sale("cash", "cash_payment", 210, ClosureShop::at(9));
    s.sale("cash", "network_payment", 100, ClosureShop::at(10), 40);
    s.sale("cash", "exchange_payment", 40, ClosureShop::at(11));
    s.sale("deferred", "cash_payment", 70, ClosureShop::at(12));
    s.giveBack("نقدي", 30, ClosureShop::at(13));
    s.giveBack("إستبدال", 10, ClosureShop::at(14));

    auto *c = Registry::instance().putNew<LocalCashierClosureControllerImp>();
    coro::wait(c->getCashierSummary());
    ASSERT_TRUE(c->isSummaryLoaded);
    EXPECT_EQ(c->cashierNameController->text(), "سارة");
    EXPECT_EQ(c->openingBalanceController->text(), "0.00");
    EXPECT_DOUBLE_EQ(c->totalOf("cash_sales"), 250);
    EXPECT_DOUBLE_EQ(c->totalOf("network_sales"), 60);
    EXPECT_EQ(c->countOf("deferred_sales"), "1");

    c->openingBalanceController->setText("100");
    EXPECT_DOUBLE_EQ(c->getExpectedCash(), 350);
    EXPECT_DOUBLE_EQ(c->getCashDifference(), -350);   // nothing counted yet
    c->actualCashController->setText("345");
    EXPECT_DOUBLE_EQ(c->getCashDifference(), -5);

    // A sale rung up after the screen opened: the question shows the figures the closing
    // will store, not the stale ones.
    s.sale("cash", "cash_payment", 5, ClosureShop::at(17));
    s.dialogs.answer = false;
    coro::wait(c->requestClosing());
    ASSERT_EQ(s.dialogs.questions.size(), 1u);
    EXPECT_TRUE(s.dialogs.questions[0].message.contains(trKey("653") + "355.00")) << s.dialogs.questions[0].message.toStdString();
    EXPECT_TRUE(s.dialogs.questions[0].message.contains(trKey("655") + "-10.00"));
    EXPECT_EQ(closings(s), 0);

    s.dialogs.answer = true;
    coro::wait(c->requestClosing());
    ASSERT_EQ(closings(s), 1);
    const SqlRow row = s.t.db().queryFirst("SELECT * FROM cashier_closures");
    EXPECT_EQ(row["expected_cash"], 355.0);
    EXPECT_EQ(row["cash_difference"], -10.0);
    EXPECT_EQ(row["cashier_name"], "سارة");
    EXPECT_EQ(c->closedId, row["id"].get<qint64>());
    ASSERT_GE(s.window.calls.size(), 2u);
    EXPECT_EQ(s.window.calls[s.window.calls.size() - 2].what, "back");
    const auto &shown = s.window.calls.back();
    EXPECT_EQ(shown.route, "/localCashierClosureReport");
    EXPECT_EQ(shown.arguments.value("closure_id").toLongLong(), c->closedId);
    EXPECT_DOUBLE_EQ(shown.arguments.value("closure_data").toMap().value("expected_cash").toDouble(), 355);
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("628"));

    // The screen never closes the same shift again, however the button is pressed.
    coro::wait(c->requestClosing());
    coro::wait(c->closeCashierAccount());
    EXPECT_EQ(closings(s), 1);
}

// A closing whose read-back fails still stands; the cashier lands on the closings history,
// where it can be printed, and is never offered a second closing.
TEST(CashierClosureController, AReadBackFailureLeavesTheClosingWrittenOnce)
{
    ClosureShop s;
    s.sale("cash", "cash_payment", 20, ClosureShop::at(9));
    auto *c = Registry::instance().putNew<LocalCashierClosureControllerImp>();
    coro::wait(c->getCashierSummary());
    c->actualCashController->setText("20");
    s.t.db().execute("CREATE TRIGGER gone AFTER INSERT ON cashier_closures BEGIN "
                     "UPDATE cashier_closures SET id = id + 1000 WHERE id = NEW.id; END");
    coro::wait(c->closeCashierAccount());
    EXPECT_EQ(closings(s), 1);
    EXPECT_GT(c->closedId, 0);
    ASSERT_FALSE(s.window.calls.empty());
    EXPECT_EQ(s.window.calls.back().what, "replace");
    EXPECT_EQ(s.window.calls.back().route, "/localClosuresHistoryView");
    coro::wait(c->closeCashierAccount());
    EXPECT_EQ(closings(s), 1);
}

TEST(CashierClosureController, FieldChecksAndMissingUser)
{
    struct Case {
        const char *text;
        const char *opening;   // message key, "" for none
        const char *actual;
    } cases[] = {{"", "631", "633"},  {"12,5", "", ""},      {"abc", "632", "632"}, {"-5", "632", "632"},
                 {"1e3", "632", "632"}, {"inf", "632", "632"}, {"nan", "632", "632"}, {"12.50", "", ""},
                 {"1,500", "", ""},    {" ١٢٫٥ ", "", ""}};
    ClosureShop s;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        const QString text = QString::fromUtf8(k.text);
        EXPECT_EQ(LocalCashierClosureControllerImp::validateOpeningBalance(text), *k.opening ? trKey(k.opening) : QString());
        EXPECT_EQ(LocalCashierClosureControllerImp::validateActualCash(text), *k.actual ? trKey(k.actual) : QString());
    }
    EXPECT_EQ(LocalCashierClosureControllerImp::validateCashierName(""), trKey("630"));

    s.t.store().remove("id");
    auto *c = Registry::instance().putNew<LocalCashierClosureControllerImp>();
    coro::wait(c->getCashierSummary());
    EXPECT_FALSE(c->isSummaryLoaded);
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("624"));
    // Without a loaded summary nothing is closed.
    c->cashierNameController->setText("x");
    c->openingBalanceController->setText("0");
    c->actualCashController->setText("0");
    coro::wait(c->closeCashierAccount());
    EXPECT_EQ(s.lastSnack()->message, trKey("627"));
    EXPECT_EQ(closings(s), 0);
}
