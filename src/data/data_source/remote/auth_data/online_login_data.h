#pragma once

#include "core/class/crud.h"

#include <QString>

// The Online sign-in: posts "username" and "password" to the server's login endpoint.
class OnlineLoginData {
public:
    explicit OnlineLoginData(Crud *crud);

    // The reply map as the server sent it, or the failure status of the request.
    QCoro::Task<RequestResult> postData(QString userName, QString password);
    // The same request with why it failed, so that the user can be told.
    QCoro::Task<RequestOutcome> login(QString userName, QString password);

private:
    Crud *m_crud;
};
