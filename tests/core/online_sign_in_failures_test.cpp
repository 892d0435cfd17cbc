/*
 * Drives the real login controller against local servers that answer badly, and checks the status,
 * the message, the stored keys and the console after each attempt. The fixture routes dialogs,
 * console lines and navigation into lists, and its signIn points the app at a server, empties the
 * dialog and console lists and waits for the login to end. Replies come from a loopback server
 * with one path per case, or from a small TCP server that hangs up. The translator, dialogs and
 * console sink are shared by the process, so TearDown puts them back.
 */
#include "controller/online_controller/auth/online_login_controller.h"
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace {

// A server that reads the request and then closes the connection, with or without
// sending some bytes first.
class ClosingServer {
public:
    // With no bytes given, the client sees the connection close without any answer; with some, it
    // gets an answer that stops where they stop.
    explicit ClosingServer(QByteArray sendFirst = {}) : m_send(std::move(sendFirst))
    {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                // A form may arrive in several reads, so they are gathered until the password
                // field appears. The buffer is kept between connections: after the first sign-in,
                // any bytes of a later one are enough to trigger the close.
                if (!m_request.contains("password="))
                    return;
                socket->write(m_send);
                socket->flush();
                // Closes after the pending bytes are written, so the client gets the partial reply
                // up to its last byte.
                socket->disconnectFromHost();
            });
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    QTcpServer m_server;
    QByteArray m_send;
    QByteArray m_request;
};

// A port on which nothing listens.
int closedPort()
{
    // The probe takes a free port and gives it up when the function returns, so a connection to
    // the returned number is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The settings a sign-in may leave behind; a failed attempt must leave none of them.
const QStringList kSignInKeys = {"id", "userName", "name", "userType", "online_step", "user_id", "user_token"};

// Each test gets a new store, controller and recorders.
class OnlineSignInFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the real tables are loaded next so that trKey gives the texts
        // a user would read.
        m_savedTables = Translator::instance().tables();
        Translator::instance().setTables(MyTranslation::keys());
        Dialogs::install(&dialogs);
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        console::setSink([this](const QString &line) { printed << line; });
        crud.setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        crud.setTransferTimeout(3s);
        controller = std::make_unique<OnlineLoginControllerImp>(&crud);
        controller->setNavigator([this](const QString &r) { routes << r; });
    }
    void TearDown() override
    {
        console::setSink({});
        Dialogs::install(nullptr);
        Translator::instance().setTables(m_savedTables);
        Translator::instance().setLanguage("");
    }
    // Clears the snacks and printed lines of the attempt before, but neither the routes nor the
    // store, so those two add up over a whole test. waitFor runs an event loop, which also lets a
    // ClosingServer on this thread answer.
    void signIn(const QString &base, const QString &password = "hunter-22")
    {
        AppLink::setServer(base);
        dialogs.snacks.clear();
        printed.clear();
        controller->setUserName("amina");
        controller->setPassword(password);
        QCoro::waitFor(controller->login());
    }
    // Returns the names found rather than a yes or no, so a failed comparison shows which key was
    // left.
    QStringList signedInKeys()
    {
        QStringList out;
        for (const QString &k : kSignInKeys)
            if (env.store().contains(k))
                out << k;
        return out;
    }

    TestEnv env;
    RecordingDialogs dialogs;
    Crud crud;
    // Declared after crud, whose address it is given, so it is destroyed first.
    std::unique_ptr<OnlineLoginControllerImp> controller;
    QStringList routes;
    QStringList printed;

private:
    QHash<QString, Translator::Table> m_savedTables;
};

