/*
 * Drives Crud over a loopback server and checks both sides of a request: the bytes that arrive and
 * the result the caller gets, which is either a reply map or a StatusRequest. Form posts run the
 * internet check first, uploads do not. The fixture captures console output, so the tests also pin
 * down which lines are printed and that secrets are masked in them. The remaining tests call the
 * helpers directly: the host check, the status names, the masking and the decoding of reply text.
 */
#include "core/class/crud.h"
#include "core/functions/check_internet.h"
#include "core/functions/mask_secrets.h"
#include "platform/console.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {

// Captures console lines for the life of the fixture.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        // The sink holds this, so the destructor has to remove it; a line printed later would
        // otherwise write into a destroyed list.
        console::setSink([this](const QString &line) { lines << line; });
    }
    ~ConsoleCapture() { console::setSink({}); }
    QString all() const { return lines.join(QLatin1Char('\n')); }
    // One entry for each printed line. For an answered form post the order is address, data,
    // status, body, and the tests address lines by these positions.
    QStringList lines;
};

class CrudTest : public ::testing::Test {
protected:
    CrudTest()
    {
        // Notes the host it was asked for and answers with online as it stands at that moment:
        // true, false, or nothing for a check that gave no answer.
        crud.setInternetCheck([this](QString host) -> QCoro::Task<std::optional<bool>> {
            checkedHosts << host;
            co_return online;
        });
        crud.setTransferTimeout(3s);
    }

    RequestResult post(const QString &path, const Json &data)
    {
        return QCoro::waitFor(crud.postData(server.url(path), data));
    }

    TestEnv env;
    ConsoleCapture console;
    LoopbackServer server;
    Crud crud;
    std::optional<bool> online = true;
    QStringList checkedHosts;
};

Json obj(const char *text)
{
    return Json::parse(text);
}

TEST_F(CrudTest, PostsTheFormBodyExactlyAndAnswersTheReplyMap)
{
    server.reply(QStringLiteral("/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":3,"name":"علي"}})", "application/json"});
    // The body is expected in the order in which the keys are set here, and the values hold
    // characters that form encoding treats in different ways.
    Json data = Json::object();
    data["username"] = "علي محمد";
    data["password"] = "p@ss word+&=";
    data["email"] = "a.b_c-d~e*f'(g)!";
    data["empty"] = "";

    const RequestResult result = post(QStringLiteral("/auth/login.php"), data);

    ASSERT_FALSE(isStatus(result));
    EXPECT_EQ(*replyOf(result), obj(R"({"status":"success","data":{"id":3,"name":"علي"}})"));
    EXPECT_TRUE(isSuccessReply(result));
    EXPECT_EQ(checkedHosts, QStringList{QStringLiteral("127.0.0.1")});

    ASSERT_EQ(server.requestCount(), 1);
    const LoopbackServer::Request req = server.lastRequest();
    EXPECT_EQ(req.method, QStringLiteral("POST"));
    EXPECT_EQ(req.path, QStringLiteral("/auth/login.php"));
    EXPECT_EQ(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_FALSE(req.hasHeader("Authorization"));
    // Form encoding turns a space into a plus sign and a real plus into %2B, leaves dot,
    // underscore, hyphen and tilde alone and writes Arabic text as UTF-8 bytes: the letter U+0639
    // becomes %D8%B9. An empty value still sends its key.
    EXPECT_EQ(req.body, QByteArray("username=%D8%B9%D9%84%D9%8A+%D9%85%D8%AD%D9%85%D8%AF"
                                   "&password=p%40ss+word%2B%26%3D"
                                   "&email=a.b_c-d~e%2Af%27%28g%29%21"
                                   "&empty="));

    // The console shows the user but never the password.
    ASSERT_GE(console.lines.size(), 4);
    EXPECT_EQ(console.lines[0], QStringLiteral("🌐 Sending POST to: ") + server.url(QStringLiteral("/auth/login.php")));
    EXPECT_EQ(console.lines[1], QStringLiteral("📦 Data: {username: علي محمد, password: ***, email: a.b_c-d~e*f'(g)!, empty: }"));
    EXPECT_EQ(console.lines[2], QStringLiteral("📡 Response Status: 200"));
    EXPECT_EQ(console.lines[3], QStringLiteral("📄 Response Body: {\"status\":\"success\",\"data\":{\"id\":3,\"name\":\"علي\"}}"));
    EXPECT_FALSE(console.all().contains(QStringLiteral("p@ss")));
}

