#pragma once

#include "data/data_source/remote/remote_data_source.h"
#include "data/data_source/remote/return_form.h"

// Sales returns of Online mode. One endpoint serves every operation; the fields tell the
// server which is meant. An error raised here answers {"status": "error", "message": …}.
class OnlineReturnsSalesInvoiceData : public RemoteDataSource {
public:
    explicit OnlineReturnsSalesInvoiceData(Crud &crud) : RemoteDataSource(crud) {}

    // Without a map exactly "get_returns" = "true" is posted.
    QCoro::Task<RequestResult> getReturnsList(Json data = formOf({{"get_returns", QStringLiteral("true")}}));
    QCoro::Task<RequestResult> getReturnDetails(qint64 returnId);
    QCoro::Task<RequestResult> searchInvoice(QString barcode);
    // The return, with the setting "id" given by the caller, and what is known of its fate:
    // a return whose answer was lost may have been recorded and must not be sent again.
    QCoro::Task<RequestOutcome> submitReturn(ReturnForm form, QString userId);
};
