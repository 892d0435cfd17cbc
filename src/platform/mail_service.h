#pragma once

#include "platform/settings_store.h"

#include <QString>

#include <functional>
#include <stdexcept>

// One HTML message to one recipient, without plain-text part, attachments or copies.
struct MailMessage {
    QString senderAddress;   // empty: the account's own address
    QString senderName;      // display name of the sender
    QString recipient;
    QString subject;
    QString html;
};

// Why a message could not be submitted, so that a screen can say it in its own words.
enum class MailFault {
    Account,       // the account is not set up, or its server name or port is not valid
    Address,       // the sender's or the recipient's address is not valid
    Connection,    // the server could not be found or reached, or did not answer in time
    Certificate,   // the server's certificate could not be verified
    Secure,        // no secured connection could be made (STARTTLS refused or failed)
    Login,         // the server refused the user name and password
    Refused,       // the server refused the message or its recipient
    Other,
};

// A message that could not be submitted: bad address, no connection, no secured
// connection, failed authentication or a refusal by the server. what() never holds the
// account's password.
class MailError : public std::runtime_error {
public:
    explicit MailError(const std::string &what, MailFault fault = MailFault::Other)
        : std::runtime_error(what), m_fault(fault)
    {
    }
    MailFault fault() const { return m_fault; }

private:
    MailFault m_fault;
};

// Submits mail. send() answers the server's report of the accepted message (its last
// reply line) or throws MailError.
class MailService {
public:
    virtual ~MailService() = default;
    virtual QString send(const MailMessage &message) = 0;
};

enum class SmtpSecurity {
    StartTls,          // always: STARTTLS before authentication, certificate verified
    PlainOnLoopback,   // tests only: no TLS, allowed only to a loopback address
};

// A mail-submission account. The values belong to the installation and live in the
// settings store; there is no built-in server, user or password.
struct SmtpAccount {
    static constexpr const char *kServerKey = "smtp_server";
    static constexpr const char *kPortKey = "smtp_port";        // 587 when absent
    static constexpr const char *kUserNameKey = "smtp_user_name";
    static constexpr const char *kPasswordKey = "smtp_password";
    static constexpr int kDefaultPort = 587;

    QString server;
    int port = kDefaultPort;
    QString userName;   // also the sender address when a message names none
    QString password;
    SmtpSecurity security = SmtpSecurity::StartTls;

    static SmtpAccount fromSettings(const SettingsStore &store);
    bool isComplete() const { return !server.isEmpty() && !userName.isEmpty() && !password.isEmpty(); }
};

// SMTP through libcurl: one connection per message on the account's port, secured with
// STARTTLS before authenticating (an unsecured connection is refused, the certificate
// and host name are verified), LOGIN when the server offers it, else PLAIN.
class CurlMailService : public MailService {
public:
    using AccountSource = std::function<SmtpAccount()>;

    // The account is read at every send, so changed settings apply at once.
    explicit CurlMailService(AccountSource account);

    QString send(const MailMessage &message) override;

    // The RFC 5322 text of a message: UTF-8 headers as encoded words, the HTML body in
    // base64. Throws MailError for an address that is not a plain mailbox.
    static QByteArray compose(const MailMessage &message, const QString &senderAddress);
    static bool isPlainAddress(const QString &address);

private:
    AccountSource m_account;
};
