/*
 * Drives the API service against a gateway faked on this machine and checks both ends: what
 * reaches the wire, and what the caller and the zatca_logs table get back. The fixture stores the
 * fake's address under the service's host key, and a test that needs another gateway overwrites
 * that key. Calls are coroutines, so failures are turned into text before a test waits on them.
 * Replies are set on the fake before the call, and log rows are deleted between steps where a test
 * counts them. The signing request test sends nothing and hands its result to openssl instead.
 */
#include "support/temp_database.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_credentials.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Reply = ZatcaFakeGateway::Reply;

// Members are destroyed in reverse order, so the service goes before the fake gateway and the
// database it works with.
class ZatcaGateway : public ::testing::Test {
protected:
    ZatcaGateway()
    {
        // The service is not handed this address: it looks it up in the settings store, so a test
        // can redirect later calls by storing another host.
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        // Short limits keep the tests of silent gateways quick. The value also shows in the
        // expected messages, which speak of 0.4 seconds, so the two must change together.
        api.setTimeouts(400ms, 400ms);
        settings.companyNameEn = QStringLiteral("Shop");
        settings.vatNumber = QStringLiteral("300000000000003");
        settings.csr = QStringLiteral("Q049U2hvcA==");
        // The one-time password, token and secret are repeated in the list of texts that must not
        // turn up in the log. Change them in both places, or that check looks for values nobody
        // sends.
        settings.otp = QStringLiteral("864209");
        settings.csid = QStringLiteral("CSID-TOKEN-1");
        settings.secret = QStringLiteral("SECRET-1");
    }

    // Runs a call that may raise; answers its error text, or empty when it answered.
    // (QCoro::waitFor cannot carry an exception out of the task.)
    static QCoro::Task<QString> caught(std::function<QCoro::Task<Json>()> call)
    {
        // The function object is taken by value, so it stays in this coroutine's frame until the
        // call ends. A lambda that is itself a coroutine needs that, since it reads its captures
        // through the object after it resumes.
        try {
            co_await call();
            // The answer itself is dropped. Tests that need the returned Json wait on the call
            // directly, which is fine as long as it does not raise.
            co_return QString();
        } catch (const std::exception &e) {
            co_return zatcaErrorText(e);
        }
    }
    QString errorOf(const std::function<QCoro::Task<Json>()> &call) { return QCoro::waitFor(caught(call)); }

    // Dumps entire rows and not chosen columns, so a column added to the table later is searched
    // for credentials too.
    QString allLogText()
    {
        QString text;
        for (const SqlRow &row : t.db().query("SELECT * FROM zatca_logs"))
            text += QString::fromStdString(row.dump());
        return text;
    }

    TempDatabase t;
    ZatcaFakeGateway gateway;
    ZatcaAPIService api;
    ZatcaSettings settings;
};

// The same six calls are made in both modes, and the requests are then checked by position, so the
// order of the calls must match the order of the indices below.
TEST_F(ZatcaGateway, EveryCallGoesToThePathOfTheMode)
{
    for (const bool production : {false, true}) {
        settings.isProduction = production;
        const QByteArray base = production ? "/e-invoicing/core" : "/e-invoicing/developer-portal";
        // Drops the requests of the previous mode, otherwise the second round would count 12
        // instead of 6.
        gateway.clear();
        QCoro::waitFor(api.testConnection(settings));
        QCoro::waitFor(api.getComplianceCSID(settings));
        QCoro::waitFor(api.getProductionCSID(settings));
        QCoro::waitFor(api.reportInvoice("PGE+", "aGFzaA==", settings, "1700000000000"));
        QCoro::waitFor(api.clearInvoice("PGE+", "aGFzaA==", settings, "1700000000000"));
        QCoro::waitFor(api.checkComplianceInvoice("PGE+", "aGFzaA==", settings, "1700000000000"));
        ASSERT_EQ(gateway.requests().size(), 6u);
        const auto &r = gateway.requests();
        EXPECT_EQ(r[0].method + ' ' + r[0].path, "GET " + base + "/compliance");
        EXPECT_EQ(r[1].method + ' ' + r[1].path, "POST " + base + "/compliance");
        EXPECT_EQ(r[2].method + ' ' + r[2].path, "POST " + base + "/production/csids");
        EXPECT_EQ(r[3].method + ' ' + r[3].path, "POST " + base + "/invoices/reporting/single");
        EXPECT_EQ(r[4].method + ' ' + r[4].path, "POST " + base + "/invoices/clearance/single");
        EXPECT_EQ(r[5].method + ' ' + r[5].path, "POST " + base + "/compliance/invoices");
        // The version header is required on the plain connection test as well as on the five POST
        // calls.
        for (const auto &request : r)
            EXPECT_EQ(request.header("Accept-Version"), "V2") << request.path.toStdString();
    }
}

