#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The company information of Online mode, with its logo.
class OnlineCompanyInfoData : public RemoteDataSource {
public:
    explicit OnlineCompanyInfoData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();
    // Always an upload: the company is first created with its logo.
    QCoro::Task<RequestResult> addData(Json data, QString logoPath);
    // An upload with a new logo, else a form POST (the caller's "oldlogo" keeps the old one).
    QCoro::Task<RequestResult> editData(Json data, QString logoPath = {});

    // The same writes answered with their outcome (whether the server may have stored it).
    QCoro::Task<RequestOutcome> submitAdd(Json data, QString logoPath);
    QCoro::Task<RequestOutcome> submitEdit(Json data, QString logoPath = {});
};
