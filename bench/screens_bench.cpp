// Every list screen of Local mode, and the financial reports screen, opened through its
// route in the application's main window on the year of shop_year.h ("--three-years":
// three years of it, "--month": one month), one after another. For each: when a list
// first showed rows, when the screen had everything (the database worker idle for
// 300 ms), the rows shown, how long building the screen held the interface thread, the
// longest time it could not answer after that (a 2 ms heartbeat's longest gap) and how
// many such gaps reached 100 ms, and the process's resident memory after it. With
// SCREEN_WATCH_GAPS set, every gap of 30 ms or more is listed. The reports screen is
// then watched once more through "Update Report" (its thirteen reports), and the expenses,
// sales invoices, employees and salaries screens through a search typed and then cleared,
// and the salaries once more with their filters cleared (every month). The long lists
// read a page at a time (expenses, both returns histories) are then scrolled to their
// end page after page and back to the top: the rows reached, the longest stall and the
// resident memory after it. Last, Change Language is pressed four times with the sales
// invoices screen open under a question, in the texts of both languages: once with the
// screen alone, once over five screens opened from the menu before it (they stay, hidden,
// under it). The screens the router closes are deleted as in the running program, so the
// memory and switch figures are the program's. Exits 1 when anything held the interface
// thread 100 ms or more.
//
//   screens_bench [--three-years|--month] [name]
#include "shop_year.h"
#include "screen_watch.h"

#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"
#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"
#include "widget/general/account_controls.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/financial_reports/financial_reports_body.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <QApplication>

