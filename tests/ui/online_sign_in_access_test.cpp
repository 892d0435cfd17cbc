/*
 * Runs the online sign-in page against a loopback HTTP server and checks which route the router
 * lands on, what the settings store keeps and what the user is told. The fixture works through
 * process-wide singletons, so its teardown has to detach what it installed. A sign-in test sets
 * the server's replies first, then fills in the form and clicks, then pumps events until the
 * expected state shows. The other two tests stand alone: one checks that names from the server
 * stay plain text, the other starts the whole app to save pictures.
 */
#include "app/my_app.h"
#include "controller/online_controller/auth/online_login_controller.h"
#include "platform/ui/main_window.h"
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "controller/shared/admin_access.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/page_question.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/loopback_server.h"
#include "support/test_env.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/account_controls.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/plain_text_labels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Gives up silently after 1000 rounds of 2 ms, roughly two seconds, so callers check the condition
// again afterwards.
void waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 1000 && !done(); ++i) {
        QApplication::processEvents();
        QTest::qWait(2);
    }
}

// The id 12 is the one carried by the managers rows below, which is how the signed-in user and the
// record belong together.
const QByteArray kWarehouseUser =
    R"({"status":"success","data":{"id":12,"user_name":"store","name":"Store","user_type":"warehouse"}})";

class OnlineSignInAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translator outlives the fixture, so its tables are kept here and put back in
        // TearDown.
        m_savedTables = Translator::instance().tables();
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage("en");
        Dialogs::install(&dialogs);
        // The registry takes ownership; the raw pointer serves only to configure the object.
        Crud *crud = Registry::instance().put(std::make_unique<Crud>());
        // Answers yes without probing anything, so the result does not depend on the machine's own
        // connection.
        crud->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        crud->setTransferTimeout(3s);
        AppLink::setServer(server.url("/api"));
        env.store().setString("mode", "online");
        // The first test expects this to stay "1" after a failed sign-in and to become "2" after a
        // complete one.
        env.store().setString("online_step", "1");
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
        installAdminRouteGuard(Router::instance());
    }
    void TearDown() override
    {
        // Pages go first, while the host, server and dialogs they may use still exist: members are
        // destroyed only after TearDown returns.
        Router::instance().clearPages();
        Router::instance().setAccessCheck({});
        // Drops the pointer to the dialogs member before that member dies.
        Dialogs::install(nullptr);
        QApplication::processEvents();
        Translator::instance().setTables(m_savedTables);
        Translator::instance().setLanguage("");
    }
    void reply(const char *path, int status, const QByteArray &body)
    {
        LoopbackServer::Reply r;
        r.status = status;
        r.body = body;
        server.reply(path, r);
    }
    // Opens a fresh login page and returns right after the click, so the caller has to wait for
    // the outcome. A failed ASSERT in here leaves only this helper, not the test that called it.
    void signIn()
    {
        ASSERT_TRUE(Router::instance().clearAllAndOpen("/onlineLogin"));
        auto *login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
        ASSERT_NE(login, nullptr);
        login->userNameField()->field()->setText("store");
        login->passwordField()->field()->setText("store-pass");
        // Cleared just before the click, so any message found later belongs to this attempt.
        dialogs.snacks.clear();
        login->loginButton()->click();
    }

    TestEnv env;
    LoopbackServer server;
    RecordingDialogs dialogs;
    QStackedWidget host;

private:
    QHash<QString, Translator::Table> m_savedTables;
};

TEST_F(OnlineSignInAccess, AWarehouseUserWhoseRecordCannotBeReadIsNotLeftSignedIn)
{
    reply("/api/auth/login.php", 200, kWarehouseUser);
    // The password is accepted but the record read after it fails, which is the half-finished
    // state this test is about.
    reply("/api/managers/viewmanagers.php", 500, "down");
    signIn();
    waitUntil([&] { return !dialogs.snacks.empty(); });
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("admin_access_unreadable")));
    EXPECT_EQ(Router::instance().currentRoute(), "/onlineLogin");
    EXPECT_FALSE(env.store().contains("id"));
    EXPECT_FALSE(env.store().contains("userType"));
    EXPECT_EQ(env.store().string("online_step"), "1");

    // The server is back: the same sign-in reads the record again and lands.
    reply("/api/managers/viewmanagers.php", 200, R"({"status":"success","data":[{"id":12,"user_type":"warehouse"}]})");
    signIn();
    waitUntil([&] { return Router::instance().currentRoute() == "/onlineWarehouseView"; });
    EXPECT_EQ(Router::instance().currentRoute(), "/onlineWarehouseView");
    EXPECT_EQ(env.store().string("online_step"), "2");
}