TEST_F(OnlineSignInFailures, EveryBrokenAnswerSaysWhyInBothLanguagesAndSignsNobodyIn)
{
    LoopbackServer server;
    ClosingServer dropping;
    // There is no Content-Length, so the close itself marks the end of the body: the HTTP reply
    // looks whole, and it is the JSON that breaks off after "id":.
    ClosingServer cutting("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                          "{\"status\":\"success\",\"data\":{\"id\":");
    // Registers a reply under its own path and returns the matching base address: "html" answers
    // at /html/auth/login.php and the case signs in at /html. With separate paths, every reply can
    // be set up once and serve both languages.
    auto reply = [&](const char *path, int status, QByteArray body, QByteArray type = "application/json",
                     std::chrono::milliseconds delay = 0ms) {
        LoopbackServer::Reply r;
        r.status = status;
        r.body = std::move(body);
        r.contentType = std::move(type);
        r.delay = delay;
        server.reply(QStringLiteral("/%1/auth/login.php").arg(QLatin1String(path)), r);
        return server.url(QStringLiteral("/%1").arg(QLatin1String(path)));
    };
    struct Case {
        QString base;
        StatusRequest status;
        QString key;   // the message's translation key
    };
    // Building this list also registers the replies. Cases without a usable answer expect
    // serverException, those with an HTTP error status serverFailure. The bare "/api" has neither
    // scheme nor host, so it is a bad address.
    const std::vector<Case> cases = {
        {QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort()), StatusRequest::serverException,
         "request_failure_refused"},
        {reply("empty", 200, ""), StatusRequest::serverException, "request_failure_empty_reply"},
        {reply("html", 200, "<html><body><b>Fatal error</b> in login.php</body></html>", "text/html"),
         StatusRequest::serverException, "request_failure_not_json"},
        {reply("array", 200, "[1,2]"), StatusRequest::serverException, "request_failure_not_json"},
        {reply("cut", 200, R"({"status":"success","data":{"id":3,"user_na)"), StatusRequest::serverException,
         "request_failure_cut_short"},
        {cutting.url("/api"), StatusRequest::serverException, "request_failure_cut_short"},
        {dropping.url("/api"), StatusRequest::serverException, "request_failure_connection_cut"},
        {reply("slow", 200, R"({"status":"success"})", "application/json", 2500ms), StatusRequest::serverException,
         "request_failure_timed_out"},
        {"/api", StatusRequest::serverException, "request_failure_bad_address"},
        {reply("unauthorised", 401, R"({"status":"fail"})"), StatusRequest::serverFailure, "request_failure_http_refused"},
        {reply("missing", 404, "<h1>Not Found</h1>", "text/html"), StatusRequest::serverFailure,
         "request_failure_http_not_found"},
        {reply("broken", 500, "oops"), StatusRequest::serverFailure, "request_failure_http_server_error"},
        // Nested deeper than any reply: refused, never a stack overflow.
        {reply("deep", 200, QByteArray(100000, '[') + QByteArray(100000, ']')), StatusRequest::serverException,
         "request_failure_not_json"},
    };
    // Well under the slow reply's 2500 ms, so that case times out, and sooner than with the 3 s
    // from SetUp.
    crud.setTransferTimeout(800ms);
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(language);
        for (const Case &c : cases) {
            signIn(c.base);
            const std::string label = std::string(language) + " " + c.base.toStdString();
            EXPECT_EQ(controller->statusRequest(), c.status) << label;
            QString expected = trKey(c.key);
            // HTTP messages carry the status in place of {code}: a base ending in "missing"
            // expects 404, and one that is neither that nor "unauthorised" expects 500.
            if (expected.contains("{code}"))
                expected.replace("{code}", c.base.endsWith("unauthorised") ? "401" : c.base.endsWith("missing") ? "404" : "500");
            // An empty expected text would match an empty message and prove nothing.
            ASSERT_FALSE(expected.isEmpty()) << label;
            if (c.status == StatusRequest::serverException) {
                // Over the form, which stays usable.
                ASSERT_EQ(dialogs.snacks.size(), 1u) << label;
                EXPECT_EQ(dialogs.snacks[0].title, trKey("8")) << label;
                EXPECT_EQ(dialogs.snacks[0].message, expected) << label;
            } else {
                // The overlay tells what the server answered; no message over it.
                EXPECT_TRUE(dialogs.snacks.empty()) << label;
                EXPECT_EQ(controller->failureReason(), expected) << label;
            }
            EXPECT_EQ(signedInKeys(), QStringList()) << label;
            EXPECT_FALSE(printed.join('\n').contains("hunter-22")) << label;
        }
    }
    // Routes are not cleared between attempts, so this one check covers all the cases in both
    // languages.
    EXPECT_TRUE(routes.isEmpty());
}

TEST_F(OnlineSignInFailures, ARedirectIsNotFollowedWithoutTheForm)
{
    LoopbackServer server;
    LoopbackServer::Reply moved;
    moved.status = 302;
    moved.body = "";
    server.reply("/api/auth/login.php", moved);
    // A followed redirect would meet this good user record, and so show up as a second request and
    // as stored sign-in keys.
    server.setDefaultReply({200, R"({"status":"success","data":{"id":1,"user_name":"a","name":"A","user_type":"admin"}})"});
    Translator::instance().setLanguage("en");
    signIn(server.url("/api"));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(controller->statusRequest(), StatusRequest::serverFailure);
    EXPECT_EQ(controller->failureReason(), trKey("request_failure_redirected").replace("{code}", "302"));
    EXPECT_EQ(signedInKeys(), QStringList());
}