TEST_F(CrudTest, AnswersByTheReplyStatusAndBody)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        std::optional<StatusRequest> expected; // nothing: a reply map
    };
    // Of the codes tried here only 200 and 201 lead to a reply map. With 404 a body that says
    // success still counts as serverFailure. A 200 body has to be a JSON object, otherwise the
    // result is serverException; whether its status says fail or success is left to the caller, as
    // the first case shows. In the last case C3 opens a two-byte UTF-8 sequence that 28 cannot
    // complete.
    const std::vector<Case> cases = {
        {"200 object", {200, R"({"status":"fail","message":"x"})", "application/json"}, std::nullopt},
        {"201 object", {201, R"({"status":"success"})", "application/json"}, std::nullopt},
        {"charset named", {200, "{\"name\":\"\xD8\xB9\"}", "text/html; charset=UTF-8"}, std::nullopt},
        {"204", {204, "", "application/json"}, StatusRequest::serverFailure},
        {"404", {404, R"({"status":"success"})", "application/json"}, StatusRequest::serverFailure},
        {"500", {500, "<html>oops</html>", "text/html"}, StatusRequest::serverFailure},
        {"HTML page", {200, "<html><body>Fatal error</body></html>", "text/html"}, StatusRequest::serverException},
        {"JSON array", {200, R"([{"status":"success"}])", "application/json"}, StatusRequest::serverException},
        {"JSON text", {200, R"("success")", "application/json"}, StatusRequest::serverException},
        {"truncated JSON", {200, R"({"status":"succ)", "application/json"}, StatusRequest::serverException},
        {"bad UTF-8", {200, "{\"a\":\"\xC3\x28\"}", "application/json"}, StatusRequest::serverException},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(QStringLiteral("/x.php"), c.reply);
        const RequestResult result = post(QStringLiteral("/x.php"), obj(R"({"a":"1"})"));
        EXPECT_EQ(statusOf(result), c.expected);
        if (!c.expected) {
            EXPECT_TRUE(replyOf(result)->is_object());
        }
    }
}

TEST_F(CrudTest, ReplyWithoutCharsetIsLatin1UnlessJson)
{
    // "é" as one Latin-1 byte in a text/html reply reads as U+00E9.
    server.reply(QStringLiteral("/x.php"), {200, "{\"name\":\"caf\xE9\"}", "text/html"});
    const RequestResult result = post(QStringLiteral("/x.php"), Json::object());
    ASSERT_NE(replyOf(result), nullptr);
    EXPECT_EQ((*replyOf(result))["name"], "café");
}

TEST_F(CrudTest, HttpErrorIsPrintedWithItsCode)
{
    server.reply(QStringLiteral("/x.php"), {500, "boom", "text/plain"});
    EXPECT_EQ(statusOf(post(QStringLiteral("/x.php"), Json::object())), StatusRequest::serverFailure);
    EXPECT_EQ(console.lines.mid(2), (QStringList{QStringLiteral("📡 Response Status: 500"),
                                                 QStringLiteral("📄 Response Body: boom"),
                                                 QStringLiteral("❌ HTTP Error: 500")}));
}

