#pragma once

#include "core/class/crud.h"
#include "core/class/write_result.h"

#include <QString>

#include <optional>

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
// A reply that says "success" but lacks what it must carry.
QString unreadableAnswer();
// A write the server stored whose number its reply does not give readably (missing,
// null, another type): what is shown in place of the number.
QString numberUnread();
// The same, as one sentence: saved, and its number could not be read.
QString savedNumberUnread();
} // namespace online_texts
