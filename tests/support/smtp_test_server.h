#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A plain-text SMTP server on 127.0.0.1 for tests, in its own thread: greets, answers
// EHLO with the configured AUTH mechanisms, checks AUTH LOGIN and AUTH PLAIN against one
// account, takes MAIL, RCPT and DATA, and records every accepted message. It offers no
// STARTTLS. Ready when constructed; the destructor stops it.
class SmtpTestServer {
public:
    struct Options {
        QByteArray authMechanisms = "LOGIN PLAIN";   // the EHLO AUTH line; empty: no AUTH offered
        QByteArray userName = "payroll@shop.test";
        QByteArray password = "app-password-1";
        QByteArrayList refusedRecipients;             // answered 550 at RCPT
    };

    struct Mail {
        QByteArray authMechanism;   // "LOGIN" or "PLAIN"
        QByteArray authUser;
        QByteArray mailFrom;        // envelope sender, without brackets
        QByteArrayList recipients;  // envelope recipients, without brackets
        QByteArray data;            // the message as received, dot-stuffing undone

        // A header's value with encoded words decoded; empty when absent.
        QString header(const QByteArray &name) const;
        QString subject() const { return header("Subject"); }
        QString from() const { return header("From"); }
        // The body, decoded from base64 when the message says so.
        QString body() const;
    };

    SmtpTestServer();
    explicit SmtpTestServer(Options options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    int port() const { return m_port; }
    std::vector<Mail> mails() const;
    int connections() const { return m_connections; }
    int failedLogins() const { return m_failedLogins; }

private:
    void run();
    void serve(int fd);

    Options m_options;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_failedLogins{0};
    mutable std::mutex m_mutex;
    std::vector<Mail> m_mails;
    std::thread m_thread;
};
