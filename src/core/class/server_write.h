#pragma once

#include "core/class/crud.h"

#include <QString>

#include <optional>

// What became of a create, edit or delete sent to the server, judged by its reply only.
enum class WriteVerdict {
    done,      // the reply says "success"
    refused,   // the server answered, but not "success" (its "message" says why)
    notDone,   // the request never reached the server, or the server answered with an error
    unknown,   // sent, but no readable answer: the server may have stored it
};

struct WriteResult {
    WriteVerdict verdict = WriteVerdict::notDone;
    Json reply;                            // the reply map, when there was one
    std::optional<StatusRequest> failure;  // the failure status, when there was no map
    QString serverMessage;                 // the reply's "message" when it is text

    bool done() const { return verdict == WriteVerdict::done; }
    // The status a form shows for it: success, failure for a refusal, the request's own
    // failure, and none for an unknown outcome (the form stays usable with what was typed).
    StatusRequest status() const;
    // A text for the user, in the current language; empty when done.
    QString userText() const;
};

WriteResult judgeWrite(const RequestOutcome &outcome);
// judgeWrite for a write that is judged by what its reply says (an invoice): a body that
// says "success" is done and any other "status" refused, whatever the HTTP status; a
// server error (5xx) without a readable answer is unknown, since it may have come after
// the record was stored.
WriteResult judgeByBody(const RequestOutcome &outcome);

// Numbers the loads of a screen so that only the answer to the latest one is applied: an
// answer that arrives after the screen asked again (another search, another branch) is
// dropped.
class RequestTokens {
public:
    quint64 next() { return ++m_current; }
    bool isCurrent(quint64 token) const { return token == m_current; }
    // Every answer still on its way is dropped.
    void dropPending() { ++m_current; }

private:
    quint64 m_current = 0;
};

// Texts of the Online screens that the translation table does not hold, by the current
// language.
namespace online_texts {
QString outcomeUnknown();
QString notReached();
QString serverError();
QString refused();
QString noBranchIdInReply();
QString defaultBranchMissing();
QString printCancelled();
} // namespace online_texts
