/*
 * Turns the outcome of a server request into the sentence shown to the user. text takes a
 * translation key from keyOf, has trKey look it up, then puts the HTTP status where the message
 * holds a {code} mark. An empty key means there is nothing to tell, and text stops there before
 * any translation. textKeys is a list kept by hand apart from the switch, so a new named key has
 * to be added in both places.
 */
#include "core/functions/request_failure_text.h"

#include "platform/translator.h"

namespace request_failure {

namespace {

// Only HttpStatus looks at httpStatus; the other cases are decided by the failure alone. NotJson
// and NotAnObject share one key, so the user reads the same message for both.
QString keyOf(const RequestOutcome &o)
{
    switch (o.failure) {
    case RequestFailure::None: return {};
    case RequestFailure::Offline: return QStringLiteral("852");   // "Make sure you are connected to the internet"
    case RequestFailure::NoInternetAnswer: return QStringLiteral("request_failure_no_network_answer");
    case RequestFailure::BadAddress: return QStringLiteral("request_failure_bad_address");
    case RequestFailure::BadForm: return QStringLiteral("request_failure_bad_form");
    case RequestFailure::Refused: return QStringLiteral("request_failure_refused");
    case RequestFailure::HostNotFound: return QStringLiteral("request_failure_host_not_found");
    case RequestFailure::TimedOut: return QStringLiteral("request_failure_timed_out");
    case RequestFailure::ConnectionCut: return QStringLiteral("request_failure_connection_cut");
    case RequestFailure::ConnectionFailed: return QStringLiteral("737");   // "Could not connect to the server, please try again"
    case RequestFailure::Redirected: return QStringLiteral("request_failure_redirected");
    case RequestFailure::EmptyReply: return QStringLiteral("request_failure_empty_reply");
    case RequestFailure::NotJson:
    case RequestFailure::NotAnObject: return QStringLiteral("request_failure_not_json");
    case RequestFailure::CutShort: return QStringLiteral("request_failure_cut_short");
    case RequestFailure::HttpStatus:
        // A 403 gives the refused key, 404 the not-found key and 503 the server-error key.
        // Whatever is left, such as 400 or 429, falls to the general one.
        if (o.httpStatus == 401 || o.httpStatus == 403)
            return QStringLiteral("request_failure_http_refused");
        if (o.httpStatus == 404)
            return QStringLiteral("request_failure_http_not_found");
        if (o.httpStatus >= 500)
            return QStringLiteral("request_failure_http_server_error");
        return QStringLiteral("request_failure_http_other");
    }
    // Reached only by a value that matches no case; text then answers with an empty string, as it
    // does for None.
    return {};
}

} // namespace

QString text(const RequestOutcome &outcome)
{
    const QString key = keyOf(outcome);
    if (key.isEmpty())
        return {};
    QString message = trKey(key);
    // A message without the mark passes through unchanged, so the replacement can run for every
    // failure and not just HttpStatus.
    message.replace(QStringLiteral("{code}"), QString::number(outcome.httpStatus));
    return message;
}

QStringList textKeys()
{
    // Holds the named keys of keyOf, not its numeric "852" and "737", together with admin_ keys
    // that keyOf does not return.
    return {QStringLiteral("request_failure_no_network_answer"), QStringLiteral("request_failure_bad_address"),
            QStringLiteral("request_failure_bad_form"),          QStringLiteral("request_failure_refused"),
            QStringLiteral("request_failure_host_not_found"),    QStringLiteral("request_failure_timed_out"),
            QStringLiteral("request_failure_connection_cut"),    QStringLiteral("request_failure_redirected"),
            QStringLiteral("request_failure_empty_reply"),       QStringLiteral("request_failure_not_json"),
            QStringLiteral("request_failure_cut_short"),         QStringLiteral("request_failure_http_refused"),
            QStringLiteral("request_failure_http_not_found"),    QStringLiteral("request_failure_http_server_error"),
            QStringLiteral("request_failure_http_other"),        QStringLiteral("admin_access_unreadable"),
            QStringLiteral("admin_access_refused"),              QStringLiteral("admin_action_unreadable"),
            QStringLiteral("admin_refused_restore"),             QStringLiteral("admin_refused_delete"),
            QStringLiteral("admin_refused_smart_policy"),        QStringLiteral("admin_refused_auto_backup"),
            QStringLiteral("admin_refused_set_password"),        QStringLiteral("admin_refused_change_password"),
            QStringLiteral("admin_refused_remove_password")};
}

} // namespace request_failure
