// The sales invoices screen's list on the year of shop_year.h, every page loaded: how
// long the interface thread is held while a filter change or a number search rebuilds
// the list (the longest single turn of the event loop), and the time until the list is
// rebuilt and the first invoice of it is on the card (from the end of the filters'
// half-second pause after a change).
#include "shop_year.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "platform/registry.h"

#include <QApplication>

#include <functional>
#include <optional>

namespace {

struct Turns {
    double longestMs = 0;
    double totalMs = 0;
};

// Runs the event loop until done() holds, timing each turn of it; the list counts as
// rebuilt from the start of the turn after which rebuilt() first holds.
Turns runUntil(const std::function<void()> &start, const std::function<bool()> &rebuilt,
               const std::function<bool()> &done)
{
    using Clock = std::chrono::steady_clock;
    Turns turns;
    const Clock::time_point begin = Clock::now();
    turns.longestMs = shop_year::timeMs(start);
    std::optional<Clock::time_point> from;
    if (rebuilt())
        from = begin;
    while (!done()) {
        const Clock::time_point turnStart = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents);
        turns.longestMs = std::max(turns.longestMs, std::chrono::duration<double, std::milli>(Clock::now() - turnStart).count());
        if (!from && rebuilt())
            from = turnStart;
    }
    turns.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - from.value_or(begin)).count();
    return turns;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shop_year::Shop shop;
    MyServices::find()->store().setString(QStringLiteral("id"), QStringLiteral("1"));

    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    // The list reads its pages from the file as they are asked for: loaded is the first
    // page and the card in, with the count of the whole year.
    const double loadMs = shop_year::timeMs([c] {
        while (c->statusRequest() == StatusRequest::none || c->statusRequest() == StatusRequest::loading
               || c->readingInvoice())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        SqliteService::workerPool().waitForDone();
        QApplication::processEvents();
    });
    if (c->statusRequest() != StatusRequest::success || c->filteredCount() != shop_year::kSales) {
        std::fprintf(stderr, "the list did not load: status %s, %d invoices of %d\n",
                     qPrintable(toString(c->statusRequest())), c->filteredCount(), shop_year::kSales);
        return 1;
    }
    std::printf("%d invoices loaded in %.0f ms\n", c->filteredCount(), loadMs);

    const auto cardIn = [c] { return !c->readingInvoice(); };
    const auto filtered = [c] { return !c->isFiltering() && !c->readingInvoice(); };
    // The rebuilt list sends the card for its first invoice.
    const auto rebuilt = [c] { return c->readingInvoice() || !c->isFiltering(); };
    const struct {
        const char *name;
        std::function<void()> start;
        std::function<bool()> done;
    } cases[] = {
        {"June + cash",
         [c] {
             c->clearAllFilters();
             c->setFromDate(QDateTime(QDate(shop_year::kYear, 6, 1), QTime(0, 0)));
             c->setToDate(QDateTime(QDate(shop_year::kYear, 6, 30), QTime(0, 0)));
             c->setPaymentMethod(QStringLiteral("cash"));
             c->applyFilters();
         },
         filtered},
        {"cash only",
         [c] {
             c->clearAllFilters();
             c->setPaymentMethod(QStringLiteral("cash"));
             c->applyFilters();
         },
         filtered},
        {"filters cleared",
         [c] {
             c->clearAllFilters();
             c->applyFilters();
         },
         filtered},
        {"number 123456", [c] { c->filterByInvoiceNumber(QStringLiteral("123456")); }, cardIn},
        {"number cleared", [c] { c->filterByInvoiceNumber(QString()); }, cardIn},
    };
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    std::printf("%-18s %9s %18s %12s\n", "change", "rows", "longest turn ms", "rebuilt ms");
    for (const auto &change : cases) {
        std::vector<double> longest, total;
        for (int i = 0; i < runs; ++i) {
            const Turns t = runUntil(change.start, rebuilt, change.done);
            longest.push_back(t.longestMs);
            total.push_back(t.totalMs);
        }
        // Every change here has invoices that answer it: an empty list is a broken filter.
        if (c->filteredCount() <= 0 || !c->shownCard()) {
            std::fprintf(stderr, "%s: no invoice answers the change (%d rows)\n", change.name, c->filteredCount());
            return 1;
        }
        std::printf("%-18s %9d %18.1f %12.1f\n", change.name, c->filteredCount(), shop_year::median(longest),
                    shop_year::median(total));
        std::fflush(stdout);
    }
    Registry::instance().remove<LocalSalesInvoiceViewControllerImp>();
    return 0;
}
