#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The cashier shift closing of Online mode and its history; every operation posts the
// caller's map.
class OnlineCashierClosureData : public RemoteDataSource {
public:
    explicit OnlineCashierClosureData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getCashierSummaryByUser(Json data);
    QCoro::Task<RequestResult> getClosuresHistory(Json data);
};
