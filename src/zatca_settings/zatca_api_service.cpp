/*
 * Carries the calls to the tax authority's e-invoicing gateway and builds the certificate request
 * that enrolment starts with. A call derives its address and credentials from the settings passed
 * in, goes out through send(), and, apart from the connection test, leaves a row in the log before
 * its result reaches the caller. getComplianceCSID has to come before getProductionCSID, because
 * it stores the request id that the latter sends. submitInvoice turns a refusal into a ZatcaError,
 * while sendInvoice hands the refusal back as an answer. Coroutine arguments are taken by value so
 * that they outlive the caller's temporaries across a suspension.
 */
#include "zatca_settings/zatca_api_service.h"

#include "core/class/crud.h"
#include "core/functions/mask_secrets.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_station.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

#include <exception>
#include <memory>
#include <optional>

#include <utility>
#include <vector>

namespace {

// One row of the log of gateway calls.
struct LogRow {
    QString invoiceId;
    QString action;
    QString status;
    // Set for FAILED and ERROR rows and absent for SUCCESS.
    std::optional<QString> error;
    std::optional<QString> request;
    std::optional<QString> response;
};

// The log of a gateway call is written on the database worker. A log that cannot be
// written (another program holds the file) is told on the console only: it never turns
// the gateway's answer into a failure. (The row is built before the co_await: GCC 12
// mishandles temporaries of a conditional inside a co_await expression.)
QFuture<std::optional<qint64>> keepLog(LogRow row)
{
    // The row is moved into the closure, and the database object is made inside it, so nothing of
    // the caller's is used once the work runs on the worker.
    return SqliteService::runOrNothing([row = std::move(row)] {
        return ZatcaDatabase().saveLog(row.invoiceId, row.action, row.status, row.error, row.request, row.response);
    });
}

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

struct GatewayReply {
    int status = 0;
    QString body;
};

const QByteArray kJsonContentType = "application/json; charset=utf-8";
// The version of the gateway's interface every call asks for.
const std::pair<QByteArray, QByteArray> kAcceptVersion{QByteArray("Accept-Version"), QByteArray("V2")};

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The manager and its reply are deleted from the event loop: the coroutine may resume
// inside the reply's own finished signal.
struct Transfer {
    QNetworkAccessManager *manager = new QNetworkAccessManager;
    QNetworkReply *reply = nullptr;
    ~Transfer()
    {
        // The reply is a child of the manager, and deferred deletions run in the order they were
        // posted, so the reply goes first. It is null if the frame ends before a request was
        // started.
        if (reply)
            reply->deleteLater();
        manager->deleteLater();
    }
};

bool inEnglish()
{
    return Translator::instance().language() == QLatin1String("en");
}

QString noAnswerText(std::chrono::milliseconds timeout)
{
    // Fractions are kept and whole seconds show no decimals: 15000 ms gives 15 and 1500 ms gives
    // 1.5.
    const QString seconds = QString::number(double(timeout.count()) / 1000.0);
    return inEnglish() ? QStringLiteral("The gateway did not answer within %1 seconds").arg(seconds)
                       : QStringLiteral("لم ترد البوابة خلال %1 ثانية").arg(seconds);
}

QString unreachableText()
{
    return inEnglish() ? QStringLiteral("The authority's gateway could not be reached. Check the internet connection and "
                                        "the gateway's address")
                       : QStringLiteral("تعذر الوصول إلى بوابة الهيئة. تحقق من الاتصال بالإنترنت ومن عنوان البوابة");
}

// One request with a whole-call time limit, which also bounds the connection; answers the
// status and the body text, or throws ZatcaError, in the interface's language, when no
// HTTP answer came (network failure, time-out).
QCoro::Task<GatewayReply> send(QByteArray verb, QString url, Headers headers, QByteArray body,
                               std::chrono::milliseconds timeout)
{
    QNetworkRequest request{QUrl(url)};
    // A redirect could carry the credentials elsewhere; the gateway does not redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The client's own limit as well, should the timer below not get its turn.
    request.setTransferTimeout(int(timeout.count()));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    Transfer transfer;
    // Any verb other than GET is sent as POST, and the body is ignored for GET.
    transfer.reply = verb == "GET" ? transfer.manager->get(request) : transfer.manager->post(request, body);
    // Held weakly because the reply could be deleted while the coroutine is suspended; it is
    // tested again after the wait.
    QPointer<QNetworkReply> reply = transfer.reply;
    // Shared with the timer's slot, which may run after this frame is gone.
    auto timedOut = std::make_shared<bool>(false);
    // As a child of the reply the timer dies with it, so it cannot fire for a call that is gone.
    auto *timer = new QTimer(transfer.reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, transfer.reply, [reply, timedOut] {
        *timedOut = true;
        // Aborted from the event loop's next turn: the reply's finished signal resumes
        // this coroutine, which must not end inside the timer's own signal.
        QTimer::singleShot(0, reply, [reply] {
            if (reply && reply->isRunning())
                reply->abort();
        });
    });
    timer->start(timeout);
    // Resumes on the reply's finished signal, which abort() also raises. Network errors do not
    // throw here; they are read from the reply below.
    co_await transfer.reply;
    timer->stop();

    if (!reply)
        throw ZatcaError(unreachableText());
    // Tested before the status code, because a call cut off while its body was still arriving may
    // already have one. The flag, the cancelled error and Qt's own transfer time-out all lead to
    // the same message.
    if (*timedOut || reply->error() == QNetworkReply::OperationCanceledError
        || reply->error() == QNetworkReply::TimeoutError)
        throw ZatcaError(noAnswerText(timeout));
    // Qt also reports HTTP statuses such as 401 or 500 as errors, so error() cannot tell a refusal
    // from a dead connection. A valid status code means the gateway answered, and such a reply is
    // returned for the caller to judge.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        console::line(QStringLiteral("e-invoicing gateway ") + url + QStringLiteral(": ") + reply->errorString());
        throw ZatcaError(unreachableText());
    }
    GatewayReply answer;
    answer.status = status.toInt();
    const QByteArray bytes = reply->readAll();
    try {
        answer.body = decodeReplyText(bytes, reply->rawHeader("Content-Type"));
    } catch (const std::exception &) {
        // If the declared encoding cannot be applied the bytes are read as UTF-8, with invalid
        // sequences replaced, so the status and a readable body still reach the caller.
        answer.body = QString::fromUtf8(bytes);
    }
    co_return answer;
}