TEST_F(OnlineSignInFailures, TheConsoleKeepsPasswordsAndAddressCredentialsOut)
{
    LoopbackServer server;
    Translator::instance().setLanguage("en");
    struct Case {
        QByteArray body;
        QByteArray type;
        QStringList shown;   // what the console still shows
    };
    // The secret pairs stand near the start, where they must be masked because the cut does not
    // reach them. The 2000 filler characters push TAIL-MARK past the cut, so its absence shows the
    // page was shortened.
    const QByteArray longPage = "<html><pre>Warning: mysqli error\n[token] => tok-991\npassword: pw-773\n"
                                + QByteArray(2000, 'x') + "TAIL-MARK</pre></html>";
    const std::vector<Case> cases = {
        // A page that is not JSON is shown cut, its secret-looking pairs masked.
        {longPage, "text/html", {"mysqli error", "[token] => ***", "password: ***"}},
        {"token=abc-123&user=5", "text/plain", {"token=***", "user=5"}},
        // A server that echoes what was typed.
        {R"({"status":"fail","message":"wrong password hunter-22 for amina"})", "application/json", {"amina"}},
        {"<p>login hunter-22 refused</p>", "text/html", {"login *** refused"}},
    };
    for (const Case &c : cases) {
        server.reply("/api/auth/login.php", {200, c.body, c.type});
        // Puts a user and password into the server address itself; the console must print them as
        // ***@ before the host.
        const QString base = server.url("/api").replace("http://", "http://shop:door-key-5@");
        signIn(base);
        const QString all = printed.join(QLatin1Char(10));
        for (const QString &secret : {"hunter-22", "door-key-5", "tok-991", "pw-773", "abc-123", "TAIL-MARK"})
            EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << " in " << all.toStdString();
        // The harmless parts must survive, so printing nothing at all would not pass.
        for (const QString &seen : c.shown)
            EXPECT_TRUE(all.contains(seen)) << seen.toStdString() << " not in " << all.toStdString();
        EXPECT_TRUE(all.contains("http://***@127.0.0.1")) << all.toStdString();
        EXPECT_EQ(signedInKeys(), QStringList());
    }

    // An error page with an error status is cut as well.
    server.reply("/api/auth/login.php", {500, longPage, "text/html"});
    signIn(server.url("/api"));
    EXPECT_FALSE(printed.join('\n').contains("TAIL-MARK"));
    EXPECT_FALSE(printed.join('\n').contains("pw-773"));

    // Echoed as PHP writes JSON, or form-encoded.
    server.reply("/api/auth/login.php", {200, R"({"status":"fail","typed":"pa\/ss w+1","raw":"pa%2Fss+w%2B1"})"});
    // This password has a slash, a space and a plus, so neither echo spells it as typed: JSON
    // escapes the slash, form encoding changes all three.
    signIn(server.url("/api"), "pa/ss w+1");
    // Looks for a piece that the JSON escape leaves unchanged; the next check looks for the
    // form-encoded start.
    EXPECT_FALSE(printed.join('\n').contains("ss w")) << printed.join('\n').toStdString();
    EXPECT_FALSE(printed.join('\n').contains("pa%2F")) << printed.join('\n').toStdString();
}

} // namespace

// A user record with names of any length signs in with them cut to a length the screens and
// the settings file take, so a later start cannot choke on them; an id or type no server
// gives is not a user record.
TEST_F(OnlineSignInFailures, ServerTextsAreStoredBounded)
{
    LoopbackServer server;
    const QByteArray huge(1 << 20, 'x');
    server.reply(QStringLiteral("/ok/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":3,"user_name":")" + huge + R"(","name":")" + huge
                           + R"(","user_type":"user"}})"});
    signIn(server.url(QStringLiteral("/ok")));
    EXPECT_EQ(controller->statusRequest(), StatusRequest::success);
    const QString name = env.store().string("name");
    // A million characters come back as 100 and an ellipsis, 101 in all.
    EXPECT_EQ(name, QString(100, 'x') + QChar(0x2026));
    EXPECT_EQ(env.store().string("userName"), name);

    server.reply(QStringLiteral("/odd/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":3,"user_name":"a","name":"a","user_type":")" + huge + R"("}})"});
    // The accepted sign-in stored an id; without removing it, the last check could not tell
    // whether the odd record had stored one.
    env.store().remove("id");
    signIn(server.url(QStringLiteral("/odd")));
    // The reply was readable JSON but not a valid user record, hence failure rather than
    // serverException.
    EXPECT_EQ(controller->statusRequest(), StatusRequest::failure);
    EXPECT_FALSE(env.store().contains("id"));
}
