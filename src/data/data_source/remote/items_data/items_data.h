#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The items of the Online catalogue.
class OnlineItemsData : public RemoteDataSource {
public:
    explicit OnlineItemsData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData(Json data = Json::object());

    // The writes, answered with their outcome (see judgeWrite); with a picture an upload
    // (the picture as "files"), without one a form POST.
    QCoro::Task<RequestOutcome> submitAdd(Json data, QString picturePath = {});
    QCoro::Task<RequestOutcome> submitEdit(Json data, QString picturePath = {});
    QCoro::Task<RequestOutcome> submitDelete(Json data);

    // These two answer {"status": "failure"} when the request failed.
    QCoro::Task<Json> getAddonsForItem(QString itemId);
    QCoro::Task<Json> getUnitsForItem(QString itemId);
    // The same requests, their failure told apart from a reply that is no success.
    QCoro::Task<RequestResult> readUnitsForItem(QString itemId);
    QCoro::Task<RequestResult> readAddonsForItem(QString itemId);
};
