#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The categories of the Online catalogue and their department printers; every operation
// posts the caller's map.
class OnlineCategoriesData : public RemoteDataSource {
public:
    explicit OnlineCategoriesData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData(Json data);

    // The writes answered with their outcome (see judgeWrite).
    QCoro::Task<RequestOutcome> submitAdd(Json data);
    QCoro::Task<RequestOutcome> submitEdit(Json data);
    QCoro::Task<RequestOutcome> submitDelete(Json data);
    QCoro::Task<RequestOutcome> submitPrinterSettings(Json data);
};
