#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The employees list of Online mode.
class OnlineEmployeeData : public RemoteDataSource {
public:
    explicit OnlineEmployeeData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();
};
