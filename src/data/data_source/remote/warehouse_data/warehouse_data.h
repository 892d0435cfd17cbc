#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The raw-material warehouse of Online mode: items, categories and in/out vouchers.
class OnlineWarehouseData : public RemoteDataSource {
public:
    explicit OnlineWarehouseData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getItems(Json data);
    QCoro::Task<RequestResult> getCategories(Json data);
    QCoro::Task<RequestResult> getTransactions(Json data);

    // One write (its AppLink address), answered with its outcome: a write that may have
    // been stored is told apart from one that was not sent.
    QCoro::Task<RequestOutcome> write(Endpoint endpoint, Json fields) { return submit(endpoint, std::move(fields)); }
};
