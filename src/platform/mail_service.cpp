/*
 * Sends an HTML message through an SMTP server with libcurl and returns the server's answer. send
 * checks the account, has compose build the message text, and passes both to submit, which runs
 * one blocking connection. During it curl pulls the text through readBody and reports the dialogue
 * to onDebug, which fills a Conversation. send reads that record to choose a second login
 * mechanism, to word a failure, which faultOf sorts into a MailFault, or to return the reply.
 */
#include "platform/mail_service.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

void ensureCurl()
{
    // curl's global set-up must run before the first handle is made; call_once makes threads that
    // arrive together wait for the one that does it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 2047 encoded words of at most 75 characters, split between whole UTF-8 characters.
QByteArray encodedWords(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            plain = false;
            break;
        }
    }
    // Text holding =? is encoded even when it is plain ASCII, or a mail reader could take it for
    // an encoded word. CR and LF count as not plain, so a line break in a subject is encoded and
    // does not end the header line.
    if (plain && !utf8.contains("=?") && utf8.size() < 70)
        return utf8;
    QByteArray out;
    int i = 0;
    while (i < utf8.size()) {
        // 45 bytes give 60 base64 characters, and the 12 of the frame make 72, within the limit of
        // 75. If a three-byte character starts at the 45th byte, end falls on its second byte and
        // steps back one, so this word takes 44. The bound i + 1 guarantees progress.
        int end = std::min<int>(i + 45, utf8.size());
        // Step back to the start of a character (continuation bytes are 10xxxxxx).
        while (end < utf8.size() && end > i + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        // Folds the header: the next line starts with a space, and readers drop the white space
        // between adjacent encoded words.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(i, end - i).toBase64() + "?=";
        i = end;
    }
    return out;
}

