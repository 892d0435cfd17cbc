/*
 * Signs in four times through one login controller, against a loopback server whose reply changes
 * before each attempt, and checks which user id and token the settings store then holds. The
 * attempts share that store and run in order, so each begins with what the one before left: the
 * refused one expects 9 because the third stored it. What the console printed over all four is
 * searched once, at the end.
 */
#include "controller/online_controller/auth/online_login_controller.h"
#include "core/constant/link_api.h"
#include "platform/dialogs.h"
#include "support/loopback_server.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {

// The server backup's credentials come from the Online sign-in, and the token never
// reaches the console.
TEST(OnlineSignInCredentials, KeepsTheUserIdAndTheServersTokenOnly)
{
    TestEnv env;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    ConsoleCapture console;
    LoopbackServer server;
    Crud crud;
    crud.setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
    crud.setTransferTimeout(3s);
    AppLink::setServer(server.url("/api"));
    OnlineLoginControllerImp controller(&crud);
    controller.setNavigator([](const QString &) {});

    const struct {
        const char *name;
        QByteArray reply;
        std::optional<qint64> userId;
        std::optional<QString> token;
    } cases[] = {
        {"token beside the data", R"({"status":"success","token":"tk-123","data":{"id":7,"user_name":"a","name":"A","user_type":"admin"}})", 7, "tk-123"},
        {"token inside the data", R"({"status":"success","data":{"id":"8","token":"tk-456","user_name":"a","name":"A","user_type":"admin"}})", 8, "tk-456"},
        {"no token: an older one goes", R"({"status":"success","data":{"id":9,"user_name":"a","name":"A","user_type":"cashier"}})", 9, std::nullopt},
        {"refused: nothing changes", R"({"status":"fail"})", 9, std::nullopt},
    };
    // Gives the first case an older token to replace; the third then finds tk-456 from the second
    // and must remove it.
    env.store().setString("user_token", "stale");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("/api/auth/login.php", {200, c.reply});
        controller.setUserName("amina");
        controller.setPassword("s3cret-pass");
        QCoro::waitFor(controller.login());
        // An absent key compares as nullopt, so it cannot pass for a stored number.
        EXPECT_EQ(env.store().contains("user_id") ? std::optional<qint64>(env.store().integer("user_id")) : std::nullopt,
                  c.userId);
        EXPECT_EQ(env.store().getString("user_token"), c.token);
    }
    const QString all = console.lines.join('\n');
    EXPECT_FALSE(all.contains("tk-123"));
    EXPECT_FALSE(all.contains("tk-456"));
    EXPECT_FALSE(all.contains("s3cret"));
    // The recorder is a local, so it is uninstalled before it goes out of scope.
    Dialogs::install(nullptr);
}

} // namespace
