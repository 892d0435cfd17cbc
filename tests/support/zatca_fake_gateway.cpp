/*
 * Answers HTTP requests from the test's own event loop with prepared replies and records what
 * arrived. Each new connection feeds readFrom(), which collects bytes until a request is complete,
 * stores it, and picks the reply by path. answer() then writes that reply at once or after a
 * delay, or the socket is held open without one. A connection carries one request, since answering
 * closes it.
 */
#include "support/zatca_fake_gateway.h"

#include <QHostAddress>
#include <QTimer>

#include <stdexcept>

QByteArray ZatcaFakeGateway::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool ZatcaFakeGateway::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<QByteArray> ZatcaFakeGateway::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names << header.first;
    return names;
}

ZatcaFakeGateway::ZatcaFakeGateway()
{
    // Port 0 lets the system choose a free port, so several gateways can run at once; host() tells
    // which one it got.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake gateway cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ZatcaFakeGateway::~ZatcaFakeGateway()
{
    // A connection still open (a reply not sent yet) closes with the server, after this
    // object's members are gone: it must not reach them.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        // Disconnected before abort(), because abort() emits disconnected() and the handler would
        // touch m_buffers. The sockets themselves are children of m_server and are deleted with
        // it.
        socket->disconnect(this);
        socket->abort();
    }
}

QString ZatcaFakeGateway::host() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QString ZatcaFakeGateway::closedHost()
{
    // Listens for a moment to learn a free port, then gives it up, so that a connection to it is
    // refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void ZatcaFakeGateway::reply(const QByteArray &path, Reply reply)
{
    // A second reply for the same path replaces the first.
    m_replies.insert(path, std::move(reply));
}

void ZatcaFakeGateway::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    // A request may come in several pieces; what has arrived stays in m_buffers until the next
    // readyRead.
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    // The target as sent, query included: a reply set for "/a" does not match a request for
    // "/a?x=1".
    request.path = first.value(1);
    qsizetype length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.emplace_back(name, value);
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // With the header end at 60 and a Content-Length of 10, 60 + 4 + 10 = 74 bytes must be there.
    // Without that header the length is 0 and the body is empty.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();

    const Reply reply = m_replies.value(request.path, m_default);
    // Recorded before the reply is sent, so a request that is never answered still shows in
    // requests().
    m_requests.push_back(request);
    if (reply.never) {
        m_held << socket;
        return;
    }
    if (reply.laterMs > 0) {
        // The socket is the timer's context: if the client hangs up and the socket is deleted
        // first, the answer is dropped.
        QTimer::singleShot(reply.laterMs, socket, [socket, reply] { answer(socket, reply); });
        return;
    }
    answer(socket, reply);
}

void ZatcaFakeGateway::answer(QTcpSocket *socket, const Reply &reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n";
    out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Closes only after the pending bytes are written, so the reply arrives whole.
    socket->disconnectFromHost();
}
