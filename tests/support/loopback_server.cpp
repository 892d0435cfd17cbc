#include "support/loopback_server.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Copies the head only. The handlers fill in body or parts themselves, because httplib hands over
// a body in two ways: already read in req.body, or through a ContentReader.
LoopbackServer::Request fromHttplib(const httplib::Request &req)
{
    LoopbackServer::Request out;
    out.method = QString::fromStdString(req.method);
    out.path = QString::fromStdString(req.path);
    out.target = QString::fromStdString(req.target);
    for (const auto &[name, value] : req.headers)
        out.headers.emplace_back(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    return out;
}

} // namespace

QByteArray LoopbackServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool LoopbackServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>())
{
    // The order of the three steps matters. The reply is chosen first, so a responder that reads
    // requests() sees only earlier requests. Recording comes before answering, so a request that
    // is being held or delayed already counts in requestCount().
    auto plain = [this](const httplib::Request &req, httplib::Response &res) {
        Request request = fromHttplib(req);
        request.body = QByteArray::fromStdString(req.body);
        const Reply reply = replyFor(request);
        record(std::move(request));
        answer(reply, res);
    };
    // Bodies are read here, so that multipart parts keep their order.
    auto withBody = [this](const httplib::Request &req, httplib::Response &res,
                           const httplib::ContentReader &content) {
        Request request = fromHttplib(req);
        if (req.is_multipart_form_data()) {
            // httplib calls the first callback once at the start of a part and the second for its
            // bytes, perhaps in several pieces. The part pushed last is therefore the one to
            // append to.
            content(
                [&request](const httplib::MultipartFormData &file) {
                    request.parts.push_back({QByteArray::fromStdString(file.name),
                                             QByteArray::fromStdString(file.filename),
                                             QByteArray::fromStdString(file.content_type), {}});
                    return true;
                },
                [&request](const char *data, size_t size) {
                    request.parts.back().content.append(data, qsizetype(size));
                    return true;
                });
        } else {
            content([&request](const char *data, size_t size) {
                request.body.append(data, qsizetype(size));
                return true;
            });
        }
        const Reply reply = replyFor(request);
        record(std::move(request));
        answer(reply, res);
    };
    // One request per connection: a client that keeps its connection open must not
    // make stop() wait for the keep-alive time-out.
    m_server->set_keep_alive_max_count(1);
    // Replies go out as given: compressing a reply of megabytes with brotli takes the
    // server seconds, long enough for a loaded machine to hit the client's time-out.
    m_server->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        // The erase happens before the request is copied, so recorded requests carry no
        // Accept-Encoding header either.
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The pattern matches any path, which leaves the choice of answer to replyFor(). An unscripted
    // path gets the default reply, not a 404.
    m_server->Get(".*", plain);
    m_server->Delete(".*", plain);
    m_server->Options(".*", plain);
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);

    // Binding happens before the thread starts: the port is known once the constructor returns,
    // and a failed bind throws while there is no thread to join.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop runs does nothing, and join() would hang.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held requests must be released before the join. The listening thread waits for its workers when
// it ends, and a worker inside a `never` reply would otherwise wait for good.
LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString LoopbackServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

// A second call with the same key replaces the first reply. The key is compared as a plain string,
// with the target and then with the path, so the order of query parameters counts.
void LoopbackServer::reply(const QString &path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
}

void LoopbackServer::reply(const QString &path, const QByteArray &body, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_bodyReplies[{path, body}] = std::move(reply);
}

void LoopbackServer::respond(const QString &path, std::function<Reply(const Request &)> answer)
{
    std::lock_guard lock(m_mutex);
    m_responders[path] = std::move(answer);
}

void LoopbackServer::setDefaultReply(Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_default = std::move(reply);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

LoopbackServer::Request LoopbackServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? Request{} : m_requests.back();
}

// The most specific entry wins: path with body, then full target, then path, then the default. For
// "/x.php?action=y" the body table is searched under "/x.php", the reply table under
// "/x.php?action=y" and then "/x.php". Multipart requests are looked up with an empty body.
LoopbackServer::Reply LoopbackServer::replyFor(const QString &path, const QString &target, const QByteArray &body) const
{
    std::lock_guard lock(m_mutex);
    if (const auto same = m_bodyReplies.find({path, body}); same != m_bodyReplies.end())
        return same->second;
    if (const auto exact = m_replies.find(target); exact != m_replies.end())
        return exact->second;
    const auto it = m_replies.find(path);
    return it != m_replies.end() ? it->second : m_default;
}

LoopbackServer::Reply LoopbackServer::replyFor(const Request &request) const
{
    // The function is copied out under the lock and called without it. m_mutex is not recursive,
    // so calling requests() from the responder, or the other replyFor() below, would deadlock if
    // it were still held.
    std::function<Reply(const Request &)> answer;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_responders.find(request.path); it != m_responders.end())
            answer = it->second;
    }
    // Outside the lock: the answer may read the server's own records.
    return answer ? answer(request) : replyFor(request.path, request.target, request.body);
}

