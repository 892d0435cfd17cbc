// A shop with more sales than the screen's first read: the newest show at once, older
// pages are read only as they are asked for, and the filters and the number search cover
// the whole file.
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/model/read_rules.h"
#include "platform/registry.h"
#include "support/quiet.h"
#include "support/coro_wait.h"
#include "support/first_read.h"
#include "support/sales_invoices_fixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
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

TEST(SalesInvoicesPaging, TheNewestPageShowsAtOnceAndOlderPagesComeAsAskedFor)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    // The newest invoice on the card, the list counted whole, only its first page read.
    ASSERT_TRUE(c->currentInvoice());
    EXPECT_EQ(c->currentInvoice()->id, kSales);
    EXPECT_EQ(c->filteredCount(), kSales);
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(kSales - 199, kSales));
    EXPECT_TRUE(c->allInvoices().empty());

    // A reload reads the same first page again, nothing twice.
    coro::wait(c->getData());
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(kSales - 199, kSales));

    // The oldest is read alone; a step from it reads its newer neighbour.
    coro::wait(c->toFirstInvoice());
    ASSERT_TRUE(first_read::waitCard(*c));
    EXPECT_EQ(c->currentIndex(), kSales - 1);
    EXPECT_EQ(c->currentInvoice()->id, 1);
    EXPECT_EQ(c->filteredInvoices().size(), 200u);
    coro::wait(c->nextInvoice());
    ASSERT_TRUE(first_read::waitCard(*c));
    EXPECT_EQ(c->currentIndex(), kSales - 2);
    EXPECT_EQ(c->currentInvoice()->id, 2);

    // Stepping down from the newest past the page read brings the next page, in order.
    coro::wait(c->toLastInvoice());
    for (int i = 0; i < 200; ++i)
        coro::wait(c->previousInvoice());
    ASSERT_TRUE(first_read::waitCard(*c));
    EXPECT_EQ(c->currentIndex(), 200);
    EXPECT_EQ(c->currentInvoice()->id, kSales - 200);
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(kSales - 399, kSales));

    // The payment filter covers the whole file.
    c->setPaymentMethod(QStringLiteral("deferred"));
    coro::wait(c->applyFilters());
    EXPECT_EQ(c->filteredCount(), kSales / 3);
    EXPECT_EQ(idsOf(c->filteredInvoices()), newestFirst(3, kSales, 3));
}

TEST(SalesInvoicesPaging, AFilterAndANumberCoverTheWholeFile)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    c->setPaymentMethod(QStringLiteral("cash"));
    coro::wait(c->applyFilters());
    EXPECT_EQ(c->filteredCount(), kSales - kSales / 3);
    EXPECT_EQ(c->filteredInvoices().size(), 200u);
    std::vector<qint64> cash;
    for (qint64 id = kSales; id >= 1; --id)
        if (id % 3 != 0)
            cash.push_back(id);
    EXPECT_EQ(idsOf(coro::wait(c->wholeFilteredList())), cash);
    // "Show More" past the rows read brings the next page.
    for (int i = 0; i < 40; ++i)
        coro::wait(c->showMore());
    EXPECT_EQ(c->shownRows(), 210);
    EXPECT_EQ(c->listRow(209).id, cash[209]);

    // A number older than any page read is found; only its plain writing finds it.
    coro::wait(c->filterByInvoiceNumber(QStringLiteral("7")));
    EXPECT_EQ(idsOf(c->filteredInvoices()), std::vector<qint64>{7});
    EXPECT_EQ(c->filteredCount(), 1);
    coro::wait(c->filterByInvoiceNumber(QStringLiteral("07")));
    EXPECT_EQ(c->filteredCount(), 0);
    EXPECT_FALSE(c->currentInvoice());
}

TEST(SalesInvoicesPaging, ADateFilterOverTheWholeFileKeepsTheSameInvoices)
{
    ManySales s;
    // One sale without a date and one whose date cannot be read.
    s.t.db().execute("UPDATE sales_invoices SET created_at = NULL WHERE id = 20");
    s.t.db().execute("UPDATE sales_invoices SET created_at = 'soon' WHERE id = 21");
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    const QDateTime from(s.hoursAgo(440).date(), QTime(0, 0));
    const QDateTime to(s.hoursAgo(240).date(), QTime(0, 0));
    // Two written on an earlier day that read as the From day: with a zone, and past 24 hours.
    s.t.db().execute("UPDATE sales_invoices SET created_at = ? WHERE id = 22",
                     {from.date().addDays(-1).toString(Qt::ISODate) + QStringLiteral("T23:30:00-05:00")});
    s.t.db().execute("UPDATE sales_invoices SET created_at = ? WHERE id = 23",
                     {from.date().addDays(-2).toString(Qt::ISODate) + QStringLiteral("T70:00:00")});
    c->setFromDate(from);
    c->setToDate(to);
    coro::wait(c->applyFilters());

    // The sales screen keeps the From day's first instant out and takes the whole To day.
    std::vector<qint64> want;
    for (const SalesInvoiceModel &invoice :
         field::recordsOf<SalesInvoiceModel>(LocalSalesInvoiceData().getAllInvoices().value("data", Json::array()), "data")) {
        const OptDateTime at = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        if (at && *at > from && *at < to.addDays(1))
            want.push_back(invoice.id.value_or(-1));
    }
    ASSERT_GT(want.size(), 150u);
    EXPECT_NE(std::find(want.begin(), want.end(), 23), want.end());
    EXPECT_EQ(c->filteredCount(), int(want.size()));
    EXPECT_EQ(idsOf(coro::wait(c->wholeFilteredList())), want);
    ASSERT_TRUE(c->currentInvoice());
    EXPECT_EQ(c->currentInvoice()->id, want.front());
}

TEST(SalesInvoicesPaging, AClosedScreenTakesNoLateAnswer)
{
    ManySales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_LT(c->allInvoices().size(), std::size_t(kSales));
    Registry::instance().remove<LocalSalesInvoiceViewControllerImp>();
    // The pending page arrives for a controller that is gone: nothing happens.
    ASSERT_TRUE(station_test::quiet());
    EXPECT_FALSE(Registry::instance().has<LocalSalesInvoiceViewControllerImp>());
}

// A long walk down the list by steps reads pages only while few are held; past them each
// step reads its one neighbour from the file, and the card shows the right invoice both ways.
TEST(SalesInvoicesPaging, ALongWalkByStepsHoldsABoundedNumberOfRows)
{
    SavedSales s;
    constexpr int kMany = 1750;
    {
        Transaction batch(s.t.db());
        for (int i = 0; i < kMany; ++i)
            s.addInvoice(s.hoursAgo(kMany - i), "cash");
        batch.commit();
    }
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    constexpr int kSteps = 1700;
    for (int i = 0; i < kSteps; ++i) {
        coro::wait(c->previousInvoice());
        ASSERT_TRUE(first_read::waitCard(*c));
    }
    EXPECT_EQ(c->currentIndex(), kSteps);
    EXPECT_EQ(c->currentInvoice()->id, kMany - kSteps);
    EXPECT_LE(c->filteredInvoices().size(), 1600u);
    coro::wait(c->nextInvoice());
    ASSERT_TRUE(first_read::waitCard(*c));
    EXPECT_EQ(c->currentIndex(), kSteps - 1);
    EXPECT_EQ(c->currentInvoice()->id, kMany - kSteps + 1);
    EXPECT_EQ(c->filteredCount(), kMany);
}