// MIME allows base64 lines of at most 76 characters. 100 characters become a line of 76 and one of
// 24, each ended by CRLF; empty input gives empty output.
QByteArray wrapped(const QByteArray &base64)
{
    QByteArray out;
    for (int i = 0; i < base64.size(); i += 76) {
        out += base64.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

bool isLoopbackLiteral(const QString &host)
{
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool isValidHost(const QString &host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    QHostAddress address;
    return name.match(host).hasMatch() || address.setAddress(host);
}

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// Called by curl until it returns 0, which ends the message. With 100 bytes of data and room for
// 64, the calls return 64, 36 and 0.
size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype left = upload->data.size() - upload->offset;
    const qsizetype n = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->offset, static_cast<size_t>(n));
    upload->offset += n;
    return static_cast<size_t>(n);
}

// What the conversation told us. Only the server's lines are kept; the client's lines
// (which carry the credentials during AUTH) are looked at for "EHLO" and dropped.
struct Conversation {
    // The tail of a line whose newline has not arrived yet, since a block of data need not end at
    // a line's end.
    QByteArray pending;
    QString lastReply;
    QString dataReply;      // the server's answer to the message itself
    QString refusalReply;   // the last 4xx or 5xx answer
    bool sentData = false;
    QStringList authMechanisms;

    bool offers(const char *mechanism) const { return authMechanisms.contains(QString::fromLatin1(mechanism), Qt::CaseInsensitive); }

    void serverText(const char *data, size_t size)
    {
        pending.append(data, static_cast<qsizetype>(size));
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            lastReply = line;
            // Later good replies do not clear this, so the reason for a refusal outlives the
            // closing exchange.
            if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5')))
                refusalReply = line;
            // 354 is the server's go-ahead for the message, so the next line answers the message
            // itself. After "354 go", "250 queued", "221 bye", dataReply is "250 queued" and
            // lastReply is "221 bye".
            if (sentData) {
                dataReply = line;
                sentData = false;
            } else if (line.startsWith(QLatin1String("354"))) {
                sentData = true;
            }
            // Matches "250-AUTH LOGIN PLAIN" and the older "250 AUTH=LOGIN" form; the first yields
            // LOGIN and PLAIN.
            static const QRegularExpression auth(QStringLiteral("^250[- ]AUTH[ =](.*)$"), QRegularExpression::CaseInsensitiveOption);
            const auto m = auth.match(line);
            if (m.hasMatch())
                authMechanisms = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
};

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // The data has no terminating zero, so the size is checked before the comparison below. curl
    // requires the hook to return 0.
    auto *conversation = static_cast<Conversation *>(user);
    if (type == CURLINFO_HEADER_IN)
        conversation->serverText(data, size);
    else if (type == CURLINFO_HEADER_OUT && size >= 4 && qstrnicmp(data, "EHLO", 4) == 0)
        conversation->authMechanisms.clear();   // a new greeting (again after STARTTLS)
    return 0;
}

struct Attempt {
    CURLcode code = CURLE_OK;
    QString error;
    Conversation conversation;
};

// Makes one connection with the one login mechanism that loginOptions names, and blocks until it
// ends. Failures are returned in the Attempt, not thrown, so that send can look at the dialogue
// before it decides.
Attempt submit(const SmtpAccount &account, const QString &sender, const QString &recipient, const QByteArray &text,
               const char *loginOptions)
{
    Attempt result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        result.error = QStringLiteral("the mail client could not start");
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QString host = account.server.contains(QLatin1Char(':')) ? QLatin1Char('[') + account.server + QLatin1Char(']') : account.server;
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(host).arg(account.port).toUtf8();
    const QByteArray user = account.userName.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = '<' + sender.toUtf8() + '>';
    curl_slist *recipients = curl_slist_append(nullptr, ('<' + recipient.toUtf8() + '>').constData());
    // Each call starts a new Upload at offset 0, so a second attempt sends the whole text again.
    Upload upload{text};

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_ALL makes curl fail instead of going on unencrypted when STARTTLS is not
    // available. The cast matters because curl_easy_setopt is variadic and reads a long.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(account.security == SmtpSecurity::StartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, loginOptions);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // The limits cover connecting and the wait for a server response; no limit is set for the
    // transfer as a whole.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // Keeps curl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    // The debug hook reads the server's replies; nothing is written anywhere.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    // curl writes through this pointer and calls the hook only while VERBOSE is on.
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &result.conversation);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    result.code = curl_easy_perform(curl);
    if (result.code != CURLE_OK) {
        result.error = QString::fromUtf8(curl_easy_strerror(result.code));
        // The buffer starts empty, so text in it means that curl gave more detail than the general
        // message for the code.
        if (errorBuffer[0])
            result.error += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
    }
    // curl keeps a pointer to the recipient list, not a copy, so the list is freed after the
    // handle.
    curl_easy_cleanup(curl);
    curl_slist_free_all(recipients);
    return result;
}

// What a failed submission says to the user.
MailFault faultOf(CURLcode code, bool refusedByServer)
{
    // The listed codes decide by themselves, even when a refusal was recorded. For other codes a
    // recorded 4xx or 5xx answer gives Refused, and its absence Other.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
        return MailFault::Connection;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return MailFault::Certificate;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
        return MailFault::Secure;
    case CURLE_LOGIN_DENIED:
        return MailFault::Login;
    default:
        return refusedByServer ? MailFault::Refused : MailFault::Other;
    }
}

} // namespace

SmtpAccount SmtpAccount::fromSettings(const SettingsStore &store)
{
    // Only server, user name, password and port are read; the other members keep their defaults.
    SmtpAccount account;
    account.server = store.string(QString::fromLatin1(kServerKey)).trimmed();
    account.userName = store.string(QString::fromLatin1(kUserNameKey)).trimmed();
    // Not trimmed, unlike the other texts, because spaces can be part of a password.
    account.password = store.string(QString::fromLatin1(kPasswordKey));
    const QString portKey = QString::fromLatin1(kPortKey);
    // The port may be stored as a number or as text: " 587 " gives 587, while text that is no
    // number leaves the default. send checks the range.
    if (const auto port = store.getInt(portKey)) {
        account.port = static_cast<int>(*port);
    } else if (const auto text = store.getString(portKey)) {
        bool ok = false;
        const int port = text->trimmed().toInt(&ok);
        if (ok)
            account.port = port;
    }
    return account;
}

CurlMailService::CurlMailService(AccountSource account) : m_account(std::move(account)) {}

