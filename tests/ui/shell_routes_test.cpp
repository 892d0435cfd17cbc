/*
 * Checks the route tables and where opening a route really leads. The tables are compared as lists
 * of names, then the same names are opened through the router, whose guards may send a route
 * elsewhere depending on the step in the store. The last test follows a redirect that comes only
 * after the dashboard has opened, so it lets the event loop settle before it compares the route.
 */
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/about_screen/about_page.h"
#include "screen/splash_screen/splash_screen.h"
#include "support/settle.h"
#include "support/shop_company.h"
#include "support/temp_database.h"
#include "support/test_env.h"
#include "controller/home/home_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>

namespace {

QStringList names(const QList<RoutePage> &pages)
{
    QStringList out;
    for (const RoutePage &p : pages)
        out << p.name;
    return out;
}

// Keeps the table order, so the result can be compared with an exact list; a page counts as soon
// as it has one guard.
QStringList guarded(const QList<RoutePage> &pages)
{
    QStringList out;
    for (const RoutePage &p : pages)
        if (!p.guards.isEmpty())
            out << p.name;
    return out;
}

// The routes are registered again for each test, with the host set first; no page is opened here.
class ShellRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        QApplication::processEvents();
    }
    TestEnv env;
    QStackedWidget host;
};

TEST_F(ShellRoutes, TablesHoldEveryPageInOrder)
{
    const QList<RoutePage> local = localRoutes();
    const QList<RoutePage> online = onlineRoutes();
    // The slices below rely on these sizes: mid(43) of 47 gives the last four names, and mid(44,
    // 7) of 51 ends exactly at the last one. A page added to a table shifts them.
    ASSERT_EQ(local.size(), 47);
    ASSERT_EQ(online.size(), 51);
    EXPECT_EQ(names(local).mid(0, 7), QStringList({"/splash", "/local", "/localLogin", "/localAddManagers",
                                                    "/localEditManagers", "/localViewManagers", "/localHome"}));
    EXPECT_EQ(names(local).mid(43), QStringList({"/localFinancialReportsView", "/localWarehouseView", "/localBackup", "/aboutPage"}));
    EXPECT_EQ(names(online).mid(10, 3), QStringList({"/onlineStockView", "/online_stock_adjustments_history_view",
                                                      "/online_stock_transfers_history_view"}));
    EXPECT_EQ(names(online).mid(44, 7), QStringList({"/onlineFinancialReportsView", "/onlineExpensesView", "/onlineExpensesAdd",
                                                      "/onlineExpensesEdit", "/onlineWarehouseView", "/onlineBackup", "/aboutPage"}));
    // Just the entry route of each mode is guarded; the other pages open whatever step is stored.
    EXPECT_EQ(guarded(local), QStringList({"/local"}));
    EXPECT_EQ(guarded(online), QStringList({"/online"}));
    for (const QString &n : names(local))
        EXPECT_TRUE(n == "/splash" || n == "/aboutPage" || n.startsWith("/local")) << n;
    for (const QString &n : names(online))
        EXPECT_TRUE(n == "/splash" || n == "/aboutPage" || n.startsWith("/online")) << n;
    // removeDuplicates works on a temporary list and returns how many names it took out, so 0
    // means that no name occurs twice.
    EXPECT_EQ(names(local).removeDuplicates(), 0);
    EXPECT_EQ(names(online).removeDuplicates(), 0);
    // Local mode has no branches and no transfers.
    for (const char *n : {"/localBranchesView", "/local_stock_transfers_history_view"})
        EXPECT_FALSE(names(local).contains(n));
    EXPECT_FALSE(names(local).contains("/chooseModePage"));
    EXPECT_FALSE(names(online).contains("/chooseModePage"));
    // The mode choice belongs to neither table and yet must be registered, since it is opened
    // before a mode is known.
    EXPECT_TRUE(Router::instance().hasPage("/chooseModePage"));
}

