// A new shopkeeper's first start through the real main window: splash, language,
// country and currency, the Local mode, the first administrator, sign-in and home; then
// the Online mode against a loopback server. With MORVITH_SHOTS set to a folder, every
// step leaves a picture there.
#include "app/my_app.h"
#include "controller/splash_controller.h"
#include "core/functions/password_hash.h"
#include "core/localization/locale_controller.h"
#include "controller/online_controller/auth/online_login_controller.h"
#include "controller/local_controller/auth/local_login_controller.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "screen/choose_mode_page/choose_mode_page.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/online_screen/auth/online_login.h"
#include "support/loopback_server.h"
#include "support/shell_support.h"
#include "support/temp_database.h"
#include "widget/auth/custom_text_form_auth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Polls done() about every 5 ms while the event loop runs, so the default of 5000 allows some 1000
// polls. A condition that already holds returns at once. Running out of time is not reported: the
// caller's next expectation has to notice it.
void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

// Both tests run the whole application over a temporary database. The fixture replaces the two
// things that would hold up an unattended run, the splash's pauses and the file picker, and puts
// the process-wide state back afterwards.
class Walk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A quarter of the real pauses: the splash still animates for a picture.
        SplashController::setPause([](int ms, QObject *ctx, std::function<void()> then) {
            // A pause of 1000 ms becomes 250 ms. The context object cancels the timer if it is
            // destroyed first.
            QTimer::singleShot(ms / 4, ctx, std::move(then));
        });
        // The lambda reads iconPath when the picker is called, not here, so it may be installed
        // before the next line fills the path in.
        ChooseModePage::setFilePicker([this](QWidget *) { return iconPath; });
        iconPath = writeFile(db.env().dir(), "riyal.png", pngBytes(50, 50, true));
    }
    void TearDown() override
    {
        SplashController::resetPause();
        // The picker holds this fixture's pointer, so it must not stay installed once the fixture
        // is gone.
        ChooseModePage::setFilePicker({});
        Router::instance().clearPages();
        QApplication::processEvents();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage("");
    }
    // Does nothing without MORVITH_SHOTS or without a widget, so callers may pass a dialog pointer
    // that is null. The folder has to exist already, since saving a pixmap does not create it, and
    // a failed save does not fail the test.
    void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty() || !w)
            return;
        // Lets pending layout and paint work finish so that the picture shows the current state.
        QApplication::processEvents();
        w->grab().save(dir + "/" + name + ".png");
    }
    // Gives null when the current page is of another type, for instance when a redirect led
    // elsewhere. The pointer is good only as long as that page stays on the router's stack.
    template <class T>
    T *page()
    {
        return qobject_cast<T *>(Router::instance().currentPage());
    }
    QString snack(MyApp &app) { return app.window()->snackbars()->currentMessage(); }
    // For tests that don't look at the splash itself: starts the application and returns when the
    // route has changed or ten seconds have gone by. The caller checks which route it reached.
    void start(MyApp &app)
    {
        app.start();
        app.window()->resize(1280, 800);
        waitUntil([] { return Router::instance().currentRoute() != "/splash"; }, 10000);
    }

    // Starts without a configured administrator, which is what makes the local sign-in page ask
    // for a first password.
    TempDatabase db{TempDatabase::Admin::NotConfigured};
    QString iconPath;
};

