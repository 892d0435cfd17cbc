/*
 * Drives the purchase screen's controller against a stored purchase and checks that card,
 * database, stock and supplier balance stay in step. The edit tests start from one credit purchase
 * of tea and sugar, change its lines through the controller and compare the results with amounts
 * worked out by hand. Refused edits are checked from the other side: an error message appears,
 * while amounts and logged stock movements stay as they were. The remaining tests fill the list
 * themselves, create the controller afterwards and wait for its first read before they filter or
 * step through it.
 */
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/class/operation_error.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/purchase_invoices_fixture.h"
#include "support/first_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The card's amounts and the stored ones side by side.
void expectAmounts(TeaAndSugarPurchase &p, double total, double tax, double discount, double net)
{
    // A failed ASSERT leaves this helper only; the calling test carries on. Below, value_or(-1)
    // turns a missing amount into a mismatch, as no caller expects -1.
    ASSERT_TRUE(p.c->currentInvoice());
    const PurchaseInvoiceModel &shown = *p.c->currentInvoice();
    EXPECT_NEAR(shown.totalAmount.value_or(-1), total, 1e-9);
    EXPECT_NEAR(shown.taxAmount.value_or(-1), tax, 1e-9);
    EXPECT_NEAR(shown.discountAmount.value_or(-1), discount, 1e-9);
    EXPECT_NEAR(shown.finalAmount.value_or(-1), net, 1e-9);
    EXPECT_NEAR(p.stored("total_amount"), total, 1e-9);
    EXPECT_NEAR(p.stored("tax_amount"), tax, 1e-9);
    EXPECT_NEAR(p.stored("discount_amount"), discount, 1e-9);
    EXPECT_NEAR(p.stored("final_amount"), net, 1e-9);
}

