#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The expenses of Online mode, with the picture of the expense's invoice.
class OnlineExpensesData : public RemoteDataSource {
public:
    explicit OnlineExpensesData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData(Json data);
    // With an invoice image an upload, without one a form POST, to the same address.
    QCoro::Task<RequestResult> addData(Json data, QString imagePath = {});
    QCoro::Task<RequestResult> editData(Json data, QString imagePath = {});
    QCoro::Task<RequestResult> deleteData(Json data);
};
