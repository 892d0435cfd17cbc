#pragma once

#include "data/data_source/remote/remote_data_source.h"
#include "data/data_source/remote/return_form.h"

class MyServices;

// Purchase returns of Online mode. One endpoint serves every operation; the fields tell
// the server which is meant. An error raised here answers {"status": "error", "message": …}.
class OnlineReturnsPurchasesInvoiceData : public RemoteDataSource {
public:
    explicit OnlineReturnsPurchasesInvoiceData(Crud &crud);

    QCoro::Task<RequestResult> getReturnsList(Json data);
    QCoro::Task<RequestResult> getReturnDetails(qint64 returnId);
    QCoro::Task<RequestResult> searchInvoice(QString barcode);
    // Posts the setting "id" as the user (the empty text when absent), and answers what is
    // known of its fate (a lost answer may be a recorded return).
    QCoro::Task<RequestOutcome> submitReturn(ReturnForm form);

private:
    MyServices *m_services;
};
