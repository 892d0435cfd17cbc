/*
 * Drives the stock list and adjustment log controllers without their views, on a small shop whose
 * stock rows lie on both sides of the low stock threshold. StockShop fills the database, and
 * screen() creates the controller and waits for its first load. The tests then change filters,
 * store a count or print, wait for the coroutine and compare the controller's fields, the database
 * rows and the recorded messages and print jobs. The printer and the clock are installed through
 * static calls, so each is detached again after use.
 */
#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/clock.h"
#include "platform/print_service.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "../parties/parties_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// A shop with a few stock entries: tea in two units, milk low, sugar gone, oil overdrawn.
struct StockShop : PartiesShop {
    RecordingPrintService printer;
    qint64 tea = 0, milk = 0;
    // Ids that addStock returned, so they name stock rows and not items; teaBox is what
    // StockModel::id is matched against.
    qint64 teaBox = 0, milkRow = 0;

    explicit StockShop(const QString &language = QStringLiteral("ar")) : PartiesShop(language)
    {
        // The destructor detaches this printer again. Two shops must not overlap, as the end of
        // one would clear the printer the other installed.
        PrintService::install(&printer);
        // With a threshold of 5 the rows below are tea 12 and 40, milk 5, sugar 0 and oil -3: five
        // entries of four items. Milk lies exactly on the threshold and still counts as low.
        t.store().setInt("low_stock_threshold", 5);
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea", "abc123");
        milk = t.addItem(category, "حليب", "Milk", "222");
        const qint64 sugar = t.addItem(category, "سكر", "Sugar");
        const qint64 oil = t.addItem(category, "زيت", "Oil");
        // Box is the unit's English name, but the stock row is stored under كرتون, which is why a
        // search for "box" finds nothing.
        t.addUnit(tea, "كرتون", "Box", 30, 12);
        teaBox = t.addStock(tea, "كرتون", 12);
        t.addStock(tea, "حبة", 40);
        milkRow = t.addStock(milk, "لتر", 5);
        t.addStock(sugar, "كيس", 0);
        t.addStock(oil, "لتر", -3);
    }
    ~StockShop() { PrintService::install(nullptr); }

    // The first load is awaited here, so callers get a controller whose list and figures are
    // already filled.
    LocalStockViewControllerImp *screen()
    {
        auto *c = Registry::instance().putNew<LocalStockViewControllerImp>();
        coro::wait(c->getData());
        return c;
    }
    static std::vector<QString> units(const LocalStockViewController *c)
    {
        std::vector<QString> out;
        for (const StockModel &m : c->displayedStock)
            out.push_back(m.unitName);
        return out;
    }
};

} // namespace