TEST_F(CrudTest, ValueThatIsNotTextSendsNothing)
{
    // Form fields have to be strings. One value of another kind refuses the whole post, even
    // beside a good one as in the first entry, and the request count of 0 shows that it happens
    // before sending.
    for (const char *data : {R"({"a":"1","flag":true})", R"({"n":5})", R"({"x":null})", R"({"l":["a"]})"}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(statusOf(post(QStringLiteral("/x.php"), obj(data))), StatusRequest::serverException);
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(console.lines.contains(QStringLiteral("❌ Exception في postData:")));
}

TEST_F(CrudTest, OfflineSendsNothingAndPrintsOnlyTheRequestLines)
{
    online = false;
    EXPECT_EQ(statusOf(post(QStringLiteral("/x.php"), obj(R"({"a":"1"})"))), StatusRequest::offlineFailure);
    EXPECT_EQ(server.requestCount(), 0);
    // The address and data lines are printed before the check; the failed check itself adds
    // nothing.
    EXPECT_EQ(console.lines.size(), 2);
}

TEST_F(CrudTest, InternetCheckWithoutAnswerIsAnException)
{
    online = std::nullopt;
    EXPECT_EQ(statusOf(post(QStringLiteral("/x.php"), Json::object())), StatusRequest::serverException);
    EXPECT_EQ(server.requestCount(), 0);
    // Two request lines and three for the exception: a heading, the error and the stack trace. A
    // check that gives no answer is kept apart from a plain no, which is offlineFailure.
    ASSERT_EQ(console.lines.size(), 5);
    EXPECT_EQ(console.lines[2], QStringLiteral("❌ Exception في postData:"));
    EXPECT_TRUE(console.lines[3].startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(console.lines[4].startsWith(QStringLiteral("StackTrace: ")));
}

TEST_F(CrudTest, UnreachableOrHostlessAddressIsAnException)
{
    // A bare path: no server address configured.
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.postData(QStringLiteral("/auth/login.php"), Json::object()))),
              StatusRequest::serverException);
    // Nothing listens there any more.
    QString closedUrl;
    {
        LoopbackServer gone;
        closedUrl = gone.url(QStringLiteral("/x.php"));
    }
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.postData(closedUrl, Json::object()))), StatusRequest::serverException);
}

TEST_F(CrudTest, ServerThatNeverAnswersTimesOut)
{
    crud.setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    server.reply(QStringLiteral("/slow.php"), silent);
    EXPECT_EQ(statusOf(post(QStringLiteral("/slow.php"), obj(R"({"a":"1"})"))), StatusRequest::serverException);
    // The request did arrive, so the failure comes from the wait for the answer.
    EXPECT_EQ(server.requestCount(), 1);

    // A slow answer within the time-out still counts.
    LoopbackServer::Reply late;
    // 100 ms is inside the 300 ms set above. Apart from the delay the reply keeps its defaults,
    // which count as success.
    late.delay = 100ms;
    server.reply(QStringLiteral("/late.php"), late);
    EXPECT_TRUE(isSuccessReply(post(QStringLiteral("/late.php"), Json::object())));
}

