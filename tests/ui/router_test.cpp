#include "platform/controller.h"
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QLabel>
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
            return RoutePage{name, [name](const QVariantMap &args) {
                                 return new NamedPage(name + "|" + args.value("item_name").toString());
                             }, {}};
        };
        for (const char *n : {"/a", "/b", "/c", "/localHome", "/localLogin"})
            router.addPage(page(n));
        RoutePage guarded = page("/local");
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

    QString shown() const { return static_cast<QLabel *>(host.currentWidget())->text(); }

    TestEnv env;
    QStackedWidget host;
    Router &router = Router::instance();
};

TEST_F(RouterTest, PushReplaceClearAndBackWithResult)
{
    ASSERT_TRUE(router.clearAllAndOpen("/a"));
    QVariant result;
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
    EXPECT_EQ(host.pending(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.currentTitle() == "Error"; }, 4000));
    EXPECT_EQ(host.pending(), 0);
    EXPECT_GE(host.geometry().top(), 12);
}

} // namespace

namespace {
struct CountingController : Controller {
    int value = 0;
};
struct BoundPage : Page {
    BoundPage() { controller = bindController(std::make_unique<CountingController>()); }
    CountingController *controller;
};
} // namespace

TEST_F(RouterTest, PageReopenedOverItselfKeepsItsController)
{
    router.addPage(RoutePage{"/bound", [](const QVariantMap &) { return new BoundPage; }, {}});
    ASSERT_TRUE(router.clearAllAndOpen("/bound"));
    auto *first = Registry::instance().find<CountingController>();
    ASSERT_NE(first, nullptr);
    first->value = 7;
    ASSERT_TRUE(router.clearAllAndOpen("/bound"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new page found the old controller; the old page going must not take it along.
    EXPECT_EQ(Registry::instance().find<CountingController>(), first);
    EXPECT_EQ(first->value, 7);
    ASSERT_TRUE(router.clearAllAndOpen("/a"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Registry::instance().find<CountingController>(), nullptr);
}
