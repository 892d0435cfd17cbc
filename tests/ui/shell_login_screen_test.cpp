/*
 * Signs in through the local and the online login screens and checks the messages, the fields, the
 * route and the stored keys. Local tests work on a temporary database, online ones on a loopback
 * server or on a connection check that reports no internet. The answers arrive asynchronously, so
 * a test clicks, polls with waitUntil until a snack, overlay or route appears, and only then
 * compares. The last test compares no texts but saves pictures of the login screen over a damaged
 * database.
 */
#include "app/my_app.h"
#include "controller/local_controller/auth/local_login_controller.h"
#include "core/services/sqlite_service.h"
#include "platform/ui/main_window.h"
#include "controller/online_controller/auth/online_login_controller.h"
#include "core/class/server_write.h"
#include "core/functions/password_hash.h"
#include "core/localization/locale_controller.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/temp_database.h"
#include "widget/auth/custom_text_form_auth.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Polls up to 1000 times with a pause of 2 ms, so it gives up after roughly two seconds or more.
// It returns quietly in that case too, so the caller has to check the awaited state afterwards. A
// condition that already holds costs no wait.
void waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 1000 && !done(); ++i) {
        QApplication::processEvents();
        QTest::qWait(2);
    }
}

// Opens no page itself, since a test first stores the mode and step or prepares the server. The
// database is declared first and so destroyed last, after the host and its widgets.
class LoginScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
        Translator::instance().setLanguage("en");
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        Dialogs::install(nullptr);
        QApplication::processEvents();
        Translator::instance().setLanguage("");
    }
    TempDatabase db;
    RecordingDialogs dialogs;
    QStackedWidget host;
};

TEST_F(LoginScreens, TypingEnterAndTheButtonSignInAndReplaceTheScreen)
{
    db.store().setString("mode", "local");
    db.store().setString("local_step", "1");
    // Opens the guarded entry and not the login itself: with step "1" the guard sends it on to
    // "/localLogin".
    ASSERT_TRUE(Router::instance().clearAllAndOpen("/local"));
    EXPECT_EQ(Router::instance().currentRoute(), "/localLogin");
    auto *login = qobject_cast<LocalLogin *>(Router::instance().currentPage());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->userNameField()->field()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(login->passwordField()->field()->echoMode(), QLineEdit::Password);

    // Empty fields: messages under both, nothing sent.
    login->loginButton()->click();
    // The expected text is looked up by key, so it is compared in the language the screen uses.
    EXPECT_EQ(login->userNameField()->errorLabel()->text(), trKey("79"));
    // Asks isHidden and not isVisible: the fixture never shows the host, and a child of an unshown
    // window is not visible even when nothing has hidden it.
    EXPECT_FALSE(login->userNameField()->errorLabel()->isHidden());

    // The eye shows the password; a refusal keeps both fields as typed.
    login->passwordField()->iconAction()->trigger();
    EXPECT_EQ(login->passwordField()->field()->echoMode(), QLineEdit::Normal);
    QTest::keyClicks(login->userNameField()->field(), "admin");
    // Return is pressed here while the password is still empty. The exact count of one snack below
    // covers this key press as well as the one that submits.
    QTest::keyClick(login->userNameField()->field(), Qt::Key_Return);
    QTest::keyClicks(login->passwordField()->field(), "wrong-pass");
    QTest::keyClick(login->passwordField()->field(), Qt::Key_Return);
    waitUntil([&] { return !dialogs.snacks.empty(); });
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].message, trKey("9"));
    EXPECT_EQ(login->userNameField()->field()->text(), "admin");
    EXPECT_EQ(login->passwordField()->field()->text(), "wrong-pass");
    // The password was made readable before the refusal and has to stay so; a field set up anew
    // would hide it again.
    EXPECT_EQ(login->passwordField()->field()->echoMode(), QLineEdit::Normal);

    // Replaces only the password; the user name kept from the refused attempt is used again.
    login->passwordField()->field()->setText(TempDatabase::kAdminPassword);
    login->loginButton()->click();
    waitUntil([&] { return Router::instance().currentRoute() == "/localHome"; });
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localHome"}));
    // Step "2" is what makes the guard of "/local" lead to the home screen at the next start, so a
    // sign-in has to store it.
    EXPECT_EQ(db.store().string("local_step"), "2");
}

TEST(LoginFirstAdministrator, ScreenAsksForThePasswordFirst)
{
    // Starts with no administrator password set, the state in which the screen has to offer the
    // part for choosing one.
    TempDatabase db(TempDatabase::Admin::NotConfigured);
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    Translator::instance().setLanguage("en");
    // The screen stands alone, without router or host. It is declared after the database and the
    // dialogs and is therefore destroyed before them.
    LocalLogin login;
    // The file is read on the database worker.
    waitUntil([&] { return !login.firstAdministratorPart()->isHidden(); });
    EXPECT_FALSE(login.firstAdministratorPart()->isHidden());
    login.newPasswordField()->field()->setText("first-pass");
    login.repeatPasswordField()->field()->setText("first-pass");
    login.saveAdministratorButton()->click();
    waitUntil([&] { return !dialogs.snacks.empty(); });
    // When the snack appears, the part must already be hidden and the user name filled in, leaving
    // the password to be typed for the first sign-in.
    EXPECT_TRUE(login.firstAdministratorPart()->isHidden());
    EXPECT_EQ(login.userNameField()->field()->text(), "admin");
    EXPECT_EQ(db.count("myadmin"), 1);
    Dialogs::install(nullptr);
    Translator::instance().setLanguage("");
}

