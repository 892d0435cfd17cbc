// How what a user waits for grows with the shop's age: the same shop of shop_year.h kept
// for one month, one year and three years (each ending on 31 December 2025), and on each
// the sales invoices list (its first page through the data source, and the screen opened
// through its route until its list shows rows), the cash flow of December and the
// customers report of December, each against hand-written SQL for the same figures on
// the same file. A report whose cost follows the period and not the file keeps its
// time from column to column.
//
//   growth_bench            the three ages, each in a process of its own
//   growth_bench --year     one age (also --month, --three-years)
#include "shop_year.h"
#include "screen_watch.h"

#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"

#include <QApplication>
#include <QProcess>

#include <functional>

namespace {

// The month every measurement covers, as text for the cash flow report. The customers report's
// dates in oneAge and the end bound in runBare are written out separately, so moving to another
// month means changing all three together.
const QString kFrom = QStringLiteral("2025-12-01");
const QString kTo = QStringLiteral("2025-12-31");

// Runs each statement once and reads every column of every row, so that the hand-written side also
// pays for fetching its results and not just for preparing the query.
void runBare(Database &db, const std::vector<std::string> &statements)
{
    // The end bound is the day after kTo, used with "<". Dates compare as text, so a row stamped
    // "2025-12-31T18:00" sorts after "2025-12-31" but before "2026-01-01" and is still counted.
    const std::string from = kFrom.toStdString(), next = "2026-01-01";
    // Held until the last statement is finalized, so the lock is taken once per run and not once
    // per statement.
    std::lock_guard lock(db.mutex());
    for (const std::string &sql : statements) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "hand SQL failed: %s\n%s\n", sqlite3_errmsg(db.handle()), sql.c_str());
            // Ends the whole process. Under the parent run this status comes back as the child's
            // exit code and stops the remaining ages.
            std::exit(2);
        }
        const std::string *values[] = {&from, &next};
        // Binds only as many values as the statement has parameters: none for the plain customers
        // list, just the start for the cash_flow_days sum, both for the period queries.
        // SQLITE_STATIC makes SQLite keep the pointers without copying, which holds because from
        // and next outlive the finalize below.
        for (int i = 1; i <= sqlite3_bind_parameter_count(s) && i <= 2; ++i)
            sqlite3_bind_text(s, i, values[i - 1]->data(), int(values[i - 1]->size()), SQLITE_STATIC);
        // Volatile, so the compiler can't drop the column reads whose sum nobody uses. Text
        // columns go through the same numeric conversion; the resulting value has no meaning.
        volatile double sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int col = 0; col < sqlite3_column_count(s); ++col)
                sink = sink + sqlite3_column_double(s, col);
        sqlite3_finalize(s);
    }
}

// The cash flow's figures: the period's flows and the cash brought forward by day.
const std::vector<std::string> kCashFlowSql = {
    "SELECT SUM(final_amount) FROM sales_invoices WHERE created_at >= ?1 AND created_at < ?2 "
    "AND selected_network_or_cash_payment = 'cash_payment'",
    "SELECT SUM(paid_amount) FROM customers_payments WHERE payment_date >= ?1 AND payment_date < ?2",
    "SELECT SUM(final_amount) FROM purchases_invoices WHERE created_at >= ?1 AND created_at < ?2 AND selected_payment_method = 'cash'",
    "SELECT SUM(paid_amount) FROM supplier_payments WHERE payment_date >= ?1 AND payment_date < ?2",
    "SELECT SUM(CAST(expense_amount AS REAL)) FROM expenses WHERE expense_date >= ?1 AND expense_date < ?2",
    "SELECT SUM(payment_amount) FROM employee_salary_payment_history WHERE payment_date >= ?1 AND payment_date < ?2",
    "SELECT SUM(final_return_amount) FROM returns_sales_invoices WHERE created_at >= ?1 AND created_at < ?2 AND refund_method = 'نقدي'",
    "SELECT TOTAL(cash_sales), TOTAL(customer_payments), TOTAL(cash_purchases), TOTAL(supplier_payments), TOTAL(expenses), "
    "TOTAL(salaries), TOTAL(cash_returns) FROM cash_flow_days WHERE day < ?1",
};

// The customers report's figures: per customer once, and the owing ones with their
// credit sales as the summary keeps them.
const std::vector<std::string> kCustomersSql = {
    "SELECT customer_id, COUNT(*), SUM(final_amount), MAX(created_at) FROM sales_invoices "
    "WHERE created_at >= ?1 AND created_at < ?2 AND customer_id IS NOT NULL GROUP BY customer_id",
    "SELECT customer_id, SUM(paid_amount) FROM customers_payments WHERE payment_date >= ?1 AND payment_date < ?2 GROUP BY customer_id",
    "SELECT si.customer_id, COUNT(*), SUM(r.final_return_amount) FROM returns_sales_invoices r "
    "JOIN sales_invoices si ON si.id = r.original_invoice_id WHERE r.created_at >= ?1 AND r.created_at < ?2 "
    "AND si.created_at >= ?1 AND si.created_at < ?2 GROUP BY si.customer_id",
    "SELECT id, name, phone, email, address, balance FROM customers",
    "SELECT c.id, c.name, c.phone, c.balance, d.invoices, d.amount FROM customers c "
    "LEFT JOIN customer_deferred_sales d ON d.customer_id = CAST(c.id AS TEXT) WHERE c.balance > 0 ORDER BY c.balance DESC",
};

