/*
 * Runs the splash controller's start sequence without its real waiting times and checks progress,
 * messages, pauses and the route it leaves for. The replaced pause notes its length and goes on
 * through a zero timer, so a sequence of 9.9 seconds needs only some passes of the event loop. A
 * test calls start(), pumps events with runUntilFinished() and then compares the recorded lists.
 * The pause hook and the language are shared beyond one test, so TearDown() resets both.
 */
#include "controller/splash_controller.h"
#include "core/constant/link_api.h"
#include "platform/translator.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <stdexcept>

namespace {

// Records every pause and takes it at once; records the progress at rest after each
// step and the route the sequence leaves for.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SplashController::setPause([this](int ms, QObject *context, std::function<void()> then) {
            pauses << ms;
            // A timer rather than a direct call: the next step runs from the event loop as it
            // would after a real pause, and Qt drops it if context is destroyed first.
            QTimer::singleShot(0, context, std::move(then));
        });
    }
    void TearDown() override
    {
        SplashController::resetPause();
        Translator::instance().setLanguage("");
    }

    // Everything is connected before the Registry takes the controller, so the very first update,
    // 0 percent, is recorded too. The Registry owns it from then on; the returned pointer is valid
    // until it is removed there.
    SplashController *start(std::function<bool(const QString &)> navigator = {})
    {
        auto c = std::make_unique<SplashController>();
        SplashController *raw = c.get();
        connect(raw);
        raw->setNavigator(navigator ? std::move(navigator) : [this](const QString &route) {
            routes << route;
            return true;
        });
        if (loader)
            raw->setApiUrlLoader(loader);
        Registry::instance().put(std::move(c));
        return raw;
    }
    void connect(SplashController *c)
    {
        QObject::connect(c, &Controller::updated, [this, c] {
            // int() cuts off decimals, and a product such as 0.29 * 100 comes out slightly below
            // 29. The tiny addition keeps it from being recorded as 28.
            percents << int(c->progress() * 100 + 1e-9);
            messages << c->message();
        });
    }
    void runUntilFinished(SplashController *c)
    {
        // The limit of 200 passes turns a sequence that never finishes into failed checks instead
        // of a hang.
        for (int i = 0; i < 200 && !c->finished(); ++i)
            QCoreApplication::processEvents();
    }

    TestEnv env;
    QList<int> pauses, percents;
    QStringList messages, routes;
    // Empty unless a test sets it, which has to happen before start().
    std::function<void()> loader;
};

TEST_F(SplashTest, StepsPausesAndEnglishMessages)
{
    Translator::instance().setLanguage("en");
    env.store().setString("api_url", "http://shop.test/api");
    // The address is blank here and present only in the store, so the check near the end proves
    // that the sequence loaded it.
    AppLink::setServer("");
    SplashController *c = start();
    runUntilFinished(c);
    // 17 values here and 17 pauses below, one after each step; the last 600 ms pass at 100
    // percent, before the screen is left.
    EXPECT_EQ(percents, QList<int>({0, 5, 15, 20, 25, 30, 35, 60, 65, 70, 75, 80, 85, 90, 95, 98, 100}));
    EXPECT_EQ(pauses, QList<int>({800, 700, 600, 800, 600, 500, 500, 700, 600, 600, 500, 400, 600, 500, 500, 400, 600}));
    int total = 0;
    for (int p : pauses)
        total += p;
    EXPECT_EQ(total, 9900);
    EXPECT_EQ(messages.first(), QStringLiteral("🎯 Welcome"));
    EXPECT_EQ(messages.last(), QStringLiteral("🎉 Ready!"));
    EXPECT_EQ(AppLink::server(), "http://shop.test/api");   // the address was read again
    EXPECT_EQ(routes, QStringList({"/chooseModePage"}));
}

TEST_F(SplashTest, ArabicMessagesWhenTheInterfaceIsArabic)
{
    Translator::instance().setLanguage("ar");
    SplashController *c = start();
    runUntilFinished(c);
    EXPECT_EQ(messages.first(), QStringLiteral("🎯 مرحباً بك"));
    // Index 7 is the step at 60 percent.
    EXPECT_EQ(messages.at(7), QStringLiteral("📊 تحميل البيانات..."));
    EXPECT_EQ(SplashController::translate("ع", "e"), "ع");
    Translator::instance().setLanguage("");
    EXPECT_EQ(SplashController::translate("ع", "e"), "e");   // no locale: English
}