// Guarantees an object to its callers, which may then use find() without a type check. An empty
// body fails in the parser; an array, a string or null fails the test after it.
Json decodeObject(const QString &text)
{
    Json decoded;
    try {
        decoded = Json::parse(text.toStdString());
    } catch (const std::exception &e) {
        throw ZatcaError(QStringLiteral("رد البوابة ليس JSON: ") + QString::fromUtf8(e.what()));
    }
    if (!decoded.is_object())
        throw ZatcaError(QStringLiteral("رد البوابة ليس كائن JSON"));
    return decoded;
}

// An empty value still sends its header (Qt drops a header whose value is null).
QByteArray headerValue(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}

QString compact(const Json &value)
{
    return json::dump(value);
}

// Null while the services are not there, so callers test the result. The store belongs to the
// services and must not be deleted.
SettingsStore *settingsStore()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

// The log's copy of an invoice request: its uuid and hash, never the document.
Json loggedInvoice(const QString &uuid, const QString &invoiceHash)
{
    Json logged = Json::object();
    logged["uuid"] = uuid.toStdString();
    logged["hash"] = invoiceHash.toStdString();
    return logged;
}

// POST of one signed document as every invoice call of the gateway takes it.
QCoro::Task<GatewayReply> postInvoice(QString url, QByteArray clearanceStatus, QString invoiceBase64,
                                      QString invoiceHash, QByteArray authorization, QString uuid,
                                      std::chrono::milliseconds timeout)
{
    Json body = Json::object();
    body["invoiceHash"] = invoiceHash.toStdString();
    body["uuid"] = uuid.toStdString();
    body["invoice"] = invoiceBase64.toStdString();
    Headers headers = {
        {"Accept", "application/json"},
        {"Content-Type", kJsonContentType},
        {"Authorization", authorization},
        {"Accept-Language", "ar"},
    };
    // An empty value leaves the header out altogether, as the compliance check of an invoice
    // needs; reporting and clearance pass 1.
    if (!clearanceStatus.isEmpty())
        headers.push_back({"Clearance-Status", clearanceStatus});
    headers.push_back(kAcceptVersion);
    co_return co_await send("POST", url, headers, compact(body).toUtf8(), timeout);
}

} // namespace