TEST_F(ZatcaGateway, HeadersAndBodiesAreSentInTheirOrder)
{
    // Our own headers, in the order they reach the wire (the HTTP client adds others).
    auto ours = [](const ZatcaFakeGateway::Request &r) {
        // Walks the received names and uses the list merely as a filter, so the result keeps the
        // order of the wire. Comparing it with a full list therefore catches a missing header, an
        // added one from this set, and a changed order.
        QList<QByteArray> names;
        for (const QByteArray &n : r.headerNames())
            if (QList<QByteArray>{"Accept", "Content-Type", "Accept-Language", "OTP", "Authorization", "Clearance-Status",
                                  "Accept-Version"}
                    .contains(n))
                names << n;
        return names;
    };
    // The token and the secret are joined by a colon and encoded together, as HTTP Basic
    // authentication defines it.
    const QByteArray basic = "Basic " + QByteArray("CSID-TOKEN-1:SECRET-1").toBase64();

    QCoro::waitFor(api.testConnection(settings));
    EXPECT_EQ(gateway.lastRequest().header("Accept-Version"), "V2");
    // The connection test must carry neither the one-time password nor the certificate's
    // credentials, although the settings passed in hold both.
    EXPECT_FALSE(gateway.lastRequest().hasHeader("OTP"));
    EXPECT_FALSE(gateway.lastRequest().hasHeader("Authorization"));
    EXPECT_TRUE(gateway.lastRequest().body.isEmpty());

    QCoro::waitFor(api.getComplianceCSID(settings));
    auto r = gateway.lastRequest();
    EXPECT_EQ(ours(r), (QList<QByteArray>{"Accept", "Content-Type", "Accept-Language", "OTP", "Accept-Version"}));
    EXPECT_EQ(r.header("Accept-Version"), "V2");
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.header("Accept-Language"), "ar");
    EXPECT_EQ(r.header("OTP"), "864209");
    // Bodies are compared as raw text, so the spelling and order of the keys and the lack of
    // spaces are all fixed here.
    EXPECT_EQ(r.body, R"({"csr":"Q049U2hvcA=="})");

    // With nothing filled in, the request is still sent: the OTP header is present but empty, and
    // the csr is JSON null and not an empty string. The presence check is needed because an empty
    // value alone would not tell the two cases apart.
    ZatcaSettings bare;
    QCoro::waitFor(api.getComplianceCSID(bare));
    r = gateway.lastRequest();
    EXPECT_TRUE(r.hasHeader("OTP"));
    EXPECT_EQ(r.header("OTP"), "");
    EXPECT_EQ(r.body, R"({"csr":null})");

    QCoro::waitFor(api.getProductionCSID(settings));
    r = gateway.lastRequest();
    EXPECT_EQ(ours(r), (QList<QByteArray>{"Accept", "Content-Type", "Authorization", "Accept-Language", "Accept-Version"}));
    EXPECT_EQ(r.header("Authorization"), basic);
    // Just the presence of the key is checked here. Its value comes from an earlier compliance
    // reply and is tested with the certificate replies further down.
    EXPECT_TRUE(Json::parse(r.body.toStdString()).contains("compliance_request_id"));

    QCoro::waitFor(api.reportInvoice("PGE+", "aGFzaA==", settings, "1700000000000"));
    r = gateway.lastRequest();
    EXPECT_EQ(ours(r), (QList<QByteArray>{"Accept", "Content-Type", "Authorization", "Accept-Language", "Clearance-Status",
                                          "Accept-Version"}));
    EXPECT_EQ(r.header("Clearance-Status"), "1");
    EXPECT_EQ(r.header("Authorization"), basic);
    EXPECT_EQ(r.header("Accept-Version"), "V2");
    // The order in the body differs from the order of the arguments: the call takes document,
    // hash, settings and uuid, while the body lists hash, uuid and document.
    EXPECT_EQ(r.body, R"({"invoiceHash":"aGFzaA==","uuid":"1700000000000","invoice":"PGE+"})");

    // Clearance of a standard invoice: the same body, clearance asked for.
    QCoro::waitFor(api.clearInvoice("PGE+", "aGFzaA==", settings, "6f1e"));
    r = gateway.lastRequest();
    EXPECT_EQ(ours(r), (QList<QByteArray>{"Accept", "Content-Type", "Authorization", "Accept-Language", "Clearance-Status",
                                          "Accept-Version"}));
    EXPECT_EQ(r.header("Clearance-Status"), "1");
    EXPECT_EQ(r.body, R"({"invoiceHash":"aGFzaA==","uuid":"6f1e","invoice":"PGE+"})");

    // A compliance check document: authorised by the compliance certificate.
    QCoro::waitFor(api.checkComplianceInvoice("PGE+", "aGFzaA==", settings, "6f1f"));
    r = gateway.lastRequest();
    // Unlike reporting and clearance, this call has no Clearance-Status header.
    EXPECT_EQ(ours(r), (QList<QByteArray>{"Accept", "Content-Type", "Authorization", "Accept-Language", "Accept-Version"}));
    EXPECT_EQ(r.header("Authorization"), basic);
    EXPECT_EQ(r.body, R"({"invoiceHash":"aGFzaA==","uuid":"6f1f","invoice":"PGE+"})");
}

