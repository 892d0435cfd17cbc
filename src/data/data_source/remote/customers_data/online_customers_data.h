#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The customers of Online mode and their payments. Forms send "taxnumber" where the
// replies carry "tax_number".
class OnlineCustomersData : public RemoteDataSource {
public:
    explicit OnlineCustomersData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData(Json data);
    QCoro::Task<RequestResult> addData(Json data);
    QCoro::Task<RequestResult> editData(Json data);
    QCoro::Task<RequestResult> deleteData(Json data);
    QCoro::Task<RequestResult> getUnpaidInvoices(QString customerId);
    QCoro::Task<RequestResult> sendPayment(Json data);
};