QString zatcaErrorText(const std::exception &error)
{
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

namespace {

// Collects the readable messages of a reply in a fixed order: validation errors, warnings,
// top-level errors, then the general message. With warningsOnly set it stops after the warnings. A
// body that is not a JSON object gives an empty list instead of an exception, so a caller can fall
// back to the raw body.
QStringList gatewayMessages(const QString &body, bool warningsOnly)
{
    QStringList messages;
    Json reply;
    try {
        reply = Json::parse(body.toStdString());
    } catch (const std::exception &) {
        return messages;
    }
    auto text = [](const Json &value) {
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        if (!value.is_object())
            return json::dump(value);
        // An item with code A1 and message Bad hash becomes "A1: Bad hash". Without a code the
        // message stands alone; without a message the whole object is written out, so nothing the
        // gateway said is lost.
        const QString code = value.contains("code") ? json::toQString(value["code"]) : QString();
        const QString message = value.contains("message") ? json::toQString(value["message"]) : json::dump(value);
        return code.isEmpty() ? message : code + QStringLiteral(": ") + message;
    };
    // Takes a list as well as a single value. Null, which is also the default for a missing key,
    // adds nothing.
    auto addAll = [&](const Json &list) {
        if (list.is_array())
            for (const Json &item : list)
                messages << text(item);
        else if (!list.is_null())
            messages << text(list);
    };
    if (!reply.is_object())
        return messages;
    // The type test matters: value() throws when it is called on JSON that is not an object, and
    // validationResults may be null.
    if (const auto results = reply.find("validationResults"); results != reply.end() && results->is_object()) {
        if (!warningsOnly)
            addAll(results->value("errorMessages", Json()));
        addAll(results->value("warningMessages", Json()));
    }
    if (warningsOnly) {
        messages.removeAll(QString());
        return messages;
    }
    addAll(reply.value("errors", Json()));
    if (const auto message = reply.find("message"); message != reply.end() && message->is_string())
        messages << text(*message);
    messages.removeAll(QString());
    return messages;
}

} // namespace

QStringList zatcaGatewayMessages(const QString &body)
{
    return gatewayMessages(body, false);
}

QStringList zatcaGatewayWarnings(const QString &body)
{
    return gatewayMessages(body, true);
}

QString ZatcaAPIService::gatewayHost()
{
    const SettingsStore *store = settingsStore();
    // An entry of blanks counts as unset and gives the default host.
    const QString host = store ? store->string(QString::fromLatin1(kHostKey)).trimmed() : QString();
    return host.isEmpty() ? QString::fromLatin1(kDefaultHost) : host;
}

// Turns the configured host into the prefix the calls append their paths to. A bare host name gets
// https, a path in the setting is kept, and the last part depends on isProduction. Throws
// ZatcaError for an address without a host or with a scheme other than http or https.
QString ZatcaAPIService::baseUrl(const ZatcaSettings &settings)
{
    QString address = gatewayHost();
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("https://"));
    QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        throw ZatcaError(QStringLiteral("عنوان البوابة غير صالح: ") + address);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        // Credentials travel in the clear over http: only to this machine.
        if (!isLoopbackHost(url.host()))
            url.setScheme(QStringLiteral("https"));
    } else if (scheme != QLatin1String("https")) {
        throw ZatcaError(QStringLiteral("يجب أن يستخدم عنوان البوابة https: ") + address);
    }
    // Callers add their path at the end of the returned string; a query or fragment left in place
    // would swallow it.
    url.setQuery(QString());
    url.setFragment(QString());
    QString base = url.toString(QUrl::StripTrailingSlash);
    // Takes off every slash still at the end, so that joining the next part does not produce a
    // double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + (settings.isProduction ? QStringLiteral("/e-invoicing/core")
                                         : QStringLiteral("/e-invoicing/developer-portal"));
}

QByteArray ZatcaAPIService::basicAuthorization(const ZatcaSettings &settings)
{
    // A missing csid or secret counts as empty and does not fail here: with both missing the pair
    // is a lone colon and the header reads "Basic Og==". The gateway then decides.
    const QString pair = settings.csid.value_or(QString()) + QLatin1Char(':') + settings.secret.value_or(QString());
    return "Basic " + pair.toUtf8().toBase64();
}

QString ZatcaAPIService::maskCredentials(const QString &text)
{
    return maskSecrets(text);
}

QCoro::Task<bool> ZatcaAPIService::testConnection(ZatcaSettings settings)
{
    try {
        Headers headers;
        headers.push_back(kAcceptVersion);
        const GatewayReply reply = co_await send(QByteArray("GET"), baseUrl(settings) + QStringLiteral("/compliance"),
                                                 headers, QByteArray(), m_testTimeout);
        // No credentials are sent, so 401 is a good sign: the gateway was reached and asks for
        // them. Other statuses, 404 or 500 for instance, count as no connection.
        co_return reply.status == 200 || reply.status == 401;
    } catch (const std::exception &) {
        // An unusable address, a network failure and a time-out all end as false; the caller gets
        // no reason, and no log row is written.
        co_return false;
    }
}

