#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The user accounts of Online mode. Forms send "username" and "usertype" where the
// replies carry "user_name" and "user_type".
class OnlineManagersData : public RemoteDataSource {
public:
    explicit OnlineManagersData(Crud &crud) : RemoteDataSource(crud) {}

    // The users list; also how screens find the signed-in user (settings "id").
    QCoro::Task<RequestResult> getData();
};
