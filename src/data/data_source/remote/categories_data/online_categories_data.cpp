#include "data/data_source/remote/categories_data/online_categories_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineCategoriesData::getData(Json data)
{
    return post(&AppLink::categoriesView, std::move(data));
}

QCoro::Task<RequestResult> OnlineCategoriesData::addData(Json data)
{
    return post(&AppLink::categoriesAdd, std::move(data));
}

QCoro::Task<RequestResult> OnlineCategoriesData::editData(Json data)
{
    return post(&AppLink::categoriesEdit, std::move(data));
}

QCoro::Task<RequestResult> OnlineCategoriesData::deleteData(Json data)
{
    return post(&AppLink::categoriesDelete, std::move(data));
}

QCoro::Task<RequestResult> OnlineCategoriesData::updatePrinterSettings(Json data)
{
    return post(&AppLink::categoriesUpdatePrinter, std::move(data));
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

QCoro::Task<RequestOutcome> OnlineCategoriesData::submitPrinterSettings(Json data)
{
    return submit(&AppLink::categoriesUpdatePrinter, std::move(data));
}
