#include "core/class/crud.h"
#include "core/class/requests_under_way.h"

#include "core/functions/check_internet.h"
#include "core/functions/mask_secrets.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

bool isStatus(const RequestResult &result)
{
    return std::holds_alternative<StatusRequest>(result);
}

std::optional<StatusRequest> statusOf(const RequestResult &result)
{
    if (const auto *status = std::get_if<StatusRequest>(&result))
        return *status;
    return std::nullopt;
}

const Json *replyOf(const RequestResult &result)
{
    return std::get_if<Json>(&result);
}

bool isSuccessReply(const RequestResult &result)
{
    const Json *reply = replyOf(result);
    if (!reply || !reply->is_object())
        return false;
    const auto it = reply->find("status");
    return it != reply->end() && it->is_string() && it->get<std::string>() == "success";
}

namespace {

QByteArray component(const QString &text)
{
    QByteArray encoded = QUrl::toPercentEncoding(text);
    // Every '%' starts an escape, so "%20" can only be an encoded blank.
    encoded.replace("%20", "+");
    return encoded;
}

} // namespace

QByteArray formEncode(const Json &data)
{
    if (!data.is_object())
        throw std::invalid_argument("form data must be a map of fields");
    QByteArray body;
    for (const auto &[name, value] : data.items()) {
        if (!value.is_string())
            throw std::invalid_argument("form field \"" + name + "\" is not text: " + value.dump());
        if (!body.isEmpty())
            body += '&';
        body += component(QString::fromStdString(name));
        body += '=';
        body += component(QString::fromStdString(value.get<std::string>()));
    }
    return body;
}

QString decodeReplyText(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray mime;
    QByteArray charset;
    const QList<QByteArray> parts = contentType.split(';');
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        if (i == 0) {
            mime = part.toLower();
            continue;
        }
        const int eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed().toLower() == "charset") {
            charset = part.mid(eq + 1).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset.isEmpty())
        charset = mime == "application/json" ? QByteArray("utf-8") : QByteArray("iso-8859-1");

    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw std::runtime_error("reply bytes are not valid " + charset.toStdString());
    return text;
}

namespace {

// A reply that is not the JSON object the caller needs; carries why.
struct ReplyError : std::runtime_error {
    ReplyError(RequestFailure failure, const std::string &what) : std::runtime_error(what), failure(failure) {}
    RequestFailure failure;
};

// The JSON object of a reply text, parsed in time linear in its size; throws ReplyError.
Json replyMap(const QByteArray &utf8)
{
    if (utf8.trimmed().isEmpty())
        throw ReplyError(RequestFailure::EmptyReply, "the reply is empty");
    Json decoded;
    try {
        decoded = json::parseLinear(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    } catch (const json::ParseError &e) {
        throw ReplyError(e.cutShort ? RequestFailure::CutShort : RequestFailure::NotJson, e.what());
    }
    if (!decoded.is_object())
        throw ReplyError(RequestFailure::NotAnObject, "reply is not a JSON object: " + std::string(decoded.type_name()));
    return decoded;
}

// Errors below this code are transport failures (refused, closed, timed out, proxy);
// from here up the server did answer with an HTTP status.
constexpr int kFirstContentError = QNetworkReply::ContentAccessDenied;

// No HTTP answer at all, or one cut short by the network (time-out, closed connection).
bool transportFailed(const QNetworkReply &reply)
{
    const auto error = reply.error();
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    return error != QNetworkReply::NoError && error < kFirstContentError;
}

RequestFailure transportFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return RequestFailure::Refused;
    case QNetworkReply::HostNotFoundError: return RequestFailure::HostNotFound;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return RequestFailure::TimedOut;   // the transfer time-out aborts
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: return RequestFailure::ConnectionCut;   // closed before the answer
    default: return RequestFailure::ConnectionFailed;
    }
}

int httpStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString fieldsLine(const Json &data)
{
    QStringList pairs;
    if (data.is_object()) {
        for (const auto &[name, value] : data.items()) {
            const QString key = QString::fromStdString(name);
            const QString shown = isSecretName(key) ? QString::fromLatin1(kSecretMask) : json::formValue(value);
            pairs << key + QStringLiteral(": ") + shown;
        }
    }
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// What console lines of one request must hide: secrets by name, an address's user
// information, and wherever they appear the values of the request's own secret fields
// (a server may echo the typed password).
class ConsoleMask {
public:
    ConsoleMask() = default;
    explicit ConsoleMask(const Json &fields)
    {
        if (!fields.is_object())
            return;
        for (const auto &[name, value] : fields.items()) {
            if (!value.is_string() || !isSecretName(QString::fromStdString(name)))
                continue;
            const QString text = QString::fromStdString(value.get<std::string>());
            if (text.size() < 3)
                continue;   // too short to hide without hiding everything
            const QString asJson = json::dump(value);
            QString slashEscaped = asJson.mid(1, asJson.size() - 2);   // as PHP writes JSON
            slashEscaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
            for (const QString &form : {text, asJson.mid(1, asJson.size() - 2), slashEscaped,
                                        QString::fromLatin1(component(text))})
                if (!m_values.contains(form))
                    m_values << form;
        }
    }
    QString operator()(QString line) const
    {
        for (const QString &value : m_values)
            line.replace(value, QString::fromLatin1(kSecretMask));
        return maskSecrets(line);
    }

private:
    QStringList m_values;
};

// A reply that is not JSON is printed only this far.
constexpr qsizetype kShownNonJson = 300;
// A JSON reply is printed only this far (a list may run to megabytes).
constexpr qsizetype kShownReply = 4000;

// The start of a reply already masked, and its size when it goes further.
QString replyLine(const QString &masked, qsizetype limit = kShownReply)
{
    if (masked.size() <= limit)
        return masked;
    return masked.left(limit) + QStringLiteral(" … (%1 characters)").arg(masked.size());
}

void exceptionLines(const QString &error, const char *operation = "postData", const ConsoleMask &mask = {})
{
    console::line(QStringLiteral("❌ Exception في %1:").arg(QLatin1String(operation)));
    console::line(QStringLiteral("Error: ") + mask(error));
    console::line(QStringLiteral("StackTrace: ") + console::currentStack());
}

QUrl checkedUrl(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        throw std::runtime_error("no host in the address: " + url.toStdString());
    return parsed;
}

QByteArray randomBoundary()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray boundary("morvith-boundary-");
    for (int i = 0; i < 32; ++i)
        boundary += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return boundary;
}

// A quoted name in a Content-Disposition header, escaped as browsers do.
QByteArray dispositionValue(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace("\r\n", "%0D%0A").replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return out;
}

// A request body that can be read only once. Qt's HTTP layer sends a request again on a
// new connection when the old one closed before the answer, as long as it can rewind the
// body; a write that the server may already have stored must never go twice, so the body
// refuses to rewind and such a close ends the request (ContentReSendError).
class OnceBody : public QIODevice {
public:
    OnceBody(QByteArray bytes, QObject *parent) : QIODevice(parent), m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_read >= m_bytes.size())
            return -1;
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, std::size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// Posts the body once: never buffered by Qt (which could rewind it), its length given.
QNetworkReply *postOnce(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body)
{
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OnceBody(body, nullptr);
    QNetworkReply *reply = manager.post(request, device);
    device->setParent(reply);
    return reply;
}

// The coroutine may resume inside the reply's own finished signal (an aborted transfer),
// so the reply and its manager are deleted from the event loop, never in place.
template <class T>
class LaterDeleted {
public:
    explicit LaterDeleted(T *object) : m_object(object) {}
    ~LaterDeleted() { m_object->deleteLater(); }
    LaterDeleted(const LaterDeleted &) = delete;
    LaterDeleted &operator=(const LaterDeleted &) = delete;
    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }

private:
    T *m_object;
};

