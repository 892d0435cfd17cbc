/*
 * Runs placeholder pages inside the real frame and checks that a user can leave them, that closing
 * the window asks first, and that Backspace still edits a focused field. A parameterised fixture
 * signs in through the test store, starts the app, registers two sample routes and opens the one
 * named by the parameter on top of the home page. The router is one shared instance that outlives
 * a test, so pages are cleared after use. Two further tests save pictures on request and check
 * that four returns routes no longer give a placeholder.
 */
#include "app/my_app.h"
#include "platform/ui/main_window.h"
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "support/test_env.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/placeholder_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// Every page of the route table is built; the placeholder is shown on pages made for it.
void addSamplePages()
{
    // Neither sample path ends in "Home", so the later check for that ending cannot pass while the
    // placeholder is still the current route.
    Router::instance().addPage({QStringLiteral("/onlinePlaceholderSample"),
                                [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("468"), &MainLayoutFrame::online); },
                                {}});
    Router::instance().addPage({QStringLiteral("/localPlaceholderSample"),
                                [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("468"), &MainLayoutFrame::localScreen); },
                                {}});
}

// The whole application, signed in, as a new user meets the pages not built yet.
class PlaceholderPages : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The route decides the mode: "/onlinePlaceholderSample" gives "online", so the step is
        // stored under "online_step"; the other sample gives "local" and "local_step".
        const QString mode = QString::fromLatin1(GetParam()).startsWith("/online") ? "online" : "local";
        env.store().setString("mode", mode);
        env.store().setString(mode + "_step", "2");
        env.store().setString("id", "1");
        env.store().setString("userType", "admin");
        env.store().setString("lang", "en");
        // The store is filled before this call and before start(), so both run with the signed-in
        // values in place.
        env.services().init();
        app.start();
        addSamplePages();
        app.window()->activateWindow();
        // Key presses need an active window. A fatal failure here makes GoogleTest skip the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    }
    void TearDown() override
    {
        // Runs while env and app still exist, since fixture members are destroyed only after
        // TearDown().
        Router::instance().clearPages();
        QApplication::processEvents();
    }

    // Opens home, then the page on top of it.
    PlaceholderPage *openOverHome()
    {
        const QString mode = QString::fromLatin1(GetParam()).startsWith("/online") ? "/onlineHome" : "/localHome";
        // Starting again from home lets one test call this repeatedly: each call puts the sample
        // page directly above home, whatever the previous round left.
        Router::instance().clearAllAndOpen(mode);
        Router::instance().push(QString::fromLatin1(GetParam()));
        QApplication::processEvents();
        // The cast gives null when another kind of page is current, so callers assert on the
        // result before using it.
        return qobject_cast<PlaceholderPage *>(Router::instance().currentPage());
    }

    // Declared before app so that it is built first and destroyed last; the app never outlives its
    // test environment.
    TestEnv env;
    MyApp app;
};

TEST_P(PlaceholderPages, KeepTheFrameAndEveryWayBack)
{
    // The empty sequence stands for a click on the back button; the other three are typed into the
    // window.
    for (const QKeySequence &keys : {QKeySequence(), QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
                                     QKeySequence(Qt::Key_Backspace)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        PlaceholderPage *page = openOverHome();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->frame(), nullptr);
        EXPECT_TRUE(page->frame()->menuBar()->isVisible());
        EXPECT_FALSE(page->frame()->menuBar()->groupButtons().isEmpty());
        ASSERT_NE(page->frame()->backButton(), nullptr);
        EXPECT_TRUE(page->frame()->backButton()->isVisible());
        EXPECT_FALSE(page->frame()->title().isEmpty());
        if (keys.isEmpty())
            page->frame()->backButton()->click();
        else
            QTest::keySequence(app.window(), keys);
        QApplication::processEvents();
        // The ending matches both "/onlineHome" and "/localHome", so one check serves both
        // parameters.
        EXPECT_TRUE(Router::instance().currentRoute().endsWith("Home")) << Router::instance().currentRoute().toStdString();
    }
}

