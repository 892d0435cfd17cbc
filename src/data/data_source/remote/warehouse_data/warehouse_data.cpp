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

QCoro::Task<RequestResult> OnlineWarehouseData::addItem(Json data)
{
    return post(&AppLink::warehouseAddItem, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::updateItem(Json data)
{
    return post(&AppLink::warehouseUpdateItem, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::deleteItem(QString itemId)
{
    return post(&AppLink::warehouseDeleteItem, formOf({{"item_id", itemId}}));
}

QCoro::Task<RequestResult> OnlineWarehouseData::addCategory(Json data)
{
    return post(&AppLink::warehouseAddCategory, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::addTransaction(Json data)
{
    return post(&AppLink::warehouseAddTransaction, std::move(data));
}

QCoro::Task<RequestResult> OnlineWarehouseData::deleteTransaction(QString transactionId)
{
    return post(&AppLink::warehouseDeleteTransaction, formOf({{"transaction_id", transactionId}}));
}
