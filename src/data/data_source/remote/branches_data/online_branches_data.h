#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The branches of Online mode. Forms send "namear", "nameen", "locationar" and
// "locationen" where the replies carry "name_ar", "name_en", "location_ar", "location_en".
class OnlineBranchesData : public RemoteDataSource {
public:
    explicit OnlineBranchesData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();
    QCoro::Task<RequestResult> addData(Json data);
    QCoro::Task<RequestResult> editData(Json data);
    QCoro::Task<RequestResult> deleteData(Json data);
};