// The four figures cover what is listed; the search matches names, barcode and unit in
// any case; the low filter keeps zero and negative rows but counts neither as low.
TEST(StockScreen, FiguresFollowTheFilterAndTheSearch)
{
    StockShop s;
    auto *c = s.screen();
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_EQ(c->lowThreshold, 5);

    struct Case {
        const char *what;
        bool low;
        const char *text;
        size_t rows;
        qint64 items, entries, lowCount, outCount;
    };
    // The low filter keeps milk, sugar and oil, so 3 rows, with milk the one low entry and sugar
    // the one out of stock; oil at -3 is in neither count. "ABC" matches tea's barcode and lists
    // both its units: 2 rows and 2 entries but 1 item. A percent sign taken as an SQL wildcard
    // would list all 5 rows instead of none.
    const std::vector<Case> cases = {
        {"everything", false, "", 5, 4, 5, 1, 1},
        {"the unit's English name is not the stored one", false, "box", 0, 0, 0, 0, 0},
        {"a unit", false, "لتر", 2, 2, 2, 1, 0},
        {"the barcode in another case", false, "ABC", 2, 1, 2, 0, 0},
        {"an English name", false, "milk", 1, 1, 1, 1, 0},
        {"a literal percent sign", false, "%", 0, 0, 0, 0, 0},
        {"low stock", true, "", 3, 3, 3, 1, 1},
        {"low stock and a search", true, "MILK", 1, 1, 1, 1, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // filterByLowStock is a toggle and the controller is kept between cases, so it is called
        // just when the flag differs from what the case wants.
        if (c->showLowStockOnly != k.low)
            c->filterByLowStock();
        c->search(QString::fromUtf8(k.text));
        coro::wait(c->getData());
        EXPECT_EQ(c->displayedStock.size(), k.rows);
        EXPECT_EQ(c->totalItems, k.items);
        EXPECT_EQ(c->totalEntries, k.entries);
        EXPECT_EQ(c->lowStockCount, k.lowCount);
        EXPECT_EQ(c->outOfStockCount, k.outCount);
        EXPECT_EQ(c->statusRequest, StatusRequest::success);
    }
}

// A count with a reason is stored with its log row, which the adjustment log shows with
// the user's name; a count that is empty, negative or no number is refused, nothing written.
TEST(StockScreen, ACountIsStoredWithItsReasonAndLogged)
{
    StockShop s;
    // Fixes the time that is stored with the adjustment, so the formatted date further down can be
    // compared exactly.
    FixedClock clock(QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    Clock::install(&clock);
    auto *c = s.screen();
    // Takes a copy of the row, which therefore keeps the old quantity of 12 when the list is read
    // again. If the row is missing, the default model fails the id check below.
    const auto entry = [&] {
        for (const StockModel &m : c->displayedStock)
            if (m.id == s.teaBox)
                return m;
        return StockModel{};
    }();
    ASSERT_EQ(entry.id, s.teaBox);

    // The blank text counts as empty, and 1e999 is beyond the range of a double, so it is no
    // usable number either.
    for (const char *typed : {"", "  ", "-3", "abc", "1e999"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(coro::wait(c->updateStock(entry, QString::fromUtf8(typed), "damage", "")));
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
        EXPECT_EQ(s.lastSnack()->title, trKey("105"));
    }
    EXPECT_EQ(s.t.count("stock_adjustments"), 0);

    EXPECT_TRUE(coro::wait(c->updateStock(entry, "10", "damage", "كسر")));
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kSuccess);
    EXPECT_EQ(s.lastSnack()->message, trKey("1375"));
    EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.tea, "كرتون"), 10);
    // The table was empty until the accepted count, so the first row is its log entry. The
    // difference is new minus old: 10 - 12 = -2.
    const SqlRow log = s.t.db().queryFirst("SELECT * FROM stock_adjustments");
    EXPECT_EQ(log["stock_id"], s.teaBox);
    EXPECT_DOUBLE_EQ(log["old_quantity"].get<double>(), 12);
    EXPECT_DOUBLE_EQ(log["new_quantity"].get<double>(), 10);
    EXPECT_DOUBLE_EQ(log["difference"].get<double>(), -2);
    EXPECT_EQ(log["reason"], "damage");
    EXPECT_EQ(log["notes"], "كسر");
    EXPECT_EQ(log["user_id"], 1);
    // The list was read again: the row shows the count.
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    for (const StockModel &m : c->displayedStock)
        if (m.id == s.teaBox)
            EXPECT_DOUBLE_EQ(m.quantity, 10);

    c->openAdjustmentLog(entry);
    EXPECT_EQ(s.window.calls.back().route, "/local_stock_adjustments_history_view");
    EXPECT_EQ(s.window.calls.back().arguments.value("stock_id").toString(), QString::number(s.teaBox));
    EXPECT_EQ(s.window.calls.back().arguments.value("item_name").toString(), "شاي");

    // Takes the stock row's id as text, in the form in which openAdjustmentLog passed it.
    LocalStockAdjustmentsHistoryController history(QString::number(s.teaBox));
    coro::wait(history.getData());
    ASSERT_EQ(history.displayedAdjustments.size(), 1u);
    const StockAdjustmentRow &row = history.displayedAdjustments.front();
    EXPECT_DOUBLE_EQ(row.difference, -2);
    EXPECT_EQ(LocalStockAdjustmentsHistoryController::formatReason(row.reason), trKey("1394"));
    EXPECT_FALSE(row.userName.isEmpty());
    EXPECT_EQ(history.decreaseCount, 1);
    // The date is shown day first: 5 March 2025, 9:07 becomes 05/03/2025 09:07.
    EXPECT_EQ(LocalStockAdjustmentsHistoryController::formatDate(row.createdAt), "05/03/2025 09:07");
    // Filters: a rise finds nothing; a search in the notes finds the row.
    history.filterByType("increase");
    EXPECT_TRUE(history.displayedAdjustments.empty());
    // Without this reset the "increase" filter would still hide the row, and the search in the
    // notes could not find it.
    history.resetFilters();
    history.search("كسر");
    EXPECT_EQ(history.totalAdjustments, 1);
    // The installed clock is a local of this test, so it is detached before it goes out of scope.
    Clock::install(nullptr);
}

