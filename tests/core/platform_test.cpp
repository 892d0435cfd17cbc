/*
 * Exercises the process-wide pieces a station runs on (registry, settings, paths, translation,
 * clock, console) and then the flows built on them, chiefly closing the window. Much of this state
 * is global, so a test either builds a TestEnv first or puts back by hand what it replaced, such
 * as a console sink, a clock or the translation tables. The close tests give onWindowClose
 * recording dialogs and a fake window, then read the settings store to see what was kept or
 * cleared. A close answered with yes finishes later on the event loop, so those tests wait for the
 * done callback before they check its effects.
 */
#include "core/class/unknown_writes.h"
#include "core/constant/app_theme.h"
#include "core/functions/window_close.h"
#include "core/localization/locale_controller.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/json.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "platform/window_service.h"
#include "support/coro_wait.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The counters live outside the object, so a test can still read them after the registry has
// removed it; id tells which of several registrations is the one in the slot.
struct Counted : Controller {
    int *inits;
    int *closes;
    int id;
    Counted(int *i, int *c, int n) : inits(i), closes(c), id(n) {}
    void onInit() override { ++*inits; }
    void onClose() override { ++*closes; }
};

TEST(Registry, KeepsTheFirstRegistrationAndRunsHooksOnce)
{
    TestEnv env;
    int inits = 0, closes = 0;
    auto &reg = Registry::instance();
    Counted *first = reg.put(std::make_unique<Counted>(&inits, &closes, 1));
    // The slot is taken, so put hands back the controller already there. The object with id 2 is
    // turned away and its onInit is not run, which is why inits stays at 1.
    Counted *second = reg.put(std::make_unique<Counted>(&inits, &closes, 2));
    EXPECT_EQ(first, second);
    EXPECT_EQ(reg.find<Counted>()->id, 1);
    EXPECT_EQ(inits, 1);

    // A tag makes a separate slot.
    Counted *tagged = reg.put(std::make_unique<Counted>(&inits, &closes, 3), QStringLiteral("t"));
    EXPECT_NE(tagged, first);
    EXPECT_EQ(inits, 2);

    // Removal works on one slot: the untagged controller gets its onClose, the tagged one stays,
    // and removing the same slot again reports false without a second close.
    EXPECT_TRUE(reg.remove<Counted>());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(reg.has<Counted>());
    EXPECT_FALSE(reg.remove<Counted>());
    EXPECT_TRUE(reg.has<Counted>(QStringLiteral("t")));

    // After removal a new registration is a fresh one with its own init.
    reg.put(std::make_unique<Counted>(&inits, &closes, 4));
    EXPECT_EQ(reg.find<Counted>()->id, 4);
    // Three inits in all: the first registration, the tagged one and this one.
    EXPECT_EQ(inits, 3);
}

// A getter answers for the kind that was stored and does not convert. The string "1" is not read
// as an int and the int 7 is not widened to a double; both give nullopt, just as a missing key
// would.
TEST(SettingsStore, KindsAreKeptApart)
{
    MemorySettingsStore s;
    s.setString("a", "1");
    s.setBool("b", false);
    s.setInt("c", 7);
    s.setDouble("d", 2.5);
    EXPECT_EQ(s.getString("a"), QString("1"));
    EXPECT_EQ(s.getInt("a"), std::nullopt);
    EXPECT_EQ(s.getBool("b"), false);   // present and false, not absent
    EXPECT_EQ(s.getString("b"), std::nullopt);
    EXPECT_EQ(s.getInt("c"), 7);
    EXPECT_EQ(s.getDouble("c"), std::nullopt);
    EXPECT_EQ(s.getDouble("d"), 2.5);
    EXPECT_FALSE(s.contains("zzz"));
    // boolean() takes a fallback for a missing key, unlike getBool, which reports absence as
    // nullopt.
    EXPECT_TRUE(s.boolean("zzz", true));
    s.remove("a");
    EXPECT_FALSE(s.contains("a"));
}

