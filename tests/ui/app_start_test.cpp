/*
 * Starts the whole application on a temporary store and checks the direction, language, title and
 * route it comes up with, that closing can be held back, and that Home looks the same after a
 * change of language as after a fresh start. For that comparison homeCards() runs a complete start
 * and returns pictures of the cards by title, and the last test calls it once for each way of
 * reaching a language. MyApp lives in an inner block so that it is gone before the Router's pages
 * are cleared. The Router, the Translator, the layout direction and the splash pause outlast a
 * test, which is why they are put back by hand.
 */
#include "app/my_app.h"
#include "controller/splash_controller.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "support/test_env.h"
#include "widget/general/account_controls.h"
#include "widget/home/home_dashboard_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTimer>

namespace {

TEST(AppStart, DirectionFollowsTheStoredLanguage)
{
    struct Case {
        QString lang;
        Qt::LayoutDirection direction;
        QString translatorLanguage;
    };
    // The empty entry stores nothing and so tests the default, which is Arabic from right to left.
    // For the others init() runs after the language is stored, so the services start from it.
    for (const Case &c : {Case{"", Qt::RightToLeft, "ar"}, Case{"en", Qt::LeftToRight, "en"}, Case{"ar", Qt::RightToLeft, "ar"}}) {
        TestEnv env;
        if (!c.lang.isEmpty()) {
            env.store().setString("lang", c.lang);
            env.services().init();
        }
        {
            MyApp app;
            app.start();
            EXPECT_EQ(QApplication::layoutDirection(), c.direction) << c.lang;
            EXPECT_EQ(Translator::instance().language(), c.translatorLanguage);
            EXPECT_EQ(app.window()->windowTitle(), "admin");
            EXPECT_EQ(Router::instance().currentRoute(), "/splash");
            EXPECT_TRUE(Router::instance().hasPage("/chooseModePage"));
        }
        Router::instance().clearPages();
    }
}

TEST(AppStart, CloseButtonOnlyRaisesTheCloseEvent)
{
    TestEnv env;
    MainWindow window;
    window.setPreventClose(true);
    QSignalSpy spy(&window, &MainWindow::closeRequested);
    window.show();
    // close() returns false when the window refuses the event. The request is reported once by the
    // signal and the window stays up, leaving the decision to whoever listens.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(window.isVisible());
}

// Home's cards as the program draws them once their entrance is over: the start in one
// language, then Change Language when `switched`.
QMap<QString, QImage> homeCards(const char *language, bool switched, const QStringList &titles)
{
    // A new database for each call, so a run that switched language leaves nothing stored for the
    // next one.
    TempDatabase t;
    for (const auto &[k, v] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"name", "Admin"},
                               {"userType", "admin"}, {"lang", language}})
        t.store().setString(k, v);
    t.env().services().init();
    // Replaces the splash screen's pauses with zero timers, so the start takes no real time. The
    // context object is passed on, and Qt drops the call if that object is gone by then.
    SplashController::setPause([](int, QObject *ctx, std::function<void()> then) { QTimer::singleShot(0, ctx, std::move(then)); });
    QMap<QString, QImage> drawn;
    {
        MyApp app;
        app.start();
        app.window()->resize(1280, 800);
        // Home is opened only after the splash page has moved on; otherwise its own change of
        // route could still replace Home.
        screen_test::waitUntil([] { return Router::instance().currentRoute() != QLatin1String("/splash"); }, 10000);
        Router::instance().clearAllAndOpen(QStringLiteral("/localHome"));
        screen_test::settle(4);
        if (switched) {
            RightControls::toggleLanguage();
            screen_test::settle(4);
        }
        // Looks the tiles up again on each call instead of keeping pointers, since a change of
        // language may replace them.
        const auto tiles = [&] {
            QMap<QString, HomeCardTile *> found;
            for (HomeCardTile *tile : app.window()->findChildren<HomeCardTile *>())
                if (titles.contains(tile->text()) && tile->isVisible())
                    found.insert(tile->text(), tile);
            return found;
        };
        // Pictures taken before the entrance is over would differ by the moment they were taken,
        // so each wanted tile must have reached progress 1.
        screen_test::waitUntil([&] {
            const auto found = tiles();
            return found.size() == titles.size()
                && std::all_of(found.begin(), found.end(), [](HomeCardTile *tile) { return tile->progress() >= 1; });
        });
        for (HomeCardTile *tile : tiles())
            drawn.insert(tile->text(), tile->grab().toImage());
    }
    SplashController::resetPause();
    Router::instance().clearPages();
    QApplication::processEvents();
    return drawn;
}

// After Change Language Home's cards are drawn as on a fresh start in that language: the
// two whose titles take two lines in English keep their badge inside the card.
TEST(AppStart, ChangeLanguageDrawsHomesCardsAsAFreshStartDoes)
{
    const QStringList english{QStringLiteral("Purchase Invoices"), QStringLiteral("Financial Reports")};
    const QStringList arabic{QStringLiteral("فواتير مشتريات"), QStringLiteral("التقارير المالية")};
    struct Case {
        const char *from, *to;
        QStringList titles;
    };
    // The titles are in the language the run ends in, because both runs are pictured there: "ar"
    // to "en" looks for the English titles.
    for (const Case &c : {Case{"ar", "en", english}, Case{"en", "ar", arabic}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const QMap<QString, QImage> fresh = homeCards(c.to, false, c.titles);
        const QMap<QString, QImage> switched = homeCards(c.from, true, c.titles);
        // The sizes are checked first because value() gives a null image for a missing title, and
        // two null images would compare as equal.
        ASSERT_EQ(fresh.size(), c.titles.size()) << "the fresh start shows not every card";
        ASSERT_EQ(switched.size(), c.titles.size()) << "the switch shows not every card";
        for (const QString &title : c.titles)
            EXPECT_TRUE(switched.value(title) == fresh.value(title)) << title.toStdString() << " drawn otherwise after the switch";
    }
    Translator::instance().setLanguage(QString());
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
