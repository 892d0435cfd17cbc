// The first load of the sales invoices screen and of the items screen on the year of
// shop_year.h: from building the screen until its window has painted what it shows
// (offscreen platform), against hand-written SQL reading the same shown rows: the
// newest invoice with its lines and the first rows of the list; the catalogue with
// its units and add-ons.
#include "shop_year.h"

#include "screen/local_screen/items/local_items_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

#include <QApplication>
#include <QVBoxLayout>

#include <functional>

namespace {

void runBare(Database &db, const std::vector<const char *> &statements)
{
    std::lock_guard lock(db.mutex());
    for (const char *sql : statements) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db.handle(), sql, -1, &s, nullptr);
        volatile double sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(s); ++col)
                sink = sink + double(sqlite3_column_bytes(s, col));
        }
        sqlite3_finalize(s);
    }
}

// The screen reads on the database worker: the clock runs until its rows have come
// and the window has painted them.
template <class Screen, class Shown>
double openScreen(Shown shown)
{
    QWidget window;
    window.resize(1280, 900);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    return shop_year::timeMs([&] {
        auto *screen = new Screen(&window);
        layout->addWidget(screen);
        window.show();
        while (!shown(*screen))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Until the window has painted.
        QApplication::processEvents();
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shop_year::Shop shop;
    Database &db = shop.db();
    MyServices::find()->store().setString(QStringLiteral("id"), QStringLiteral("1"));

    const struct {
        const char *name;
        std::function<double()> open;
        std::vector<const char *> hand;
        int runs;
    } screens[] = {
        {"sales invoices", [] {
             return openScreen<LocalSalesInvoiceView>([](LocalSalesInvoiceView &view) {
                 return view.controller()->statusRequest() != StatusRequest::loading;
             });
         },
         {"SELECT si.*, c.name, c.tax_number FROM sales_invoices si LEFT JOIN customers c ON c.id = si.customer_id "
          "ORDER BY si.id DESC LIMIT 10",
          "SELECT * FROM sales_invoice_details WHERE invoice_id = (SELECT MAX(id) FROM sales_invoices) ORDER BY id",
          "SELECT a.* FROM sales_invoice_addons a JOIN sales_invoice_details d ON d.id = a.invoice_detail_id "
          "WHERE d.invoice_id = (SELECT MAX(id) FROM sales_invoices)",
          "SELECT SUM(paid_amount) FROM customers_payments WHERE invoice_id = (SELECT MAX(id) FROM sales_invoices)"},
         3},
        {"items", [] {
             return openScreen<LocalItemsView>([](LocalItemsView &view) {
                 return view.controller()->statusRequest != StatusRequest::loading && view.table()->rowCount() > 0;
             });
         },
         {"SELECT i.*, c.name_ar, c.name_en FROM items i LEFT JOIN categories c ON c.id = i.categories_id ORDER BY i.id",
          "SELECT * FROM items_units ORDER BY items_id, id", "SELECT * FROM items_addons ORDER BY items_id, id"},
         5},
    };
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::printf("%-16s %14s %12s %7s\n", "screen", "first load ms", "hand SQL ms", "ratio");
    for (const auto &screen : screens) {
        if (!only.isEmpty() && !QString::fromUtf8(screen.name).contains(only))
            continue;
        std::vector<double> shown, hand;
        for (int i = 0; i < screen.runs; ++i) {
            // Each measure starts with the database worker idle: a closed screen's last
            // background read (the invoices screen reads older pages after the first)
            // is not charged to the next one.
            SqliteService::workerPool().waitForDone();
            shown.push_back(screen.open());
            SqliteService::workerPool().waitForDone();
            hand.push_back(shop_year::timeMs([&] { runBare(db, screen.hand); }));
            QApplication::processEvents();
        }
        const double a = shop_year::median(shown), b = shop_year::median(hand);
        std::printf("%-16s %14.1f %12.2f %7.1f\n", screen.name, a, b, a / b);
        std::fflush(stdout);
    }
    return 0;
}
