#pragma once

#include "data/data_source/remote/remote_data_source.h"

class MyServices;

// The stock of Online mode: the list, its histories, adjustments and transfers. Two
// endpoints serve all five operations, told apart by the field "action"; every form is
// built here, every argument is a text.
class OnlineStockData : public RemoteDataSource {
public:
    explicit OnlineStockData(Crud &crud);

    QCoro::Task<RequestResult> getData();
    QCoro::Task<RequestResult> getAdjustmentsHistory(QString stockId);
    QCoro::Task<RequestResult> getTransfersHistory(QString itemId);

    // The two writes, answered with their outcome (a write that may have been stored
    // is told apart from one that was not sent).
    QCoro::Task<RequestOutcome> submitStockQuantity(QString stockId, QString newQuantity, QString reason, QString notes);
    QCoro::Task<RequestOutcome> submitTransfer(QString fromBranchId, QString toBranchId, QString itemId,
                                               QString unitName, QString quantity, QString notes);

    // The signed-in user (settings "id"), the empty text when unset; read at each request.
    QString currentUserId() const;

private:
    MyServices *m_services;
};