void LoopbackServer::record(Request request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
}

void LoopbackServer::answer(const Reply &reply, httplib::Response &res)
{
    {
        // Waiting gives the mutex up, so other requests and the test's own calls go on meanwhile.
        // The predicate covers a stop that came before the wait began. `never` takes precedence
        // over `delay`, and a released request still gets its reply written.
        std::unique_lock lock(m_mutex);
        if (reply.never)
            m_released.wait(lock, [this] { return m_stopping; });
        else if (reply.delay.count() > 0)
            m_released.wait_for(lock, reply.delay, [this] { return m_stopping; });
    }
    res.status = reply.status;
    if (reply.contentType.isEmpty())
        res.body = reply.body.toStdString();
    else
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

namespace {

// False means a time-out or a poll error. A closed or broken connection counts as readable, so the
// following recv() gets to report it.
bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
// peer into an error return instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// One whole request (head and Content-Length body); empty when the client went away.
QByteArray readRequest(int fd, const bool &stopping, std::mutex &mutex)
{
    QByteArray in;
    qsizetype need = -1;
    char buffer[16384];
    for (;;) {
        if (need >= 0 && in.size() >= need)
            return in;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return {};
        }
        if (!readable(fd, 50))
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        in.append(buffer, qsizetype(n));
        const qsizetype headEnd = in.indexOf("\r\n\r\n");
        // Runs once, when the blank line has arrived. With the head ending at offset 120 and
        // Content-Length 30, the request is whole at 120 + 4 + 30 = 154 bytes. Without that header
        // the length stays 0 and the request ends at the blank line.
        if (need < 0 && headEnd >= 0) {
            qsizetype length = 0;
            for (const QByteArray &line : in.left(headEnd).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            need = headEnd + 4 + length;
        }
    }
}

} // namespace

HangUpFront::HangUpFront(const LoopbackServer &behind) : m_behind(behind.port())
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below reads back which.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        throw std::runtime_error("hang-up front: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
            }
            // The short poll keeps the thread out of a blocking accept(), so it looks at
            // m_stopping about every 50 ms.
            if (!readable(m_listener, 50))
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, client] { serve(client); });
        }
    });
}

// The accept thread is joined first, after which m_connections can no longer grow and is walked
// without the lock. The mutex must not be held during the joins, since the threads take it to see
// m_stopping.
HangUpFront::~HangUpFront()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_thread.join();
    for (std::thread &connection : m_connections)
        connection.join();
    ::close(m_listener);
}

QString HangUpFront::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

// Entries are searched in the order added and the first match wins, so a "*" added early hides the
// delay of a path added later.
void HangUpFront::hangUpOn(const QString &path, std::chrono::milliseconds after)
{
    std::lock_guard lock(m_mutex);
    m_paths.emplace_back(path, after);
}

std::vector<LoopbackServer::Request> HangUpFront::hungUp() const
{
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

int HangUpFront::hungUpCount(const QString &path) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_hungUp.begin(), m_hungUp.end(), [&](const auto &r) { return r.path == path; }));
}

void HangUpFront::serve(int client)
{
    const QByteArray request = readRequest(client, m_stopping, m_mutex);
    if (request.isEmpty()) {
        ::close(client);
        return;
    }
    // "POST /a.php?x=1 HTTP/1.1" gives method POST, target "/a.php?x=1" and path "/a.php". value()
    // yields an empty array where a word is absent. Headers and parts stay unfilled.
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    LoopbackServer::Request seen;
    seen.method = QString::fromLatin1(first.value(0));
    seen.target = QString::fromLatin1(first.value(1));
    seen.path = seen.target.section(QLatin1Char('?'), 0, 0);
    seen.body = request.mid(request.indexOf("\r\n\r\n") + 4);
    bool hangUp = false;
    std::chrono::milliseconds after{0};
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_paths.begin(), m_paths.end(), [&](const auto &path) {
            return path.first == seen.path || path.first == QLatin1String("*");
        });
        hangUp = found != m_paths.end();
        if (hangUp) {
            after = found->second;
            // Recorded before the hold starts, so hungUpCount() can rise while the client is still
            // waiting.
            m_hungUp.push_back(seen);
        }
    }
    if (hangUp) {
        // Held first, unless the front stops meanwhile.
        const auto until = std::chrono::steady_clock::now() + after;
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        return;
    }
    // Through to the server behind, which closes after one answer.
    const int behind = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(m_behind));
    if (behind >= 0 && ::connect(behind, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && sendAll(behind, request)) {
        char buffer[16384];
        // Relays until the server behind closes, which is how the end of the answer is known; this
        // relies on its limit of one request per connection. If connecting or sending fails, the
        // client is closed without an answer.
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    break;
            }
            if (!readable(behind, 50))
                continue;
            const ssize_t n = ::recv(behind, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(client, QByteArray(buffer, qsizetype(n))))
                break;
        }
    }
    if (behind >= 0)
        ::close(behind);
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
}
