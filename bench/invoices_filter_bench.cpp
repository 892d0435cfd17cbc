// The sales invoices screen's list on the year of shop_year.h, every page loaded: how
// long the interface thread is held while a filter change or a number search rebuilds
// the list (the longest single turn of the event loop), and the time until the list is
// rebuilt and the first invoice of it is on the card (the filters' half-second pause
// after a change is left out).
#include "shop_year.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "platform/registry.h"

#include <QApplication>

#include <functional>

namespace {

constexpr double kFilterPauseMs = 500;

struct Turns {
    double longestMs = 0;
    double totalMs = 0;
};

// Runs the event loop until done() holds, timing each turn of it.
Turns runUntil(const std::function<void()> &start, const std::function<bool()> &done)
{
    Turns turns;
    const auto begin = std::chrono::steady_clock::now();
    turns.longestMs = shop_year::timeMs(start);
    while (!done()) {
        const double turn = shop_year::timeMs([] { QApplication::processEvents(QEventLoop::AllEvents); });
        turns.longestMs = std::max(turns.longestMs, turn);
    }
    turns.totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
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
    const double loadMs = shop_year::timeMs([c] {
        while (c->allInvoices().size() < std::size_t(shop_year::kSales))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        SqliteService::workerPool().waitForDone();
        QApplication::processEvents();
    });
    std::printf("%zu invoices loaded in %.0f ms\n", c->allInvoices().size(), loadMs);

    const auto cardIn = [c] { return !c->readingInvoice(); };
    const auto filtered = [c] { return !c->isFiltering() && !c->readingInvoice(); };
    const struct {
        const char *name;
        std::function<void()> start;
        std::function<bool()> done;
        double pauseMs;
    } cases[] = {
        {"June + cash",
         [c] {
             c->clearAllFilters();
             c->setFromDate(QDateTime(QDate(shop_year::kYear, 6, 1), QTime(0, 0)));
             c->setToDate(QDateTime(QDate(shop_year::kYear, 6, 30), QTime(0, 0)));
             c->setPaymentMethod(QStringLiteral("cash"));
             c->applyFilters();
         },
         filtered, kFilterPauseMs},
        {"cash only",
         [c] {
             c->clearAllFilters();
             c->setPaymentMethod(QStringLiteral("cash"));
             c->applyFilters();
         },
         filtered, kFilterPauseMs},
        {"filters cleared",
         [c] {
             c->clearAllFilters();
             c->applyFilters();
         },
         filtered, kFilterPauseMs},
        {"number 123456", [c] { c->filterByInvoiceNumber(QStringLiteral("123456")); }, cardIn, 0},
        {"number cleared", [c] { c->filterByInvoiceNumber(QString()); }, cardIn, 0},
    };
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    std::printf("%-18s %9s %18s %12s\n", "change", "rows", "longest turn ms", "rebuilt ms");
    for (const auto &change : cases) {
        std::vector<double> longest, total;
        for (int i = 0; i < runs; ++i) {
            const Turns t = runUntil(change.start, change.done);
            longest.push_back(t.longestMs);
            total.push_back(t.totalMs - change.pauseMs);
        }
        std::printf("%-18s %9d %18.1f %12.1f\n", change.name, c->filteredCount(), shop_year::median(longest),
                    shop_year::median(total));
        std::fflush(stdout);
    }
    Registry::instance().remove<LocalSalesInvoiceViewControllerImp>();
    return 0;
}
