#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The company information of Online mode, with its logo.
class OnlineCompanyInfoData : public RemoteDataSource {
public:
    explicit OnlineCompanyInfoData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();

    // The writes answered with their outcome (whether the server may have stored it). Creating
    // is always an upload: the company is first created with its logo; an edit uploads a new
    // logo, else posts the form (the caller's "oldlogo" keeps the old one).
    QCoro::Task<RequestOutcome> submitAdd(Json data, QString logoPath);
    QCoro::Task<RequestOutcome> submitEdit(Json data, QString logoPath = {});
};
