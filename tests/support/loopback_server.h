#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Response;
}

// An HTTP server on 127.0.0.1 for tests: records every request and answers from a
// script of replies by path. Ready when constructed; the destructor releases requests
// held unanswered and stops it.
class LoopbackServer {
public:
    struct Part {                // one part of a multipart/form-data body, in order
        QByteArray name;
        QByteArray filename;     // empty for a text field
        QByteArray contentType;  // empty when the part carried none
        QByteArray content;
    };

    struct Request {
        QString method;
        QString path;            // without the query
        QString target;          // path and query as sent
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;         // raw bytes; empty for multipart bodies (see parts)
        std::vector<Part> parts; // multipart bodies

        // First value of a header, any case of the name; empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    struct Reply {
        int status = 200;
        QByteArray body = R"({"status":"success"})";
        QByteArray contentType = "application/json"; // empty: no Content-Type header
        std::chrono::milliseconds delay{0}; // wait this long before answering
        bool never = false;                 // hold the request until the server stops
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path = {}) const;

    // The reply for requests to this path (any method); other paths get the default.
    // A path with its query ("/x.php?action=y") answers that exact target first.
    void reply(const QString &path, Reply reply);
    // The reply for requests to this path with exactly this body, before the path's own.
    void reply(const QString &path, const QByteArray &body, Reply reply);
    void setDefaultReply(Reply reply);
    // Requests to this path are answered by `answer`, on the server's thread, from the
    // request itself (a server that keeps what it is sent); it outranks any reply of the path.
    void respond(const QString &path, std::function<Reply(const Request &)> answer);

    std::vector<Request> requests() const;
    int requestCount() const;
    // The latest request; a default Request when there was none.
    Request lastRequest() const;

private:
    Reply replyFor(const QString &path, const QString &target = {}, const QByteArray &body = {}) const;
    Reply replyFor(const Request &request) const;
    void record(Request request);
    void answer(const Reply &reply, httplib::Response &res);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopping = false;
    std::map<QString, Reply> m_replies;
    std::map<std::pair<QString, QByteArray>, Reply> m_bodyReplies;
    std::map<QString, std::function<Reply(const Request &)>> m_responders;
    Reply m_default;
    std::vector<Request> m_requests;
};

// A front to a LoopbackServer that hangs up on chosen paths: it reads such a request whole,
// records it and closes the connection without an answer (a server that fell over after
// reading, perhaps after storing). Every other request goes through to the server behind.
class HangUpFront {
public:
    explicit HangUpFront(const LoopbackServer &behind);
    ~HangUpFront();
    HangUpFront(const HangUpFront &) = delete;
    HangUpFront &operator=(const HangUpFront &) = delete;

    QString url(const QString &path = {}) const;
    // "*": every path. `after`: the request is held that long first (a slow server that
    // then fell over).
    void hangUpOn(const QString &path, std::chrono::milliseconds after = {});
    // The requests hung up on, as they came (method, path and raw body), counted once read.
    std::vector<LoopbackServer::Request> hungUp() const;
    int hungUpCount(const QString &path) const;

private:
    void serve(int client);

    int m_behind;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<std::pair<QString, std::chrono::milliseconds>> m_paths;
    std::vector<LoopbackServer::Request> m_hungUp;
    bool m_stopping = false;
};
