// The window while another program holds the shop's file for the whole walk (a write
// under way: nobody may read it): the sign-in screen as the program starts, then every screen
// of the top menu, opened through its route in the application's main window. For each:
// how long building the screen held the interface thread, and the longest time after
// that it could not answer (a 2 ms heartbeat's longest gap) until the database worker
// had been idle 300 ms, with the gaps of 100 ms or more counted. Nothing here may reach
// 100 ms: every read waits on the database worker, never on the interface thread. Exits 1
// when a screen misses that, or the file was not held all along.
//
//   busy_file_stall_bench [--month|--year] [route part]
#include "shop_year.h"
#include "screen_watch.h"

#include "core/shared/top_menu_table.h"
#include "platform/dialogs.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"

#include <QElapsedTimer>

#include <sqlite3.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv, shop_year::Age::Month);
    QApplication app(argc, argv);
    shop_year::Shop shop(age);
    const QString file = SqliteService::databasePath();
    SqliteService::close();   // the sign-in screen opens it, as at start
    SettingsStore &store = MyServices::find()->store();
    store.setString(QStringLiteral("mode"), QStringLiteral("local"));
    store.setString(QStringLiteral("id"), QStringLiteral("1"));
    store.setString(QStringLiteral("userType"), QStringLiteral("admin"));
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);

    MainWindow window;
    Router &router = Router::instance();
    router.clearPages();
    router.setHost(window.pages());
    registerAppRoutes(router);
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();

    // The other program: a write under way until every screen has been watched.
    sqlite3 *other = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    if (sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "the file could not be held: %s\n", sqlite3_errmsg(other));
        return 1;
    }
    const auto held = [other] { return sqlite3_get_autocommit(other) == 0; };

    QStringList routes{QStringLiteral("/localLogin")};
    for (const TopMenuGroup &group : top_menu::localGroups(true))
        for (const TopMenuEntry &entry : group.entries)
            routes << entry.route;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::printf("%-34s %9s %14s %7s %6s\n", "screen (file held)", "build ms", "longest stall", "stalls", "held");
    double worst = 0;
    int stalls = 0;
    int missed = 0;
    bool heldAlong = true;
    for (const QString &route : routes) {
        if (!only.isEmpty() && !route.contains(only))
            continue;
        // Only the screen's own reads are waited for: a short quiet, the file may stay held.
        const screen_watch::Result r = screen_watch::watch(
            [&] {
                router.clearAllAndOpen(route);
                return router.currentPage();
            },
            [&] { return router.currentPage(); }, 300, 1500);
        worst = std::max({worst, r.openMs, r.longestStallMs});
        stalls += r.stalls + (r.openMs >= 100 ? 1 : 0);
        missed += screen_watch::missesGoal(r) ? 1 : 0;
        heldAlong = heldAlong && held();
        std::printf("%-34s %9.1f %11.1f ms %7d %6s\n", qPrintable(route), r.openMs, r.longestStallMs, r.stalls,
                    held() ? "yes" : "no");
        std::fflush(stdout);
    }
    std::printf("worst %.1f ms; %d stalls of 100 ms or more; %d screens missed the goal%s\n", worst, stalls, missed,
                heldAlong ? "" : "; the file was let go before the walk ended");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    router.clearPages();
    QApplication::processEvents();
    SqliteService::workerPool().waitForDone();
    sqlite3_close(other);
    Dialogs::install(nullptr);
    return missed == 0 && heldAlong ? 0 : 1;
}
