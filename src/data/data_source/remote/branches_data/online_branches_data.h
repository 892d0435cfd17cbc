#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The branches of Online mode. Forms send "namear", "nameen", "locationar" and
// "locationen" where the replies carry "name_ar", "name_en", "location_ar", "location_en".
class OnlineBranchesData : public RemoteDataSource {
public:
    explicit OnlineBranchesData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();

    // The writes, answered with their outcome: the screens must tell a refusal from
    // a request whose answer never came.
    QCoro::Task<RequestOutcome> submitAdd(Json data);
    QCoro::Task<RequestOutcome> submitEdit(Json data);
    QCoro::Task<RequestOutcome> submitDelete(Json data);
};
