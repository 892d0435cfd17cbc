#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

class QUrl;

// What a server request answers: a failure status (offlineFailure, serverFailure or
// serverException) or the server's reply, a JSON object.
using RequestResult = std::variant<StatusRequest, Json>;

bool isStatus(const RequestResult &result);
// The failure status, or nothing when the result is a reply map.
std::optional<StatusRequest> statusOf(const RequestResult &result);
// The reply map, or nullptr when the result is a status.
const Json *replyOf(const RequestResult &result);
// A reply map whose "status" is "success".
bool isSuccessReply(const RequestResult &result);

// Why a request gave no usable reply, so that the user can be told what went wrong.
enum class RequestFailure {
    None,
    Offline,           // the internet check found no connection; nothing was sent
    NoInternetAnswer,  // the internet check gave no answer
    BadAddress,        // no host in the server address
    BadForm,           // a field that is not text
    Refused,           // nothing listens at the address (the server is down)
    HostNotFound,      // the server's name cannot be found
    TimedOut,          // no answer in time
    ConnectionCut,     // the connection closed before the reply was complete
    ConnectionFailed,  // any other failure of the connection
    HttpStatus,        // the server answered with a status other than 200 and 201
    Redirected,        // the server sent the request elsewhere; a form is not sent on
    EmptyReply,        // 200 with nothing in it
    NotJson,           // an error page or other text instead of JSON
    CutShort,          // JSON that ends too early
    NotAnObject,       // JSON, but not an object
};

// A request's answer together with what is known of its fate. A write that timed out
// after it was sent may have been stored by the server: it must not be sent again on its
// own, and the user must be told.
struct RequestOutcome {
    RequestResult result = StatusRequest::serverException;
    // The request left the station, but no readable answer came back (time-out, connection
    // cut, a 200 whose body cannot be read).
    bool outcomeUnknown = false;
    // Why the result is a failure status (None for a reply map).
    RequestFailure failure = RequestFailure::None;
    int httpStatus = 0;   // the server's status when it answered
    // The JSON object of a reply whose status is not 200 or 201 (null otherwise): a write is
    // judged by what its body says.
    Json statusReply;
};

// The bytes of a GET (a picture), or the failure status.
using BytesResult = std::variant<StatusRequest, QByteArray>;

// Query pairs and extra headers, in the order they are sent.
using QueryItems = QList<std::pair<QString, QString>>;
using RequestHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The one client of the business server in Online mode. Holds no request state: every
// call opens its own connection, nothing is queued or retried, failures come back as
// statuses and never as exceptions. One instance is registered for the whole process.
class Crud {
public:
    // Looks up whether the host can be reached (see checkInternet).
    using InternetCheck = std::function<QCoro::Task<std::optional<bool>>(QString host)>;

    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    Crud();

    // The registered instance; nullptr before the bindings ran.
    static Crud *find();
    // `given` when set, else the registered instance, else an unbound one (a controller built
    // before the bindings, as in tests).
    static Crud &givenOrFound(Crud *given);

    // Form POST: internet check on the url's host, then one POST of the fields (every
    // value must be a JSON string), form-encoded in the object's order.
    QCoro::Task<RequestResult> postData(QString url, Json data);

    // postData with its outcome: why it failed, and for a create, edit or delete whether
    // the server may have stored it.
    QCoro::Task<RequestOutcome> submitData(QString url, Json data);

    // GET of the url with the query pairs encoded as form components. No internet check.
    QCoro::Task<RequestResult> getData(QString url, QueryItems query = {});

    // GET of a file's bytes (a logo): the body on HTTP 200, serverFailure on another status.
    QCoro::Task<BytesResult> getBytes(QString url);

    // POST of a JSON body with extra headers (e.g. a bearer token); no internet check. A
    // timeout of nothing takes transferTimeout().
    QCoro::Task<RequestResult> postJson(QString url, Json body, RequestHeaders headers = {},
                                        std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    // Multipart upload of one file (field "files") after the text fields, with the Basic
    // authorization of the upload credential. No internet check.
    QCoro::Task<RequestResult> addRequestWithImageOne(QString url, Json data, QString filePath);
    // The same upload for a create or edit, with its outcome.
    QCoro::Task<RequestOutcome> submitUpload(QString url, Json data, QString filePath);

    // One POST of a ready body with the given headers, answered as it came: the HTTP
    // status and body, or the transport failure (no internet check, no status mapping).
    struct RawReply {
        int status = 0;           // 0: no HTTP answer
        QByteArray body;
        bool timedOut = false;
        bool connectFailed = false;
        QString error;            // transport failure text
    };
    QCoro::Task<RawReply> postRaw(QString url, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers,
                                  std::chrono::milliseconds timeout);

    // A request whose transfer stalls this long answers serverException.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_timeout; }

    // A reply this large is read off the interface thread.
    static constexpr qsizetype kLargeReply = 256 * 1024;

    // Replaces the internet check (tests).
    void setInternetCheck(InternetCheck check) { m_check = std::move(check); }

    // "Basic " + Base64 of "user:password" from the settings "upload_user" and
    // "upload_password"; empty when neither is set.
    static QByteArray basicAuth();

    // A token travels only encrypted (https) or to this very machine (loopback).
    static bool maySendToken(const QUrl &url);

    // The url with the query pairs appended, encoded as form components (so "&", "=" and
    // "+" inside a value stay part of it).
    static QString withQuery(const QString &url, const QueryItems &query);

private:
    QCoro::Task<RequestOutcome> sendForm(QString url, Json data);
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    InternetCheck m_check;
};

// The form body: names and values percent-encoded from UTF-8 as query components, a
// blank as "+", pairs "name=value" joined by "&" in the object's order. Every value
// must be a string (throws std::invalid_argument otherwise).
QByteArray formEncode(const Json &data);

// Reply text by the charset of the content type; "application/json" without one is
// UTF-8, anything else without one ISO-8859-1. Throws std::runtime_error on bytes that
// are not valid in that charset.
QString decodeReplyText(const QByteArray &body, const QByteArray &contentType);
