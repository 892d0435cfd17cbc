#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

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

    // Form POST: internet check on the url's host, then one POST of the fields (every
    // value must be a JSON string), form-encoded in the object's order.
    QCoro::Task<RequestResult> postData(QString url, Json data);

    // Multipart upload of one file (field "files") after the text fields, with the Basic
    // authorization of the upload credential. No internet check.
    QCoro::Task<RequestResult> addRequestWithImageOne(QString url, Json data, QString filePath);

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

    // Replaces the internet check (tests).
    void setInternetCheck(InternetCheck check) { m_check = std::move(check); }

    // "Basic " + Base64 of "user:password" from the settings "upload_user" and
    // "upload_password"; empty when neither is set.
    static QByteArray basicAuth();

private:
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
