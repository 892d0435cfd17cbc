/*
 * Checks remote data sources by running each call against a table of canned server answers. For
 * every pair, checkCalls sets the loopback server's reply and the online flag, runs the call to
 * its end, then compares the request that arrived and the answer that came back. The constructor
 * ties the shared Crud, the server address and the console to this fixture, and the destructor
 * unties the last two, which are global.
 */
#include "support/remote_data_harness.h"

#include "core/constant/link_api.h"
#include "platform/console.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace std::chrono_literals;

namespace {

struct AnswerCase {
    const char *name;
    LoopbackServer::Reply reply;
    bool offline;
    std::optional<StatusRequest> status;  // nothing: the reply map comes back unchanged
};

const std::vector<AnswerCase> &answerCases()
{
    // The bodies under HTTP 500 and offline say success on purpose: a data source that read the
    // body and overlooked the failure would give a different answer and be caught.
    static const std::vector<AnswerCase> cases = {
        {"success", {200, R"({"status":"success","data":[{"id":1,"name_ar":"قهوة","price":2.5}]})", "application/json"},
         false, std::nullopt},
        {"empty", {200, R"({"status":"empty"})", "application/json"}, false, std::nullopt},
        {"refusal", {200, R"({"status":"fail","message":"غير مسموح"})", "application/json"}, false, std::nullopt},
        {"HTTP 500", {500, R"({"status":"success"})", "application/json"}, false, StatusRequest::serverFailure},
        {"broken body", {200, "<html><body>Fatal error", "text/html"}, false, StatusRequest::serverException},
        {"offline", {200, R"({"status":"success"})", "application/json"}, true, StatusRequest::offlineFailure},
    };
    return cases;
}

} // namespace

RemoteDataTest::RemoteDataTest()
{
    console::setSink([this](const QString &line) { consoleLines << line; });
    AppLink::setServer(server.url());
    crud.setTransferTimeout(3s);
    // Reads the flag each time it is asked, so checkCalls can switch the network off between two
    // calls on the same Crud.
    crud.setInternetCheck([this](QString) -> QCoro::Task<std::optional<bool>> { co_return online; });
    QFile file(picturePath());
    if (file.open(QIODevice::WriteOnly))
        file.write(pictureBytes());
}

RemoteDataTest::~RemoteDataTest()
{
    // The server and consoleLines are destroyed after this body has run, so nothing global may
    // still point at them by then.
    AppLink::setServer({});
    console::setSink({});
}

QString RemoteDataTest::picturePath() const
{
    return QDir(env.dir()).filePath(QStringLiteral("صورة 1.png"));
}

QByteArray RemoteDataTest::pictureBytes()
{
    // The length is given because the literal holds zero bytes: without it the array would end
    // after the first eight.
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

QCoro::Task<RequestResult> RemoteDataTest::asResult(QCoro::Task<Json> task)
{
    co_return RequestResult{co_await std::move(task)};
}

QCoro::Task<RequestResult> RemoteDataTest::asResult(QCoro::Task<RequestOutcome> task)
{
    RequestOutcome outcome = co_await std::move(task);
    co_return std::move(outcome.result);
}

RequestResult RemoteDataTest::run(const std::function<QCoro::Task<RequestResult>()> &call)
{
    // Runs an event loop until the task is done, so tests can stay plain functions. The function
    // object must live that long, since a coroutine lambda reads its captures from it.
    return QCoro::waitFor(call());
}

void RemoteDataTest::checkCalls(const std::vector<RemoteCall> &calls, FailureAnswer failures)
{
    for (const RemoteCall &c : calls) {
        for (const AnswerCase &a : answerCases()) {
            // An upload makes no internet check: it goes out whatever the network says.
            if (a.offline && c.isUpload())
                continue;
            SCOPED_TRACE(c.name + " / " + a.name);
            server.setDefaultReply(a.reply);
            online = !a.offline;
            const int before = server.requestCount();

            const RequestResult answer = run(c.call);

            if (a.offline) {
                EXPECT_EQ(server.requestCount(), before) << "nothing may be sent offline";
            } else {
                // Exactly one request per call, so a repeated one fails too. It is an ASSERT
                // because lastRequest() would otherwise show an earlier call's request.
                ASSERT_EQ(server.requestCount(), before + 1);
                const LoopbackServer::Request req = server.lastRequest();
                EXPECT_EQ(req.method, QStringLiteral("POST"));
                EXPECT_EQ(req.path, c.path);
                if (c.isUpload()) {
                    EXPECT_TRUE(req.header("Content-Type").startsWith("multipart/form-data; boundary="));
                    // The text fields plus the file: two fields make three parts. The loop below
                    // indexes by this count, so a mismatch has to stop here.
                    ASSERT_EQ(req.parts.size(), c.uploadFields.size() + 1);
                    for (size_t i = 0; i < c.uploadFields.size(); ++i) {
                        EXPECT_EQ(req.parts[i].name, c.uploadFields[i].first);
                        EXPECT_EQ(req.parts[i].content, c.uploadFields[i].second) << req.parts[i].name.constData();
                        EXPECT_TRUE(req.parts[i].filename.isEmpty());
                    }
                    EXPECT_EQ(req.parts.back().name, QByteArray("files"));
                    EXPECT_EQ(req.parts.back().filename, c.uploadFileName);
                    EXPECT_EQ(req.parts.back().content, pictureBytes());
                } else {
                    EXPECT_EQ(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
                    // Compared as strings so that a mismatch prints as text; Latin-1 turns each
                    // byte into one character and loses none.
                    EXPECT_EQ(QString::fromLatin1(req.body), QString::fromLatin1(c.body));
                }
            }

            // A refusal belongs here as well: the server did answer, so its "fail" map must come
            // through whole, message included.
            if (!a.status) {
                ASSERT_NE(replyOf(answer), nullptr);
                EXPECT_EQ(*replyOf(answer), Json::parse(a.reply.body.toStdString()));
            } else if (failures == FailureAnswer::failureMap) {
                // HTTP 500, a broken body and no internet all end in this same map, so the cause
                // cannot be told from it.
                ASSERT_NE(replyOf(answer), nullptr);
                EXPECT_EQ(*replyOf(answer), Json::parse(R"({"status":"failure"})"));
            } else {
                EXPECT_EQ(statusOf(answer), a.status);
            }
        }
    }
    // The last case is the offline one; without this, later calls in the same test would find no
    // internet.
    online = true;
}