TEST_F(CrudTest, SeveralRequestsRunAtOnce)
{
    LoopbackServer::Reply late;
    late.delay = 200ms;
    server.setDefaultReply(late);
    // both has to be a named object: a coroutine made from a lambda reaches its captures through
    // the lambda object, which must live until waitFor returns.
    auto both = [this]() -> QCoro::Task<std::pair<RequestResult, RequestResult>> {
        // A QCoro task starts when it is called, so both requests are under way before the first
        // co_await; awaiting each call at once would run them one after the other.
        auto first = crud.postData(server.url(QStringLiteral("/a.php")), Json::object());
        auto second = crud.postData(server.url(QStringLiteral("/b.php")), Json::object());
        RequestResult a = co_await first;
        RequestResult b = co_await second;
        co_return std::make_pair(a, b);
    };
    const auto [a, b] = QCoro::waitFor(both());
    EXPECT_TRUE(isSuccessReply(a));
    EXPECT_TRUE(isSuccessReply(b));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(CrudTest, ConsoleMasksSecretsInReplies)
{
    server.reply(QStringLiteral("/x.php"),
                 {200, R"({"status":"success","token":"abc123","user":{"password":"hunter2","name":"Ali"}})",
                  "application/json"});
    const RequestResult result = post(QStringLiteral("/x.php"), obj(R"({"api_token":"t0k","name":"x"})"));
    // The caller still gets the whole reply.
    EXPECT_EQ((*replyOf(result))["token"], "abc123");
    // The masked key need not be exactly token: api_token is hidden as well, and in the reply the
    // password is found inside the nested user object.
    EXPECT_EQ(console.lines[1], QStringLiteral("📦 Data: {api_token: ***, name: x}"));
    EXPECT_EQ(console.lines[3], QStringLiteral(R"(📄 Response Body: {"status":"success","token":"***","user":{"password":"***","name":"Ali"}})"));
}

// A long reply reaches the caller whole; the console shows its start and its size, with
// no secret in it, for a form POST and for an upload alike.
TEST_F(CrudTest, ConsoleShowsOnlyTheStartOfALongReply)
{
    QByteArray rows;
    for (int i = 0; i < 20000; ++i)
        rows += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"row"})";
    const QByteArray body = R"({"status":"success","token":"abc123","data":[)" + rows + "]}";
    server.reply(QStringLiteral("/list.php"), {200, body, "application/json"});
    const RequestResult result = post(QStringLiteral("/list.php"), Json::object());
    ASSERT_NE(replyOf(result), nullptr);
    EXPECT_EQ((*replyOf(result))["data"].size(), 20000u);

    // The expected line masks first and cuts afterwards, to 4000 characters, and the size in
    // brackets is that of the masked text. Cutting first could leave half a secret or broken JSON
    // for the mask to work on.
    const QString masked = maskSecrets(QString::fromUtf8(body));
    const QString shown = QStringLiteral("📄 Response Body: ") + masked.left(4000)
                          + QStringLiteral(" … (%1 characters)").arg(masked.size());
    EXPECT_EQ(console.lines[3], shown);
    EXPECT_FALSE(console.all().contains(QStringLiteral("abc123")));
    EXPECT_LT(console.all().size(), 6000);

    // Emptied so the limits below measure the upload alone.
    console.lines.clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    const RequestOutcome uploaded = QCoro::waitFor(crud.submitUpload(server.url(QStringLiteral("/list.php")), Json::object(), path));
    ASSERT_NE(replyOf(uploaded.result), nullptr);
    EXPECT_FALSE(console.all().contains(QStringLiteral("abc123")));
    EXPECT_LT(console.all().size(), 6000);
}