TEST_F(ZatcaGateway, ReachableOnlyFor200Or401WithinTheLimit)
{
    // A 401 counts as reachable because the gateway did answer, and the connection test sends no
    // credentials that could be accepted. The third value of a reply makes the fake hold back its
    // answer, so that case ends through the time limit.
    const struct {
        const char *name;
        Reply reply;
        bool reachable;
    } cases[] = {
        {"200", {200}, true},
        {"401", {401, R"({"message":"unauthorised"})"}, true},
        {"404", {404}, false},
        {"500", {500}, false},
        {"never answers", {200, "{}", true}, false},
    };
    for (const auto &c : cases) {
        gateway.setDefaultReply(c.reply);
        EXPECT_EQ(QCoro::waitFor(api.testConnection(settings)), c.reachable) << c.name;
    }
    t.store().setString(ZatcaAPIService::kHostKey, ZatcaFakeGateway::closedHost());
    EXPECT_FALSE(QCoro::waitFor(api.testConnection(settings)));
    // Covers all six connection tests above, successful and failed: none of them may write a log
    // row.
    EXPECT_EQ(t.count("zatca_logs"), 0);
}

// A loopback port whose connections the kernel takes but nobody ever reads: a gateway
// that hangs before its first byte.
class SilentPort {
public:
    SilentPort()
    {
        // Nothing here calls accept. The kernel completes the handshake for a listening socket by
        // itself, so a client sees an open connection on which no byte arrives.
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port is left at zero by the initializer, which asks the kernel for a free one and so
        // avoids clashes with other programs or parallel test runs.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 16);
        // getsockname overwrites the address with the one really bound, which is the sole way to
        // learn the port the kernel chose. The length goes in as the size of the buffer and comes
        // back as the size used.
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        // The port is held in network byte order and has to be turned round before it is printed
        // in the host address.
        m_port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(m_socket); }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

// Every call to a gateway that never answers, or that nobody listens for, ends within
// its limit and says why in the screen's language.
TEST_F(ZatcaGateway, EveryCallEndsWithinItsLimitAndSaysWhyInTheScreensLanguage)
{
    // Must outlive the calls below: its destructor closes the socket, after which connections
    // would be refused and the case would test the wrong message.
    SilentPort silent;
    const struct {
        const char *name;
        QString host;
        QString arabic, english;
    } gateways[] = {
        {"accepts, never answers", silent.host(), QStringLiteral("لم ترد البوابة خلال 0.4 ثانية"),
         QStringLiteral("The gateway did not answer within 0.4 seconds")},
        {"closed port", ZatcaFakeGateway::closedHost(),
         QStringLiteral("تعذر الوصول إلى بوابة الهيئة. تحقق من الاتصال بالإنترنت ومن عنوان البوابة"),
         QStringLiteral("The authority's gateway could not be reached. Check the internet connection and the gateway's address")},
    };
    using Call = std::function<QCoro::Task<Json>()>;
    // The lambdas capture by reference, so a call reads the fixture's settings at the time it
    // runs. They are kept in a table so that each can be tried with both gateways and both
    // languages.
    const std::pair<const char *, Call> calls[] = {
        {"compliance certificate", [&] { return api.getComplianceCSID(settings); }},
        {"production certificate", [&] { return api.getProductionCSID(settings); }},
        {"report", [&] { return api.reportInvoice("PGE+", "aGFzaA==", settings, "1"); }},
        {"clearance", [&] { return api.clearInvoice("PGE+", "aGFzaA==", settings, "1"); }},
        {"compliance check", [&] { return api.checkComplianceInvoice("PGE+", "aGFzaA==", settings, "1"); }},
        {"signed document", [&]() -> QCoro::Task<Json> {
             // sendInvoice does not answer with Json, so it is wrapped in a small coroutine to fit
             // the table. The empty Json is reached when no error was raised, which the check then
             // reports as a missing message.
             co_await api.sendInvoice(false, "PGE+", "aGFzaA==", settings, "1");
             co_return Json();
         }},
    };
    for (const auto &g : gateways) {
        t.store().setString(ZatcaAPIService::kHostKey, g.host);
        for (const char *language : {"ar", "en"}) {
            // The language holds for the scope of this object, so the messages must be produced
            // before the loop body ends. That is why the calls are awaited inside it.
            ZatcaScopedTexts texts{QString::fromLatin1(language)};
            const QString expected = QLatin1String(language) == QLatin1String("en") ? g.english : g.arabic;
            for (const auto &[what, call] : calls) {
                // Run without waiting on it: a call that never ends fails the check, not the run.
                auto told = std::make_shared<std::optional<QString>>();
                // Everything goes in as a parameter by value, which copies it into the coroutine's
                // frame. Captures would be lost, because the lambda object is a temporary that
                // dies at the end of this statement. The shared pointer lets a call that ends late
                // still write to living memory after the wait has given up.
                [](Call call, std::shared_ptr<std::optional<QString>> told) -> QCoro::Task<> {
                    *told = co_await caught(std::move(call));
                }(call, told);
                // Runs the event loop while waiting, so the network calls can make progress. Five
                // seconds is well above the 400 ms limit and leaves room for a slow machine.
                EXPECT_TRUE(QTest::qWaitFor([&] { return told->has_value(); }, 5000)) << g.name << ", " << what;
                if (told->has_value())
                    EXPECT_EQ(**told, QStringLiteral("Exception: ") + expected) << g.name << ", " << language << ", " << what;
            }
            auto reachable = std::make_shared<std::optional<bool>>();
            [](ZatcaAPIService &api, ZatcaSettings settings, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
                *out = co_await api.testConnection(settings);
            }(api, settings, reachable);
            EXPECT_TRUE(QTest::qWaitFor([&] { return reachable->has_value(); }, 5000)) << g.name << ", connection test";
            // A missing answer is read as true and so fails here too, without reading an empty
            // optional.
            EXPECT_FALSE(reachable->value_or(true)) << g.name;
        }
    }
}

TEST_F(ZatcaGateway, ReportOutcomesLeaveTheirLogRows)
{
    const QString uuid = QStringLiteral("1700000000123");
    // Looks up the uuid and settings by reference and makes a new request each time it is called,
    // so the same report can be repeated under different replies.
    auto report = [&] { return api.reportInvoice("PGE+", "aGFzaA==", settings, uuid); };

    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    EXPECT_EQ(QCoro::waitFor(report())["reportingStatus"], "REPORTED");
    SqlRows rows = t.db().query("SELECT invoiceId, action, status, request, response, errorMessage FROM zatca_logs");
    ASSERT_EQ(rows.size(), 1u);
    // Pins the whole row. The uuid stands in the invoiceId column, the logged request holds the
    // uuid and hash but not the document, and the response is the gateway's text unchanged.
    EXPECT_EQ(rows[0].dump(), R"({"invoiceId":"1700000000123","action":"REPORT_INVOICE","status":"SUCCESS",)"
                              R"("request":"{\"uuid\":\"1700000000123\",\"hash\":\"aGFzaA==\"}",)"
                              R"("response":"{\"reportingStatus\":\"REPORTED\"}","errorMessage":null})");

    // Accepted with warnings is accepted.
    t.db().execute("DELETE FROM zatca_logs");
    gateway.setDefaultReply({202, R"({"reportingStatus":"REPORTED","validationResults":{"status":"WARNING"}})"});
    EXPECT_EQ(QCoro::waitFor(report())["reportingStatus"], "REPORTED");
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "SUCCESS");