TEST_F(ShellRoutes, GuardsSendByStepKey)
{
    struct Case {
        const char *key;
        // Without a value the key is removed from the store, which is a different case from an
        // unknown step.
        std::optional<QString> step;
        QString open, lands;
    };
    // "2" leads to the home screen and "1" to the login. With no step, or with one the guard does
    // not know such as "7", the entry route itself stays open.
    const std::vector<Case> cases = {
        {"local_step", QString("2"), "/local", "/localHome"},
        {"local_step", QString("1"), "/local", "/localLogin"},
        {"local_step", std::nullopt, "/local", "/local"},
        {"online_step", QString("2"), "/online", "/onlineHome"},
        {"online_step", QString("1"), "/online", "/onlineLogin"},
        {"online_step", QString("7"), "/online", "/online"},
    };
    for (const Case &c : cases) {
        if (c.step)
            env.store().setString(c.key, *c.step);
        else
            env.store().remove(c.key);
        // A redirect still counts as a successful opening, so the landing place has to be checked
        // separately.
        ASSERT_TRUE(Router::instance().clearAllAndOpen(c.open)) << c.open;
        EXPECT_EQ(Router::instance().currentRoute(), c.lands) << c.open << " " << c.step.value_or("absent");
    }
}

TEST_F(ShellRoutes, EveryPageOpensAndSharedPagesAreTheSameScreens)
{
    // Both tables contain "/splash" and "/aboutPage". removeAll drops both splash entries, so 47 +
    // 51 - 2 = 96 openings remain, with the about page among them twice.
    QStringList all = names(localRoutes()) + names(onlineRoutes());
    all.removeAll("/splash");   // the splash starts its own sequence; tested apart
    for (const QString &n : all) {
        ASSERT_TRUE(Router::instance().clearAllAndOpen(n)) << n;
        EXPECT_NE(Router::instance().currentPage(), nullptr) << n;
    }
    Router::instance().clearAllAndOpen("/aboutPage");
    EXPECT_NE(qobject_cast<AboutPage *>(Router::instance().currentPage()), nullptr);
    // A history screen opened without arguments still opens.
    EXPECT_TRUE(Router::instance().push("/local_stock_adjustments_history_view"));
    EXPECT_TRUE(Router::instance().currentArguments().isEmpty());
}

// The first dashboard after the first administrator was set leads to the company screen
// while the shop has no company; once, and never when the company is entered.
TEST(FirstRun, TheFirstDashboardLeadsToTheCompanyScreen)
{
    TempDatabase t;
    QStackedWidget host;
    Router &router = Router::instance();
    router.setHost(&host);
    registerAppRoutes(router);
    // These keys describe an administrator already signed in to local mode, so the dashboard can
    // be opened without the login screen.
    for (const auto &[k, v] : {std::pair{"id", "1"}, {"name", "Admin"}, {"userType", "admin"}, {"mode", "local"}, {"local_step", "2"}})
        t.store().setString(QString::fromLatin1(k), QString::fromLatin1(v));
    struct Case {
        bool firstRun;
        bool company;
        const char *lands;
    };
    // The redirect needs both the first-run flag and a missing company; the other two rows each
    // lack one of these and must stay on the dashboard.
    for (const Case &c : {Case{true, false, "/localCompanyInfoAdd"}, Case{false, false, "/localHome"},
                          Case{true, true, "/localHome"}}) {
        SCOPED_TRACE(c.lands);
        // All rows share one database, so the company added for one must not be left for another.
        t.db().execute("DELETE FROM company_info");
        if (c.company)
            shop_company::add(t.env().dir() + QStringLiteral("/logo.png"));
        if (c.firstRun)
            t.store().setBool(QString::fromLatin1(LocalHomeController::kFirstRunKey), true);
        ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/localHome")));
        // Waits up to 50 short rounds for the redirect. For the rows that expect "/localHome" it
        // ends as soon as the dashboard is current.
        for (int i = 0; i < 50 && router.currentRoute() != QLatin1String(c.lands); ++i)
            screen_test::settle(1);
        // Gives an unwanted redirect time to happen; without it the rows that stay on the
        // dashboard would pass too early.
        screen_test::settle(5);
        EXPECT_EQ(router.currentRoute(), QString::fromLatin1(c.lands));
        // The flag must be gone after the visit even when a company exists and no redirect took
        // place, otherwise it could act on a later one.
        EXPECT_FALSE(t.store().contains(QString::fromLatin1(LocalHomeController::kFirstRunKey)));
    }
    router.clearPages();
    // The host is local to this test while the router lives on, so the router must let go of it
    // before it is destroyed.
    router.setHost(nullptr);
    QApplication::processEvents();
}

} // namespace