TEST_F(Walk, FirstStartLocalModeFirstAdministratorAndSignIn)
{
    MyApp app;
    app.start();
    app.window()->resize(1280, 800);
    // Long enough for the splash to have drawn something, short enough to catch it before it
    // leaves. The wait after it covers the rest.
    QTest::qWait(1800);
    shot(app.window(), "01_splash_ar");
    waitUntil([] { return Router::instance().currentRoute() != "/splash"; }, 10000);
    ASSERT_EQ(Router::instance().stackNames(), QStringList({"/chooseModePage"}));
    QTest::qWait(700);   // the fade-in
    shot(app.window(), "02_choose_mode_ar");

    page<ChooseModePage>()->findChild<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    // The button is found by its visible text, and the loop ends right after the click, so no
    // pointer from this list is used once the page has reacted to the new language.
    for (QPushButton *b : page<ChooseModePage>()->findChildren<QPushButton *>())
        if (b->text() == "English") {
            b->click();
            break;
        }
    EXPECT_EQ(Translator::instance().language(), "en");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(db.store().string("lang"), "en");
    shot(app.window(), "03_choose_mode_en");

    // Used until the second tap on the Local card, which replaces this page with the sign-in page.
    ChooseModePage *choose = page<ChooseModePage>();
    choose->countryButton()->click();
    ASSERT_NE(choose->countrySheet(), nullptr);
    shot(choose->countrySheet(), "04_country_sheet_en");
    choose->countrySheet()->findChild<QPushButton *>("country_SA")->click();
    EXPECT_EQ(choose->countryButton()->text(), "Saudi Arabia");
    shot(app.window(), "05_country_chosen_en");
    choose->showCurrencyInfo();
    shot(choose->infoDialog(), "06_currency_info_en");
    choose->infoDialog()->accept();

    // The Local card wants the currency icon first; the picker takes a good one.
    choose->tapLocalCard();
    EXPECT_EQ(snack(app), "Please select currency icon first");
    shot(app.window(), "07_icon_warning_en");
    // The tap that gave the warning has also run the picker and stored its file, so the next tap
    // finds an icon and goes through.
    EXPECT_EQ(db.store().string("currency_image_path"), iconPath);
    choose->tapLocalCard();
    ASSERT_EQ(Router::instance().stackNames(), QStringList({"/localLogin"}));
    EXPECT_EQ(db.store().string("mode"), "local");

    // No user yet: the administrator's password is set first.
    auto *login = page<LocalLogin>();
    ASSERT_NE(login, nullptr);
    // The file is read on the database worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login->firstAdministratorPart()->isHidden(); }, 10000));
    shot(app.window(), "08_first_admin_en");
    login->newPasswordField()->field()->setText("shop-admin-1");
    login->repeatPasswordField()->field()->setText("shop-admin-1");
    login->saveAdministratorButton()->click();
    // The part hides only after the password has been stored, and the form below it is then filled
    // with the administrator's name.
    waitUntil([&] { return login->firstAdministratorPart()->isHidden(); });
    EXPECT_EQ(login->userNameField()->field()->text(), "admin");

    // A wrong password, an inactive user, then the right one.
    Json clerk = {{"user_name", "huda"}, {"name", "Huda"}, {"password", PasswordHash::hash("huda-pass").toStdString()},
                  {"user_type", "cashier"}, {"is_active", 0}};
    // Written straight to the table with a correct password hash, so is_active being 0 is the one
    // reason left for refusing this user.
    db.db().insertRow("myadmin", clerk);
    login->passwordField()->field()->setText("not-it-1");
    login->loginButton()->click();
    waitUntil([&] { return login->controller()->statusRequest() == StatusRequest::failure; });
    // Messages are shown one after another, so this one may have to wait its turn. Only a picture
    // needs it on screen; a run without pictures skips the delay.
    if (!qEnvironmentVariableIsEmpty("MORVITH_SHOTS")) {
        // Earlier messages take their three seconds each first.
        waitUntil([&] { return snack(app) == trKey("9"); }, 15000);
        shot(app.window(), "09_wrong_password_en");
    }
    // The store gets a userName only through a successful sign-in, so its absence shows that the
    // refused attempt left no trace.
    EXPECT_FALSE(db.store().contains("userName"));

    login->userNameField()->field()->setText("huda");
    login->passwordField()->field()->setText("huda-pass");
    login->loginButton()->click();
    waitUntil([&] { return login->controller()->statusRequest() == StatusRequest::failure; });
    EXPECT_FALSE(db.store().contains("userName"));

    login->userNameField()->field()->setText("admin");
    login->passwordField()->field()->setText("shop-admin-1");
    // Signs in with the Return key this time, so the keyboard path is covered as well as the
    // button.
    QTest::keyClick(login->passwordField()->field(), Qt::Key_Return);
    // The shop has no company yet: its first home leads on to the company form, once.
    waitUntil([] { return Router::instance().currentRoute() == "/localCompanyInfoAdd"; });
    // Home lies beneath the form, so going back from the form reaches home and not the sign-in
    // page.
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localHome", "/localCompanyInfoAdd"}));
    Router::instance().back();
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localHome"}));
    EXPECT_EQ(db.store().string("userType"), "admin");
    EXPECT_EQ(db.store().string("local_step"), "2");
    shot(app.window(), "10_home_en");

    // The guard of "/local" sends a signed-in station home, a signed-out one to sign-in.
    EXPECT_TRUE(Router::instance().push("/local") || Router::instance().currentRoute() == "/localHome");
    EXPECT_EQ(Router::instance().currentRoute(), "/localHome");
    // The guard goes by local_step: "2" stands for signed in, and "1" is enough to be sent to the
    // sign-in page although the other user settings are still stored.
    db.store().setString("local_step", "1");
    Router::instance().clearAllAndOpen("/local");
    EXPECT_EQ(Router::instance().currentRoute(), "/localLogin");

    // Back in Arabic: the about page reads right to left.
    LocaleController::ensure().changLanguage("ar");
    Router::instance().push("/aboutPage");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    shot(app.window(), "11_about_ar");
    Router::instance().back();
    shot(app.window(), "12_login_ar");
}