class UploadTest : public CrudTest {
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(UploadTest, SendsFieldsThenTheFileWithBasicAuthorization)
{
    env.store().setString(QStringLiteral("upload_user"), QStringLiteral("ck_12345678"));
    env.store().setString(QStringLiteral("upload_password"), QStringLiteral("cs_secret-key_X"));
    // The length is given because the data holds a NUL after eight bytes, where a length found by
    // searching for the end would stop. 19 also takes in the NUL that closes the literal.
    QByteArray image("\x89PNG\r\n\x1a\n\0\x01\x02 binary", 19);
    const QString path = writeFile(QStringLiteral("photo 1.png"), image);
    server.reply(QStringLiteral("/items/additems.php"), {201, R"({"status":"success","id":9})", "application/json"});

    Json data = Json::object();
    data["name_ar"] = "قهوة";
    data["price"] = "12.5";
    online = false; // uploads run no internet check
    const RequestResult result = QCoro::waitFor(
        crud.addRequestWithImageOne(server.url(QStringLiteral("/items/additems.php")), data, path));

    ASSERT_TRUE(isSuccessReply(result));
    EXPECT_EQ((*replyOf(result))["id"], 9);
    EXPECT_TRUE(checkedHosts.isEmpty());

    const LoopbackServer::Request req = server.lastRequest();
    EXPECT_EQ(req.header("Authorization"), "Basic " + QByteArray("ck_12345678:cs_secret-key_X").toBase64());
    EXPECT_EQ(req.header("Accept"), QByteArray("application/json"));
    const QByteArray type = req.header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.constData();
    EXPECT_FALSE(type.contains('"'));

    // Two fields in the order they were set, then the file as the last part under the name files.
    ASSERT_EQ(req.parts.size(), 3u);
    EXPECT_EQ(req.parts[0].name, "name_ar");
    EXPECT_EQ(req.parts[0].content, QByteArray("قهوة"));
    EXPECT_TRUE(req.parts[0].filename.isEmpty());
    EXPECT_EQ(req.parts[1].name, "price");
    EXPECT_EQ(req.parts[1].content, "12.5");
    EXPECT_EQ(req.parts[2].name, "files");
    EXPECT_EQ(req.parts[2].filename, "photo 1.png");
    EXPECT_EQ(req.parts[2].contentType, "application/octet-stream");
    EXPECT_EQ(req.parts[2].content, image);

    EXPECT_FALSE(console.all().contains(QStringLiteral("cs_secret")));
    // The credential must not show in its encoded form either, since Base64 can be turned back
    // into the text.
    EXPECT_FALSE(console.all().contains(QString::fromLatin1(QByteArray("ck_12345678:cs_secret-key_X").toBase64())));
}

TEST_F(UploadTest, FailuresAnswerStatuses)
{
    const QString path = writeFile(QStringLiteral("a.jpg"), "jpeg");

    server.reply(QStringLiteral("/e.php"), {500, R"({"status":"success"})", "application/json"});
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/e.php")), Json::object(), path))),
              StatusRequest::serverFailure);
    // Unlike a form post, an upload that fails with an HTTP code prints nothing here.
    EXPECT_TRUE(console.lines.isEmpty());

    server.reply(QStringLiteral("/h.php"), {200, "<html></html>", "text/html"});
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/h.php")), Json::object(), path))),
              StatusRequest::serverException);

    // The count is taken here to show that a missing file and a value that is not text are both
    // refused before sending.
    const int before = server.requestCount();
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/m.php")), Json::object(),
                                                                  dir.filePath(QStringLiteral("missing.png"))))),
              StatusRequest::serverException);
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/m.php")),
                                                                  obj(R"({"n":1})"), path))),
              StatusRequest::serverException);
    EXPECT_EQ(server.requestCount(), before);

    crud.setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    server.reply(QStringLiteral("/slow.php"), silent);
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/slow.php")), Json::object(), path))),
              StatusRequest::serverException);
}

TEST_F(UploadTest, NoCredentialSendsNoAuthorization)
{
    const QString path = writeFile(QStringLiteral("a.png"), "png");
    EXPECT_TRUE(isSuccessReply(QCoro::waitFor(crud.addRequestWithImageOne(server.url(QStringLiteral("/u.php")), Json::object(), path))));
    // With neither upload_user nor upload_password stored the header is left out, not sent empty.
    EXPECT_FALSE(server.lastRequest().hasHeader("Authorization"));
}

TEST(CheckInternet, LooksUpTheServersOwnHost)
{
    EXPECT_EQ(QCoro::waitFor(checkInternet(QStringLiteral("192.168.1.20"))), std::optional<bool>(true));
    EXPECT_EQ(QCoro::waitFor(checkInternet(QStringLiteral("::1"))), std::optional<bool>(true));
    EXPECT_EQ(QCoro::waitFor(checkInternet(QStringLiteral("localhost"))), std::optional<bool>(true));
    EXPECT_EQ(QCoro::waitFor(checkInternet(QStringLiteral("no-such-host.invalid"))), std::optional<bool>(false));
    // No host gives no answer instead of false, the case that makes a post end in serverException
    // above.
    EXPECT_EQ(QCoro::waitFor(checkInternet(QString())), std::nullopt);
}

