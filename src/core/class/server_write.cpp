#include "core/class/server_write.h"

#include "core/functions/translate_database.h"
#include "platform/translator.h"

WriteResult judgeWrite(const RequestOutcome &outcome)
{
    WriteResult out;
    if (const Json *reply = replyOf(outcome.result)) {
        out.reply = *reply;
        const auto message = reply->find("message");
        if (message != reply->end() && message->is_string())
            out.serverMessage = QString::fromStdString(message->get<std::string>());
        out.verdict = isSuccessReply(outcome.result) ? WriteVerdict::done : WriteVerdict::refused;
        return out;
    }
    out.failure = statusOf(outcome.result);
    out.verdict = outcome.outcomeUnknown ? WriteVerdict::unknown : WriteVerdict::notDone;
    return out;
}

StatusRequest WriteResult::status() const
{
    switch (verdict) {
    case WriteVerdict::done:
        return StatusRequest::success;
    case WriteVerdict::refused:
        return StatusRequest::failure;
    case WriteVerdict::unknown:
        return StatusRequest::none;
    case WriteVerdict::notDone:
        break;
    }
    return failure.value_or(StatusRequest::serverException);
}

QString WriteResult::userText() const
{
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
    return translateDatabase(
        QStringLiteral("لم يصل رد الخادم، وقد يكون الحفظ قد تم. راجع القائمة قبل الإرسال مرة أخرى."),
        QStringLiteral("The server did not answer; the change may have been saved. Check the list before sending "
                       "it again."));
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

} // namespace online_texts
