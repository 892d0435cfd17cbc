/*
 * Drives the one Router object over a plain stacked widget and checks its stack of pages,
 * redirects, refusals and results, then how a page's controller lives and dies with it; a separate
 * test covers the snackbar queue. Test pages are labels whose text shows the route and argument
 * they were built with, so a test can read what the host really displays. The router outlives each
 * test, so SetUp hands it the new host and TearDown takes away the pages and the access check.
 * Closed pages go only when events are processed, which several checks depend on.
 */
#include "platform/controller.h"
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

namespace {

struct NamedPage : QLabel {
    explicit NamedPage(const QString &text) : QLabel(text) {}
};

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        router.setHost(&host);
        auto page = [](const QString &name) {
            // The text joins name and argument: "/b" opened with item_name "Tea" reads "/b|Tea",
            // and a page opened without it ends in the bare bar, as "/a|".
            return RoutePage{name, [name](const QVariantMap &args) {
                                 return new NamedPage(name + "|" + args.value("item_name").toString());
                             }, {}};
        };
        for (const char *n : {"/a", "/b", "/c", "/localHome", "/localLogin"})
            router.addPage(page(n));
        RoutePage guarded = page("/local");
        // A guard answers with the route to open in place of this one, or nullopt to let the page
        // open. The step is read at each opening, so a test can change it without registering the
        // page again.
        guarded.guards << [this](const QString &) -> std::optional<QString> {
            const QString step = env.store().string("local_step");
            if (step == "2")
                return QString("/localHome");
            if (step == "1")
                return QString("/localLogin");
            return std::nullopt;
        };
        router.addPage(guarded);
    }
    void TearDown() override { router.clearPages(); router.setAccessCheck({}); }

    // The cast is unchecked, so this is for label pages only, not while a BoundPage is on top.
    QString shown() const { return static_cast<QLabel *>(host.currentWidget())->text(); }

    TestEnv env;
    QStackedWidget host;
    Router &router = Router::instance();
};

TEST_F(RouterTest, PushReplaceClearAndBackWithResult)
{
    ASSERT_TRUE(router.clearAllAndOpen("/a"));
    QVariant result;
    // The callback belongs to this opening of "/b" and receives whatever back() is given, here 42.
    ASSERT_TRUE(router.push("/b", {{"item_name", "Tea"}}, [&](const QVariant &r) { result = r; }));
    EXPECT_EQ(shown(), "/b|Tea");
    EXPECT_EQ(router.currentArguments().value("item_name").toString(), "Tea");
    EXPECT_FALSE(router.push("/b"));   // already on top
    EXPECT_EQ(router.depth(), 2);
    ASSERT_TRUE(router.back(42));
    EXPECT_EQ(result.toInt(), 42);
    EXPECT_EQ(shown(), "/a|");
    EXPECT_FALSE(router.back());   // the only page stays
    router.push("/b");
    ASSERT_TRUE(router.replace("/c"));
    EXPECT_EQ(router.stackNames(), QStringList({"/a", "/c"}));
    ASSERT_TRUE(router.clearAllAndOpen("/b"));
    EXPECT_EQ(router.stackNames(), QStringList({"/b"}));
    QApplication::processEvents();
    EXPECT_EQ(host.count(), 1);   // closed pages are gone from the window
    EXPECT_FALSE(router.push("/nowhere"));
}

TEST_F(RouterTest, GuardRedirectsByStepKey)
{
    struct Case {
        QString step;
        QString route;
    };
    // An absent step and an unknown one, "9", both fall through the guard and open "/local"
    // itself. The empty step removes the key, since the store keeps its value from the case
    // before.
    for (const Case &c : {Case{"2", "/localHome"}, Case{"1", "/localLogin"}, Case{"", "/local"}, Case{"9", "/local"}}) {
        if (c.step.isEmpty())
            env.store().remove("local_step");
        else
            env.store().setString("local_step", c.step);
        ASSERT_TRUE(router.clearAllAndOpen("/local"));
        EXPECT_EQ(router.currentRoute(), c.route) << c.step;
    }
}

TEST_F(RouterTest, AccessCheckRefusesWithoutOpening)
{
    router.clearAllAndOpen("/a");
    router.setAccessCheck([](const QString &name) { return name != "/c"; });
    QStringList refused;
    QObject receiver;   // ends the connection with the test: the router outlives it
    QObject::connect(&router, &Router::refused, &receiver, [&](const QString &n) { refused << n; });
    EXPECT_FALSE(router.push("/c"));
    EXPECT_EQ(router.currentRoute(), "/a");
    EXPECT_EQ(refused, QStringList{"/c"});
}