// The report holds the rows and figures the screen shows, over as many pages as needed,
// each page numbered; a print dialog the user cancels is not reported as printed.
TEST(StockScreen, TheReportIsWhatTheScreenShows)
{
    // Each pass has a shop of its own, destroyed at the end of the pass, so its printer is
    // detached before the next one is installed.
    for (const char *language : {"ar", "en"}) {
        StockShop s(QString::fromLatin1(language));
        auto *c = s.screen();
        // Filter and search together leave milk at 5 and oil at -3, both stored in لتر. Tea, kept
        // in other units, must not appear in the report.
        c->filterByLowStock();
        c->search("لتر");
        coro::wait(c->getData());
        coro::wait(c->printStockReport());
        ASSERT_FALSE(s.printer.jobs.empty());
        const RecordingPrintService::Job &job = s.printer.jobs.back();
        ASSERT_EQ(job.kind, RecordingPrintService::Job::Share);
        EXPECT_TRUE(job.fileName.startsWith(trKey("1448")));
        EXPECT_TRUE(job.fileName.endsWith(".pdf"));
        EXPECT_EQ(s.lastSnack()->message, trKey("1011"));
        EXPECT_FALSE(c->isPrinting);
        doctools::keepPdf(job.pdf, QStringLiteral("stock_report_%1").arg(language), true);
        // Compared without spaces: the extracted order of right-to-left runs varies.
        const QString text = doctools::pdfText(job.pdf).remove(QRegularExpression(QStringLiteral("\\s")));
        const bool english = QString::fromLatin1(language) == QLatin1String("en");
        // Expected texts are taken by value because their spaces are removed too, to match the
        // stripped PDF text.
        for (QString expected : {trKey("1018"), english ? QStringLiteral("Milk") : QStringLiteral("حليب"),
                                 english ? QStringLiteral("Oil") : QStringLiteral("زيت"), QStringLiteral("5"),
                                 QStringLiteral("-3"), trKey("1451") + QStringLiteral("1") + trKey("271") + QStringLiteral("1")})
            EXPECT_TRUE(text.contains(expected.remove(QLatin1Char(' ')))) << language << " " << expected.toStdString() << "\n"
                                                                         << text.toStdString();
        EXPECT_FALSE(text.contains(english ? QStringLiteral("Tea") : QStringLiteral("شاي")));
        // 595 by 842 points is an A4 page in portrait.
        EXPECT_EQ(doctools::pdfPageSizes(job.pdf).first().toSize(), QSize(595, 842));
    }

    // Many rows: three pages, each numbered of three.
    StockShop s(QStringLiteral("en"));
    // 90 more rows on top of the shop's five push the report past one page.
    const qint64 category = s.t.addCategory();
    for (int i = 0; i < 90; ++i)
        s.t.addStock(s.t.addItem(category, QStringLiteral("صنف %1").arg(i)), "حبة", i);
    auto *c = s.screen();
    coro::wait(c->printStockReport());
    const QByteArray pdf = s.printer.jobs.back().pdf;
    // The total is taken from the PDF itself and checked on each page: with 3 pages the texts run
    // from Page1From3 to Page3From3.
    const int pages = doctools::pdfPageSizes(pdf).size();
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(doctools::pdfText(pdf, page).remove(QLatin1Char(' ')).contains(QStringLiteral("Page%1From%2").arg(page).arg(pages)))
            << page;

    // Through the print dialog, cancelled: no success, and no printer marked as set up.
    s.t.store().setBool("auto_print", true);
    s.printer.dialogAccepts = false;
    s.dialogs.snacks.clear();
    coro::wait(c->printStockReport());
    EXPECT_EQ(s.printer.count(RecordingPrintService::Job::Dialog), 1);
    EXPECT_TRUE(s.dialogs.snacks.empty());
    EXPECT_FALSE(s.t.store().getBool("printer_configured").value_or(false));
}