TEST_F(LoginScreens, OnlineOfflineOverlayCanBeDismissed)
{
    Registry::instance().put(std::make_unique<Crud>());
    // The check is a coroutine that answers false at once, so the sign-in stops at the connection
    // test and no server is needed.
    Registry::instance().find<Crud>()->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return false; });
    ASSERT_TRUE(Router::instance().clearAllAndOpen("/onlineLogin"));
    auto *login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
    login->userNameField()->field()->setText("amina");
    login->passwordField()->field()->setText("secret-1");
    login->loginButton()->click();
    // The overlay first shows a text starting with "Loading"; waiting for any text at all would
    // stop there, before the result is known.
    waitUntil([&] { return !login->overlayText().isEmpty() && !login->overlayText().startsWith("Loading"); });
    EXPECT_TRUE(login->overlayText().startsWith("No internet connection"));
    // Being offline is told in the overlay alone; a snack as well would report it twice.
    EXPECT_TRUE(dialogs.snacks.empty());
    login->controller()->dismissStatus();
    EXPECT_TRUE(login->overlayText().isEmpty());
}

// A sign-in reply that cannot be read (no "status", or one that is no word) says so in
// words, in the screen's language: it never sends the user to retype a correct password,
// and signs nobody in.
TEST_F(LoginScreens, AnOnlineReplyWithoutAStatusSaysItCouldNotBeRead)
{
    LoopbackServer server;
    connectToLoopback(server);
    // The six bodies have no status, null, a number, a boolean, an empty string and an array. All
    // carry a data object with an id, so the screen must not take the presence of data for
    // success.
    const char *replies[] = {
        R"({"message":"ok","data":{"id":3}})",
        R"({"status":null,"message":"ok","data":{"id":3}})",
        R"({"status":0,"data":{"id":3}})",
        R"({"status":true,"data":{"id":3}})",
        R"({"status":"","data":{"id":3}})",
        R"({"status":["success"],"data":{"id":3}})",
    };
    // Two languages with six replies make twelve sign-ins, and the trace names the pair that
    // failed.
    for (const char *lang : {"en", "ar"}) {
        for (const char *body : replies) {
            SCOPED_TRACE(std::string(lang) + " " + body);
            server.reply("/api/auth/login.php", {.body = body});
            // The language changes before the page opens, and the expected texts are looked up
            // afterwards, so both sides follow it.
            LocaleController::ensure().changLanguage(lang);
            // Without this the wait below would end at once on the snack of the previous round.
            dialogs.snacks.clear();
            ASSERT_TRUE(Router::instance().clearAllAndOpen("/onlineLogin"));
            auto *login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
            ASSERT_NE(login, nullptr);
            login->userNameField()->field()->setText("amina");
            login->passwordField()->field()->setText("secret-1");
            login->loginButton()->click();
            waitUntil([&] { return !dialogs.snacks.empty(); });
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks[0].title, trKey("8"));
            EXPECT_EQ(dialogs.snacks[0].message, online_texts::unreadableAnswer());
            // Key "9" is the message a wrong password gets in the local test; here the password is
            // not what failed.
            EXPECT_NE(dialogs.snacks[0].message, trKey("9"));
            EXPECT_EQ(Router::instance().currentRoute(), "/onlineLogin");
            // A signed-in user has a type in the store, so an empty value shows that nobody was
            // signed in.
            EXPECT_TRUE(db.store().string("userType").isEmpty());
        }
    }
    LocaleController::ensure().changLanguage("en");
}

} // namespace

// Produces pictures for a person to look at and is skipped unless the environment variable names a
// folder. The folder has to exist, because saving a picture does not create it.
TEST(LoginDatabaseFaultPictures, BothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        TempDatabase db;
        // The connection is closed before the file is overwritten, so the next one has to read the
        // damaged content and not pages it already holds.
        SqliteService::close();
        QFile file(db.file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 27 characters repeated 100 times give 2700 bytes. They do not begin with the SQLite
        // header, so the file is refused as a database and not taken for an empty one, as a file
        // of zero length would be.
        file.write(QByteArray("not the pages of a database").repeated(100));
        file.close();
        db.store().setString("mode", "local");
        db.store().setString("local_step", "1");
        db.store().setString("lang", lang);
        // Runs after the keys are stored, so the services start with this mode, step and language.
        db.env().services().init();
        {
            // The inner block destroys the application object before the router is emptied and
            // before the next language builds its own.
            MyApp app;
            app.start();
            ASSERT_TRUE(Router::instance().clearAllAndOpen("/localLogin"));
            auto *login = qobject_cast<LocalLogin *>(Router::instance().currentPage());
            ASSERT_NE(login, nullptr);
            login->userNameField()->field()->setText("admin");
            login->passwordField()->field()->setText(TempDatabase::kAdminPassword);
            login->loginButton()->click();
            // A fixed wait, as no single state is awaited here: the failed sign-in needs time to
            // show its result before the window is grabbed.
            QTest::qWait(800);
            app.window()->grab().save(dir + QStringLiteral("/login_damaged_%1.png").arg(QString::fromLatin1(lang)));
        }
        Router::instance().clearPages();
        QApplication::processEvents();
    }
}
