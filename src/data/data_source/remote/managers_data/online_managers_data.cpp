/*
 * Posts to the viewManagers endpoint without fields and passes the result on unchanged.
 */
#include "data/data_source/remote/managers_data/online_managers_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineManagersData::getData()
{
    return post(&AppLink::viewManagers);
}