TEST(SettingsStore, FilePersistsAcrossRestartWithPrivateMode)
{
    TestEnv env;
    const QString path = paths::settingsFile();
    {
        // The inner scope ends this store before the next one is made, so what the second store
        // returns can have come from the file alone.
        FileSettingsStore s(path);
        ASSERT_TRUE(s.load());
        s.setString("lang", "en");
        s.setString("api_url", "https://x.example/api");
        s.setBool("auto_print", false);
        s.setInt("number_of_copies", 2);
        // A whole number stored as a double is the delicate case: written as plain 1 it would load
        // as an int, and getDouble("ratio") would then find nothing.
        s.setDouble("ratio", 1.0);
        s.setString("arabic", "نقدي");
        EXPECT_TRUE(s.lastWriteOk());
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    FileSettingsStore again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.getString("lang"), QString("en"));
    EXPECT_EQ(again.getBool("auto_print"), false);
    EXPECT_EQ(again.getInt("number_of_copies"), 2);
    EXPECT_EQ(again.getDouble("ratio"), 1.0);
    EXPECT_EQ(again.getInt("ratio"), std::nullopt);
    EXPECT_EQ(again.getString("arabic"), QString("نقدي"));
}

TEST(SettingsStore, BrokenFileStartsEmptyAndIsKeptAside)
{
    TestEnv env;
    const QString path = paths::settingsFile();
    // QFile does not create missing parent folders, so the directory has to exist before the
    // broken file can be planted.
    paths::ensurePrivateDir(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    FileSettingsStore s(path);
    EXPECT_FALSE(s.load());
    EXPECT_TRUE(s.keys().isEmpty());
    s.setString("mode", "local");
    // Checked after a write, because storing new settings must not cost the user the unreadable
    // original; it remains beside the settings file under the added suffix.
    EXPECT_TRUE(QFile::exists(path + ".broken"));
    // The first store is still alive here, so the new value must already be on disk once setString
    // returns rather than being written on destruction.
    FileSettingsStore again(path);
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.getString("mode"), QString("local"));
}

TEST(Paths, WindowsVariablesWinOverXdg)
{
    TestEnv env;
    EXPECT_EQ(paths::localAppData(), env.dir() + "/local");
    EXPECT_EQ(paths::documents(), env.dir() + "/profile/Documents");
    EXPECT_EQ(paths::settingsFile(), env.dir() + "/config/morvith/settings.json");
    // Unsetting changes the whole process, so it comes after the checks that need the variables.
    // The fallback path ends in the application's own folder, which the LOCALAPPDATA path does
    // not.
    qunsetenv("LOCALAPPDATA");
    qunsetenv("USERPROFILE");
    EXPECT_EQ(paths::localAppData(), env.dir() + "/data/morvith");
}

TEST(Translator, LooksUpTheCurrentLanguageAndFallsBackToTheKey)
{
    Translator &t = Translator::instance();
    // The translator is a singleton whose tables other tests read through trKey. auto makes a copy
    // here, so setTables below cannot alter what is put back at the end.
    const auto saved = t.tables();
    const QString savedLang = t.language();
    t.setTables({{"ar", {{"7", "دخول"}}}, {"en", {{"7", "Login"}}}});
    t.setLanguage("");
    EXPECT_EQ(trKey("7"), "7");
    t.setLanguage("ar");
    EXPECT_EQ(trKey("7"), "دخول");
    EXPECT_TRUE(t.isRightToLeft());
    EXPECT_EQ(trKey("62"), "62");
    EXPECT_EQ(trKey("already text"), "already text");
    // Attached after the switch to "ar", so the count of 1 belongs to the switch to "en" alone.
    QSignalSpy spy(&t, &Translator::languageChanged);
    t.setLanguage("en");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(trKey("7"), "Login");
    EXPECT_FALSE(t.isRightToLeft());
    t.setLanguage("fr");
    EXPECT_EQ(trKey("7"), "7");   // no fall-back to another language
    t.setTables(saved);
    t.setLanguage(savedLang);
}