QCoro::Task<Json> ZatcaAPIService::getComplianceCSID(ZatcaSettings settings)
{
    const QString action = QStringLiteral("GET_COMPLIANCE_CSID");
    const QString invoiceId = QStringLiteral("CSID_REQUEST");
    std::exception_ptr failure;
    QString failureText;
    try {
        // A missing request is sent as JSON null, so the key is present either way.
        const Json body{{"csr", settings.csr ? Json(settings.csr->toStdString()) : Json(nullptr)}};
        const Headers headers = {
            {"Accept", "application/json"},
            {"Content-Type", kJsonContentType},
            {"Accept-Language", "ar"},
            {"OTP", headerValue(settings.otp.value_or(QString()))},
            kAcceptVersion,
        };
        const GatewayReply reply = co_await send("POST", baseUrl(settings) + QStringLiteral("/compliance"), headers,
                                                 compact(body).toUtf8(), m_callTimeout);
        // The reply can carry credentials, so the log and the error text get this masked copy. The
        // answer is decoded from the unmasked body, since the caller needs the real values.
        const QString shown = maskCredentials(reply.body);
        const bool ok = reply.status == 200;
        LogRow row{invoiceId, action, ok ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"), std::nullopt, compact(body), shown};
        if (!ok)
            row.error = shown;
        // The row is written before the status is judged, so a refusal is on record before it is
        // thrown.
        co_await keepLog(std::move(row));
        if (reply.status != 200)
            throw ZatcaError(QStringLiteral("فشل الحصول على CSID: ") + shown);
        Json answer = decodeObject(reply.body);
        // Kept for the production request, which names the compliance request it follows.
        if (SettingsStore *store = settingsStore()) {
            const auto id = answer.find("requestID");
            // A missing or null id leaves the one already stored untouched.
            if (id != answer.end() && !id->is_null())
                store->setString(QString::fromLatin1(kComplianceRequestIdKey), json::toQString(*id));
        }
        co_return answer;
    } catch (const std::exception &e) {
        // Refusals and unreadable answers thrown above arrive here as well. A refused call
        // therefore leaves two rows, FAILED with the reply and then ERROR with the thrown text; a
        // 200 with an unreadable body leaves SUCCESS and then ERROR.
        failure = std::current_exception();
        failureText = maskCredentials(zatcaErrorText(e));
    }
    // No co_await inside a handler: the failure is logged, then thrown again.
    LogRow row{invoiceId, action, QStringLiteral("ERROR"), failureText, std::nullopt, std::nullopt};
    co_await keepLog(std::move(row));
    // Throws the very exception that was caught, so the caller sees its original type and its text
    // without the prefix used in the log.
    std::rethrow_exception(failure);
}

QCoro::Task<Json> ZatcaAPIService::getProductionCSID(ZatcaSettings settings)
{
    const QString action = QStringLiteral("GET_PRODUCTION_CSID");
    const QString invoiceId = QStringLiteral("PROD_CSID_REQUEST");
    std::exception_ptr failure;
    QString failureText;
    try {
        const SettingsStore *store = settingsStore();
        // The id stored by the last successful getComplianceCSID. If there is none, an empty
        // string is sent and the gateway's verdict decides.
        const QString requestId = store ? store->string(QString::fromLatin1(kComplianceRequestIdKey)) : QString();
        const Json body{{"compliance_request_id", requestId.toStdString()}};
        const Headers headers = {
            {"Accept", "application/json"},
            {"Content-Type", kJsonContentType},
            {"Authorization", basicAuthorization(settings)},
            {"Accept-Language", "ar"},
            kAcceptVersion,
        };
        const GatewayReply reply = co_await send("POST", baseUrl(settings) + QStringLiteral("/production/csids"),
                                                 headers, compact(body).toUtf8(), m_callTimeout);
        const QString shown = maskCredentials(reply.body);
        const bool ok = reply.status == 200;
        // The request field stays empty in this row; the reply is kept in its masked form.
        LogRow row{invoiceId, action, ok ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"), std::nullopt, std::nullopt, shown};
        if (!ok)
            row.error = shown;
        co_await keepLog(std::move(row));
        if (reply.status != 200)
            throw ZatcaError(QStringLiteral("فشل الحصول على Production CSID: ") + shown);
        co_return decodeObject(reply.body);
    } catch (const std::exception &e) {
        failure = std::current_exception();
        failureText = maskCredentials(zatcaErrorText(e));
    }
    LogRow row{invoiceId, action, QStringLiteral("ERROR"), failureText, std::nullopt, std::nullopt};
    co_await keepLog(std::move(row));
    std::rethrow_exception(failure);
}

// The shared body of reporting, clearance and the compliance check, which differ in path, logged
// action, Clearance-Status and the prefix of the error. It returns the decoded reply for 200 and
// 202 and throws for any other status.
QCoro::Task<Json> ZatcaAPIService::submitInvoice(QString path, QString action, QByteArray clearanceStatus,
                                                  QString failurePrefix, QString invoiceBase64, QString invoiceHash,
                                                  ZatcaSettings settings, QString uuid)
{
    std::exception_ptr failure;
    QString failureText;
    try {
        const Json logged = loggedInvoice(uuid, invoiceHash);
        // Built inside the try, so an unusable address is logged as an ERROR row like a failed
        // call.
        const QString url = baseUrl(settings) + path;
        const QByteArray authorization = basicAuthorization(settings);
        const GatewayReply reply = co_await postInvoice(url, clearanceStatus, invoiceBase64, invoiceHash, authorization,
                                                        uuid, m_callTimeout);
        // 202: accepted with warnings, as much accepted as 200.
        const bool accepted = reply.status == 200 || reply.status == 202;
        LogRow row{uuid, action, accepted ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"), std::nullopt, compact(logged),
                   reply.body};
        if (!accepted)
            row.error = reply.body;
        co_await keepLog(std::move(row));
        if (!accepted)
            throw ZatcaError(failurePrefix + reply.body);
        // Acceptance alone is not enough to return: a 200 or 202 whose body is not a JSON object
        // still throws, after its SUCCESS row was written.
        co_return decodeObject(reply.body);
    } catch (const std::exception &e) {
        failure = std::current_exception();
        failureText = zatcaErrorText(e);
    }
    LogRow row{uuid, action, QStringLiteral("ERROR"), failureText, std::nullopt, std::nullopt};
    co_await keepLog(std::move(row));
    std::rethrow_exception(failure);
}

// Unlike submitInvoice it returns whatever HTTP answer came, refusals included, so the caller can
// act on the status and the body. An exception means that no answer was had, for example because
// of a time-out or an unusable address.
QCoro::Task<ZatcaAPIService::Answer> ZatcaAPIService::sendInvoice(bool clearance, QString invoiceBase64,
                                                                  QString invoiceHash, ZatcaSettings settings,
                                                                  QString uuid)
{
    const QString action = clearance ? QStringLiteral("CLEAR_INVOICE") : QStringLiteral("REPORT_INVOICE");
    std::exception_ptr failure;
    QString failureText;
    try {
        const Json logged = loggedInvoice(uuid, invoiceHash);
        const QString path = clearance ? QStringLiteral("/invoices/clearance/single")
                                       : QStringLiteral("/invoices/reporting/single");
        const QString url = baseUrl(settings) + path;
        const QByteArray authorization = basicAuthorization(settings);
        const QByteArray clearanceStatus = "1";
        const GatewayReply reply = co_await postInvoice(url, clearanceStatus, invoiceBase64, invoiceHash, authorization,
                                                        uuid, m_callTimeout);
        Answer answer;
        answer.status = reply.status;
        answer.body = reply.body;
        try {
            answer.reply = decodeObject(reply.body);
        } catch (const std::exception &) {
            // An unreadable body, such as a proxy's HTML page, must not hide the status: the
            // decoded reply stays null while status and body are still filled.
            answer.reply = Json();
        }
        // 202 is accepted with warnings; 208 and 409 say the gateway has this document already.
        const bool accepted = reply.status == 200 || reply.status == 202 || reply.status == 208 || reply.status == 409;
        // The log prefers the gateway's own messages, one to a line, and uses the raw body when
        // none were found. A 400 with code A1 and message Bad hash is logged as "HTTP 400: A1: Bad
        // hash".
        const QStringList messages = zatcaGatewayMessages(reply.body);
        std::optional<QString> error;
        if (!accepted)
            error = messages.isEmpty() ? QStringLiteral("HTTP %1: %2").arg(reply.status).arg(reply.body)
                                       : QStringLiteral("HTTP %1: %2").arg(reply.status).arg(messages.join(QLatin1Char('\n')));
        LogRow row{uuid, action, accepted ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"), error, compact(logged),
                   reply.body};
        co_await keepLog(std::move(row));
        co_return answer;
    } catch (const std::exception &e) {
        failure = std::current_exception();
        failureText = zatcaErrorText(e);
    }
    LogRow row{uuid, action, QStringLiteral("ERROR"), failureText, std::nullopt, std::nullopt};
    co_await keepLog(std::move(row));
    std::rethrow_exception(failure);
}

// Goes through submitInvoice, so 208 and 409 throw here although sendInvoice logs them as
// accepted.
QCoro::Task<Json> ZatcaAPIService::reportInvoice(QString invoiceBase64, QString invoiceHash, ZatcaSettings settings,
                                                 QString uuid)
{
    co_return co_await submitInvoice(QStringLiteral("/invoices/reporting/single"), QStringLiteral("REPORT_INVOICE"), "1",
                                     QStringLiteral("فشل إرسال الفاتورة: "), std::move(invoiceBase64),
                                     std::move(invoiceHash), std::move(settings), std::move(uuid));
}

QCoro::Task<Json> ZatcaAPIService::clearInvoice(QString invoiceBase64, QString invoiceHash, ZatcaSettings settings,
                                                QString uuid)
{
    co_return co_await submitInvoice(QStringLiteral("/invoices/clearance/single"), QStringLiteral("CLEAR_INVOICE"), "1",
                                     QStringLiteral("فشل إرسال الفاتورة: "), std::move(invoiceBase64),
                                     std::move(invoiceHash), std::move(settings), std::move(uuid));
}

QCoro::Task<Json> ZatcaAPIService::checkComplianceInvoice(QString invoiceBase64, QString invoiceHash,
                                                          ZatcaSettings settings, QString uuid)
{
    co_return co_await submitInvoice(QStringLiteral("/compliance/invoices"), QStringLiteral("COMPLIANCE_INVOICE"), {},
                                     QStringLiteral("رفضت الهيئة فاتورة الفحص: "), std::move(invoiceBase64),
                                     std::move(invoiceHash), std::move(settings), std::move(uuid));
}

// Returns the signing request for the company in the settings. Each successful call makes a fresh
// private key, so a certificate issued for an earlier request does not match the new key.
QString ZatcaAPIService::generateCSR(const ZatcaSettings &settings)
{
    try {
        ZatcaStation station = ZatcaStation::current();
        // The Arabic name is used when the English one is absent, not when it is merely empty.
        const QString name = (settings.companyNameEn ? *settings.companyNameEn : settings.companyNameAr.value_or(QString())).trimmed();
        zatca_crypto::CsrFields f;
        f.commonName = name;
        f.organizationName = name;
        f.organizationUnit = settings.vatNumber.value_or(QString()).trimmed();
        // Both values go in with a single arg call, so a percent sequence inside the first is not
        // taken for a placeholder of the second.
        f.serialNumber = QStringLiteral("1-Morvith|2-%1|3-%2").arg(QLatin1String(kSolutionVersion), station.unitSerial());
        f.vatNumber = settings.vatNumber.value_or(QString()).trimmed();
        QStringList address;
        // The order of this list is the order in the address, and parts without text are skipped
        // so that no double spaces arise. Building 12, no street or district, city Riyadh and
        // postal code 12345 give "12 Riyadh 12345".
        for (const std::optional<QString> &part : {settings.buildingNumber, settings.streetName, settings.district,
                                                   settings.city, settings.postalCode})
            if (hasText(part))
                address << part->trimmed();
        f.address = address.join(QStringLiteral(" "));
        f.industry = QStringLiteral("Retail");
        // Follows the same flag as baseUrl, so a request must be made with the isProduction value
        // under which it will be sent.
        f.templateName = settings.isProduction ? QStringLiteral("ZATCA-Code-Signing") : QStringLiteral("TSTZATCA-Code-Signing");
        // A new request goes with a new key; the key never leaves this station.
        const QByteArray key = station.makePrivateKey();
        // The whole PEM text, header lines included, is encoded once more, which gives a single
        // line that fits the csr field of the compliance call.
        return QString::fromLatin1(zatca_crypto::buildCsrPem(key, f).toBase64());
    } catch (const std::exception &e) {
        // Failures of the station, the key or the encoding all reach the caller as ZatcaError,
        // with the cause kept in the text.
        throw ZatcaError(QStringLiteral("فشل توليد CSR: ") + QString::fromUtf8(e.what()));
    }
}
