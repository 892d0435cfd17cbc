#include "core/class/server_write.h"

#include "core/functions/bounded_text.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"

namespace {

// An answer that does not say what became of a write leaves it unknown, since the server
// read the request and may have stored the record: a redirect (told by the request), a
// server error (5xx) without a readable answer, a map without a "status".
WriteResult judged(const RequestOutcome &outcome, bool byBody)
{
    WriteResult out;
    const Json *reply = replyOf(outcome.result);
    if (byBody && !reply && outcome.statusReply.is_object() && outcome.statusReply.contains("status"))
        reply = &outcome.statusReply;
    if (reply) {
        out.reply = *reply;
        const auto message = reply->find("message");
        if (message != reply->end() && message->is_string())
            out.serverMessage = boundedText(QString::fromStdString(message->get<std::string>()), bounded::kMessage);
        const auto status = reply->find("status");
        if (status == reply->end() || !status->is_string()) {
            // A map that does not say what became of the write: it may have been stored.
            out.failure = StatusRequest::none;
            out.verdict = WriteVerdict::unknown;
            return out;
        }
        out.verdict = status->get<std::string>() == "success" ? WriteVerdict::done : WriteVerdict::refused;
        return out;
    }
    out.failure = statusOf(outcome.result);
    // A server error without a readable answer may have come after the record was stored.
    const bool serverError = byBody && outcome.httpStatus >= 500 && outcome.httpStatus < 600;
    out.verdict = outcome.outcomeUnknown || serverError ? WriteVerdict::unknown : WriteVerdict::notDone;
    return out;
}

} // namespace

WriteResult judgeWrite(const RequestOutcome &outcome)
{
    return judged(outcome, false);
}

WriteResult judgeByBody(const RequestOutcome &outcome)
{
    return judged(outcome, true);
}

StatusRequest WriteResult::status() const
{
    switch (verdict) {
    case WriteVerdict::done:
        return StatusRequest::success;
    case WriteVerdict::refused:
        return failure.value_or(StatusRequest::failure);
    case WriteVerdict::unknown:
        return StatusRequest::none;
    case WriteVerdict::notDone:
        break;
    }
    return failure.value_or(StatusRequest::serverException);
}

QString WriteResult::userText() const
{
    if (told && verdict != WriteVerdict::done)
        return *told;
    switch (verdict) {
    case WriteVerdict::done:
        return {};
    case WriteVerdict::refused:
        return serverMessage.isEmpty() ? online_texts::refused() : serverMessage;
    case WriteVerdict::unknown:
        return online_texts::outcomeUnknown();
    case WriteVerdict::notDone:
        break;
    }
    return failure == StatusRequest::serverFailure ? online_texts::serverError() : online_texts::notReached();
}

namespace online_texts {

QString outcomeUnknown()
{
    // Said both when no answer came and when one came that does not say (an error page).
    return translateDatabase(
        QStringLiteral("لم يصل من الخادم رد يبيّن هل تم الحفظ، وقد يكون قد تم. راجع القائمة قبل الإرسال مرة أخرى."),
        QStringLiteral("No answer from the server said whether it was saved; the change may have been saved. Check "
                       "the list before sending it again."));
}

QString notReached()
{
    return trKey("737");
}

QString serverError()
{
    return translateDatabase(QStringLiteral("أجاب الخادم بخطأ، ولم يتم الحفظ. حاول مرة أخرى."),
                             QStringLiteral("The server answered with an error; nothing was saved. Please try again."));
}

QString refused()
{
    return translateDatabase(QStringLiteral("رفض الخادم الطلب."), QStringLiteral("The server refused the request."));
}

QString noBranchIdInReply()
{
    return translateDatabase(
        QStringLiteral("لم يرسل الخادم رقم الفرع الجديد، فلم يُعيَّن فرعاً افتراضياً. اختر الفرع الافتراضي من القائمة."),
        QStringLiteral("The server did not send the new branch's number, so it was not made the default. Choose "
                       "the default branch in the list."));
}

QString defaultBranchMissing()
{
    return translateDatabase(
        QStringLiteral("الفرع الافتراضي لهذا الجهاز لم يعد موجوداً على الخادم. اختر فرعاً افتراضياً."),
        QStringLiteral("This station's default branch is no longer on the server. Choose a default branch."));
}

QString printCancelled()
{
    return trKey("1728");
}

QString unreadableAnswer()
{
    return translateDatabase(QStringLiteral("تعذرت قراءة رد الخادم. حاول مرة أخرى أو راجع مسؤول الخادم."),
                             QStringLiteral("The server's answer could not be read. Try again or ask the server's "
                                            "administrator."));
}

QString numberUnread()
{
    return translateDatabase(QStringLiteral("(تعذرت قراءة الرقم من رد الخادم)"),
                             QStringLiteral("(the number could not be read from the server's answer)"));
}

QString savedNumberUnread()
{
    return translateDatabase(QStringLiteral("تم الحفظ، لكن تعذرت قراءة رقمه من رد الخادم."),
                             QStringLiteral("It was saved, but its number could not be read from the server's "
                                            "answer."));
}

} // namespace online_texts
