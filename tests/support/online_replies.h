#pragma once

// Header only: the small pieces every test against the loopback business server writes.

#include "support/loopback_server.h"
#include "support/quiet.h"

#include <QByteArray>
#include <QCoro/QCoroTimer>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <utility>

namespace online_test {

inline LoopbackServer::Reply reply(const QByteArray &body, int status = 200)
{
    LoopbackServer::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

inline LoopbackServer::Reply reply(const QByteArray &body, std::chrono::milliseconds delay)
{
    LoopbackServer::Reply r = reply(body);
    r.delay = delay;
    return r;
}

// A success carrying `data`.
inline LoopbackServer::Reply ok(const QByteArray &data)
{
    return {200, R"({"status":"success","data":)" + data + "}"};
}

// Lets the event loop run for a while: replies arrive and coroutines go on.
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(50))
{
    QCoro::waitFor(QCoro::sleepFor(time));
}

using station_test::quiet;

// The fields of a form-encoded body, in order.
inline QList<std::pair<QString, QString>> fieldsOf(QByteArray body)
{
    body.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded);
}

// The users list answering with the signed-in user 12 of this type and branch.
inline QByteArray managers(const char *type, const char *branch)
{
    return QByteArray(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":")") + type
           + R"(","branch_id":)" + branch + "}]}";
}

} // namespace online_test