TEST(StatusRequestText, NamesEveryValueInOrder)
{
    const QStringList names = {QStringLiteral("none"), QStringLiteral("loading"), QStringLiteral("success"),
                               QStringLiteral("serverFailure"), QStringLiteral("serverException"),
                               QStringLiteral("offlineFailure"), QStringLiteral("failure"), QStringLiteral("empty")};
    // The number is cast to the enum, so the list has to follow the declaration order, from none
    // at 0 to empty at 7. A value put in between shifts the names after it.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(toString(static_cast<StatusRequest>(i)), QStringLiteral("StatusRequest.") + names[i]);
}

TEST(MaskSecrets, HidesSecretValuesAndKeepsTheRest)
{
    struct Case {
        const char *in;
        const char *out;
    };
    // In JSON the key decides, not the value: tokens_left is masked, while the text password reset
    // under name stays, and so does keyboard. The mask is a quoted string whatever stood there, so
    // 12345, null, a list or an object are replaced whole and the line still parses. Headers,
    // query strings, printed arrays and the user part of an address are masked too, and there the
    // text after the value, such as an ampersand or a tag, has to remain.
    const Case cases[] = {
        {R"({"password":"a\"b","id":1})", R"({"password":"***","id":1})"},
        {R"({"access_token": 12345, "ok": true})", R"({"access_token": "***", "ok": true})"},
        {R"({"Client_Secret":null})", R"({"Client_Secret":"***"})"},
        {"Authorization: Basic YWJjOmRlZg==", "Authorization: ***"},
        {"https://h/x.php?id=5&token=abc&page=2", "https://h/x.php?id=5&token=***&page=2"},
        {R"({"name":"password reset","tokens_left":3})", R"({"name":"password reset","tokens_left":"***"})"},
        {"plain line", "plain line"},
        {R"({"api_key":"k1","keyboard":"ar"})", R"({"api_key":"***","keyboard":"ar"})"},
        {R"({"data":[{"user":{"otp":"1234","csid":"Q1NJRA=="}},{"apiKey":7}]})",
         R"({"data":[{"user":{"otp":"***","csid":"***"}},{"apiKey":"***"}]})"},
        {R"({"tokens":["a","b"],"secret":{"k":"v"},"n":2})", R"({"tokens":"***","secret":"***","n":2})"},
        {R"(["x",{"private_key":"-----BEGIN"}])", R"(["x",{"private_key":"***"}])"},
        {"POST /x api_key=abc&user=5", "POST /x api_key=***&user=5"},
        {"https://h/x.php?api_key=abc&user=5", "https://h/x.php?api_key=***&user=5"},
        {"X-Api-Key: abc", "X-Api-Key: ***"},
        {"GET http://shop:pw-1@h:8080/x.php?id=2", "GET http://***@h:8080/x.php?id=2"},
        {"<b>Warning</b> password: hunter2<br>", "<b>Warning</b> password: ***<br>"},
        {"Array ( [api_key] => k-1 [user] => 5 )", "Array ( [api_key] => *** [user] => 5 )"},
        {"secret='a b' mode=x", "secret=*** mode=x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maskSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DecodeReplyText, FollowsTheCharsetOfTheContentType)
{
    // The two bytes D8 B9 are one letter in UTF-8 and two characters in Latin-1. JSON is read as
    // UTF-8 even with no charset named, text/html only when it names it.
    EXPECT_EQ(decodeReplyText("\xD8\xB9", "application/json"), QStringLiteral("ع"));
    EXPECT_EQ(decodeReplyText("\xD8\xB9", "text/html; charset=\"utf-8\""), QStringLiteral("ع"));
    EXPECT_EQ(decodeReplyText("\xD8\xB9", "text/html"), QString::fromLatin1("\xD8\xB9"));
    EXPECT_EQ(decodeReplyText("\xE9", ""), QStringLiteral("é"));
    // E9 alone is a complete Latin-1 letter but only the start of a longer UTF-8 sequence, so for
    // JSON it is an error and is not replaced by a filler character.
    EXPECT_THROW(decodeReplyText("\xE9", "application/json"), std::runtime_error);
}

} // namespace