    // A refusal leaves two rows: FAILED with the reply, then ERROR with the text of the raised
    // exception. For status 400 the body is {"code":400}, which is the errorMessage of the first
    // row and follows the Arabic prefix in the second.
    for (const int status : {400, 401, 404, 500}) {
        // Each status starts from an empty table, as the row count and the positions below depend
        // on it.
        t.db().execute("DELETE FROM zatca_logs");
        const QByteArray body = R"({"code":)" + QByteArray::number(status) + "}";
        gateway.setDefaultReply({status, body});
        EXPECT_EQ(errorOf(report), QStringLiteral("Exception: فشل إرسال الفاتورة: ") + QString::fromUtf8(body)) << status;
        rows = t.db().query("SELECT invoiceId, status, response, errorMessage FROM zatca_logs ORDER BY id");
        ASSERT_EQ(rows.size(), 2u) << status;
        EXPECT_EQ(rows[0]["status"], "FAILED");
        EXPECT_EQ(rows[0]["response"], body.toStdString());
        EXPECT_EQ(rows[0]["errorMessage"], body.toStdString());
        EXPECT_EQ(rows[1]["status"], "ERROR");
        EXPECT_EQ(rows[1]["invoiceId"], uuid.toStdString());
        EXPECT_EQ(rows[1]["errorMessage"], ("Exception: فشل إرسال الفاتورة: " + body).toStdString());
    }

