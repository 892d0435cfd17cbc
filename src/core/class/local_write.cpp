/*
 * Turns the outcome of a local database write into a WriteResult. The judge template runs the call
 * and passes an integer to ofCount, any other answer to ofAnswer and a caught exception to
 * ofError. No state is kept between calls.
 */
#include "core/class/local_write.h"

#include "core/class/operation_error.h"
#include "core/services/database_fault.h"
#include "platform/console.h"
#include "platform/translator.h"

namespace local_write {

QString failed(const std::exception &)
{
    return trKey("8");
}

QString databaseWords(const std::exception &e)
{
    return database_fault::userText(e);
}

WriteResult ofAnswer(const Json &answer)
{
    WriteResult out;
    out.reply = answer;
    bool success = false;
    if (answer.is_object()) {
        const auto message = answer.find("message");
        if (message != answer.end() && message->is_string())
            out.serverMessage = QString::fromStdString(message->get<std::string>());
        // A missing or non-text status ends as refused here, while judged() makes such a server
        // reply unknown.
        const auto status = answer.find("status");
        success = status != answer.end() && status->is_string() && status->get<std::string>() == "success";
    }
    out.verdict = success ? WriteVerdict::done : WriteVerdict::refused;
    // Set even when the message is empty, so userText() returns that blank instead of
    // online_texts::refused().
    if (!success)
        out.told = out.serverMessage;
    return out;
}

WriteResult ofCount(qint64 count)
{
    WriteResult out;
    out.reply = Json{{"id", count}};
    out.verdict = count > 0 ? WriteVerdict::done : WriteVerdict::refused;
    if (count < 1)
        out.told = QString();
    return out;
}

WriteResult ofError(const std::exception &e, const NotDoneText &told)
{
    console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
    WriteResult out;
    // text() lacks the "Exception: " prefix that what() put in the log line.
    if (const auto *refusal = dynamic_cast<const OperationError *>(&e)) {
        out.verdict = WriteVerdict::refused;
        out.serverMessage = refusal->text();
        out.told = out.serverMessage;
        return out;
    }
    out.verdict = WriteVerdict::notDone;
    // Makes status() answer none; left unset, notDone would read as serverException.
    out.failure = StatusRequest::none;
    // A busy file or a disk that refused the write is the reason, whatever the form says
    // of other failures.
    const DatabaseFault fault = database_fault::of(e);
    // An empty `told` falls back to failed(), since calling an empty std::function throws.
    if (database_fault::isStorageFault(fault))
        out.told = trKey(database_fault::messageKey(fault));
    else
        out.told = told ? told(e) : failed(e);
    return out;
}

} // namespace local_write