// Whole doubles keep a ".0" and are spelled out in full below 1e21; from there on the exponent
// form is used, without the ".0". Small values change over between 0.000001 and 1.5e-7. The sum
// 0.1 + 0.2 needs all 17 digits to read back as the same double, so rounding it to 0.3 would be
// wrong.
TEST(Json, FormNumbersAsTheServerReadsThem)
{
    const std::vector<std::pair<double, QString>> cases = {
        {2.0, "2.0"}, {2.5, "2.5"}, {0.0, "0.0"}, {-3.0, "-3.0"}, {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"}, {100.0, "100.0"}, {1234.5678, "1234.5678"},
        {1e20, "100000000000000000000.0"}, {1e21, "1e+21"}, {1.5e21, "1.5e+21"},
        {0.000001, "0.000001"}, {1.5e-7, "1.5e-7"}, {-0.00025, "-0.00025"}, {115.0, "115.0"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(json::formNumber(value), text) << value;
    // The kind of the JSON number decides the text, not its value: the integer 12 stays "12" while
    // the double 12.0 becomes "12.0". Arrays and objects turn into compact JSON.
    EXPECT_EQ(json::formValue(Json(12)), "12");
    EXPECT_EQ(json::formValue(Json(12.0)), "12.0");
    EXPECT_EQ(json::formValue(Json(true)), "true");
    EXPECT_EQ(json::formValue(Json::parse(R"([{"a":1}])")), R"([{"a":1}])");
    Json row = Json::parse(R"({"z":1,"a":2})");
    EXPECT_EQ(json::dump(row), R"({"z":1,"a":2})");   // order kept
}

TEST(Console, ErrorBlockHasFourLines)
{
    QStringList lines;
    console::setSink([&](const QString &l) { lines << l; });
    console::errorBlock(console::kUncaughtLabel, "boom", "");
    // The sink refers to the local list, so it has to be taken off before the test returns.
    console::setSink({});
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString(35, QChar(0x2501)));
    EXPECT_EQ(lines[1], "❌ Uncaught runtime error: boom");
    EXPECT_EQ(lines[2], "📍 Stack: null");
    EXPECT_EQ(lines[3], lines[0]);
}

TEST(Clock, InstalledClockIsUsed)
{
    FixedClock fixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)));
    Clock::install(&fixed);
    // Milliseconds are padded to three digits, so 89 appears as 089, and no zone suffix follows.
    EXPECT_EQ(nowLocalIso(), "2026-03-04T05:06:07.089");
    // The clock was installed by address and lives on this stack frame, so it must be uninstalled
    // before the frame ends.
    Clock::install(nullptr);
}

TEST(SqliteEngine, StartsAndSaysSo)
{
    QStringList lines;
    // Installed before the call because the message is sent during initialization. Comparing the
    // whole list also proves that nothing else was printed.
    console::setSink([&](const QString &l) { lines << l; });
    SqliteService::initializeFfi();
    console::setSink({});
    EXPECT_TRUE(SqliteService::isInitialized());
    EXPECT_EQ(lines, QStringList{"✅ SQLite FFI initialized for desktop"});
}

// With no stored language the answer is "ar". A stored "fr" is passed on unchanged here; falling
// back for a language without a locale is left to LocaleController, which turns it into "ar".
TEST(MyServicesLang, FollowsTheStoredLanguage)
{
    for (const auto &[stored, expected] : std::vector<std::pair<QString, QString>>{{"", "ar"}, {"en", "en"}, {"fr", "fr"}}) {
        // Emptied on each round so that the services are built around this round's store instead
        // of an earlier one.
        Registry::instance().clear();
        auto store = std::make_unique<MemorySettingsStore>();
        if (!stored.isEmpty())
            store->setString("lang", stored);
        MyServices &s = initialServices(std::move(store));
        EXPECT_EQ(s.lang(), expected);
    }
    Registry::instance().clear();
}

// A test that starts the station again (the registry cleared, the services made anew)
// reaches the new run's services through its environment, never the freed first ones,
// also when the new ones are not made where the first ones were.
TEST(TestEnvTest, TheServicesAfterARestartAreTheNewRuns)
{
    TestEnv env;
    Registry::instance().clear();
    std::vector<std::unique_ptr<char[]>> elsewhere;
    // An allocator often gives a freed block straight to the next request of that size. These 64
    // blocks stay alive to use up such space; otherwise a stale pointer to the old services could
    // equal the new address and the checks would pass by luck.
    for (int i = 0; i < 64; ++i)
        elsewhere.push_back(std::make_unique<char[]>(sizeof(MyServices)));
    MyServices &again = initialServices(std::make_unique<MemorySettingsStore>());
    EXPECT_EQ(&env.services(), &again);
    EXPECT_EQ(&env.store(), &again.store());
}

