#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "support/loopback_server.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

class OnlineRequests : public ::testing::Test {
protected:
    OnlineRequests()
    {
        crud.setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        crud.setTransferTimeout(3s);
    }

    QString consoleText() const { return console.lines.join(QLatin1Char('\n')); }

    TestEnv env;
    ConsoleCapture console;
    LoopbackServer server;
    Crud crud;
};

// A closed port: the connection is refused before anything is sent.
QString refusedUrl(const QString &path)
{
    LoopbackServer gone;
    return gone.url(path);
}

TEST_F(OnlineRequests, AWriteIsJudgedByWhatCameBack)
{
    crud.setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    using V = WriteVerdict;
    struct Case {
        const char *name;
        std::optional<LoopbackServer::Reply> reply;  // nothing: nobody listens
        WriteVerdict verdict;   // by judgeWrite
        WriteVerdict byBody;    // by judgeByBody (an invoice)
        std::optional<StatusRequest> failure;
        bool sent;
    };
    const Case cases[] = {
        {"stored", LoopbackServer::Reply{200, R"({"status":"success","branch_id":7})"}, V::done, V::done, std::nullopt,
         true},
        {"refused by the server", LoopbackServer::Reply{200, R"({"status":"fail","message":"الاسم مكرر"})"},
         V::refused, V::refused, std::nullopt, true},
        // A server error may come after an invoice was stored.
        {"HTTP 500", LoopbackServer::Reply{500, "<b>Fatal error</b>", "text/html"}, V::notDone, V::unknown,
         StatusRequest::serverFailure, true},
        {"HTTP 404", LoopbackServer::Reply{404, "<b>Not found</b>", "text/html"}, V::notDone, V::notDone,
         StatusRequest::serverFailure, true},
        // An invoice's body says what became of it, whatever the status.
        {"HTTP 500 saying success", LoopbackServer::Reply{500, R"({"status":"success","invoice_id":"59"})"},
         V::notDone, V::done, StatusRequest::serverFailure, true},
        {"HTTP 400 saying why", LoopbackServer::Reply{400, R"({"status":"fail","message":"الاسم مكرر"})"},
         V::notDone, V::refused, StatusRequest::serverFailure, true},
        // The server read the form before it sent it elsewhere.
        {"redirect", LoopbackServer::Reply{302, "", "text/html"}, V::unknown, V::unknown, StatusRequest::serverFailure,
         true},
        {"time-out after sending", silent, V::unknown, V::unknown, StatusRequest::serverException, true},
        {"200 that cannot be read", LoopbackServer::Reply{200, R"({"status":"succ)"}, V::unknown, V::unknown,
         StatusRequest::serverException, true},
        {"connection refused", std::nullopt, V::notDone, V::notDone, StatusRequest::serverException, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server.requestCount();
        QString url = refusedUrl(QStringLiteral("/branches/addbranches.php"));
        if (c.reply) {
            server.reply(QStringLiteral("/branches/addbranches.php"), *c.reply);
            url = server.url(QStringLiteral("/branches/addbranches.php"));
        }
        const RequestOutcome outcome = QCoro::waitFor(crud.submitData(url, Json{{"namear", "الرياض"}}));
        const WriteResult judged = judgeWrite(outcome);
        EXPECT_EQ(judged.verdict, c.verdict);
        EXPECT_EQ(judgeByBody(outcome).verdict, c.byBody);
        EXPECT_EQ(judged.failure, c.failure);
        EXPECT_EQ(outcome.outcomeUnknown, c.verdict == WriteVerdict::unknown);
        EXPECT_EQ(server.requestCount() - before, c.sent ? 1 : 0);   // never sent twice
        EXPECT_EQ(judged.userText().isEmpty(), c.verdict == WriteVerdict::done);
        const StatusRequest shown = c.verdict == WriteVerdict::done      ? StatusRequest::success
                                    : c.verdict == WriteVerdict::refused ? StatusRequest::failure
                                    : c.verdict == WriteVerdict::unknown ? StatusRequest::none
                                                                         : *c.failure;
        EXPECT_EQ(judged.status(), shown);
    }
    // The server's own reason is what the user reads.
    server.reply(QStringLiteral("/x.php"), {200, R"({"status":"fail","message":"الاسم مكرر"})"});
    EXPECT_EQ(judgeWrite(QCoro::waitFor(crud.submitData(server.url(QStringLiteral("/x.php")), Json::object()))).userText(),
              QStringLiteral("الاسم مكرر"));
}

TEST_F(OnlineRequests, GetEncodesTheQueryAndJudgesTheReply)
{
    server.reply(QStringLiteral("/sales_invoice/exchange.php"), {200, R"({"status":"success","data":[]})"});
    const RequestResult result = QCoro::waitFor(crud.getData(
        server.url(QStringLiteral("/sales_invoice/exchange.php")),
        {{QStringLiteral("invoice_id"), QStringLiteral("A&B")}, {QStringLiteral("note"), QStringLiteral("x=y +1 علي")}}));
    EXPECT_TRUE(isSuccessReply(result));
    const LoopbackServer::Request req = server.lastRequest();
    EXPECT_EQ(req.method, QStringLiteral("GET"));
    EXPECT_EQ(req.target, QStringLiteral("/sales_invoice/exchange.php?invoice_id=A%26B&note=x%3Dy+%2B1+%D8%B9%D9%84%D9%8A"));

    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        std::optional<StatusRequest> expected;
    };
    const Case cases[] = {
        {"HTTP 500", {500, "oops", "text/plain"}, StatusRequest::serverFailure},
        {"not JSON", {200, "<html></html>", "text/html"}, StatusRequest::serverException},
        {"list, not a map", {200, "[1]"}, StatusRequest::serverException},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(QStringLiteral("/company_info/viewcompanyinfo.php"), c.reply);
        EXPECT_EQ(statusOf(QCoro::waitFor(crud.getData(server.url(QStringLiteral("/company_info/viewcompanyinfo.php"))))),
                  c.expected);
    }
    crud.setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    server.reply(QStringLiteral("/slow.php"), silent);
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.getData(server.url(QStringLiteral("/slow.php"))))),
              StatusRequest::serverException);
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.getData(refusedUrl(QStringLiteral("/x.php"))))),
              StatusRequest::serverException);
}

