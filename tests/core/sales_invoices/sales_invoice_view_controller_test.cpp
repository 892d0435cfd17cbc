/*
 * Builds small shops in a database and checks which invoices the controller lists and which one it
 * puts on the card. The sales are stored first, then the controller is created and its first read
 * awaited; after that a test applies filters, searches a number or steps. The list runs newest
 * first and the current index points into it, while the card follows once the invoice is read.
 * Reads run on a worker, which the last tests hold busy to see the state between a request and its
 * answer.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/services/sqlite_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/quiet.h"
#include "support/sales_invoices_fixture.h"
#include "support/coro_wait.h"
#include "support/first_read.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qint64> idsOf(const std::vector<SalesInvoiceModel> &invoices)
{
    std::vector<qint64> ids;
    for (const SalesInvoiceModel &invoice : invoices)
        ids.push_back(invoice.id.value_or(-1));
    return ids;
}

// Gives -1 when no invoice is on the card, the value the tests expect after a filter or search
// without a match.
qint64 shownId(const LocalSalesInvoiceViewControllerImp &c)
{
    return c.currentInvoice() ? c.currentInvoice()->id.value_or(-1) : -1;
}

// Five invoices over three days: 1 and 2 on 18 May, 3 just after midnight on 19 May, 4 and 5 on 20 May.
struct FiveSales : SavedSales {
    qint64 ali = 0, sara = 0;
    // Filled oldest first, so the ids rise from 1 to 5 with the dates and newest first reads 5, 4,
    // 3, 2, 1.
    std::vector<qint64> ids;
    LocalSalesInvoiceViewControllerImp *c = nullptr;

    FiveSales()
    {
        ali = t.addCustomer("Ali Hassan");
        sara = t.addCustomer("Sara");
        const qint64 tea = t.addItem(category, "شاي", "Tea");
        const QDate day(2024, 5, 18);
        ids.push_back(addInvoice(QDateTime(day, QTime(9, 0)), "cash", ali));
        // 23:30 here and 00:05 in the next sale lie on either side of midnight, so a day filter
        // that cuts at the wrong hour takes or loses one of them.
        ids.push_back(addInvoice(QDateTime(day, QTime(23, 30)), "deferred", sara));
        ids.push_back(addInvoice(QDateTime(day.addDays(1), QTime(0, 5)), "cash"));
        ids.push_back(addInvoice(QDateTime(day.addDays(2), QTime(8, 0)), "deferred", ali));
        ids.push_back(addInvoice(QDateTime(day.addDays(2), QTime(11, 0)), "cash", sara));
        for (qint64 id : ids)
            addLine(id, tea, "شاي", 2, 50);
        c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
        EXPECT_TRUE(first_read::wait(*c));
    }

    void filter() { coro::wait(c->applyFilters()); }
};

} // namespace

TEST(SalesInvoicesController, AnEmptyShopShowsNothingAndGoesNowhere)
{
    SavedSales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(c->statusRequest(), StatusRequest::success);
    EXPECT_FALSE(c->currentInvoice());
    coro::wait(c->nextInvoice());
    coro::wait(c->previousInvoice());
    coro::wait(c->toFirstInvoice());
    coro::wait(c->filterByInvoiceNumber(QString()));
    EXPECT_EQ(c->currentIndex(), 0);
    EXPECT_TRUE(c->filteredInvoices().empty());
    EXPECT_FALSE(c->currentInvoice());
}

TEST(SalesInvoicesController, LoadsNewestFirstWithTheLinesOfTheShownInvoice)
{
    FiveSales s;
    EXPECT_EQ(s.c->statusRequest(), StatusRequest::success);
    EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{5, 4, 3, 2, 1}));
    ASSERT_TRUE(s.c->currentInvoice());
    EXPECT_EQ(shownId(*s.c), 5);
    ASSERT_EQ(s.c->currentInvoice()->details.size(), 1u);
    EXPECT_EQ(s.c->currentInvoice()->customerName, QString("Sara"));
    // The loaded record replaces its own entry only: the others stay headers.
    EXPECT_EQ(s.c->filteredInvoices().front().details.size(), 1u);
    EXPECT_TRUE(s.c->filteredInvoices().back().details.empty());
}

// Index 0 is the newest sale, so next moves towards 0 and previous away from it. toFirstInvoice
// means the oldest sale, index 4 of five, and toLastInvoice the newest.
TEST(SalesInvoicesController, SteppingStopsAtBothEnds)
{
    FiveSales s;
    coro::wait(s.c->nextInvoice());   // already the newest
    EXPECT_EQ(shownId(*s.c), 5);
    coro::wait(s.c->previousInvoice());
    EXPECT_EQ(shownId(*s.c), 4);
    coro::wait(s.c->toFirstInvoice());
    EXPECT_EQ(shownId(*s.c), 1);
    EXPECT_EQ(s.c->currentIndex(), 4);
    coro::wait(s.c->previousInvoice());   // already the oldest
    EXPECT_EQ(shownId(*s.c), 1);
    coro::wait(s.c->nextInvoice());
    EXPECT_EQ(shownId(*s.c), 2);
    coro::wait(s.c->toLastInvoice());
    EXPECT_EQ(shownId(*s.c), 5);
}

// Age counts in full hours: 23 h 59 min is still 23 and stays open, 24 locks. A date 30 hours
// ahead stays open too. Text that cannot be read as a date, or none at all, locks, so an invoice
// of unknown age cannot be edited.
TEST(SalesInvoicesController, TheEditLockStartsAtTwentyFourWholeHours)
{
    SavedSales s;
    struct Case {
        const char *name;
        QString createdAt;
        bool locked;
    };
    const Case cases[] = {
        {"23 h 59 min", localIsoTimestamp(s.hoursAgo(23 + 59.0 / 60)), false},
        {"24 h", localIsoTimestamp(s.hoursAgo(24)), true},
        {"three days", localIsoTimestamp(s.hoursAgo(72)), true},
        {"in the future", localIsoTimestamp(s.hoursAgo(-30)), false},
        {"unreadable", QStringLiteral("yesterday"), true},
        {"missing", QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalSalesInvoiceViewControllerImp::isEditLocked(c.createdAt), c.locked) << c.name;

    const qint64 old = s.addInvoice(s.hoursAgo(24));
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(shownId(*c), old);
    EXPECT_TRUE(c->editLocked());
}

TEST(SalesInvoicesController, DateFiltersSelectWholeDays)
{
    FiveSales s;
    const QDateTime may18(QDate(2024, 5, 18).startOfDay());
    const QDateTime may19(QDate(2024, 5, 19).startOfDay());
    struct Case {
        const char *name;
        std::optional<QDateTime> from, to;
        std::vector<qint64> want;
    };
    // The To day counts up to its end: 19 May 00:00 still takes invoice 3 at 00:05 that day, and
    // 18 May takes invoice 2 at 23:30. A From day after the To day gives an empty list, not an
    // error.
    const Case cases[] = {
        {"one day", may19, may19, {3}},
        {"two days", may18, may19, {3, 2, 1}},
        {"only from", may19, std::nullopt, {5, 4, 3}},
        {"only to", std::nullopt, may18, {2, 1}},
        {"from after to", may19.addDays(1), may19, {}},
    };
    for (const Case &c : cases) {
        s.c->setFromDate(c.from);
        s.c->setToDate(c.to);
        s.filter();
        EXPECT_EQ(idsOf(s.c->filteredInvoices()), c.want) << c.name;
        EXPECT_TRUE(s.c->filtersActive());
        EXPECT_FALSE(s.c->isFiltering());
        EXPECT_EQ(shownId(*s.c), c.want.empty() ? -1 : c.want.front()) << c.name;
    }
}

TEST(SalesInvoicesController, CustomerAndPaymentFiltersMatchExactly)
{
    FiveSales s;
    struct Case {
        const char *name;
        QString customer;
        std::optional<QString> method;
        std::vector<qint64> want;
    };
    // Names match whole and with their capitals, so "Ali" misses "Ali Hassan". An empty name sets
    // no customer filter, and two filters must both hold: Sara has invoices 2 and 5, and cash
    // leaves 5.
    const Case cases[] = {
        {"whole name", "Ali Hassan", std::nullopt, {4, 1}},
        {"small letters", "ali hassan", std::nullopt, {}},
        {"first name only", "Ali", std::nullopt, {}},
        {"credit sales", "", QStringLiteral("deferred"), {4, 2}},
        {"both", "Sara", QStringLiteral("cash"), {5}},
    };
    for (const Case &c : cases) {
        s.c->setCustomerName(c.customer);
        s.c->setPaymentMethod(c.method);
        s.filter();
        EXPECT_EQ(idsOf(s.c->filteredInvoices()), c.want) << c.name;
    }
    // Clearing the filters one by one ends with every invoice, sorted, and no active filter.
    s.c->setCustomerName(QString());
    s.filter();
    s.c->setPaymentMethod(std::nullopt);
    s.filter();
    EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(s.c->filtersActive());
}

TEST(SalesInvoicesController, ClearAllKeepsTheListAndTheShownInvoice)
{
    FiveSales s;
    s.c->setPaymentMethod(QStringLiteral("deferred"));
    s.filter();
    coro::wait(s.c->previousInvoice());
    // Resets the filter values without running them, so the list stays at 4 and 2. The card stays
    // at 2, which the step before reached from 4 because steps move inside the filtered list.
    s.c->clearAllFilters();
    EXPECT_FALSE(s.c->filtersActive());
    EXPECT_FALSE(s.c->paymentMethod());
    EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{4, 2}));
    EXPECT_EQ(shownId(*s.c), 2);
}

TEST(SalesInvoicesController, NumberSearchIsExactAndAnEmptyTextBringsAllBack)
{
    FiveSales s;
    struct Case {
        QString text;
        std::vector<qint64> want;
    };
    // The typed text is compared as it stands, without trimming or number conversion, so neither a
    // leading zero nor a leading space finds invoice 3.
    const Case cases[] = {{"3", {3}}, {"03", {}}, {" 3", {}}, {"33", {}}};
    for (const Case &c : cases) {
        coro::wait(s.c->filterByInvoiceNumber(c.text));
        EXPECT_EQ(idsOf(s.c->filteredInvoices()), c.want) << c.text;
        EXPECT_EQ(shownId(*s.c), c.want.empty() ? -1 : c.want.front());
    }
    // Even with a filter set, the empty search lists every invoice in loaded order.
    s.c->setPaymentMethod(QStringLiteral("cash"));
    s.filter();
    // The search does not combine with the filters: cash left 5, 3 and 1, the empty text lists all
    // five, and the cash filter remains set without limiting them.
    coro::wait(s.c->filterByInvoiceNumber(QString()));
    EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(s.c->filtersActive());
}

TEST(SalesInvoicesController, DetailsOfARowClearsTheFiltersAndShowsThatInvoice)
{
    FiveSales s;
    s.c->setPaymentMethod(QStringLiteral("cash"));
    s.filter();
    // The argument names the invoice, not a row position: the cash list holds 5, 3 and 1, so there
    // is no position 3.
    coro::wait(s.c->showDetails(3));
    EXPECT_FALSE(s.c->filtersActive());
    EXPECT_EQ(s.c->invoiceSearchText(), QString("3"));
    EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{3}));
    EXPECT_EQ(shownId(*s.c), 3);
}

TEST(SalesInvoicesController, ShowMoreNeverPassesTheListedRows)
{
    SavedSales s;
    for (int i = 0; i < 12; ++i)
        s.addInvoice(s.hoursAgo(i + 1), "cash");
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(c->shownRows(), 10);
    // One call adds at most five rows; 10 + 5 = 15 is cut to the 12 listed.
    c->showMore();
    EXPECT_EQ(c->shownRows(), 12);
    for (int i = 0; i < 28; ++i)
        s.addInvoice(s.hoursAgo(i + 20), "cash");
    // The reload brings in the 28 new sales but keeps the number of rows already opened.
    coro::wait(c->getData());
    EXPECT_EQ(c->filteredInvoices().size(), 40u);
    EXPECT_EQ(c->shownRows(), 12);
}

TEST(SalesInvoicesController, TheAddButtonOpensTheSalesScreen)
{
    SavedSales s;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    QString opened;
    c->setNavigator([&](const QString &route) { opened = route; });
    c->goToAddInvoice();
    EXPECT_EQ(opened, QString("/localSalesInvoiceAdd"));
}

TEST(SalesInvoicesController, ABrokenDatabaseShowsTheFailureView)
{
    SavedSales s;
    // Dropped before the controller exists, so its very first read fails. The wait below still
    // returns true, since a failed read counts as finished.
    s.t.db().execute("DROP TABLE sales_invoices");
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    // A list that could not be read is a failed read, never a shop without invoices.
    EXPECT_EQ(c->statusRequest(), StatusRequest::serverFailure);
}

TEST(SalesInvoicesController, TheScreenOpensWhileTheDatabaseWorkerIsBusy)
{
    FiveSales s;
    // The fixture's own controller goes first, so that a new one starts its read with the worker
    // held. From here on the local c is used in place of s.c.
    Registry::instance().remove<LocalSalesInvoiceViewControllerImp>();
    first_read::BusyWorker busy;
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    // Nothing was read on the interface thread: the screen shows it is loading.
    EXPECT_EQ(c->statusRequest(), StatusRequest::loading);
    EXPECT_FALSE(c->currentInvoice());
    busy.release();
    ASSERT_TRUE(first_read::wait(*c));
    EXPECT_EQ(shownId(*c), 5);
    ASSERT_TRUE(c->currentInvoice());
    EXPECT_EQ(c->currentInvoice()->details.size(), 1u);
    EXPECT_EQ(idsOf(c->filteredInvoices()), (std::vector<qint64>{5, 4, 3, 2, 1}));
}

TEST(SalesInvoicesController, StepsReadOnTheWorkerAndOnlyTheLastAnswerIsShown)
{
    FiveSales s;
    // Invoice 5 is from May 2024 and still open, so its age is measured against a time near these
    // sales, not today's date.
    EXPECT_FALSE(s.c->editLocked());
    // Declared outside the block because the write cannot finish while the worker is held; waiting
    // for it inside would never return.
    std::optional<QCoro::Task<>> changing;
    {
        first_read::BusyWorker busy;
        // The tasks are not awaited: they start at once, move the index on to 2 and leave their
        // reads queued behind the held worker.
        s.c->previousInvoice();   // 4
        s.c->previousInvoice();   // 3
        // Nothing was read on the interface thread: the newest stays on the card meanwhile.
        EXPECT_TRUE(s.c->readingInvoice());
        EXPECT_EQ(shownId(*s.c), 5);
        EXPECT_EQ(s.c->currentIndex(), 2);
        // A change of the shown invoice's line meanwhile is written behind the reads
        // and stays with that invoice.
        changing.emplace(s.c->updateInvoiceDetail(*s.c->currentInvoice()->details.at(0).id, 2, 60));
        EXPECT_EQ(idsOf(s.c->filteredInvoices()), (std::vector<qint64>{5, 4, 3, 2, 1}));
    }
    coro::wait(std::move(*changing));
    // 2 × 60 = 120 must reach both the file and the list entry of invoice 5, although the index
    // already pointed at invoice 3 when the change was made.
    EXPECT_DOUBLE_EQ(sqlvalue::number(s.t.db().queryValue("SELECT total_amount FROM sales_invoices WHERE id = 5")), 120);
    EXPECT_DOUBLE_EQ(s.c->filteredInvoices().at(0).totalAmount.value_or(0), 120);
    ASSERT_TRUE(first_read::waitCard(*s.c));
    EXPECT_EQ(shownId(*s.c), 3);
    EXPECT_EQ(s.c->filteredInvoices().at(2).details.size(), 1u);
    EXPECT_TRUE(s.c->editLocked());   // a day and a half old, unlike the newest

    // A search that finds nothing while a step is read: the late answer is dropped.
    {
        std::optional<QCoro::Task<>> search;
        {
            first_read::BusyWorker busy;
            // From invoice 3 this step asks for 4, and the search for 9 follows before that read
            // is answered. The search matches nothing, so card and list must stay empty even after
            // invoice 4 has been read.
            s.c->nextInvoice();
            // The search reads the file on the worker too, after the step's read.
            search.emplace(s.c->filterByInvoiceNumber(QStringLiteral("9")));
        }
        coro::wait(std::move(*search));
    }
    // Outstanding work has to settle first; checked earlier, the card could be empty merely
    // because the late answer had not come yet.
    ASSERT_TRUE(station_test::quiet());
    EXPECT_FALSE(s.c->currentInvoice());
    EXPECT_FALSE(s.c->readingInvoice());
    EXPECT_TRUE(s.c->filteredInvoices().empty());
}