// The LIMIT must match the page size passed to getInvoicesPage in oneAge, or the two timings cover
// different numbers of rows.
const std::vector<std::string> kFirstPageSql = {
    "SELECT si.*, c.name, c.tax_number FROM sales_invoices si LEFT JOIN customers c ON c.id = si.customer_id "
    "ORDER BY si.id DESC LIMIT 100",
};

// Median milliseconds of the same figures through the data source (layer) and through runBare
// (hand).
struct Measure {
    double layer, hand;
};

// Times both sides in turn, run by run, so that a slow spell of the machine falls on both and not
// on one. The median then keeps a single outlier among the seven runs from moving the result.
Measure measure(Database &db, const std::function<void()> &run, const std::vector<std::string> &hand, int runs = 7)
{
    // One untimed pass of each side first, so that first-use costs such as cold caches stay out of
    // the medians.
    run();
    runBare(db, hand);
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(shop_year::timeMs(run));
        b.push_back(shop_year::timeMs([&] { runBare(db, hand); }));
    }
    return {shop_year::median(a), shop_year::median(b)};
}

// Measures one age and prints one table row. The data source timings come before the window
// exists; the list screen is then opened a single time, so its figures are one observation and not
// a median.
int oneAge(shop_year::Age age, int argc, char **argv)
{
    QApplication app(argc, argv);
    shop_year::Shop shop(age);
    Database &db = shop.db();
    MyServices::find()->store().setString(QStringLiteral("id"), QStringLiteral("1"));
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    // The clock stands at noon on 20 December of the shop's last year, so code that asks Clock for
    // the time gets the same answer whatever day the bench runs.
    FixedClock clock(QDateTime(QDate(shop_year::kYear, 12, 20), QTime(12, 0)));
    Clock::install(&clock);

    const qint64 sales = sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"));
    LocalSalesInvoiceData invoices;
    LocalFinancialReportsData reports;
    const Measure page = measure(db, [&] { invoices.getInvoicesPage(0, 100); }, kFirstPageSql);
    const Measure cash = measure(db, [&] { reports.getCashFlowReport(kFrom, kTo); }, kCashFlowSql);
    const QDateTime from(QDate(2025, 12, 1), QTime(0, 0)), to(QDate(2025, 12, 31), QTime(0, 0));
    const Measure customers = measure(db, [&] { reports.getCustomersReport(from, to); }, kCustomersSql);

    MainWindow window;
    Router &router = Router::instance();
    router.clearPages();
    router.setHost(window.pages());
    for (const RoutePage &p : localRoutes())
        router.addPage(p);
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();
    const screen_watch::Result list = screen_watch::watch(
        [&] {
            router.clearAllAndOpen(QStringLiteral("/localSalesInvoiceView"));
            return router.currentPage();
        },
        [&] { return router.currentPage(); });
    // The pages go while the window that hosts them is still alive, and the event loop then runs
    // once more before the clock is taken away.
    router.clearPages();
    window.hide();
    QApplication::processEvents();
    // The installed clock is a local object, so it is uninstalled before it goes out of scope.
    Clock::install(nullptr);

    // The third figure is the ratio: 6.0 ms through the layer against 4.0 ms by hand prints 1.50.
    const auto cell = [](const Measure &m) { return QString::asprintf("%7.1f %6.1f %5.2f", m.layer, m.hand, m.layer / m.hand); };
    // The parent passes on only lines containing '|', so the row must keep at least one and stay
    // on a single line.
    std::printf("%-7s %8lld | %s | %8.1f %8.0f %9.1f | %s | %s\n", shop_year::ageName(age), static_cast<long long>(sales),
                qPrintable(cell(page)), list.firstRowsMs, list.settledMs, list.longestStallMs, qPrintable(cell(cash)),
                qPrintable(cell(customers)));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool chosen = false;
    // Any argument beginning with "--" selects the single-age mode; without one, the process acts
    // as the parent and starts itself once per age.
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--", 0) == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!chosen) {
        std::printf("December 2025 on each file; ms as medians; 'hand' is the same figures by hand-written SQL.\n");
        std::printf("%-7s %8s | %-20s | %-28s | %-20s | %-20s\n", "file", "sales", "first page: ms hand x", "list screen: rows all stall",
                    "cash flow: ms hand x", "customers: ms hand x");
        std::fflush(stdout);
        for (const char *flag : {"--month", "--year", "--three-years"}) {
            QProcess child;
            // Errors go straight to the parent's stderr, while stdout is captured so that its
            // lines can be filtered below.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(flag)});
            // No time limit, since building and measuring the larger files can outlast QProcess's
            // default of 30 seconds.
            child.waitForFinished(-1);
            for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
                if (line.contains('|'))
                    std::printf("%s\n", line.constData());
            std::fflush(stdout);
            if (child.exitCode() != 0)
                return child.exitCode();
        }
        return 0;
    }
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv);
    return oneAge(age, argc, argv);
}