bool CurlMailService::isPlainAddress(const QString &address)
{
    // Neither side of the @ may contain another, so a@b passes and a@b@c does not. Quoted local
    // parts are refused, and a domain needs no dot.
    static const QRegularExpression mailbox(
        QStringLiteral(R"(^[^\s\p{Cc}<>()\[\],;:"\\@]+@[^\s\p{Cc}<>()\[\],;:"\\@]+$)"));
    return mailbox.match(address).hasMatch();
}

// Checks both addresses before building any text and throws MailError with MailFault::Address for
// a bad one.
QByteArray CurlMailService::compose(const MailMessage &message, const QString &senderAddress)
{
    if (!isPlainAddress(senderAddress))
        throw MailError("the sender address is not valid", MailFault::Address);
    if (!isPlainAddress(message.recipient))
        throw MailError("the recipient address is not valid", MailFault::Address);

    // The address check leaves exactly one @, so this section is the whole domain.
    const QByteArray domain = senderAddress.section(QLatin1Char('@'), 1).toUtf8();
    QByteArray id;
    // Four random 32-bit numbers in hexadecimal, up to 32 digits, make the Message-ID differ from
    // one message to the next.
    for (int i = 0; i < 4; ++i)
        id += QByteArray::number(QRandomGenerator::system()->generate(), 16);

    QByteArray text;
    text += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    text += "From: ";
    if (!message.senderName.isEmpty())
        text += encodedWords(message.senderName) + ' ';
    text += '<' + senderAddress.toUtf8() + ">\r\n";
    text += "To: <" + message.recipient.toUtf8() + ">\r\n";
    text += "Subject: " + encodedWords(message.subject) + "\r\n";
    text += "Message-ID: <" + id + '@' + domain + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/html; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; what follows is the body.
    text += "\r\n";
    // Base64 keeps the body in short ASCII lines, whatever the length and characters of the HTML.
    text += wrapped(message.html.toUtf8().toBase64());
    return text;
}

QString CurlMailService::send(const MailMessage &message)
{
    ensureCurl();
    // The account is asked for on each send, not kept from the constructor. Without a source a
    // default account goes through the same checks.
    const SmtpAccount account = m_account ? m_account() : SmtpAccount{};
    if (!account.isComplete())
        throw MailError("the mail account is not configured (server, user name and password)", MailFault::Account);
    if (!isValidHost(account.server))
        throw MailError("the mail server name is not valid", MailFault::Account);
    if (account.port < 1 || account.port > 65535)
        throw MailError("the mail server port is not valid", MailFault::Account);
    // Without TLS the password and message travel readable, so only a loopback address is
    // accepted.
    if (account.security == SmtpSecurity::PlainOnLoopback && !isLoopbackLiteral(account.server))
        throw MailError("an unsecured mail connection is allowed only to this computer", MailFault::Secure);

    // The user name stands in for a blank sender, so it must then be a full address; a bare "info"
    // fails in compose.
    const QString sender = message.senderAddress.trimmed().isEmpty() ? account.userName : message.senderAddress.trimmed();
    // Composed once, so a second attempt carries the same Message-ID.
    const QByteArray text = compose(message, sender);

    // If the server offers LOGIN and denies it, that is final: the password is not tried again
    // with PLAIN.
    Attempt attempt = submit(account, sender, message.recipient, text, "AUTH=LOGIN");
    // LOGIN first; a server that does not offer it is asked again with PLAIN. The first
    // connection sent no credentials then.
    if (attempt.code == CURLE_LOGIN_DENIED && !attempt.conversation.offers("LOGIN") && attempt.conversation.offers("PLAIN"))
        attempt = submit(account, sender, message.recipient, text, "AUTH=PLAIN");
    if (attempt.code != CURLE_OK) {
        QString error = attempt.error;
        // The server's own words are added to curl's, and whether there are any also steers
        // faultOf.
        const QString refusal = attempt.conversation.refusalReply;
        if (!refusal.isEmpty())
            error += QStringLiteral(" (") + refusal + QLatin1Char(')');
        throw MailError(error.toStdString(), faultOf(attempt.code, !refusal.isEmpty()));
    }
    const Conversation &c = attempt.conversation;
    // Prefers the answer to the message over the last line, which may belong to a later command.
    return c.dataReply.isEmpty() ? c.lastReply : c.dataReply;
}
