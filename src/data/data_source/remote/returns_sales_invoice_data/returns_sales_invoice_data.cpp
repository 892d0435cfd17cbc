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

QCoro::Task<RequestResult> OnlineReturnsSalesInvoiceData::processReturn(ReturnForm form, QString userId)
{
    RequestResult answer;
    try {
        answer = co_await post(&AppLink::returnsSalesInvoice, returnFields(form, userId));
    } catch (const std::exception &e) {
        co_return returnErrorMap(QString::fromUtf8(e.what()));
    }
    console::line(QStringLiteral("🔍 Raw Response من السيرفر:"));
    console::line(answerText(answer));
    console::line(QStringLiteral("Response Type: ") + answerKind(answer));
    co_return answer;
}
