/*
 * Checks how JSON replies are read. The first two tests call json::parseLinear directly: it must
 * build what Json::parse builds, and its error must tell a text that ended too early from one that
 * is wrong. The last test runs a whole sign-in on a very large reply and looks at the route taken
 * and the values stored.
 */
#include "controller/online_controller/auth/online_login_controller.h"
#include "core/constant/link_api.h"
#include "platform/dialogs.h"
#include "platform/json.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {

TEST(ParseLinear, ReadsAsTheOrderedParserDoes)
{
    // Json::parse is the measure here. The second text must come out as {"k":3,"j":2}, and in the
    // third the repeated name sits in a nested object, so its first element becomes {"a":{"b":3}}.
    const char *texts[] = {
        R"({"b":1,"a":{"y":[1,2.5,"x",null,true],"x":{}},"c":[]})",
        R"({"k":1,"j":2,"k":3})",                      // a name twice: first place, last value
        R"([{"a":1,"a":{"b":2,"b":3}},"é",-0,1e300])",
        R"("just text")",
        R"(12)",
    };
    for (const char *text : texts) {
        const Json linear = json::parseLinear(text);
        const Json ordered = Json::parse(text);
        EXPECT_EQ(linear, ordered) << text;
        EXPECT_EQ(linear.dump(), ordered.dump()) << text;   // same member order
    }
}

// A text is cut short when it is right as far as it goes and then ends: inside a string, inside an
// array, or before any value. A wrong character, such as the x after {"a":1, is not a cut,
// whatever follows it.
TEST(ParseLinear, TellsACutReplyFromOtherText)
{
    struct Case {
        const char *text;
        bool cutShort;
    };
    for (const Case &c : {Case{R"({"status":"succ)", true}, Case{R"({"a":[1,2)", true}, Case{"", true},
                          Case{"<html>", false}, Case{R"({"a":1}x)", false}, Case{R"({"a":})", false}}) {
        try {
            json::parseLinear(c.text);
            // Reached only if the parser accepted the text, which none of the rows allows.
            ADD_FAILURE() << c.text;
        } catch (const json::ParseError &e) {
            EXPECT_EQ(e.cutShort, c.cutShort) << c.text;
            // The JSON library's own messages quote the input after "last read". The error must
            // not carry such pieces of a reply.
            EXPECT_EQ(std::string(e.what()).find("last read"), std::string::npos) << e.what();
        }
    }
}

TEST(LargeReply, ASignInReplyOfManyMembersIsReadWhole)
{
    TestEnv env;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    LoopbackServer server;
    // The data object is already closed here and the outer one is left open, so the members added
    // below and the token stand beside status and data.
    std::string body = R"({"status":"success","data":{"id":5,"user_name":"big","name":"B","user_type":"cashier"})";
    // A reader that compared each new name with all the earlier ones would need about 20 billion
    // comparisons for these 200,000 members.
    for (int i = 0; i < 200000; ++i)
        body += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
    body += ",\"token\":\"t-1\"}";
    server.reply("/api/auth/login.php", {200, QByteArray::fromStdString(body)});
    AppLink::setServer(server.url("/api"));
    Crud crud;
    // Replaces the connection check with a fixed yes, so the sign-in does not depend on the
    // machine's network.
    crud.setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
    OnlineLoginControllerImp controller(&crud);
    QStringList routes;
    controller.setNavigator([&](const QString &r) { routes << r; });
    controller.setUserName("big");
    controller.setPassword("pass-1234");
    QCoro::waitFor(controller.login());
    EXPECT_EQ(routes, QStringList{"/onlineHome"});
    EXPECT_EQ(env.store().string("id"), "5");
    EXPECT_EQ(env.store().string("user_token"), "t-1");   // the last member, read as well
    // The installed pointer leads to a local object, so it is taken back before that object is
    // destroyed.
    Dialogs::install(nullptr);
}

} // namespace
