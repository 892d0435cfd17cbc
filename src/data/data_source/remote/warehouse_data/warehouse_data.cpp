/*
 * Forwards the warehouse reads to the inherited post, moving the caller's form on unchanged and
 * returning the task without awaiting it, so a failure reaches whoever awaits.
 */
#include "data/data_source/remote/warehouse_data/warehouse_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineWarehouseData::getItems(Json data)
{
    return post(&AppLink::warehouseItems, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::getCategories(Json data)
{
    return post(&AppLink::warehouseCategories, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::getTransactions(Json data)
{
    return post(&AppLink::warehouseTransactions, std::move(data));
}

