/*
 * Drives the splash screen, the currency picture and the about page against the shared Router,
 * without the real main window. The fixture gives the router a bare QStackedWidget as host and
 * registers the application's routes, so a page test can open a route and cast the current page to
 * the widget it wants to question. The router, the translator, the splash pause and the layout
 * direction are process-wide, so whatever a test changes in them has to be put back before the
 * next one runs.
 */
#include "controller/splash_controller.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/about_screen/about_page.h"
#include "screen/splash_screen/splash_screen.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

namespace {

class ShellScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
    }
    void TearDown() override
    {
        // The pause hook may refer to locals of the finished test, so it is dropped first. The
        // pages go while host, a fixture member, still exists.
        SplashController::resetPause();
        Router::instance().clearPages();
        QApplication::processEvents();
        Translator::instance().setLanguage("");
    }
    TestEnv env;
    // Declared after env and so destroyed before it.
    QStackedWidget host;
};

TEST_F(ShellScreens, SplashLeavesForTheFirstScreenWithNothingBehind)
{
    // Keeps each pause asynchronous but takes its length away; with ctx as the timer's context, a
    // pause whose owner is gone never fires.
    SplashController::setPause([](int, QObject *ctx, std::function<void()> then) { QTimer::singleShot(0, ctx, std::move(then)); });
    env.store().setString("mode", "online");
    env.store().setString("online_step", "2");
    Router::instance().clearAllAndOpen("/splash");
    auto *splash = qobject_cast<SplashScreen *>(Router::instance().currentPage());
    ASSERT_NE(splash, nullptr);
    // The bound turns a splash that never leaves into a failed expectation below instead of a
    // hang.
    for (int i = 0; i < 500 && Router::instance().currentRoute() == "/splash"; ++i)
        QApplication::processEvents();
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/onlineHome"}));
    QApplication::processEvents();
    EXPECT_FALSE(Registry::instance().has<SplashController>());   // went with its page
}

TEST_F(ShellScreens, SplashShowsTheRestingPercentAndMessage)
{
    // Collects the continuations instead of running them, so the splash moves only when the test
    // calls one.
    QList<std::function<void()>> pending;
    SplashController::setPause([&](int, QObject *, std::function<void()> then) { pending << then; });
    Translator::instance().setLanguage("en");
    Router::instance().clearAllAndOpen("/splash");
    auto *splash = qobject_cast<SplashScreen *>(Router::instance().currentPage());
    host.resize(1000, 700);
    host.show();
    // Runs the continuations oldest first. takeFirst() needs an entry, so the splash must have
    // asked for its next pause by the time each step is taken.
    for (int step = 0; step < 5; ++step)
        pending.takeFirst()();
    EXPECT_EQ(splash->shownPercent(), 30);
    EXPECT_EQ(splash->shownMessage(), QStringLiteral("✅ Settings ready"));
    EXPECT_FALSE(splash->grab().isNull());
    host.hide();
}

TEST_F(ShellScreens, CurrencyImageShowsChosenOrEmptySignAtItsSize)
{
    DynamicCurrencyImage none(16, 16);
    EXPECT_EQ(none.size(), QSize(16, 16));
    EXPECT_EQ(none.shownAsset(), kEmptyCurrencySymbol);

    saveSelectedCountry(countryCurrencies().at(0));
    DynamicCurrencyImage riyal(24, 24);
    EXPECT_EQ(riyal.shownAsset(), "assets/currencies/sar.png");

    CountryCurrency ghost = countryCurrencies().at(0);
    ghost.iconAssetPath = "assets/currencies/zzz.png";
    saveSelectedCountry(ghost);
    // Captures from here to the end of the test. The missing picture adds no line, so the single
    // line counted after the unreadable setting comes from that setting alone.
    ConsoleCapture console;
    riyal.rebuild();
    EXPECT_EQ(riyal.shownAsset(), kEmptyCurrencySymbol);
    EXPECT_TRUE(console.lines.isEmpty());   // a missing picture is quiet here

    env.store().setString("selected_country", "nope");
    riyal.rebuild();
    EXPECT_EQ(console.lines.size(), 1);
    EXPECT_TRUE(console.lines[0].startsWith(QStringLiteral("⚠️ خطأ في تحميل صورة العملة: ")));
}

TEST_F(ShellScreens, AboutPageReadsRightToLeftAndGoesBack)
{
    const auto saved = Translator::instance().tables();
    // Only these two keys get a text. The others fall back to their number, which the loop below
    // looks for, and 1906 is excused there.
    Translator::instance().setTables({{"ar", {{"1900", QStringLiteral("حول تطبيق Morvith")}, {"1906", QStringLiteral("ميزة")}}}});
    Translator::instance().setLanguage("ar");
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Router::instance().clearAllAndOpen("/localHome");
    Router::instance().push("/aboutPage");
    auto *about = qobject_cast<AboutPage *>(Router::instance().currentPage());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->layoutDirection(), Qt::RightToLeft);
    QStringList texts;
    for (QLabel *l : about->findChildren<QLabel *>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("حول تطبيق Morvith")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ميزة")));
    // Keys 1900 to 1926 are all on the page (a missing text shows its key).
    for (int k = 1901; k <= 1926; ++k)
        EXPECT_TRUE(k == 1906 || texts.contains(QString::number(k))) << k;

    // Small enough for the text to overflow; a scroll bar's maximum stays 0 when everything fits.
    host.resize(500, 300);
    host.show();
    QApplication::processEvents();
    EXPECT_GT(about->scrollArea()->verticalScrollBar()->maximum(), 0);
    host.hide();

    // Takes the first push button found, so the back button has to be that one.
    QPushButton *back = about->findChild<QPushButton *>();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->accessibleName().isEmpty());
    back->click();
    EXPECT_EQ(Router::instance().currentRoute(), "/localHome");
    // TearDown resets the language only; direction and tables are put back here.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    Translator::instance().setTables(saved);
}

} // namespace
