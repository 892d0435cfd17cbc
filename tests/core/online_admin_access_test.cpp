/*
 * Runs the admin route check against a loopback server that plays the user list, with the store
 * naming user 4 as an admin in online mode. Asking for a route that is not yet known returns false
 * and starts a read. The outcome comes later through one of two callbacks, which add the route to
 * retried or to refused. A test therefore sets a reply, asks, settles, and then reads the two
 * lists, the snack messages and the request count.
 */
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "controller/shared/admin_access.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The administration check of Online mode over the server's user list.
class OnlineAdminAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translator is one instance for the whole process, so its tables are kept here and
        // put back in TearDown for the tests that follow.
        m_savedTables = Translator::instance().tables();
        Translator::instance().setTables(MyTranslation::keys());
        Dialogs::install(&dialogs);
        Crud *crud = Registry::instance().put(std::make_unique<Crud>());
        crud->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        crud->setTransferTimeout(3s);
        AppLink::setServer(server.url("/api"));
        env.store().setString("mode", "online");
        env.store().setString("id", "4");
        env.store().setString("userType", "admin");
        access.setLookup("online", std::make_unique<OnlineUserRecordLookup>());
        access.setRefused([this](const QString &r) { refused << r; });
    }
    void TearDown() override
    {
        Dialogs::install(nullptr);
        Translator::instance().setTables(m_savedTables);
        Translator::instance().setLanguage("");
    }
    void users(int status, const QByteArray &body)
    {
        LoopbackServer::Reply r;
        r.status = status;
        r.body = body;
        server.reply("/api/managers/viewmanagers.php", r);
    }
    // Waits until the read that is under way has answered.
    void settle(int requests)
    {
        // Either callback ends the wait, since both lists are added up. The requests argument is
        // the running total since the test began, not an increase: the first test passes 1 and
        // then 2.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.requestCount() >= requests && int(retried.size() + refused.size()) >= answered + 1; }, 10000));
        answered = int(retried.size() + refused.size());
    }

    TestEnv env;
    LoopbackServer server;
    RecordingDialogs dialogs;
    QStringList retried;
    QStringList refused;
    int answered = 0;
    // Takes the store and writes to retried, so it is declared after env and the lists and is
    // destroyed before them.
    AdminRouteAccess access{env.store(), [this](const QString &r) { retried << r; }};

private:
    QHash<QString, Translator::Table> m_savedTables;
};

TEST_F(OnlineAdminAccess, AFailedReadIsTriedAgainWhenAScreenNeedsItAndSaysWhy)
{
    Translator::instance().setLanguage("en");
    users(500, "down");
    EXPECT_FALSE(access.allows("/onlineViewManagers"));
    settle(1);
    EXPECT_TRUE(retried.isEmpty());
    EXPECT_EQ(refused, QStringList{"/onlineViewManagers"});
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("admin_access_unreadable")));
    EXPECT_TRUE(dialogs.snacks[0].message.contains("500")) << dialogs.snacks[0].message.toStdString();

    // Moving between screens does not ask the server again and again.
    access.prefetch();
    EXPECT_EQ(server.requestCount(), 1);

    // The server is back: the next need reads again and the screen opens.
    users(200, R"({"status":"success","data":[{"id":3,"user_type":"cashier"},{"id":4,"user_type":"admin"}]})");
    // Still false although the server now answers well, because this call only starts the read.
    // The route comes back through retried once record 4 is found to be an admin; record 3 is a
    // cashier and does not count.
    EXPECT_FALSE(access.allows("/onlineViewManagers"));
    settle(2);
    EXPECT_EQ(retried, QStringList{"/onlineViewManagers"});
    EXPECT_TRUE(access.allows("/onlineViewManagers"));   // known now
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(OnlineAdminAccess, ARecordThatDoesNotAllowTheScreenSaysSo)
{
    Translator::instance().setLanguage("ar");
    // The store still says admin while the server's record for user 4 says cashier, and the
    // server's word decides.
    users(200, R"({"status":"success","data":[{"id":4,"user_type":"cashier"}]})");
    EXPECT_FALSE(access.allows("/onlineViewManagers"));
    settle(1);
    EXPECT_TRUE(retried.isEmpty());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].message, trKey("admin_access_refused"));
    // Known now: refused at once, told again.
    EXPECT_FALSE(access.allows("/onlineViewManagers"));
    EXPECT_EQ(dialogs.snacks.size(), 2u);
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace
