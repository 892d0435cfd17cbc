#include "data/data_source/remote/managers_data/online_managers_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineManagersData::getData()
{
    return post(&AppLink::viewManagers);
}

QCoro::Task<RequestResult> OnlineManagersData::addData(Json data)
{
    return post(&AppLink::addManagers, std::move(data));
}

QCoro::Task<RequestResult> OnlineManagersData::editData(Json data)
{
    return post(&AppLink::editManagers, std::move(data));
}

QCoro::Task<RequestResult> OnlineManagersData::deleteData(Json data)
{
    return post(&AppLink::deleteManagers, std::move(data));
}
