#include "support/smtp_test_server.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Reads CRLF-terminated lines from a socket, giving up when the peer closes, after ten
// seconds of silence, or when the server stops.
class LineReader {
public:
    LineReader(int fd, const std::atomic<bool> &stop) : m_fd(fd), m_stop(stop) {}

    bool next(QByteArray &line)
    {
        for (;;) {
            const qsizetype nl = m_buffer.indexOf("\r\n");
            if (nl >= 0) {
                line = m_buffer.left(nl);
                m_buffer.remove(0, nl + 2);
                return true;
            }
            int waited = 0;
            for (;;) {
                if (m_stop)
                    return false;
                pollfd p{m_fd, POLLIN, 0};
                const int rc = ::poll(&p, 1, 100);
                if (rc > 0)
                    break;
                if (rc < 0 || (waited += 100) >= 10000)
                    return false;
            }
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

private:
    int m_fd;
    const std::atomic<bool> &m_stop;
    QByteArray m_buffer;
};

void reply(int fd, const QByteArray &text)
{
    const QByteArray line = text + "\r\n";
    ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
}

QByteArray unbracketed(QByteArray value)
{
    value = value.trimmed();
    const qsizetype open = value.indexOf('<');
    const qsizetype close = value.lastIndexOf('>');
    if (open >= 0 && close > open)
        value = value.mid(open + 1, close - open - 1);
    return value;
}

QString decodeWords(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"), QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(value);
    QByteArray out;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(last, m.capturedStart() - last);
        // Blanks between two encoded words do not belong to the text.
        if (last == 0 || !between.trimmed().isEmpty())
            out += between.toUtf8();
        out += QByteArray::fromBase64(m.captured(1).toLatin1());
        last = m.capturedEnd();
    }
    out += text.mid(last).toUtf8();
    return QString::fromUtf8(out);
}

} // namespace

QString SmtpTestServer::Mail::header(const QByteArray &name) const
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QByteArray head = end >= 0 ? data.left(end) : data;
    // Unfold continuation lines first.
    QByteArrayList lines;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (!lines.isEmpty() && (l.startsWith(' ') || l.startsWith('\t')))
            lines.last() += l;
        else
            lines.append(l);
    }
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return decodeWords(line.mid(colon + 1).trimmed());
    }
    return {};
}

QString SmtpTestServer::Mail::body() const
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return {};
    const QByteArray raw = data.mid(end + 4);
    if (header("Content-Transfer-Encoding").compare(QStringLiteral("base64"), Qt::CaseInsensitive) == 0) {
        QByteArray joined = raw;
        joined.replace("\r\n", "");
        return QString::fromUtf8(QByteArray::fromBase64(joined));
    }
    return QString::fromUtf8(raw);
}

SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options{}) {}

SmtpTestServer::SmtpTestServer(Options options) : m_options(std::move(options))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        throw std::runtime_error("smtp test server: no socket");
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listen, 8) != 0) {
        ::close(m_listen);
        throw std::runtime_error("smtp test server: cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

SmtpTestServer::~SmtpTestServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
}

std::vector<SmtpTestServer::Mail> SmtpTestServer::mails() const
{
    std::lock_guard lock(m_mutex);
    return m_mails;
}

void SmtpTestServer::run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        ++m_connections;
        serve(fd);
        ::close(fd);
    }
}

void SmtpTestServer::serve(int fd)
{
    LineReader in(fd, m_stop);
    reply(fd, "220 smtp.test ESMTP ready");
    Mail mail;
    bool authenticated = false;
    QByteArray line;

    auto checkLogin = [&](const QByteArray &mechanism, const QByteArray &user, const QByteArray &password) {
        if (user == m_options.userName && password == m_options.password) {
            authenticated = true;
            mail.authMechanism = mechanism;
            mail.authUser = user;
            reply(fd, "235 2.7.0 Authentication successful");
        } else {
            ++m_failedLogins;
            reply(fd, "535 5.7.8 Authentication credentials invalid");
        }
    };
    auto checkPlain = [&](const QByteArray &base64) {
        const QByteArrayList parts = QByteArray::fromBase64(base64).split('\0');
        if (parts.size() == 3)
            checkLogin("PLAIN", parts[1], parts[2]);
        else
            reply(fd, "501 5.5.2 Bad PLAIN response");
    };

    while (in.next(line)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space >= 0 ? line.left(space) : line).toUpper();
        const QByteArray argument = space >= 0 ? line.mid(space + 1) : QByteArray();
        if (verb == "EHLO") {
            reply(fd, "250-smtp.test greets you");
            if (!m_options.authMechanisms.isEmpty())
                reply(fd, "250-AUTH " + m_options.authMechanisms);
            reply(fd, "250 8BITMIME");
        } else if (verb == "HELO") {
            reply(fd, "250 smtp.test");
        } else if (verb == "AUTH") {
            const QByteArrayList words = argument.split(' ');
            const QByteArray mechanism = words.value(0).toUpper();
            if (!m_options.authMechanisms.split(' ').contains(mechanism)) {
                reply(fd, "504 5.5.4 Unrecognized authentication type");
            } else if (mechanism == "LOGIN") {
                QByteArray user, password;
                reply(fd, "334 VXNlcm5hbWU6");
                if (!in.next(user))
                    return;
                reply(fd, "334 UGFzc3dvcmQ6");
                if (!in.next(password))
                    return;
                checkLogin("LOGIN", QByteArray::fromBase64(user), QByteArray::fromBase64(password));
            } else if (words.size() > 1) {
                checkPlain(words[1]);
            } else {
                QByteArray response;
                reply(fd, "334 ");
                if (!in.next(response))
                    return;
                checkPlain(response);
            }
        } else if (verb == "MAIL") {
            if (!m_options.authMechanisms.isEmpty() && !authenticated) {
                reply(fd, "530 5.7.0 Authentication required");
                continue;
            }
            mail.mailFrom = unbracketed(argument.mid(argument.indexOf(':') + 1));
            mail.recipients.clear();
            reply(fd, "250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            const QByteArray to = unbracketed(argument.mid(argument.indexOf(':') + 1));
            if (m_options.refusedRecipients.contains(to)) {
                reply(fd, "550 5.1.1 Recipient address rejected");
            } else {
                mail.recipients.append(to);
                reply(fd, "250 2.1.5 Ok");
            }
        } else if (verb == "DATA") {
            if (mail.recipients.isEmpty()) {
                reply(fd, "554 5.5.1 No valid recipients");
                continue;
            }
            reply(fd, "354 End data with <CR><LF>.<CR><LF>");
            QByteArray data;
            QByteArray dataLine;
            bool ended = false;
            while (in.next(dataLine)) {
                if (dataLine == ".") {
                    ended = true;
                    break;
                }
                if (dataLine.startsWith('.'))
                    dataLine.remove(0, 1);
                data += dataLine + "\r\n";
            }
            if (!ended)
                return;
            mail.data = data;
            qsizetype number;
            {
                std::lock_guard lock(m_mutex);
                m_mails.push_back(mail);
                number = static_cast<qsizetype>(m_mails.size());
            }
            reply(fd, "250 2.0.0 Ok: queued as " + QByteArray::number(number));
        } else if (verb == "RSET") {
            mail.mailFrom.clear();
            mail.recipients.clear();
            reply(fd, "250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            reply(fd, "250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            reply(fd, "221 2.0.0 Bye");
            return;
        } else {
            reply(fd, "502 5.5.2 Command not recognized");
        }
    }
}
