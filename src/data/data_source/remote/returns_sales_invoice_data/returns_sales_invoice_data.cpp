/*
 * Sends the sales return requests, all to one endpoint, with the user id supplied by the caller.
 * submitReturn turns an exception into an error map, and prints any other answer to the console
 * before passing it on.
 */
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"

#include "core/constant/link_api.h"
#include "platform/console.h"

QCoro::Task<RequestResult> OnlineReturnsSalesInvoiceData::getReturnsList(Json data)
{
    return post(&AppLink::returnsSalesInvoice, std::move(data));
}

QCoro::Task<RequestResult> OnlineReturnsSalesInvoiceData::getReturnDetails(qint64 returnId)
{
    return post(&AppLink::returnsSalesInvoice, formOf({{"return_id", QString::number(returnId)}}));
}

QCoro::Task<RequestResult> OnlineReturnsSalesInvoiceData::searchInvoice(QString barcode)
{
    return post(&AppLink::returnsSalesInvoice, formOf({{"invoice_barcode", barcode}}));
}

QCoro::Task<RequestOutcome> OnlineReturnsSalesInvoiceData::submitReturn(ReturnForm form, QString userId)
{
    RequestOutcome outcome;
    try {
        // Both building the fields and awaiting the request stand inside the try, so a line that
        // cannot be written as JSON ends in the catch without a post.
        outcome = co_await submit(&AppLink::returnsSalesInvoice, returnFields(form, userId));
    } catch (const std::exception &e) {
        // Reset first, so the outcome carries nothing but the error map.
        outcome = RequestOutcome{};
        outcome.result = returnErrorMap(QString::fromUtf8(e.what()));
        // Leaves before the logging below, which is meant for answers of the request itself.
        co_return outcome;
    }
    console::line(QStringLiteral("🔍 Raw Response من السيرفر:"));
    console::line(answerText(outcome.result));
    console::line(QStringLiteral("Response Type: ") + answerKind(outcome.result));
    co_return outcome;
}