    // No answer at all: only the error row, after the time limit.
    t.db().execute("DELETE FROM zatca_logs");
    gateway.setDefaultReply({200, "{}", true});
    // Compared by its start because the number of seconds follows.
    EXPECT_TRUE(errorOf(report).startsWith(QStringLiteral("Exception: لم ترد البوابة خلال")));
    rows = t.db().query("SELECT status, request, response FROM zatca_logs");
    ASSERT_EQ(rows.size(), 1u);
    // With no reply there is nothing for a FAILED row to hold, and the error row leaves both
    // request and response null.
    EXPECT_EQ(rows[0].dump(), R"({"status":"ERROR","request":null,"response":null})");

    t.db().execute("DELETE FROM zatca_logs");
    t.store().setString(ZatcaAPIService::kHostKey, ZatcaFakeGateway::closedHost());
    EXPECT_FALSE(errorOf(report).isEmpty());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "ERROR");
}

// The reply has status 200 but its body is a JSON array. The success is logged when the reply
// arrives and the call raises afterwards, so the same report leaves both a SUCCESS and an ERROR
// row.
TEST_F(ZatcaGateway, ANon200ReplyThatIsNotAnObjectStillFails)
{
    gateway.setDefaultReply({200, "[1,2]"});
    EXPECT_FALSE(errorOf([&] { return api.reportInvoice("PGE+", "aGFzaA==", settings, "1"); }).isEmpty());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "SUCCESS,ERROR");
}

