// A shop with more sales than the screen's first read: the newest show at once, the
// older ones join the list from the database worker, once each and in order, and a
// filter chosen meanwhile holds for them too.
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "data/model/read_rules.h"
#include "platform/registry.h"
#include "support/coro_wait.h"
#include "support/first_read.h"
#include "support/sales_invoices_fixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr int kSales = 450;

std::vector<qint64> idsOf(const std::vector<SalesInvoiceModel> &invoices)
{
    std::vector<qint64> ids;
    for (const SalesInvoiceModel &invoice : invoices)
        ids.push_back(invoice.id.value_or(-1));
    return ids;
}

std::vector<qint64> newestFirst(qint64 from, qint64 to, int step = 1)
{
    std::vector<qint64> ids;
    for (qint64 id = to; id >= from; id -= step)
        ids.push_back(id);
    return ids;
}

struct ManySales : SavedSales {
    ManySales()
    {
        Transaction batch(t.db());
        // Every third sale on credit.
        for (int i = 0; i < kSales; ++i)
            addInvoice(hoursAgo(kSales - i), i % 3 == 2 ? "deferred" : "cash");
        batch.commit();
    }
};

} // namespace

TEST(SalesInvoicesPaging, TheNewestShowAtOnceAndTheOlderFollowOnceEach)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    // As soon as the first read is in: the newest invoice is on the card, the list has begun.
    std::optional<qint64> firstCard;
    std::size_t firstListed = 0;
    QObject::connect(c, &Controller::updated, c, [&] {
        if (!firstCard && c->statusRequest() != StatusRequest::loading) {
            firstCard = c->currentInvoice() ? c->currentInvoice()->id.value_or(-1) : -1;
            firstListed = c->allInvoices().size();
        }
    });
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(firstCard, kSales);
    EXPECT_LT(firstListed, std::size_t(kSales));

    // A reload before the first load has finished: the first one's late pages are
    // dropped, so no invoice is listed twice.
    coro::wait(c->getData());
    EXPECT_EQ(idsOf(c->allInvoices()), newestFirst(1, kSales));
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(1, kSales));
    c->setPaymentMethod(QStringLiteral("deferred"));
    coro::wait(c->applyFilters());
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(3, kSales, 3));
}

TEST(SalesInvoicesPaging, AFilterChosenWhileTheListLoadsHoldsForTheLaterPages)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    c->setPaymentMethod(QStringLiteral("deferred"));
    coro::wait(c->applyFilters());
    QTest::qWaitFor([c] { return c->allInvoices().size() == std::size_t(kSales); }, 5000);
    EXPECT_EQ(c->allInvoices().size(), std::size_t(kSales));
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(3, kSales, 3));

    // A number searched while nothing is loading is found among the older ones too.
    coro::wait(c->filterByInvoiceNumber(QStringLiteral("7")));
    EXPECT_EQ(idsOf(c->filteredInvoices()), std::vector<qint64>{7});
}

TEST(SalesInvoicesPaging, ADateFilterOverTheLaterPagesKeepsTheSameInvoices)
{
    ManySales s;
    // Among the older pages: one sale without a date and one whose date cannot be read.
    s.t.db().execute("UPDATE sales_invoices SET created_at = NULL WHERE id = 20");
    s.t.db().execute("UPDATE sales_invoices SET created_at = 'soon' WHERE id = 21");
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    // The older page waits on the database until the filter is set: it joins a filtered list.
    std::unique_lock<std::recursive_mutex> hold;
    QObject::connect(c, &Controller::updated, c, [&] {
        if (!hold.owns_lock() && c->statusRequest() != StatusRequest::loading)
            hold = std::unique_lock(s.t.db().mutex());
    });
    ASSERT_TRUE(first_read::wait(*c));
    const QDateTime from(s.hoursAgo(440).date(), QTime(0, 0));
    const QDateTime to(s.hoursAgo(240).date(), QTime(0, 0));
    c->setFromDate(from);
    c->setToDate(to);
    coro::wait(c->applyFilters());
    EXPECT_LT(c->allInvoices().size(), std::size_t(kSales));
    QObject::disconnect(c, &Controller::updated, c, nullptr);
    hold.unlock();
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->allInvoices().size() == std::size_t(kSales); }, 5000));

    // The sales screen keeps the From day's first instant out and takes the whole To day.
    std::vector<qint64> want;
    for (const SalesInvoiceModel &invoice : c->allInvoices()) {
        const OptDateTime at = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        if (at && *at > from && *at < to.addDays(1))
            want.push_back(invoice.id.value_or(-1));
    }
    ASSERT_GT(want.size(), 150u);
    EXPECT_EQ(idsOf(c->filteredInvoices()), want);
    // The same filter again once every page is in.
    coro::wait(c->applyFilters());
    EXPECT_EQ(idsOf(c->filteredInvoices()), want);
}

TEST(SalesInvoicesPaging, AClosedScreenTakesNoLateAnswer)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_LT(c->allInvoices().size(), std::size_t(kSales));
    Registry::instance().remove<LocalSalesInvoiceViewControllerImp>();
    // The pending page arrives for a controller that is gone: nothing happens.
    QTest::qWait(300);
    EXPECT_FALSE(Registry::instance().has<LocalSalesInvoiceViewControllerImp>());
}