namespace {

struct Screen {
    const char *name;
    const char *route;
};

const Screen kScreens[] = {
    {"sales invoices", "/localSalesInvoiceView"},
    {"purchase invoices", "/localPurchasesInvoiceView"},
    {"sales returns", "/localReturnsSalesInvoiceView"},
    {"purchase returns", "/localReturnsPurchasesInvoiceView"},
    {"expenses", "/localExpensesView"},
    {"stock", "/localStockView"},
    {"stock adjustments", "/local_stock_adjustments_history_view"},
    {"warehouse", "/localWarehouseView"},
    {"closures history", "/localClosuresHistoryView"},
    {"customers", "/localCustomersView"},
    {"suppliers", "/localSupplierView"},
    {"users", "/localViewManagers"},
    {"employees", "/localEmployeesView"},
    {"salaries", "/localSalaryManagementView"},
    {"items", "/localItemsView"},
    {"categories", "/localCategoriesView"},
    {"financial reports", "/localFinancialReportsView"},
};

// The search field of the screens whose search is watched too.
QLineEdit *searchFieldOf(QWidget *page)
{
    if (auto *expenses = dynamic_cast<LocalExpensesView *>(page))
        return expenses->tableScreen()->searchField();
    if (auto *invoices = dynamic_cast<LocalInvoicesBrowserView *>(page))
        return invoices->searchField();
    if (auto *employees = dynamic_cast<LocalEmployeesView *>(page))
        return employees->searchField();
    if (auto *salaries = dynamic_cast<LocalSalaryManagementView *>(page))
        return salaries->searchField();
    return nullptr;
}

// The scroll bar of a list read a page at a time as it is scrolled.
QScrollBar *pagedScrollBar(QWidget *page)
{
    if (auto *expenses = dynamic_cast<LocalExpensesView *>(page))
        if (auto *area = expenses->tableScreen()->findChild<QScrollArea *>(QStringLiteral("tablePage")))
            return area->verticalScrollBar();
    if (auto *cards = page ? page->findChild<QListView *>(QStringLiteral("returnCards")) : nullptr)
        return cards->verticalScrollBar();
    return nullptr;
}

// Scrolls to the end, a step at a time as each page comes in, for at most `limitMs`, then
// back to the top; the heartbeat watches the interface all along.
screen_watch::Result scrollFarAndBack(QWidget *page, QScrollBar *bar, int limitMs = 20000)
{
    screen_watch::Result r;
    screen_watch::Heartbeat beat;
    QElapsedTimer clock;
    clock.start();
    beat.start();
    const auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            screen_watch::turn(5);
    };
    while (clock.elapsed() < limitMs) {
        bar->setValue(bar->maximum());
        pump(15);
    }
    for (int step = 0; step < 20; ++step) {
        bar->setValue(bar->maximum() * (19 - step) / 20);
        pump(15);
    }
    bar->setValue(0);
    pump(300);
    r.settledMs = double(clock.elapsed());
    r.longestStallMs = beat.longestMs();
    r.stalls = beat.stalls();
    beat.stop();
    r.rows = screen_watch::shownRows(page);
    r.residentMb = screen_watch::residentMb();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv);
    QApplication app(argc, argv);
    shop_year::Shop shop(age);
    Database &db = shop.db();
    MyServices::find()->store().setString(QStringLiteral("id"), QStringLiteral("1"));
    // The screens' messages are kept rather than shown: a modal box would stop the run.
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    // Late in the shop's last month, so "this month" holds sales.
    FixedClock clock(QDateTime(QDate(shop_year::kYear, 12, 20), QTime(12, 0)));
    Clock::install(&clock);

    MainWindow window;
    Router &router = Router::instance();
    router.clearPages();
    router.setHost(window.pages());
    for (const RoutePage &page : localRoutes())
        router.addPage(page);
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();

    std::printf("shop: %s, %lld sales; resident before the screens %.0f MB\n", shop_year::ageName(age),
                static_cast<long long>(sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"))),
                screen_watch::residentMb());
    std::printf("%-18s %9s %10s %8s %9s %14s %7s %12s\n", "screen", "build ms", "rows ms", "all in ms", "rows",
                "longest stall", "stalls", "resident MB");
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int missed = 0;
    const auto counted = [&missed](const screen_watch::Result &r) {
        missed += screen_watch::missesGoal(r) ? 1 : 0;
        return r;
    };
    for (const Screen &screen : kScreens) {
        if (!only.isEmpty() && !QString::fromUtf8(screen.name).contains(only))
            continue;
        // Each screen starts with the worker idle and the previous screen gone.
        router.clearAllAndOpen(QStringLiteral("/localHome"));
        SqliteService::workerPool().waitForDone();
        screen_watch::turn();
        const screen_watch::Result r = counted(screen_watch::watch(
            [&] {
                router.clearAllAndOpen(QString::fromLatin1(screen.route));
                return router.currentPage();
            },
            [&] { return router.currentPage(); }));
        char rows[32] = "-";
        if (r.firstRowsMs >= 0)
            std::snprintf(rows, sizeof rows, "%.1f", r.firstRowsMs);
        std::printf("%-18s %9.1f %10s %8.0f %9d %11.1f ms %7d %12.0f\n", screen.name, r.openMs, rows, r.settledMs, r.rows,
                    r.longestStallMs, r.stalls, r.residentMb);
        std::fflush(stdout);
        // A search typed into the list, then cleared.
        if (QLineEdit *search = searchFieldOf(router.currentPage())) {
            for (const QString &typed : {QStringLiteral("12"), QString()}) {
                const screen_watch::Result s = counted(screen_watch::watch(
                    [&] {
                        search->setText(typed);
                        return router.currentPage();
                    },
                    [&] { return router.currentPage(); }));
                const QString label = typed.isEmpty() ? QStringLiteral("  search cleared") : QStringLiteral("  search \"%1\"").arg(typed);
                std::printf("%-18s %9.1f %10s %8.0f %9d %11.1f ms %7d %12.0f\n", qPrintable(label), s.openMs, "-",
                            s.settledMs, s.rows, s.longestStallMs, s.stalls, s.residentMb);
                std::fflush(stdout);
            }
        }
        // A long list scrolled far down and back.
        if (QScrollBar *bar = pagedScrollBar(router.currentPage())) {
            const screen_watch::Result f = counted(scrollFarAndBack(router.currentPage(), bar));
            std::printf("%-18s %9s %10s %8.0f %9d %11.1f ms %7d %12.0f\n", "  far and back", "-", "-", f.settledMs, f.rows,
                        f.longestStallMs, f.stalls, f.residentMb);
            std::fflush(stdout);
        }
        // The salaries of every month, the filters cleared.
        if (qobject_cast<LocalSalaryManagementView *>(router.currentPage())) {
            QPushButton *clear = nullptr;
            for (QPushButton *b : router.currentPage()->findChildren<QPushButton *>())
                if (b->accessibleName() == trKey("861"))
                    clear = b;
            if (clear) {
                const screen_watch::Result f = counted(screen_watch::watch(
                    [&] {
                        clear->click();
                        return router.currentPage();
                    },
                    [&] { return router.currentPage(); }));
                std::printf("%-18s %9.1f %10s %8.0f %9d %11.1f ms %7d %12.0f\n", "  every month", f.openMs, "-", f.settledMs,
                            f.rows, f.longestStallMs, f.stalls, f.residentMb);
                std::fflush(stdout);
            }
        }
        // The reports screen once more: "Update Report", its thirteen reports one after another.
        if (auto *reports = qobject_cast<LocalFinancialReportsView *>(router.currentPage())) {
            const screen_watch::Result u = counted(screen_watch::watch(
                [&] {
                    reports->body()->updateButton()->click();
                    return router.currentPage();
                },
                [&] { return router.currentPage(); }));
            std::printf("%-18s %9.1f %10s %8.0f %9d %11.1f ms %7d %12.0f\n", "  update report", u.openMs, "-", u.settledMs,
                        u.rows, u.longestStallMs, u.stalls, u.residentMb);
            std::fflush(stdout);
        }
    }
    // Change Language with the sales invoices screen open and a question over it.
    if (only.isEmpty() || QStringLiteral("change language").contains(only)) {
        MyTranslation::install();
        const auto follow = [] {
            QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        };
        LocaleController::ensure().changLanguage(QStringLiteral("ar"));
        follow();
        const QStringList stacks[] = {
            {QStringLiteral("/localSalesInvoiceView")},
            {QStringLiteral("/localItemsView"), QStringLiteral("/localCustomersView"), QStringLiteral("/localFinancialReportsView"),
             QStringLiteral("/localStockView"), QStringLiteral("/localSalesInvoiceAdd"), QStringLiteral("/localSalesInvoiceView")},
        };
        for (const QStringList &stack : stacks) {
            router.clearAllAndOpen(QStringLiteral("/localHome"));
            for (const QString &route : stack)
                screen_watch::watch([&] { router.openFromMenu(route); return router.currentPage(); },
                                    [&] { return router.currentPage(); });
            QWidget *page = router.currentPage();
            std::vector<double> change, stall;
            int stalls = 0;
            for (int i = 0; i < 4; ++i) {
                CustomConfirmationDialog::show(QStringLiteral("?"), QStringLiteral("?"), [] {}, page);
                screen_watch::watch([&] { return router.currentPage(); }, [&] { return router.currentPage(); }, 500);
                const screen_watch::Result c = counted(screen_watch::watch(
                    [&] {
                        RightControls::toggleLanguage();
                        follow();
                        return router.currentPage();
                    },
                    [&] { return router.currentPage(); }, 600));
                change.push_back(c.openMs);
                stall.push_back(c.longestStallMs);
                stalls += c.stalls;
            }
            std::printf("%-18s %9.1f %10s %8s %9d %11.1f ms %7d %12.0f\n",
                        stack.size() == 1 ? "  change language" : "  ... 5 under it", shop_year::median(change), "-", "-",
                        screen_watch::shownRows(page), shop_year::median(stall), stalls, screen_watch::residentMb());
            std::fflush(stdout);
        }
    }
    std::printf("%d of the watched steps held the interface thread 100 ms or more\n", missed);
    router.clearPages();
    window.hide();
    QApplication::processEvents();
    Clock::install(nullptr);
    return missed == 0 ? 0 : 1;
}