TEST_F(ZatcaGateway, CertificateRepliesAreMaskedInTheLogButWholeForTheCaller)
{
    // Set for this path alone. The request id is a number here and must come back as a string in
    // the production request below, which is why the compliance call has to run first.
    gateway.reply("/e-invoicing/developer-portal/compliance",
                  {200, R"({"requestID":1234567890123,"dispositionMessage":"ISSUED",)"
                        R"("binarySecurityToken":"TOKEN-abc","secret":"SEC-xyz","expiryDate":"2029-01-01"})"});
    const Json answer = QCoro::waitFor(api.getComplianceCSID(settings));
    // The caller needs the real token and secret for later calls, so masking must be done on the
    // logged text and not on the answer itself.
    EXPECT_EQ(answer["binarySecurityToken"], "TOKEN-abc");
    EXPECT_EQ(answer["secret"], "SEC-xyz");
    const SqlRow row = t.db().queryFirst("SELECT * FROM zatca_logs");
    EXPECT_EQ(row["invoiceId"], "CSID_REQUEST");
    EXPECT_EQ(row["action"], "GET_COMPLIANCE_CSID");
    EXPECT_EQ(row["status"], "SUCCESS");
    EXPECT_EQ(row["request"], R"({"csr":"Q049U2hvcA=="})");
    const QString response = QString::fromStdString(row["response"].get<std::string>());
    // The keys stay in the log with their values replaced, and other fields such as the
    // disposition remain readable for tracing a problem.
    EXPECT_TRUE(response.contains(R"("binarySecurityToken":"***")"));
    EXPECT_TRUE(response.contains(R"("secret":"***")"));
    EXPECT_TRUE(response.contains("ISSUED"));

    // The production request names the compliance request it follows.
    gateway.reply("/e-invoicing/developer-portal/production/csids",
                  {400, R"({"binarySecurityToken":"TOKEN-leak","secret":"SEC-leak","message":"refused"})"});
    // A refused reply can carry credentials too. The raised text quotes the reply, so it must keep
    // the reason and lose the token and secret.
    const QString error = errorOf([&] { return api.getProductionCSID(settings); });
    EXPECT_EQ(gateway.lastRequest().body, R"({"compliance_request_id":"1234567890123"})");
    EXPECT_TRUE(error.startsWith("Exception: فشل الحصول على Production CSID: "));
    EXPECT_TRUE(error.contains("refused"));
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs WHERE action = 'GET_PRODUCTION_CSID'"),
              "FAILED,ERROR");

    // No credential anywhere in the log, nor on the console.
    const QString log = allLogText();
    // Three sources are covered: the successful reply, the refused one, and the password, token
    // and secret sent from the settings. The first four are new in this test, the last three are
    // the fixture's.
    for (const char *secret : {"TOKEN-abc", "SEC-xyz", "TOKEN-leak", "SEC-leak", "864209", "CSID-TOKEN-1", "SECRET-1"}) {
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
        EXPECT_FALSE(error.contains(QLatin1String(secret))) << secret;
        EXPECT_FALSE(t.consoleLines().join('\n').contains(QLatin1String(secret))) << secret;
    }
}

TEST_F(ZatcaGateway, ComplianceFailuresRaiseWithTheirPrefix)
{
    gateway.setDefaultReply({401, R"({"message":"Invalid OTP"})"});
    EXPECT_EQ(errorOf([&] { return api.getComplianceCSID(settings); }),
              QStringLiteral(R"(Exception: فشل الحصول على CSID: {"message":"Invalid OTP"})"));
    // The same pair of rows as a refused report. Certificate calls have no invoice, so both rows
    // carry the fixed text CSID_REQUEST in its place.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "FAILED,ERROR");
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId) FROM zatca_logs"), "CSID_REQUEST,CSID_REQUEST");

    // The certificate calls have their time limit too.
    gateway.setDefaultReply({200, "{}", true});
    // Two waits follow, one for each certificate call, both held to the fixture's short limit by
    // the reply that never comes.
    EXPECT_TRUE(errorOf([&] { return api.getComplianceCSID(settings); }).contains(QStringLiteral("لم ترد البوابة")));
    EXPECT_TRUE(errorOf([&] { return api.getProductionCSID(settings); }).contains(QStringLiteral("لم ترد البوابة")));
}

