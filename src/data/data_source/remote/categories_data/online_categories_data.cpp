/*
 * Sends the category requests of Online mode, moving the caller's map on as it is. Reading uses
 * post and gives just a result, while the writes use submit and give an outcome.
 */
#include "data/data_source/remote/categories_data/online_categories_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineCategoriesData::getData(Json data)
{
    return post(&AppLink::categoriesView, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineCategoriesData::submitAdd(Json data)
{
    return submit(&AppLink::categoriesAdd, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineCategoriesData::submitEdit(Json data)
{
    return submit(&AppLink::categoriesEdit, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineCategoriesData::submitDelete(Json data)
{
    return submit(&AppLink::categoriesDelete, std::move(data));
}

// Printer settings have an endpoint of their own, separate from the one submitEdit uses.
QCoro::Task<RequestOutcome> OnlineCategoriesData::submitPrinterSettings(Json data)
{
    return submit(&AppLink::categoriesUpdatePrinter, std::move(data));
}