TEST(LocaleControllerTest, ChoosesAtStartAndSwitches)
{
    struct Case {
        QString stored;
        QString locale;
        QString theme;
    };
    for (const Case &c : {Case{"", "ar", "arabic"}, Case{"ar", "ar", "arabic"}, Case{"en", "en", "english"}, Case{"fr", "ar", "arabic"}}) {
        TestEnv env;
        if (!c.stored.isEmpty()) {
            env.store().setString("lang", c.stored);
            // The language was stored after the environment had made its services, so init runs
            // again before the controller is created and makes its choice.
            env.services().init();
        }
        LocaleController &lc = LocaleController::ensure();
        EXPECT_EQ(lc.locale(), c.locale);
        EXPECT_EQ(lc.theme().name, c.theme);
    }

    TestEnv env;
    LocaleController &lc = LocaleController::ensure();
    // A second registration keeps the first.
    auto *again = Registry::instance().put(std::make_unique<LocaleController>());
    EXPECT_EQ(again, &lc);
    // Attached once the controller exists, so its choice at the start is not counted.
    QSignalSpy spy(&Translator::instance(), &Translator::languageChanged);
    lc.changLanguage("en");
    EXPECT_EQ(env.store().getString("lang"), QString("en"));
    EXPECT_EQ(env.services().lang(), "en");
    EXPECT_EQ(lc.locale(), "en");
    // After a switch the theme is "plain" even for English, whereas a start in English gives
    // "english"; the two paths do not share their themes.
    EXPECT_EQ(lc.theme().name, "plain");
    EXPECT_EQ(lc.theme().fontFamily, "Roboto");
    lc.changLanguage("ar");
    EXPECT_EQ(lc.theme().fontFamily, "Cairo");
    EXPECT_FALSE(lc.theme().appBarBackground.has_value());
    lc.changLanguage("ar");   // the same language still rebuilds
    // One signal for each call: to "en", to "ar", and to "ar" again.
    EXPECT_EQ(spy.count(), 3);
}

// Counts destroy requests instead of closing anything, so a test can tell "not yet", "once" and
// "twice" apart.
struct FakeWindow : WindowService {
    bool prevent = false;
    int destroyed = 0;
    void setPreventClose(bool p) override { prevent = p; }
    void destroyWindow() override { ++destroyed; }
};