TEST_F(ZatcaGateway, PlainHttpOnlyToThisMachine)
{
    // An empty host falls back to the public gateway, a bare name gets https, and a trailing slash
    // is dropped while the port is kept. Plain http to another machine is raised to https; the
    // three spellings of loopback keep it, which the fake gateway in these tests relies on.
    // Another scheme is refused.
    const struct {
        const char *host;
        const char *base;   // empty: refused
    } cases[] = {
        {"", "https://gw-fatoora.zatca.gov.sa/e-invoicing/developer-portal"},
        {"gw.example.sa", "https://gw.example.sa/e-invoicing/developer-portal"},
        {"https://gw.example.sa:8443/", "https://gw.example.sa:8443/e-invoicing/developer-portal"},
        {"http://gw.example.sa", "https://gw.example.sa/e-invoicing/developer-portal"},
        {"http://127.0.0.1:9000", "http://127.0.0.1:9000/e-invoicing/developer-portal"},
        {"http://localhost:9000", "http://localhost:9000/e-invoicing/developer-portal"},
        {"http://[::1]:9000", "http://[::1]:9000/e-invoicing/developer-portal"},
        {"ftp://gw.example.sa", ""},
    };
    for (const auto &c : cases) {
        t.store().setString(ZatcaAPIService::kHostKey, QString::fromUtf8(c.host));
        // Tests the first character of the expected address: an empty one marks a host that must
        // raise ZatcaError and not fall back to a default.
        if (*c.base) {
            EXPECT_EQ(ZatcaAPIService::baseUrl(settings), QString::fromUtf8(c.base)) << c.host;
        } else {
            EXPECT_THROW(ZatcaAPIService::baseUrl(settings), ZatcaError) << c.host;
        }
    }
}

TEST_F(ZatcaGateway, CsrIsARealRequestOfANewKeyKeptProtected)
{
    settings.city = QStringLiteral("الرياض");
    const QString csr = ZatcaAPIService::generateCSR(settings);
    // The result is the base64 of the entire PEM text, armour lines included, so it is decoded
    // once before openssl can read it.
    const QByteArray pem = QByteArray::fromBase64(csr.toLatin1());
    ASSERT_TRUE(pem.startsWith("-----BEGIN CERTIFICATE REQUEST-----")) << pem.toStdString();

    // The key is kept in the settings store, never in clear.
    const ZatcaStation station(t.store());
    const QString stored = t.store().string(ZatcaStation::kPrivateKeyKey);
    EXPECT_TRUE(stored.startsWith(QLatin1String(zatca_credentials::kPrefix)));
    // The stored value must carry the prefix of protected credentials and no PEM header. The
    // station's privateKey gives back the readable key, which the comparison with the request
    // needs.
    EXPECT_FALSE(stored.contains(QStringLiteral("PRIVATE KEY")));
    const QByteArray key = station.privateKey();

    QTemporaryDir dir;
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write("r.csr", pem);
    write("k.pem", key);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // Joined with &&, so SAME-KEY appears only if the request's own signature verifies and its
    // public key equals the one derived from the stored private key.
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                   QStringLiteral("openssl req -in r.csr -noout -verify -subject -nameopt utf8,sep_comma_plus "
                                                  "&& openssl req -in r.csr -noout -pubkey > a.pem "
                                                  "&& openssl pkey -in k.pem -pubout > b.pem && cmp a.pem b.pem && echo SAME-KEY")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_TRUE(text.contains(QStringLiteral("verify OK"))) << text.toStdString();
    // The order of the parts counts as well. The VAT number is the organization unit, and the
    // English company name serves as both organization and common name.
    EXPECT_TRUE(text.contains(QStringLiteral("subject=C=SA,OU=300000000000003,O=Shop,CN=Shop"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SAME-KEY"))) << text.toStdString();

    // A second request goes with a new key; nothing is sent or logged.
    ZatcaAPIService::generateCSR(settings);
    // The station was created before this second request and still sees the new key, so it must
    // read the store on each call and not keep a copy.
    EXPECT_NE(station.privateKey(), key);
    // Counts for both requests of this test: generating one is local work, with no log row and no
    // call to the gateway.
    EXPECT_EQ(t.count("zatca_logs"), 0);
    EXPECT_EQ(gateway.requests().size(), 0u);
}

} // namespace