// An empty result means that nothing was thrown; otherwise it is the text of what(), including the
// "Exception: " prefix that the messages on screen lack.
QString raised(const std::function<void()> &change)
{
    try {
        change();
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

TEST(PurchaseInvoicesScreen, ALineChangeInsideTheDayMovesStockUnitAndSupplierTogether)
{
    // 59.0 keeps the division in floating point; 59 / 60 in integers would be 0 and make the
    // purchase just 23 hours old.
    TeaAndSugarPurchase p(23 + 59.0 / 60);   // saved 23 h 59 min ago
    ASSERT_TRUE(p.c->currentInvoice());
    EXPECT_FALSE(p.c->editLocked());
    ASSERT_EQ(p.c->currentInvoice()->details.size(), 2u);

    // 10 cartons down to 6: lines 30 + 10 = 40, tax 6, discount 4.6, net 41.4.
    coro::wait(p.c->updateInvoiceDetail(p.teaLine, 6, 5));
    // Stored, and said so.
    ASSERT_EQ(p.dialogs.snacks.size(), 1u);
    EXPECT_EQ(p.dialogs.snacks[0].message, trKey("706"));
    expectAmounts(p, 40, 6, 4.6, 41.4);
    EXPECT_DOUBLE_EQ(p.teaStock(), 6);
    EXPECT_EQ(p.t.unitQuantity(p.carton), 6);
    EXPECT_NEAR(p.balance(), 41.4, 1e-9);   // the credit follows the net
    // The list row and the card show the same purchase, so an edit has to update both.
    EXPECT_EQ(p.c->filteredInvoices().front().finalAmount, p.c->currentInvoice()->finalAmount);

    // The same quantity and cost again: no movement, nothing moves.
    const qint64 logged = p.movements();
    coro::wait(p.c->updateInvoiceDetail(p.teaLine, 6, 5));
    EXPECT_EQ(p.movements(), logged);
    expectAmounts(p, 40, 6, 4.6, 41.4);
    EXPECT_NEAR(p.balance(), 41.4, 1e-9);

    // Deleting the sugar line takes its 4 bags out of stock.
    coro::wait(p.c->deleteInvoiceDetail(p.sugarLine));
    // The rates apply again to what is left: 6 × 5 = 30, tax 15 % = 4.5, discount 10 % of 34.5 =
    // 3.45, net 31.05.
    expectAmounts(p, 30, 4.5, 3.45, 31.05);
    EXPECT_DOUBLE_EQ(p.t.stockQuantity(p.sugar, "default"), 0);
    EXPECT_NEAR(p.balance(), 31.05, 1e-9);
    EXPECT_EQ(p.c->currentInvoice()->details.size(), 1u);

    // The only line left stays.
    p.dialogs.snacks.clear();
    coro::wait(p.c->deleteInvoiceDetail(p.teaLine));
    ASSERT_EQ(p.dialogs.snacks.size(), 1u);
    EXPECT_EQ(p.dialogs.snacks[0].message, trKey("266"));   // the refusal, without its class name
    EXPECT_EQ(p.c->currentInvoice()->details.size(), 1u);

    // Adding a line reloads the invoice and says so.
    p.dialogs.snacks.clear();
    // Quantity and price arrive as typed text. 2 × 3 = 6 brings the lines to 36, tax 5.4, discount
    // 10 % of 41.4 = 4.14, net 37.26.
    coro::wait(p.c->addLineFromDialog(Json{{"items_id", p.sugar}, {"items_name", "سكر"}, {"quantity", "2"},
                                           {"unit_price", "3"}, {"unit", nullptr}}));
    ASSERT_EQ(p.dialogs.snacks.size(), 1u);
    EXPECT_EQ(p.dialogs.snacks[0].title, trKey("24"));
    expectAmounts(p, 36, 5.4, 4.14, 37.26);
    EXPECT_DOUBLE_EQ(p.t.stockQuantity(p.sugar, "default"), 2);
    EXPECT_NEAR(p.balance(), 37.26, 1e-9);
}

TEST(PurchaseInvoicesScreen, AtTwentyFourHoursTheLinesAreClosed)
{
    {
        // Exactly 24 hours already counts as closed, so the bound itself belongs to the locked
        // side. The block ends this purchase's life before the second one is set up.
        TeaAndSugarPurchase p(24);
        ASSERT_TRUE(p.c->currentInvoice());
        EXPECT_TRUE(p.c->editLocked());
        const qint64 logged = p.movements();
        coro::wait(p.c->updateInvoiceDetail(p.teaLine, 6, 5));
        coro::wait(p.c->deleteInvoiceDetail(p.sugarLine));
        coro::wait(p.c->addLineFromDialog(Json{{"items_id", p.sugar}, {"items_name", "سكر"}, {"quantity", "1"},
                                               {"unit_price", "1"}, {"unit", nullptr}}));
        // The purchase as first saved: 10 × 5 + 4 × 2.5 = 60, tax 9, discount 10 % of 69 = 6.9,
        // net 62.1.
        expectAmounts(p, 60, 9, 6.9, 62.1);
        EXPECT_EQ(p.movements(), logged);
        EXPECT_EQ(p.c->currentInvoice()->details.size(), 2u);
    }

    // Opened just before the mark and changed just after it: the data source says no.
    TeaAndSugarPurchase q(23.99);
    EXPECT_FALSE(q.c->editLocked());
    q.clock.set(q.clock.now().addSecs(60));
    coro::wait(q.c->updateInvoiceDetail(q.teaLine, 6, 5));
    ASSERT_EQ(q.dialogs.snacks.size(), 1u);
    EXPECT_EQ(q.dialogs.snacks[0].message, trKey("244"));
    expectAmounts(q, 60, 9, 6.9, 62.1);
}

TEST(PurchaseInvoicesScreen, NoLineOfNothingOrAtNoCost)
{
    struct Case {
        const char *what;
        double quantity;
        double cost;
    };
    // NaN needs a case of its own, because every ordering comparison with it is false: a check
    // such as quantity <= 0 would let it through.
    const Case cases[] = {{"no quantity", 0, 5},      {"a negative quantity", -3, 5}, {"part of a carton", 2.5, 5},
                          {"free goods", 6, 0},       {"a negative cost", 6, -1},     {"not a number", std::nan(""), 5}};
    TeaAndSugarPurchase p;
    const qint64 logged = p.movements();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        p.dialogs.snacks.clear();
        coro::wait(p.c->updateInvoiceDetail(p.teaLine, c.quantity, c.cost));
        ASSERT_EQ(p.dialogs.snacks.size(), 1u);
        EXPECT_EQ(p.dialogs.snacks[0].message, trKey("106"));
        // The data source refuses them by itself too, for any caller.
        EXPECT_EQ(raised([&] { p.c->purchasesInvoiceData().updateInvoiceDetail(p.teaLine, c.quantity, c.cost); }),
                  "Exception: " + trKey("106"));
        EXPECT_EQ(raised([&] {
                      p.c->purchasesInvoiceData().addInvoiceDetail(Json{{"invoice_id", p.invoice},
                                                                        {"product_id", QString::number(p.sugar).toStdString()},
                                                                        {"quantity", c.quantity},
                                                                        {"unit_price", c.cost}});
                  }),
                  "Exception: " + trKey("106"));
    }
    // Typed texts of the add-line dialog that are no number give no line either.
    p.dialogs.snacks.clear();
    coro::wait(p.c->addLineFromDialog(Json{{"items_id", p.sugar}, {"items_name", "سكر"}, {"quantity", "abc"},
                                           {"unit_price", "3"}, {"unit", nullptr}}));
    ASSERT_EQ(p.dialogs.snacks.size(), 1u);
    EXPECT_EQ(p.dialogs.snacks[0].message, trKey("106"));
    // Six cases by three routes and the typed text make 19 refused changes, and together they must
    // leave no stock movement behind.
    EXPECT_EQ(p.movements(), logged);
    expectAmounts(p, 60, 9, 6.9, 62.1);
    EXPECT_NEAR(p.balance(), 62.1, 1e-9);
}

TEST(PurchaseInvoicesScreen, AnInvoiceWithAReturnKeepsItsLines)
{
    TeaAndSugarPurchase p;
    // The flag is set by SQL after the fixture has loaded its card, with no reload in between, so
    // the edits must be refused on the stored state. Three messages below mean that update, delete
    // and add were each turned down.
    p.t.db().execute("UPDATE purchases_invoices SET has_returns = 1 WHERE id = ?", {p.invoice});
    const qint64 logged = p.movements();
    coro::wait(p.c->updateInvoiceDetail(p.teaLine, 6, 5));
    coro::wait(p.c->deleteInvoiceDetail(p.sugarLine));
    coro::wait(p.c->addLineFromDialog(Json{{"items_id", p.sugar}, {"items_name", "سكر"}, {"quantity", "1"},
                                           {"unit_price", "1"}, {"unit", nullptr}}));
    ASSERT_EQ(p.dialogs.snacks.size(), 3u);
    for (const auto &snack : p.dialogs.snacks) {
        EXPECT_EQ(snack.background, CustomDefaultDialogs::kError);
        EXPECT_TRUE(snack.message.contains(trKey("purchase_lines_returned"))) << snack.message;
    }
    EXPECT_EQ(p.movements(), logged);
    EXPECT_DOUBLE_EQ(p.teaStock(), 10);
    EXPECT_EQ(p.c->currentInvoice()->details.size(), 2u);
    expectAmounts(p, 60, 9, 6.9, 62.1);
}

TEST(PurchaseInvoicesScreen, ANetRoundedDownAtTheCartStaysRoundedDown)
{
    // Saved with "Change Discount": 62.1 stored as 62, the discount 7.
    TeaAndSugarPurchase p(2, true);
    expectAmounts(p, 60, 9, 7, 62);

    // Touching nothing changes nothing.
    coro::wait(p.c->updateInvoiceDetail(p.teaLine, 10, 5));
    // An unchanged line must not bring back the unrounded 62.1: the stored net and the supplier's
    // balance both stay at 62.
    expectAmounts(p, 60, 9, 7, 62);
    EXPECT_NEAR(p.balance(), 62, 1e-9);

    // One carton fewer: 55 + 8.25 − 6.325 = 56.925, stored 56 as the cart would.
    coro::wait(p.c->updateInvoiceDetail(p.teaLine, 9, 5));
    // The 0.925 cut from the net moves into the discount, 6.325 + 0.925 = 7.25, so the amounts
    // still add up: 55 + 8.25 − 7.25 = 56.
    expectAmounts(p, 55, 8.25, 7.25, 56);
    EXPECT_NEAR(p.balance(), 56, 1e-9);
}

TEST(PurchaseInvoicesScreen, FiltersTakeTheWholeFromDayAndStepFromOldestToNewest)
{
    SavedPurchases s;
    const qint64 supplier = s.t.addSupplier("مورد");
    const qint64 atMidnight = s.addInvoice(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "deferred", supplier);
    const qint64 lateOnLastDay = s.addInvoice(QDateTime(QDate(2024, 5, 31), QTime(23, 59)), "deferred", supplier);
    s.addInvoice(QDateTime(QDate(2024, 6, 1), QTime(0, 0)), "deferred", supplier);
    s.addInvoice(QDateTime(QDate(2024, 5, 15), QTime(9, 0)), "cash");
    auto *c = Registry::instance().putNew<LocalPurchasesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    ASSERT_EQ(c->filteredInvoices().size(), 4u);

    c->setPaymentMethod(QStringLiteral("deferred"));
    c->setFromDate(QDate(2024, 5, 1).startOfDay());
    // The end is given as the start of 31 May, yet the purchase at 23:59 that day must be in and
    // the one a minute later out: the filter covers the whole last day.
    c->setToDate(QDate(2024, 5, 31).startOfDay());
    coro::wait(c->applyFilters());
    ASSERT_EQ(c->filteredInvoices().size(), 2u);
    // The list runs from newest to oldest, so stepping to the first invoice below goes to the last
    // index, not to 0.
    EXPECT_EQ(c->filteredInvoices()[0].id, lateOnLastDay);
    EXPECT_EQ(c->filteredInvoices()[1].id, atMidnight);

    // First is the oldest, last the newest.
    coro::wait(c->toFirstInvoice());
    EXPECT_EQ(c->currentInvoice()->id, atMidnight);
    coro::wait(c->previousInvoice());   // nothing older
    EXPECT_EQ(c->currentInvoice()->id, atMidnight);
    coro::wait(c->toLastInvoice());
    EXPECT_EQ(c->currentInvoice()->id, lateOnLastDay);

    // The supplier filter is the whole name.
    c->setPaymentMethod(std::nullopt);
    // Just the beginning of the stored name. The date range still applies, but both of this
    // supplier's May purchases lie within it, so the empty result comes from the name.
    c->setPartyName(QStringLiteral("مور"));
    coro::wait(c->applyFilters());
    EXPECT_TRUE(c->filteredInvoices().empty());
    EXPECT_FALSE(c->currentInvoice());
}

// More purchases than the first read: only that page is held, and the supplier and
// payment filters, the number search and the oldest cover the whole file.
TEST(PurchaseInvoicesController, AListLongerThanItsFirstPageIsReadAsAskedFor)
{
    SavedPurchases p;
    const qint64 ali = p.t.addSupplier(QStringLiteral("Ali"));
    {
        // i = 1 is 299 hours old and i = 260 is 40, so a higher i means a newer purchase. The
        // commit comes before the controller is created, so its first read finds the full batch.
        Transaction batch(p.t.db());
        // Every fifth purchase on credit from Ali.
        for (int i = 1; i <= 260; ++i)
            p.addInvoice(p.hoursAgo(300 - i), i % 5 == 0 ? "deferred" : "cash", i % 5 == 0 ? ali : 0);
        batch.commit();
    }
    auto *c = Registry::instance().putNew<LocalPurchasesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(c->filteredCount(), 260);
    EXPECT_EQ(c->filteredInvoices().size(), 200u);
    coro::wait(c->toFirstInvoice());
    // The oldest purchase lies beyond the 200 rows held, so the test waits for its card before
    // looking at it. Its index is 260 − 1 = 259, counted over the whole result and not over the
    // rows in memory.
    ASSERT_TRUE(first_read::waitCard(*c));
    ASSERT_TRUE(c->currentInvoice());
    EXPECT_EQ(c->currentInvoice()->id, 1);
    EXPECT_EQ(c->currentIndex(), 259);

    c->setPartyName(QStringLiteral("Ali"));
    c->setPaymentMethod(QStringLiteral("deferred"));
    coro::wait(c->applyFilters());
    // 260 / 5 = 52 matches fit in one page, so the last row held really is the oldest match,
    // number 5.
    EXPECT_EQ(c->filteredCount(), 52);
    EXPECT_EQ(c->filteredInvoices().back().id, 5);
    EXPECT_EQ(c->currentInvoice()->id, 260);

    // Purchase 3 was paid in cash and has no supplier, since 3 is no multiple of 5. It is found
    // although the Ali and credit filters were never cleared, so the number search does not
    // combine with them.
    coro::wait(c->filterByInvoiceNumber(QStringLiteral("3")));
    ASSERT_EQ(c->filteredCount(), 1);
    EXPECT_EQ(c->currentInvoice()->id, 3);
}