TEST_F(OnlineRequests, GetOfALogoAnswersItsBytesOnlyOn200)
{
    server.reply(QStringLiteral("/upload/logo/a.png"), {200, QByteArray("\x89PNG\0\1", 6), "image/png"});
    server.reply(QStringLiteral("/upload/logo/b.png"), {404, "missing", "text/plain"});
    const BytesResult found = QCoro::waitFor(crud.getBytes(server.url(QStringLiteral("/upload/logo/a.png"))));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(found));
    EXPECT_EQ(std::get<QByteArray>(found), QByteArray("\x89PNG\0\1", 6));
    const BytesResult missing = QCoro::waitFor(crud.getBytes(server.url(QStringLiteral("/upload/logo/b.png"))));
    EXPECT_EQ(std::get<StatusRequest>(missing), StatusRequest::serverFailure);
}

TEST_F(OnlineRequests, JsonPostCarriesItsHeadersAndATokenOnlyWhereItIsSafe)
{
    server.reply(QStringLiteral("/backup.php"), {201, R"({"status":"success","file":"b1.json"})"});
    const Json body{{"action", "export"}, {"user_id", "12"}, {"password", "hunter2"}};
    const RequestResult result = QCoro::waitFor(crud.postJson(
        server.url(QStringLiteral("/backup.php")), body, {{"Authorization", "Bearer tok-SECRET-1"}}, 2s));
    EXPECT_TRUE(isSuccessReply(result));
    const LoopbackServer::Request req = server.lastRequest();
    EXPECT_EQ(req.body, QByteArray(R"({"action":"export","user_id":"12","password":"hunter2"})"));
    EXPECT_EQ(req.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(req.header("Authorization"), QByteArray("Bearer tok-SECRET-1"));

    // Plain http to another machine: the token is not sent at all.
    const int before = server.requestCount();
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.postJson(QStringLiteral("http://192.0.2.10/backup.php"), body,
                                                    {{"Authorization", "Bearer tok-SECRET-1"}}))),
              StatusRequest::serverException);
    EXPECT_EQ(statusOf(QCoro::waitFor(crud.getData(QStringLiteral("http://192.0.2.10/backup.php"),
                                                   {{QStringLiteral("user_token"), QStringLiteral("tok-SECRET-1")}}))),
              StatusRequest::serverException);
    EXPECT_EQ(server.requestCount(), before);

    // Nothing secret reaches the console, whatever the path.
    EXPECT_FALSE(consoleText().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(consoleText().contains(QStringLiteral("tok-SECRET-1")));
}