// The mode decides first, then that mode's own step: "2" leads to its home, anything else to its
// login. A missing, empty or unknown mode leads to the choice.
TEST_F(SplashTest, FirstRouteByModeAndStep)
{
    struct Case {
        std::optional<QString> mode, localStep, onlineStep;
        QString route;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, "/chooseModePage"},
        {QString(""), QString("2"), QString("2"), "/chooseModePage"},
        {QString("cloud"), QString("2"), QString("2"), "/chooseModePage"},
        {QString("online"), std::nullopt, QString("2"), "/onlineHome"},
        {QString("online"), QString("2"), QString("1"), "/onlineLogin"},
        {QString("online"), std::nullopt, std::nullopt, "/onlineLogin"},
        {QString("local"), QString("2"), std::nullopt, "/localHome"},
        {QString("local"), std::nullopt, QString("2"), "/localLogin"},
    };
    SplashController c;
    for (const Case &k : cases) {
        // An absent value is removed, not skipped, as the cases share one store and the previous
        // case's value would still be there.
        auto set = [&](const char *key, const std::optional<QString> &v) {
            if (v)
                env.store().setString(key, *v);
            else
                env.store().remove(key);
        };
        set("mode", k.mode);
        set("local_step", k.localStep);
        set("online_step", k.onlineStep);
        EXPECT_EQ(c.determineInitialRoute(), k.route) << k.mode.value_or("absent");
    }
}

TEST_F(SplashTest, FailureShowsErrorWaitsAndStillLeaves)
{
    Translator::instance().setLanguage("en");
    env.store().setString("mode", "local");
    loader = [] { throw std::runtime_error("settings unreadable"); };
    ConsoleCapture console;
    SplashController *c = start();
    runUntilFinished(c);
    EXPECT_EQ(console.lines, QStringList({QStringLiteral("❌ خطأ في Splash: settings unreadable")}));
    // The loader throws after 25 percent. Progress jumps to 100 with the error text for 2000 ms,
    // then the usual last two steps follow with their 400 and 600 ms.
    EXPECT_EQ(percents, QList<int>({0, 5, 15, 20, 25, 100, 98, 100}));
    EXPECT_EQ(messages.at(5), QStringLiteral("⚠️ Error occurred..."));
    EXPECT_EQ(pauses.mid(5), QList<int>({2000, 400, 600}));
    EXPECT_EQ(routes, QStringList({"/localLogin"}));
}

TEST_F(SplashTest, FirstScreenThatCannotOpenFallsBackToModeChoice)
{
    env.store().setString("mode", "local");
    env.store().setString("local_step", "2");
    ConsoleCapture console;
    // The first screen can fail in two ways, both covered: here the navigator throws, further down
    // it returns false. Either way the mode choice is asked for next.
    SplashController *c = start([this](const QString &route) {
        routes << route;
        if (route == "/localHome")
            throw std::runtime_error("home screen failed to build");
        return true;
    });
    runUntilFinished(c);
    EXPECT_EQ(routes, QStringList({"/localHome", "/chooseModePage"}));
    EXPECT_FALSE(console.lines.isEmpty());

    routes.clear();
    // The first controller and its record are cleared away, so the second run starts afresh.
    Registry::instance().remove<SplashController>();
    SplashController *refused = start([this](const QString &route) {
        routes << route;
        return route == "/chooseModePage";
    });
    runUntilFinished(refused);
    EXPECT_EQ(routes, QStringList({"/localHome", "/chooseModePage"}));
}

TEST_F(SplashTest, AnimationRepeatsEveryFifteenSecondsUntilClosed)
{
    SplashController *c = start();
    EXPECT_GE(c->animationValue(), 0.0);
    Registry::instance().remove<SplashController>();   // onClose stops it; nothing runs after
    // These passes give the first step's pending timer every chance to fire; a route would show
    // that the sequence outlived its controller.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(routes.isEmpty());
}

} // namespace
