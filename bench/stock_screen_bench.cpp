// The stock screen on a shop's catalogue: 10,000 items kept in 20,000 stock units (a
// piece and a carton each), with a year of purchase lines behind their prices.
//
// Measures, each the median of several runs, clock stopped when the table shows the rows:
// - first load: from building the screen (offscreen) to its first page of rows and the
//   four figures on screen;
// - search: from the search text changing to the matching rows on screen;
// - the same reads as bare hand-written SQL on the same file, for comparison.
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "core/functions/password_hash.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "screen/local_screen/local_stock/local_stock_view.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 10000;
constexpr int kPurchaseLines = 50000;
constexpr int kRuns = 9;

// The generator starts from a constant, so repeated runs of the bench seed the same data and their
// timings can be compared. All rows go in under one transaction: 1 category, 5 rows for each of
// the 10,000 items, 1 invoice and 50,000 lines, 100,002 inserts in all. Committed one by one, they
// would cost far more than the reads being measured.
void seed(Database &db)
{
    std::mt19937 random(7);
    Transaction txn(db);
    const qint64 category = txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('عام', 'General')");
    const char *units[][2] = {{"حبة", "Piece"}, {"كرتون", "Carton"}};
    for (int p = 0; p < kItems; ++p) {
        const qint64 item = txn.insert(
            "INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
            "VALUES (?, ?, '', '', '', ?, ?)",
            {"صنف " + std::to_string(p), "Item " + std::to_string(p), category, std::to_string(6280000000000LL + p)});
        for (int u = 0; u < 2; ++u) {
            // The price comes from the loop index: 1.5 * (0 * 11 + 1) = 1.5 for the piece and 1.5
            // * (1 * 11 + 1) = 18 for the carton, twelve times as much. The quantity is 0 to 59,
            // so some units are out of stock.
            const double quantity = double(random() % 60);
            txn.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) VALUES (?, ?, ?, ?, ?)",
                       {item, units[u][0], units[u][1], 1.5 * (u * 11 + 1), quantity});
            // unit_name must repeat the unit's unit_name_ar, because the price join matches on
            // that pair. Months run 1 to 12 and days stop at 28, so every date exists: p = 13
            // gives 2025-02-14. The pattern repeats after 84 items, so many rows share a timestamp
            // and sorting by date alone leaves ties.
            txn.insert("INSERT INTO stock (items_id, unit_name, quantity, last_updated) VALUES (?, ?, ?, ?)",
                       {item, units[u][0], quantity,
                        QStringLiteral("2025-%1-%2T10:00:00.000").arg(1 + p % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + p % 28, 2, 10, QLatin1Char('0')).toStdString()});
        }
    }
    const qint64 invoice = txn.insert("INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, "
                                      "final_amount, selected_payment_method) VALUES (0, 0, 0, 0, 'cash')");
    // Item numbers are drawn from 1 to kItems and the unit by its Arabic name. With 20,000 stock
    // units that is 2.5 lines for each on average.
    for (int l = 0; l < kPurchaseLines; ++l)
        txn.insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, unit, quantity, unit_price, "
                   "total_price) VALUES (?, ?, 'x', ?, 1, 2, 2)",
                   {invoice, std::to_string(1 + random() % kItems), units[random() % 2][0]});
    txn.commit();
}

