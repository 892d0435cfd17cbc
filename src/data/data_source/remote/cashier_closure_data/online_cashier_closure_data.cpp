/*
 * Posts the caller's map unchanged to the cashier summary and closure history endpoints, returning
 * the request's task for the caller to await.
 */
#include "data/data_source/remote/cashier_closure_data/online_cashier_closure_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineCashierClosureData::getCashierSummaryByUser(Json data)
{
    return post(&AppLink::getCashierSummaryByUser, std::move(data));
}

QCoro::Task<RequestResult> OnlineCashierClosureData::getClosuresHistory(Json data)
{
    return post(&AppLink::getClosuresHistory, std::move(data));
}