TEST(TokenTransport, OnlyEncryptedOrToThisMachine)
{
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://shop.example.com/api/backup.php", true},
        {"HTTPS://shop.example.com/x", true},
        {"http://127.0.0.1:8080/backup.php", true},
        {"http://127.5.5.5/x", true},
        {"http://localhost/x", true},
        {"http://[::1]/x", true},
        {"http://192.168.1.20/api/backup.php", false},
        {"http://shop.example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Crud::maySendToken(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

TEST(RequestTokens, OnlyTheLatestAnswerCounts)
{
    RequestTokens loads;
    const quint64 first = loads.next();
    const quint64 second = loads.next();
    EXPECT_FALSE(loads.isCurrent(first));
    EXPECT_TRUE(loads.isCurrent(second));
    loads.dropPending();
    EXPECT_FALSE(loads.isCurrent(second));
}

} // namespace

#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"

namespace {

TEST_F(OnlineRequests, CompanyHeaderComesByGetAndSurvivesAServerFailure)
{
    online_company::forget();
    AppLink::setServer(server.url(QStringLiteral("/api")));
    server.reply(QStringLiteral("/api/company_info/viewcompanyinfo.php"),
                 {200, R"({"status":"success","data":[{"id":1,"name_ar":"متجر الندى","name_en":"Al Nada","logo":"l 1.png"}]})"});
    server.reply(QStringLiteral("/api/upload/logo/l 1.png"), {200, "PNGDATA", "image/png"});

    const std::optional<CompanyInfoModel> company = QCoro::waitFor(online_company::load(crud));
    ASSERT_TRUE(company.has_value());
    EXPECT_EQ(company->nameEn, QStringLiteral("Al Nada"));
    EXPECT_EQ(company->nameAr, QStringLiteral("متجر الندى"));
    EXPECT_EQ(server.lastRequest().method, QStringLiteral("GET"));
    EXPECT_EQ(QCoro::waitFor(online_company::loadLogo(crud, *company)), std::optional<QByteArray>("PNGDATA"));
    EXPECT_EQ(server.lastRequest().target, QStringLiteral("/api/upload/logo/l%201.png"));

    // The server fails: the header read before stands in; a logo that cannot be fetched is left out.
    server.reply(QStringLiteral("/api/company_info/viewcompanyinfo.php"), {500, "x", "text/plain"});
    server.reply(QStringLiteral("/api/upload/logo/l 1.png"), {404, "x", "text/plain"});
    const std::optional<CompanyInfoModel> standIn = QCoro::waitFor(online_company::load(crud));
    ASSERT_TRUE(standIn.has_value());
    EXPECT_EQ(standIn->nameAr.value_or(QString()).toStdString(), "متجر الندى") << consoleText().toStdString();
    EXPECT_EQ(QCoro::waitFor(online_company::loadLogo(crud, *company)), std::nullopt);
    CompanyInfoModel noLogo = *company;
    noLogo.logo.reset();
    const int before = server.requestCount();
    EXPECT_EQ(QCoro::waitFor(online_company::loadLogo(crud, noLogo)), std::nullopt);
    EXPECT_EQ(server.requestCount(), before);

    // Another server: its own company or nothing, never the first server's.
    AppLink::setServer(server.url(QStringLiteral("/other")));
    EXPECT_EQ(QCoro::waitFor(online_company::load(crud)), std::nullopt);
    AppLink::setServer(server.url(QStringLiteral("/api")));
    EXPECT_TRUE(online_company::cached().has_value());
    online_company::forget();
    EXPECT_EQ(QCoro::waitFor(online_company::load(crud)), std::nullopt);
}

} // namespace