double median(std::vector<double> v)
{
    // `v` is a copy, so the caller's list keeps its run order. An odd count has a true middle:
    // nine values give v[4]. An empty list has no middle, so at least one run is needed.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the event loop until the screen's controller shows a settled answer.
void waitFor(LocalStockView &view, const std::function<bool()> &done)
{
    // The condition is tested before events are processed, so an answer that is already there
    // returns at once. There is no time limit: `done` must be something that a later event makes
    // true.
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the services and the database start, so a lookup of the variable from then on
    // gets a directory that is removed when main returns.
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    console::setSink([](const QString &) {});
    PasswordHash::setIterations(1000);
    auto &services = initialServices(std::make_unique<MemorySettingsStore>());
    services.store().setString(QString::fromLatin1(SqliteService::kInitialAdminPasswordKey), QStringLiteral("bench-admin"));
    SqliteService::initializeFfi();
    Database &db = SqliteService::db();
    std::printf("seeding %d items in %d stock units and %d purchase lines...\n", kItems, kItems * 2, kPurchaseLines);
    seed(db);

    std::vector<double> loads, searches, bareLoads, bareSearches;
    // Each text finds a different amount: the first matches items 12, 120 to 129 and 1200 to 1299,
    // the barcode part items 5500 to 5599, the unit name every carton, and the last nothing at
    // all. Over nine runs the first four are used twice and the last once.
    const char *texts[] = {"صنف 12", "item 9", "62800000055", "كرتون", "no such thing"};
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto *view = new LocalStockView;
        view->resize(1280, 800);
        view->show();
        LocalStockViewController *c = view->controller();
        // Both conditions are needed: the status belongs to the controller, the row count to the
        // table that displays its data.
        waitFor(*view, [&] { return c->statusRequest == StatusRequest::success && view->tableScreen()->table()->rowCount() > 0; });
        loads.push_back(clock.nsecsElapsed() / 1e6);

        const QString text = QString::fromUtf8(texts[run % 5]);
        int answers = 0;
        // Connected after the first load has settled and before the text is set, so that load's
        // updates are not counted and an immediate answer is not missed. Counting updates also
        // works for a text with no matches, where waiting for rows would never end. With `view` as
        // context the connection ends when the view is deleted, before `answers` goes out of
        // scope.
        QObject::connect(c, &Controller::updated, view, [&] { ++answers; });
        clock.restart();
        view->tableScreen()->searchField()->setText(text);
        // The table keeps its rows while the search runs; the next update is its answer.
        waitFor(*view, [&] { return answers > 0; });
        searches.push_back(clock.nsecsElapsed() / 1e6);
        delete view;
        // Emptied so that the next run cannot pick up objects registered by this one and measures
        // a first load again. `c` must not be used from here on.
        Registry::instance().clear();
        QApplication::processEvents();

        {
            QElapsedTimer part;
            part.start();
            LocalStockData data;
            StockQuery q;
            q.limit = 100;
            data.getPage(q);
            const double page = part.nsecsElapsed() / 1e6;
            part.restart();
            data.figuresOf(q);
            if (run == 0 && qEnvironmentVariableIsSet("STOCK_BENCH_PLAN")) {
                StockQuery all;
                all.limit = 100;
                for (const SqlRow &r : db.query("EXPLAIN QUERY PLAN SELECT ua.unit_price FROM stock s LEFT JOIN items_units ua "
                                                "ON ua.items_id = s.items_id AND ua.unit_name_ar = s.unit_name WHERE s.id IN (1,2,3)"))
                    std::printf("    %s\n", r["detail"].get<std::string>().c_str());
            }
            if (run == 0)
                std::printf("  data source: page %.1f ms, figures %.1f ms\n", page, part.nsecsElapsed() / 1e6);
        }
        // The same reads, bare.
        clock.restart();
        // This query and the counts below share one measurement, set against the whole first load.
        // Prices are not read here.
        db.query("SELECT s.id, s.quantity, i.name_ar FROM stock s LEFT JOIN items i ON i.id = s.items_id "
                 "ORDER BY s.last_updated DESC, i.name_ar LIMIT 100");
        db.queryFirst("SELECT COUNT(*), COUNT(DISTINCT items_id) FROM stock");
        bareLoads.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        // instr() is case-sensitive, so both sides are lowered: "item 9" then finds "Item 9".
        // Barcodes and the Arabic unit names have no letter case and are compared as they are.
        const std::string wanted = text.toLower().toStdString();
        db.query("SELECT s.id FROM stock s LEFT JOIN items i ON i.id = s.items_id WHERE instr(lower(i.name_ar), ?) > 0 "
                 "OR instr(lower(i.name_en), ?) > 0 OR instr(i.barcode, ?) > 0 OR instr(s.unit_name, ?) > 0 "
                 "ORDER BY s.last_updated DESC LIMIT 100",
                 {wanted, wanted, wanted, wanted});
        bareSearches.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("first load (screen to rows):  median %.1f ms  (bare SQL %.1f ms)\n", median(loads), median(bareLoads));
    std::printf("search (text to rows):        median %.1f ms  (bare SQL %.1f ms)\n", median(searches), median(bareSearches));
    // Closed while `dir` still exists, since its directory is deleted on return.
    SqliteService::close();
    return 0;
}