// A field, query or header name that marks a token: it travels only where maySendToken
// allows.
bool carriesToken(const QString &name)
{
    return name.contains(QLatin1String("token"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0;
}

void refuseTokenOverPlainHttp(const QUrl &url)
{
    if (!Crud::maySendToken(url))
        throw std::runtime_error("a token is sent only over https or to this machine: " + url.host().toStdString());
}

// What came back of one request.
struct Exchange {
    bool sent = false;             // the request left the station
    bool transportFailed = false;  // no HTTP answer, or one cut short
    RequestFailure failure = RequestFailure::None;
    QString error;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

QCoro::Task<Exchange> exchange(QNetworkRequest request, QByteArray verb, QByteArray body)
{
    // A redirected POST would come back as a GET without its fields: it is not followed.
    if (verb != "GET")
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A manager per request: its connection closes with it.
    const LaterDeleted<QNetworkAccessManager> manager(new QNetworkAccessManager);
    QNetworkReply *raw = verb == "GET" ? manager->get(request) : postOnce(*manager, request, body);
    const LaterDeleted<QNetworkReply> reply(raw);
    auto sent = std::make_shared<bool>(false);
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [sent] { *sent = true; });
    co_await reply.get();

    Exchange out;
    out.sent = *sent || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    out.transportFailed = transportFailed(*reply);
    if (out.transportFailed)
        out.failure = transportFailure(reply->error());
    out.error = reply->errorString();
    if (!out.transportFailed) {
        out.status = httpStatus(*reply);
        out.body = reply->readAll();
        out.contentType = reply->rawHeader("Content-Type");
    }
    co_return out;
}

// The reply of a request that carries JSON back: status lines on the console, the map on
// 200 or 201, serverFailure on another status, serverException (with why) when no
// readable JSON object came. A large reply is decoded and parsed off the interface thread.
QCoro::Task<RequestOutcome> judgeReply(Exchange x, ConsoleMask mask, const char *operation)
{
    RequestOutcome out;
    if (x.transportFailed) {
        exceptionLines(x.error, operation, mask);
        out.failure = x.failure;
        out.outcomeUnknown = x.sent;
        co_return out;
    }
    out.httpStatus = x.status;
    const bool accepted = x.status == 200 || x.status == 201;
    struct Read {
        std::optional<Json> map;
        RequestFailure failure = RequestFailure::None;
        QString error;
        QString bodyLine;   // the body as the console shows it
    };
    // Decoding, parsing and masking the body for the console, all linear in its size.
    // An error status's body is read too: a write is judged by what it says.
    auto read = [mask](const QByteArray &body, const QByteArray &contentType, bool accepted) {
        Read r;
        QString text;
        try {
            text = decodeReplyText(body, contentType);
            r.map = replyMap(text.toUtf8());
        } catch (const ReplyError &e) {
            r.failure = e.failure;
            r.error = QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            r.failure = RequestFailure::NotJson;
            r.error = QString::fromUtf8(e.what());
        }
        // An error status's body counts as JSON when it looks like it (it is not parsed).
        const QString start = QStringView(text).left(64).trimmed().toString();
        const bool json = r.map || (!accepted && (start.startsWith(QLatin1Char('{')) || start.startsWith(QLatin1Char('['))));
        if (json) {
            r.bodyLine = replyLine(mask(text));
        } else {
            // Not JSON (an error page): only its start, and no secret in it.
            const bool cut = text.size() > kShownNonJson;
            r.bodyLine = mask(text.left(kShownNonJson))
                + (cut ? QStringLiteral(" … (%1 characters)").arg(text.size()) : QString());
        }
        return r;
    };
    Read r;
    if (x.body.size() >= Crud::kLargeReply) {
        // Off the interface thread: the window stays responsive while a large reply is read.
        const QByteArray body = x.body;
        const QByteArray type = x.contentType;
        // Named before the co_await (GCC 12 mishandles temporaries inside one).
        QFuture<Read> reading = QtConcurrent::run([read, body, type, accepted] { return read(body, type, accepted); });
        r = co_await reading;
    } else {
        r = read(x.body, x.contentType, accepted);
    }
    console::line(QStringLiteral("📡 Response Status: ") + QString::number(x.status));
    console::line(QStringLiteral("📄 Response Body: ") + r.bodyLine);
    if (!accepted) {
        console::line(QStringLiteral("❌ HTTP Error: ") + QString::number(x.status));
        out.result = StatusRequest::serverFailure;
        if (r.map)
            out.statusReply = std::move(*r.map);
        out.failure = x.status >= 300 && x.status < 400 ? RequestFailure::Redirected : RequestFailure::HttpStatus;
        // The server read the request before it sent it elsewhere: it may have acted.
        out.outcomeUnknown = out.failure == RequestFailure::Redirected;
        co_return out;
    }
    if (!r.map) {
        exceptionLines(r.error, operation, mask);
        out.failure = r.failure;
        // The server answered 200 but its answer cannot be read: it may have acted.
        out.outcomeUnknown = true;
        co_return out;
    }
    out.result = std::move(*r.map);
    co_return out;
}

// Counts a request from its start until its caller has its answer.
std::atomic<int> g_underWay{0};

struct UnderWay {
    UnderWay() { ++g_underWay; }
    ~UnderWay() { --g_underWay; }
    UnderWay(const UnderWay &) = delete;
    UnderWay &operator=(const UnderWay &) = delete;
};

} // namespace

int requestsUnderWay()
{
    return g_underWay.load();
}

bool Crud::maySendToken(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString Crud::withQuery(const QString &url, const QueryItems &query)
{
    if (query.isEmpty())
        return url;
    QByteArray encoded;
    for (const auto &[name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += component(name) + '=' + component(value);
    }
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QString::fromLatin1(encoded);
}

Crud::Crud()
    : m_check([](QString host) { return checkInternet(std::move(host)); })
{
}

Crud *Crud::find()
{
    return Registry::instance().find<Crud>();
}

Crud &Crud::givenOrFound(Crud *given)
{
    if (given)
        return *given;
    if (Crud *registered = find())
        return *registered;
    static Crud unbound;
    return unbound;
}

QByteArray Crud::basicAuth()
{
    const MyServices *services = MyServices::find();
    if (!services)
        return {};
    const QString user = services->store().string(QStringLiteral("upload_user"));
    const QString password = services->store().string(QStringLiteral("upload_password"));
    if (user.isEmpty() && password.isEmpty())
        return {};
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

QCoro::Task<RequestResult> Crud::postData(QString url, Json data)
{
    RequestOutcome outcome = co_await sendForm(std::move(url), std::move(data));
    co_return std::move(outcome.result);
}

QCoro::Task<RequestOutcome> Crud::submitData(QString url, Json data)
{
    return sendForm(std::move(url), std::move(data));
}

QCoro::Task<RequestOutcome> Crud::sendForm(QString url, Json data)
{
    const UnderWay counted;
    const ConsoleMask mask(data);
    console::line(QStringLiteral("🌐 Sending POST to: ") + mask(url));
    console::line(QStringLiteral("📦 Data: ") + fieldsLine(data));
    RequestFailure failure = RequestFailure::ConnectionFailed;
    try {
        const QUrl target(url);
        const std::optional<bool> online = co_await m_check(target.host());
        if (online.has_value() && !*online)
            co_return RequestOutcome{StatusRequest::offlineFailure, false, RequestFailure::Offline};
        failure = RequestFailure::NoInternetAnswer;
        if (!online.has_value())
            throw std::runtime_error("the internet check gave no answer for host \"" + target.host().toStdString() + "\"");

        failure = RequestFailure::BadForm;
        const QByteArray body = formEncode(data);
        failure = RequestFailure::BadAddress;
        QNetworkRequest request(checkedUrl(url));
        for (const auto &[name, value] : data.items())
            if (carriesToken(QString::fromStdString(name)))
                refuseTokenOverPlainHttp(request.url());
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        request.setTransferTimeout(int(m_timeout.count()));

        // Arguments of an awaited call are named first: GCC 12 mishandles temporaries
        // inside a co_await expression.
        const QByteArray verb("POST");
        failure = RequestFailure::ConnectionFailed;
        Exchange x = co_await exchange(request, verb, body);
        QCoro::Task<RequestOutcome> judging = judgeReply(std::move(x), mask, "postData");
        co_return co_await std::move(judging);
    } catch (const std::exception &e) {
        exceptionLines(QString::fromUtf8(e.what()), "postData", mask);
    } catch (...) {
        exceptionLines(QStringLiteral("unknown error"), "postData", mask);
    }
    co_return RequestOutcome{StatusRequest::serverException, false, failure};
}

QCoro::Task<RequestResult> Crud::getData(QString url, QueryItems query)
{
    const UnderWay counted;
    const QString full = withQuery(url, query);
    console::line(QStringLiteral("🌐 Sending GET to: ") + maskSecrets(full));
    try {
        QNetworkRequest request(checkedUrl(full));
        for (const auto &[name, value] : query)
            if (carriesToken(name))
                refuseTokenOverPlainHttp(request.url());
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(int(m_timeout.count()));
        const QByteArray verb("GET");
        const QByteArray none;
        Exchange x = co_await exchange(request, verb, none);
        QCoro::Task<RequestOutcome> judging = judgeReply(std::move(x), ConsoleMask(), "getData");
        RequestOutcome out = co_await std::move(judging);
        co_return std::move(out.result);
    } catch (const std::exception &e) {
        exceptionLines(QString::fromUtf8(e.what()), "getData");
    } catch (...) {
        exceptionLines(QStringLiteral("unknown error"), "getData");
    }
    co_return StatusRequest::serverException;
}

QCoro::Task<BytesResult> Crud::getBytes(QString url)
{
    const UnderWay counted;
    console::line(QStringLiteral("🌐 Sending GET to: ") + maskSecrets(url));
    try {
        QNetworkRequest request(checkedUrl(url));
        request.setTransferTimeout(int(m_timeout.count()));
        const QByteArray verb("GET");
        const QByteArray none;
        const Exchange x = co_await exchange(request, verb, none);
        if (x.transportFailed)
            throw std::runtime_error(x.error.toStdString());
        console::line(QStringLiteral("📡 Response Status: ") + QString::number(x.status));
        if (x.status == 200)
            co_return x.body;
        co_return StatusRequest::serverFailure;
    } catch (const std::exception &e) {
        exceptionLines(QString::fromUtf8(e.what()), "getBytes");
    } catch (...) {
        exceptionLines(QStringLiteral("unknown error"), "getBytes");
    }
    co_return StatusRequest::serverException;
}

QCoro::Task<RequestResult> Crud::postJson(QString url, Json body, RequestHeaders headers,
                                          std::optional<std::chrono::milliseconds> timeout)
{
    const UnderWay counted;
    const ConsoleMask mask(body);
    console::line(QStringLiteral("🌐 Sending POST to: ") + mask(url));
    try {
        const QByteArray payload = QByteArray::fromStdString(body.dump());
        console::line(QStringLiteral("📦 Data: ") + maskSecrets(QString::fromUtf8(payload)));
        QNetworkRequest request(checkedUrl(url));
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
        request.setRawHeader("Accept", "application/json");
        for (const auto &[name, value] : headers) {
            if (carriesToken(QString::fromLatin1(name)))
                refuseTokenOverPlainHttp(request.url());
            request.setRawHeader(name, value);
        }
        request.setTransferTimeout(int(timeout.value_or(m_timeout).count()));
        const QByteArray verb("POST");
        Exchange x = co_await exchange(request, verb, payload);
        QCoro::Task<RequestOutcome> judging = judgeReply(std::move(x), mask, "postJson");
        RequestOutcome out = co_await std::move(judging);
        co_return std::move(out.result);
    } catch (const std::exception &e) {
        exceptionLines(QString::fromUtf8(e.what()), "postJson", mask);
    } catch (...) {
        exceptionLines(QStringLiteral("unknown error"), "postJson", mask);
    }
    co_return StatusRequest::serverException;
}

QCoro::Task<RequestResult> Crud::addRequestWithImageOne(QString url, Json data, QString filePath)
{
    const RequestOutcome outcome = co_await submitUpload(std::move(url), std::move(data), std::move(filePath));
    co_return outcome.result;
}

QCoro::Task<RequestOutcome> Crud::submitUpload(QString url, Json data, QString filePath)
{
    const UnderWay counted;
    bool unknown = false;
    try {
        QNetworkRequest request(checkedUrl(url));
        const QByteArray boundary = randomBoundary();
        request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
        request.setRawHeader("Accept", "application/json");
        const QByteArray auth = basicAuth();
        if (!auth.isEmpty())
            request.setRawHeader("Authorization", auth);
        request.setTransferTimeout(int(m_timeout.count()));
        // A redirected upload would lose its body: not followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

        // The multipart body is built whole, so that it goes once (see OnceBody).
        if (!data.is_object())
            throw std::invalid_argument("upload fields must be a map");
        QByteArray body;
        auto partHead = [&body, &boundary](const QByteArray &headers) {
            body += "--" + boundary + "\r\n" + headers + "\r\n";
        };
        for (const auto &[name, value] : data.items()) {
            if (!value.is_string())
                throw std::invalid_argument("upload field \"" + name + "\" is not text: " + value.dump());
            partHead("Content-Disposition: form-data; name=\"" + dispositionValue(QString::fromStdString(name)) + "\"\r\n");
            body += QByteArray::fromStdString(value.get<std::string>()) + "\r\n";
        }
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + filePath.toStdString() + ": " + file.errorString().toStdString());
        partHead("Content-Disposition: form-data; name=\"files\"; filename=\""
                 + dispositionValue(QFileInfo(filePath).fileName()) + "\"\r\nContent-Type: application/octet-stream\r\n");
        body += file.readAll() + "\r\n";
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error("cannot read " + filePath.toStdString() + ": " + file.errorString().toStdString());
        body += "--" + boundary + "--\r\n";
        request.setRawHeader("MIME-Version", "1.0");

        const LaterDeleted<QNetworkAccessManager> manager(new QNetworkAccessManager);
        QNetworkReply *raw = postOnce(*manager, request, body);
        const LaterDeleted<QNetworkReply> reply(raw);
        // Once the body has left, a lost answer may hide a stored item.
        auto sent = std::make_shared<bool>(false);
        QObject::connect(raw, &QNetworkReply::requestSent, raw, [sent] { *sent = true; });
        co_await reply.get();

        unknown = *sent || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (transportFailed(*reply))
            throw std::runtime_error(reply->errorString().toStdString());
        const int status = httpStatus(*reply);
        const QByteArray answer = reply->readAll();
        if (status != 200 && status != 201) {
            // A redirect came after the server read the upload: it may have stored it.
            const bool redirected = status >= 300 && status < 400;
            RequestOutcome refused{StatusRequest::serverFailure, redirected,
                                   redirected ? RequestFailure::Redirected : RequestFailure::HttpStatus, status};
            try {
                refused.statusReply = replyMap(decodeReplyText(answer, reply->rawHeader("Content-Type")).toUtf8());
            } catch (const std::exception &) {
            }
            co_return refused;
        }
        unknown = true;
        const QString text = decodeReplyText(answer, reply->rawHeader("Content-Type"));
        console::line(replyLine(maskSecrets(text)));
        Json map = replyMap(text.toUtf8());
        co_return RequestOutcome{std::move(map), false};
    } catch (const std::exception &) {
    } catch (...) {
    }
    co_return RequestOutcome{StatusRequest::serverException, unknown};
}

QCoro::Task<Crud::RawReply> Crud::postRaw(QString url, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers,
                                          std::chrono::milliseconds timeout)
{
    const UnderWay counted;
    RawReply answer;
    try {
        QNetworkRequest request(checkedUrl(url));
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        request.setTransferTimeout(int(timeout.count()));
        const LaterDeleted<QNetworkAccessManager> manager(new QNetworkAccessManager);
        const LaterDeleted<QNetworkReply> reply(postOnce(*manager, request, body));
        co_await reply.get();
        if (transportFailed(*reply)) {
            answer.error = reply->errorString();
            answer.timedOut = reply->error() == QNetworkReply::OperationCanceledError
                || reply->error() == QNetworkReply::TimeoutError;
            answer.connectFailed = reply->error() == QNetworkReply::ConnectionRefusedError
                || reply->error() == QNetworkReply::HostNotFoundError
                || reply->error() == QNetworkReply::NetworkSessionFailedError
                || reply->error() == QNetworkReply::UnknownNetworkError;
            co_return answer;
        }
        answer.status = httpStatus(*reply);
        answer.body = reply->readAll();
    } catch (const std::exception &e) {
        answer.error = QString::fromUtf8(e.what());
    }
    co_return answer;
}
