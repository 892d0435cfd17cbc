#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The expenses of Online mode, with the picture of the expense's invoice.
class OnlineExpensesData : public RemoteDataSource {
public:
    explicit OnlineExpensesData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData(Json data);

    // The writes answered with their outcome (a write that may have been stored is told
    // apart from one that was not sent).
    QCoro::Task<RequestOutcome> submitAdd(Json data, QString imagePath = {});
    QCoro::Task<RequestOutcome> submitEdit(Json data, QString imagePath = {});
    QCoro::Task<RequestOutcome> submitDelete(Json data);
};
