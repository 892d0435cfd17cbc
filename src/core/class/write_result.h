#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// What became of a create, edit or delete, in either mode: judged from the server's reply
// (judgeWrite) or from a call of the shop's database (local_write::judge).
enum class WriteVerdict {
    done,      // stored ("success")
    refused,   // the store answered, but did not take it ("message" says why)
    notDone,   // it never reached the store, or the store failed (the database, the server)
    unknown,   // sent, but no readable answer: the server may have stored it
};

struct WriteResult {
    WriteVerdict verdict = WriteVerdict::notDone;
    Json reply;                            // the reply map, or the database's answer
    std::optional<StatusRequest> failure;  // the failure status, when there was no map
    QString serverMessage;                 // the refusal's reason: the reply's "message" when it is text
    std::optional<QString> told;           // the text chosen by the judge, when it chose one

    bool done() const { return verdict == WriteVerdict::done; }
    // The status a form shows for it: success, failure for a refusal, the request's own
    // failure, and none for an unknown outcome (the form stays usable with what was typed).
    // A refusal may carry its own status (none: the form stays as typed).
    StatusRequest status() const;
    // A text for the user, in the current language; empty when done.
    QString userText() const;
};

// A write refused with `text` before it reached the store, or by a rule of the store; the
// form stays as typed.
inline WriteResult refusedWith(const QString &text)
{
    WriteResult result;
    result.verdict = WriteVerdict::refused;
    result.failure = StatusRequest::none;
    result.serverMessage = text;
    result.told = text;
    return result;
}