TEST(Snackbars, ShownOneAfterAnother)
{
    QWidget window;
    window.resize(800, 600);
    SnackbarHost host(&window);
    host.enqueue(QColor(0xFF43A047), "Success", "saved");
    host.enqueue(QColor(0xFFE53935), "Error", "failed");
    EXPECT_TRUE(host.isShowing());
    EXPECT_EQ(host.currentTitle(), "Success");
    // The message on show no longer counts as pending, so two queued leave one.
    EXPECT_EQ(host.pending(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.currentTitle() == "Error"; }, 4000));
    EXPECT_EQ(host.pending(), 0);
    EXPECT_GE(host.geometry().top(), 12);
}

} // namespace

namespace {
// The count serves two purposes: it records how often a page was shown again, and it marks one
// controller so that a fresh one, at 0, can be told from it.
struct CountingController : Controller {
    int value = 0;
};
// The pointer is whatever bindController returns, which for a page pushed over another BoundPage
// is the controller already in the registry. The page must not delete it.
struct BoundPage : Page {
    BoundPage() { controller = bindController(std::make_unique<CountingController>()); }
    void shownAgain() override { ++controller->value; }
    CountingController *controller;
};
} // namespace

TEST_F(RouterTest, PageReopenedOverItselfStartsFromAFreshController)
{
    router.addPage(RoutePage{"/bound", [](const QVariantMap &) { return new BoundPage; }, {}});
    ASSERT_TRUE(router.clearAllAndOpen("/bound"));
    // A QPointer, so that the check after the deletions sees null and not a dangling address.
    QPointer<CountingController> first = Registry::instance().find<CountingController>();
    ASSERT_NE(first, nullptr);
    first->value = 7;
    ASSERT_TRUE(router.clearAllAndOpen("/bound"));
    // The new page has its own controller at once; the old one lives on until its page is gone.
    auto *second = Registry::instance().find<CountingController>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(static_cast<BoundPage *>(router.currentPage())->controller, second);
    EXPECT_NE(first, nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Registry::instance().find<CountingController>(), second);
    ASSERT_TRUE(router.replace("/bound"));
    // Checked before any events run: the replaced page still keeps the second controller alive, so
    // a new one cannot happen to get the same address.
    EXPECT_NE(Registry::instance().find<CountingController>(), second);
    ASSERT_TRUE(router.clearAllAndOpen("/a"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the last bound page destroyed, the registry must not go on offering its controller.
    EXPECT_EQ(Registry::instance().find<CountingController>(), nullptr);
}

TEST_F(RouterTest, PageUnderAClosedPageIsToldAndKeepsWhatItShares)
{
    router.addPage(RoutePage{"/bound", [](const QVariantMap &) { return new BoundPage; }, {}});
    router.addPage(RoutePage{"/boundForm", [](const QVariantMap &) { return new BoundPage; }, {}});
    ASSERT_TRUE(router.clearAllAndOpen("/a"));
    ASSERT_TRUE(router.push("/bound"));
    auto *list = Registry::instance().find<CountingController>();
    ASSERT_TRUE(router.push("/boundForm"));
    // The form opened over the list works on the list's controller, which stays when the
    // form closes; the list hears that it is shown again.
    EXPECT_EQ(Registry::instance().find<CountingController>(), list);
    ASSERT_TRUE(router.back());
    EXPECT_EQ(Registry::instance().find<CountingController>(), list);
    // Just one page was uncovered by back(), so the shared count goes from 0 to 1.
    EXPECT_EQ(list->value, 1);

    // A save returns to the list under the form, or puts the list in the form's place.
    ASSERT_TRUE(router.push("/b"));
    // "/bound" lies under "/b", so the router goes back to it and the page is told again, making
    // 2.
    ASSERT_TRUE(router.returnTo("/bound"));
    EXPECT_EQ(router.stackNames(), QStringList({"/a", "/bound"}));
    EXPECT_EQ(list->value, 2);
    ASSERT_TRUE(router.push("/c"));
    // "/b" was closed above and is no longer in the stack, so it takes the place of "/c" and
    // "/bound" stays beneath.
    ASSERT_TRUE(router.returnTo("/b"));
    EXPECT_EQ(router.stackNames(), QStringList({"/a", "/bound", "/b"}));
}