TEST_F(Walk, OnlineModeSignsInAgainstTheServer)
{
    LoopbackServer server;
    // The reply is fixed in advance for this path, so the sign-in succeeds whatever name and
    // password are sent. What was really sent is checked further down from the recorded requests.
    server.reply("/api/auth/login.php",
                 LoopbackServer::Reply{200, R"({"status":"success","data":{"id":4,"user_name":"amina","name":"أمينة","user_type":"cashier"}})"});
    // With an icon and a language stored before the start, the test can go directly to the Online
    // card without the picker or the country sheet.
    db.store().setString("currency_image_path", iconPath);
    db.store().setString("lang", "ar");
    db.env().services().init();
    MyApp app;
    start(app);
    ASSERT_EQ(Router::instance().currentRoute(), "/chooseModePage");
    ChooseModePage *choose = page<ChooseModePage>();
    choose->tapOnlineCard();
    shot(choose->addressDialog(), "20_address_dialog_ar");
    // Not an address the page accepts, so the dialog stays open and the same field can be filled
    // again below.
    choose->addressField()->setText("ftp://nowhere");
    choose->saveAndContinue();
    shot(choose->addressDialog(), "21_address_refused_ar");
    // The internet check would look the host up; the loopback server needs none.
    Registry::instance().find<Crud>()->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
    // The trailing space must not reach the store: api_url is compared below with the plain
    // address.
    choose->addressField()->setText(server.url("/api") + " ");
    choose->saveAndContinue();
    ASSERT_EQ(Router::instance().stackNames(), QStringList({"/onlineLogin"}));
    EXPECT_EQ(db.store().string("api_url"), server.url("/api"));
    shot(app.window(), "22_online_login_ar");

    auto *login = page<OnlineLogin>();
    login->userNameField()->field()->setText("amina");
    login->passwordField()->field()->setText("amina-pass");
    login->loginButton()->click();
    waitUntil([] { return Router::instance().currentRoute() == "/onlineHome"; });
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/onlineHome"}));
    // The reply carries the id as the number 4, and the store keeps it as text.
    EXPECT_EQ(db.store().string("id"), "4");
    EXPECT_EQ(db.store().string("online_step"), "2");
    // Other requests may follow the sign-in (the administrator check reads the user list).
    QByteArray loginBody;
    for (const auto &r : server.requests())
        if (r.path == "/api/auth/login.php")
            loginBody = r.body;
    // Compares the whole body, so both the field names and their order are fixed by this line.
    EXPECT_EQ(loginBody, "username=amina&password=amina-pass");
    shot(app.window(), "23_online_home_ar");

    // Signed out: "/online" opens the sign-in; a failed reach shows the overlay.
    db.store().setString("online_step", "1");
    Router::instance().clearAllAndOpen("/online");
    ASSERT_EQ(Router::instance().currentRoute(), "/onlineLogin");
    Registry::instance().find<Crud>()->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return false; });
    // clearAllAndOpen() has replaced the pages, so the earlier pointer must not be used again and
    // the new page is fetched.
    login = page<OnlineLogin>();
    login->userNameField()->field()->setText("amina");
    login->passwordField()->field()->setText("amina-pass");
    // The loopback server is still running; the attempt counts as offline because the replaced
    // check answers false.
    login->loginButton()->click();
    waitUntil([&] { return login->controller()->statusRequest() == StatusRequest::offlineFailure; });
    shot(app.window(), "24_offline_ar");
}

} // namespace
