#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>
#include <vector>

// A fake e-invoicing gateway on 127.0.0.1 that runs in the test's own event loop and
// keeps every request as it came over the wire (header order included).
class ZatcaFakeGateway : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        std::vector<std::pair<QByteArray, QByteArray>> headers;   // in wire order
        QByteArray body;

        QByteArray header(const QByteArray &name) const;   // first value, any case; empty when absent
        bool hasHeader(const QByteArray &name) const;
        QList<QByteArray> headerNames() const;
    };

    struct Reply {
        int status = 200;
        QByteArray body = "{}";
        bool never = false;   // read the request, never answer
        int laterMs = 0;      // answer this long after the request (a slow gateway)
    };

    ZatcaFakeGateway();
    ~ZatcaFakeGateway() override;

    // "http://127.0.0.1:<port>".
    QString host() const;
    // A loopback address where nothing listens.
    static QString closedHost();

    // The reply for requests to this exact path; other paths get the default reply.
    void reply(const QByteArray &path, Reply reply);
    void setDefaultReply(Reply reply) { m_default = std::move(reply); }

    const std::vector<Request> &requests() const { return m_requests; }
    Request lastRequest() const { return m_requests.empty() ? Request{} : m_requests.back(); }
    void clear() { m_requests.clear(); }

private:
    void readFrom(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
    QMap<QByteArray, Reply> m_replies;
    Reply m_default;
    std::vector<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_held;
};