TEST_P(PlaceholderPages, TheCloseButtonAsks)
{
    ASSERT_NE(openOverHome(), nullptr);
    // The timer has to be armed before close(), which does not return until the modal question is
    // answered.
    int asked = 0;
    // The question is modal: answer "no" once it shows.
    QTimer::singleShot(100, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                ++asked;
                d->reject();
            }
    });
    EXPECT_FALSE(app.window()->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app.window()->isVisible());
    // Refusing must leave the user on the same page as well as keep the window open.
    EXPECT_EQ(Router::instance().currentRoute(), QString::fromLatin1(GetParam()));
}

TEST(FrameBackKeys, AFieldBeingTypedInKeepsItsBackspace)
{
    TestEnv env;
    MainWindow window;
    int backs = 0;
    auto *field = new QLineEdit(QStringLiteral("1234"));
    // The callback counts back requests, so the test can tell a key used by the field from one
    // that reached the frame.
    auto *frame = new CustomLocalMainLayout(field, FrameOptions{true, QStringLiteral("Items"), [&] { ++backs; }, nullptr});
    window.pages()->addWidget(frame);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // End puts the cursor after the "4", so Backspace turns "1234" into "123" instead of depending
    // on where the cursor was.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(backs, 0);
    // The field has no use for Escape, so the key goes on to the frame and the count rises from 0
    // to 1.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(backs, 1);
}

TEST(PlaceholderPagePictures, BothLanguages)
{
    // Pictures are made only on request: an unset or empty variable skips the test.
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    for (const char *lang : {"ar", "en"}) {
        TestEnv env;
        env.store().setString("mode", "online");
        env.store().setString("online_step", "2");
        env.store().setString("id", "1");
        env.store().setString("name", "Sara");
        env.store().setString("userType", "admin");
        env.store().setString("lang", lang);
        env.services().init();
        {
            // The inner scope ends the app while this language's env is still alive; the next
            // language then builds both afresh.
            MyApp app;
            app.start();
            addSamplePages();
            Router::instance().clearAllAndOpen("/onlineHome");
            Router::instance().push("/onlinePlaceholderSample");
            QTest::qWait(100);
            app.window()->grab().save(dir + QStringLiteral("/placeholder_%1.png").arg(QString::fromLatin1(lang)));
        }
        Router::instance().clearPages();
        QApplication::processEvents();
    }
}

// Both values must match paths registered by addSamplePages(), and their "/online" or "/local"
// start selects the mode in the fixture.
INSTANTIATE_TEST_SUITE_P(BothModes, PlaceholderPages, ::testing::Values("/onlinePlaceholderSample", "/localPlaceholderSample"));

// The returns pages of Online mode are real screens now, not placeholders.
TEST(BuiltRoutes, TheOnlineReturnsPagesAreNoLongerPlaceholders)
{
    TestEnv env;
    env.store().setString("mode", "online");
    env.store().setString("online_step", "2");
    env.store().setString("id", "1");
    env.store().setString("userType", "admin");
    env.store().setString("lang", "en");
    env.services().init();
    {
        MyApp app;
        app.start();
        for (const char *route : {"/onlineReturnsSalesInvoiceAdd", "/onlineReturnsSalesInvoiceView",
                                  "/onlineReturnsPurchasesInvoiceAdd", "/onlineReturnsPurchasesInvoiceView"}) {
            SCOPED_TRACE(route);
            Router::instance().clearAllAndOpen("/onlineHome");
            ASSERT_TRUE(Router::instance().push(QString::fromLatin1(route)));
            QApplication::processEvents();
            EXPECT_EQ(Router::instance().currentRoute(), QString::fromLatin1(route));
            // Needed beside the next check: casting a null page also gives null, so without this a
            // route with no page would pass as "not a placeholder".
            EXPECT_NE(Router::instance().currentPage(), nullptr);
            EXPECT_EQ(qobject_cast<PlaceholderPage *>(Router::instance().currentPage()), nullptr);
        }
        // Replaces the last returns page with home while the app still exists.
        Router::instance().clearAllAndOpen("/onlineHome");
    }
    Router::instance().clearPages();
    QApplication::processEvents();
}

} // namespace
