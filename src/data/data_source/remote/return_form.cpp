/*
 * Holds what both returns data sources share: writing a ReturnForm as posted fields, wrapping an
 * exception's text as an error map, and describing an answer for the console.
 */
#include "data/data_source/remote/return_form.h"

#include "core/functions/built_in_text.h"
#include "data/data_source/remote/remote_data_source.h"

Json returnFields(const ReturnForm &form, const QString &userId)
{
    // Strict dump: a line with broken text raises instead of being sent altered.
    const QString items = QString::fromStdString(form.returnItems.dump());
    // The lines travel as one text field holding a JSON array, so an empty list goes out as "[]".
    // The user id is a separate argument because ReturnForm does not carry it.
    return formOf({{"original_invoice_id", QString::number(form.originalInvoiceId)},
                   {"return_items", items},
                   {"return_reason", form.returnReason},
                   {"notes", form.notes},
                   {"total_return_amount", form.totalReturnAmount},
                   {"tax_return_percent", form.taxReturnPercent},
                   {"final_return_amount", form.finalReturnAmount},
                   {"refund_method", form.refundMethod},
                   {"user_id", userId}});
}

Json returnErrorMap(const QString &error)
{
    Json map = Json::object();
    // "error" marks a problem raised on this side, unlike the "failure" that replyOrFailure gives
    // for a failed request.
    map["status"] = "error";
    map["message"] = (builtInText("خطأ في الاتصال: ", "Connection error: ") + error).toStdString();
    return map;
}

QString answerText(const RequestResult &answer)
{
    // The status is tested first because the reply is dereferenced below without a check of its
    // own.
    if (const auto status = statusOf(answer))
        return toString(*status);
    return json::dump(*replyOf(answer));
}

QString answerKind(const RequestResult &answer)
{
    return isStatus(answer) ? QStringLiteral("StatusRequest") : QStringLiteral("Map");
}
