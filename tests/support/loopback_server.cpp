#include "support/loopback_server.h"

#include <httplib.h>

#include <stdexcept>

namespace {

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
    auto plain = [this](const httplib::Request &req, httplib::Response &res) {
        Request request = fromHttplib(req);
        request.body = QByteArray::fromStdString(req.body);
        const Reply reply = replyFor(request.path, request.target);
        record(std::move(request));
        answer(reply, res);
    };
    // Bodies are read here, so that multipart parts keep their order.
    auto withBody = [this](const httplib::Request &req, httplib::Response &res,
                           const httplib::ContentReader &content) {
        Request request = fromHttplib(req);
        if (req.is_multipart_form_data()) {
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
        const Reply reply = replyFor(request.path, request.target);
        record(std::move(request));
        answer(reply, res);
    };
    // One request per connection: a client that keeps its connection open must not
    // make stop() wait for the keep-alive time-out.
    m_server->set_keep_alive_max_count(1);
    m_server->Get(".*", plain);
    m_server->Delete(".*", plain);
    m_server->Options(".*", plain);
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);

    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop runs does nothing, and join() would hang.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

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

void LoopbackServer::reply(const QString &path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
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

LoopbackServer::Reply LoopbackServer::replyFor(const QString &path, const QString &target) const
{
    std::lock_guard lock(m_mutex);
    if (const auto exact = m_replies.find(target); exact != m_replies.end())
        return exact->second;
    const auto it = m_replies.find(path);
    return it != m_replies.end() ? it->second : m_default;
}

void LoopbackServer::record(Request request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
}

void LoopbackServer::answer(const Reply &reply, httplib::Response &res)
{
    {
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