// A warehouse user at a station without a branch signs out while the warehouse view still
// reads who they are, and a question's loop keeps the view from being deleted yet. Its late
// answer must not send the sign-in screen away to the home screen.
TEST_F(OnlineSignInAccess, AWarehouseViewLeftBeforeItsReadAnswersTurnsNobodyAway)
{
    reply("/api/auth/login.php", 200, kWarehouseUser);
    LoopbackServer::Reply managers;
    managers.body = R"({"status":"success","data":[{"id":12,"user_type":"warehouse"}]})";
    // Long enough to sign out while the view's read is still pending, yet well inside the 3 s
    // transfer timeout.
    managers.delay = 300ms;
    server.reply("/api/managers/viewmanagers.php", managers);
    ASSERT_FALSE(env.store().contains("selected_branch_id"));
    signIn();
    waitUntil([&] { return Router::instance().currentRoute() == "/onlineWarehouseView"; });
    ASSERT_EQ(Router::instance().currentRoute(), "/onlineWarehouseView");

    {
        page_question::Scope question;
        LogoutDialog::logout();
        ASSERT_EQ(Router::instance().currentRoute(), "/onlineLogin");
        // Turns null if the page is deleted, which catches a replacement that ends on the same
        // route name.
        QPointer<QWidget> login = Router::instance().currentPage();
        // Three times the reply's delay, so the late answer arrives while the question is still
        // open.
        QTest::qWait(900);
        EXPECT_EQ(Router::instance().currentRoute(), "/onlineLogin");
        EXPECT_TRUE(login) << "the sign-in screen was replaced";
    }
    QApplication::processEvents();
}

TEST_F(OnlineSignInAccess, TheServerFailureOverlaySaysWhatTheServerAnswered)
{
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(language);
        reply("/api/auth/login.php", 404, "<h1>Not Found</h1>");
        signIn();
        QPointer<OnlineLogin> login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
        ASSERT_TRUE(login);
        // The page may vanish while waiting; the null test comes first so that the controller is
        // not read through a dead pointer.
        waitUntil([&] { return !login || login->controller()->statusRequest() == StatusRequest::serverFailure; });
        ASSERT_TRUE(login) << "the sign-in screen left the window";
        // Compares only the start, with the status filled in for {code}, so further text may
        // follow.
        EXPECT_TRUE(login->overlayText().startsWith(trKey("request_failure_http_not_found").replace("{code}", "404")))
            << login->overlayText().toStdString();
        EXPECT_TRUE(dialogs.snacks.empty());
        if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty()) {
            host.resize(900, 700);
            host.show();
            QApplication::processEvents();
            host.grab().save(QStringLiteral("%1/online_sign_in_404_%2.png").arg(dir, QLatin1String(language)));
        }
    }
}

TEST(PlainTextLabels, NamesFromTheServerAreNeverReadAsMarkup)
{
    TestEnv env;
    installPlainTextLabels();
    const QString hostile = R"(<h1 style="color:red">BIG</h1><img src="x">)";
    env.store().setString("name", hostile);
    UserBlock block(MenuBarMode::local());
    // Takes the first label found inside the block, which is expected to hold the name.
    auto *name = block.findChild<QLabel *>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(block.text(), hostile);

    // Any other label left on automatic detection turns plain when shown; one that asks
    // for rich text keeps it.
    QWidget page;
    auto *plain = new QLabel(hostile, &page);
    auto *rich = new QLabel(&page);
    rich->setTextFormat(Qt::RichText);
    page.show();
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_EQ(rich->textFormat(), Qt::RichText);
    // The raw string has 43 characters against the 3 of "BIG", so a width beyond five times "BIG"
    // shows that the tags are laid out as ordinary text.
    EXPECT_GT(plain->sizeHint().width(), QFontMetrics(plain->font()).horizontalAdvance("BIG") * 5);
}

} // namespace

TEST(OnlineSignInPictures, ServerDownBothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        TestEnv env;
        env.store().setString("mode", "online");
        env.store().setString("online_step", "1");
        env.store().setString("lang", lang);
        env.services().init();
        {
            // The inner scope destroys the app before the router is emptied below and the next
            // language starts another one.
            MyApp app;
            app.start();
            Crud *crud = Crud::find();
            ASSERT_NE(crud, nullptr);
            crud->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
            AppLink::setServer(QStringLiteral("http://127.0.0.1:9/api"));   // nothing listens on the discard port
            ASSERT_TRUE(Router::instance().clearAllAndOpen("/onlineLogin"));
            auto *login = qobject_cast<OnlineLogin *>(Router::instance().currentPage());
            ASSERT_NE(login, nullptr);
            login->userNameField()->field()->setText("amina");
            login->passwordField()->field()->setText("secret-1");
            login->loginButton()->click();
            // A fixed wait, since the outcome is only photographed and not asserted.
            QTest::qWait(800);
            app.window()->grab().save(dir + QStringLiteral("/online_sign_in_down_%1.png").arg(QString::fromLatin1(lang)));
        }
        Router::instance().clearPages();
        QApplication::processEvents();
    }
}