TEST(WindowClose, NoKeepsEverything)
{
    TestEnv env;
    env.store().setString("mode", "local");
    env.store().setString("id", "3");
    env.store().setString("local_step", "2");
    RecordingDialogs dialogs;
    dialogs.answer = false;
    FakeWindow window;
    bool done = false;
    onWindowClose(dialogs, env.store(), window, [&] { done = true; });
    // Checked without running the event loop: a no completes inside the call, with neither the
    // progress display nor the delay of a yes.
    EXPECT_TRUE(done);
    EXPECT_EQ(window.destroyed, 0);
    EXPECT_EQ(env.store().getString("id"), QString("3"));
    EXPECT_EQ(env.store().getString("local_step"), QString("2"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, trKey("14"));
    EXPECT_EQ(dialogs.questions[0].message, trKey("18"));
    EXPECT_EQ(dialogs.questions[0].yes, trKey("16"));
    EXPECT_EQ(dialogs.questions[0].no, trKey("17"));
}

// A sale under way changes the question; "back" goes to the sale and keeps the user.
TEST(WindowClose, ASaleUnderWayIsNamedAndBackGoesToIt)
{
    TestEnv env;
    env.store().setString("mode", "local");
    env.store().setString("id", "3");
    RecordingDialogs dialogs;
    dialogs.answer = false;
    FakeWindow window;
    int wentBack = 0;
    bool done = false;
    // Passing the last callback is what marks a sale as under way; it changes the question's texts
    // and runs when the answer is no.
    onWindowClose(dialogs, env.store(), window, [&] { done = true; }, [&] { ++wentBack; });
    EXPECT_TRUE(done);
    EXPECT_EQ(wentBack, 1);
    EXPECT_EQ(window.destroyed, 0);
    EXPECT_EQ(env.store().getString("id"), QString("3"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].message, trKey("sale_in_progress_close"));
    EXPECT_EQ(dialogs.questions[0].yes, trKey("sale_in_progress_leave"));
    EXPECT_EQ(dialogs.questions[0].no, trKey("sale_in_progress_back"));

    // The same close answered with yes: the sale is left, so the back callback stays at one call
    // while the user's id is cleared and the window goes.
    dialogs.answer = true;
    done = false;
    onWindowClose(dialogs, env.store(), window, [&] { done = true; }, [&] { ++wentBack; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_EQ(wentBack, 1);
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_FALSE(env.store().contains("id"));
}

// A record of unknown outcome is named by the close question, with or without a sale under
// way, and stays held for the station after the close.
TEST(WindowClose, ARecordOfUnknownOutcomeIsNamedAndStaysHeld)
{
    for (const bool sale : {false, true}) {
        SCOPED_TRACE(sale ? "a sale under way" : "no sale");
        TestEnv env;
        env.store().setString("mode", "online");
        env.store().setString("id", "3");
        unknown_writes::remember(QString::fromLatin1(unknown_writes::kExpense), Json{{"title", "Rent"}});
        // The answer is left at its default, which acts as yes: the window is destroyed below.
        RecordingDialogs dialogs;
        FakeWindow window;
        bool done = false;
        // A null function means no sale. The lambda is wrapped explicitly because a bare lambda
        // and nullptr have no common type for the conditional operator.
        onWindowClose(dialogs, env.store(), window, [&] { done = true; }, sale ? std::function<void()>([] {}) : nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
        ASSERT_EQ(dialogs.questions.size(), 1u);
        // The notice is put in front of the usual question rather than replacing it, so the
        // message is checked at both ends.
        EXPECT_TRUE(dialogs.questions[0].message.startsWith(unknown_writes::heldNotice()));
        EXPECT_TRUE(dialogs.questions[0].message.endsWith(trKey(sale ? "sale_in_progress_close" : "18")));
        EXPECT_EQ(window.destroyed, 1);
        EXPECT_TRUE(unknown_writes::anyHeld());
    }
}

// The question about a held record is answered after the screen that asked it went (the
// window moved on meanwhile): the write, which would touch that screen, is not made.
TEST(UnknownWrites, NothingIsWrittenForAScreenThatWentWhileItsQuestionWasOpen)
{
    TestEnv env;
    env.store().setString("mode", "online");
    const QString kind = QString::fromLatin1(unknown_writes::kExpense);
    const Json record{{"title", "Rent"}};
    unknown_writes::remember(kind, record, QStringLiteral("Rent"));
    // Plays the screen being destroyed while its question is open: the question is recorded, the
    // screen deleted, and only then is yes returned. The exchange clears the pointer, so a further
    // question would delete null, which does nothing.
    struct ScreenGoes : RecordingDialogs {
        QObject *screen = nullptr;
        bool confirm(const QString &title, const QString &message, const QString &yes, const QString &no) override
        {
            RecordingDialogs::confirm(title, message, yes, no);
            delete std::exchange(screen, nullptr);
            return true;
        }
    } dialogs;
    dialogs.screen = new QObject;
    Dialogs::install(&dialogs);
    int written = 0;
    const auto write = [&]() -> QCoro::Task<WriteResult> {
        ++written;
        co_return WriteResult{};
    };
    // The kind and record match the remembered ones, which is what raises the question. Although
    // the answer is yes, the result is an empty optional instead of a WriteResult, because the
    // screen was destroyed before the answer came back.
    const std::optional<WriteResult> answer =
        coro::wait(unknown_writes::send(dialogs.screen, kind, record, QStringLiteral("Rent"), write));
    Dialogs::install(nullptr);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(answer);
}

// The mode picks which step goes back to "1". Both start at "2": "local" gives 1 and 2, "online"
// gives 2 and 1, and with no mode stored both stay at 2. The four user keys are removed in each
// case.
TEST(WindowClose, YesSignsOutByModeThenDestroysTheWindow)
{
    struct Case {
        QString mode;
        QString expectLocalStep;   // "" = absent
        QString expectOnlineStep;
    };
    for (const Case &c : {Case{"local", "1", "2"}, Case{"online", "2", "1"}, Case{"", "2", "2"}}) {
        TestEnv env;
        auto &s = env.store();
        if (!c.mode.isEmpty())
            s.setString("mode", c.mode);
        for (const char *k : {"id", "userName", "name", "userType"})
            s.setString(k, "x");
        s.setString("local_step", "2");
        s.setString("online_step", "2");
        RecordingDialogs dialogs;
        FakeWindow window;
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        onWindowClose(dialogs, s, window, [&] { done = true; });
        // The progress display must be up as soon as the call returns, before the event loop has
        // had a chance to run.
        EXPECT_EQ(dialogs.progressShown, 1);
        EXPECT_EQ(window.destroyed, 0);   // waits 300 ms first
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
        // The bound lies 10 ms under the wait, leaving room for a timer that fires slightly early.
        EXPECT_GE(timer.elapsed(), 290);
        EXPECT_EQ(window.destroyed, 1);
        for (const char *k : {"id", "userName", "name", "userType"})
            EXPECT_FALSE(s.contains(k)) << k;
        EXPECT_EQ(s.string("local_step"), c.expectLocalStep) << c.mode;
        EXPECT_EQ(s.string("online_step"), c.expectOnlineStep) << c.mode;
    }
}

} // namespace
