/*
 * Turns each item operation into one request to its AppLink endpoint through the base class
 * helpers. Reads go through post, while writes go through submit or submitOrUpload and come back
 * as a RequestOutcome. The add-on and unit reads come in two shapes over the same request,
 * differing only in how a failure looks to the caller.
 */
#include "data/data_source/remote/items_data/items_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineItemsData::getData(Json data)
{
    return post(&AppLink::itemsView, std::move(data));
}

// A failed request and a server reply of {"status": "failure"} look the same to the caller here;
// readAddonsForItem keeps them apart.
QCoro::Task<Json> OnlineItemsData::getAddonsForItem(QString itemId)
{
    return replyOrFailure(post(&AppLink::getAddonsForItem, formOf({{"items_id", itemId}})));
}

QCoro::Task<Json> OnlineItemsData::getUnitsForItem(QString itemId)
{
    return replyOrFailure(post(&AppLink::getUnitsForItem, formOf({{"items_id", itemId}})));
}

QCoro::Task<RequestResult> OnlineItemsData::readUnitsForItem(QString itemId)
{
    return post(&AppLink::getUnitsForItem, formOf({{"items_id", itemId}}));
}

QCoro::Task<RequestResult> OnlineItemsData::readAddonsForItem(QString itemId)
{
    return post(&AppLink::getAddonsForItem, formOf({{"items_id", itemId}}));
}

QCoro::Task<RequestOutcome> OnlineItemsData::submitAdd(Json data, QString picturePath)
{
    return submitOrUpload(&AppLink::itemsAdd, std::move(data), std::move(picturePath));
}

QCoro::Task<RequestOutcome> OnlineItemsData::submitEdit(Json data, QString picturePath)
{
    return submitOrUpload(&AppLink::itemsEdit, std::move(data), std::move(picturePath));
}

QCoro::Task<RequestOutcome> OnlineItemsData::submitDelete(Json data)
{
    return submit(&AppLink::itemsDelete, std::move(data));
}
