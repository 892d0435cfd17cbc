/*
 * Sends the branch requests of Online mode. The list goes through post and yields a plain result;
 * the writes go through submit, whose outcome also says how a request failed.
 */
#include "data/data_source/remote/branches_data/online_branches_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineBranchesData::getData()
{
    return post(&AppLink::branchesView);
}

QCoro::Task<RequestOutcome> OnlineBranchesData::submitAdd(Json data)
{
    return submit(&AppLink::branchesAdd, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineBranchesData::submitEdit(Json data)
{
    return submit(&AppLink::branchesEdit, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineBranchesData::submitDelete(Json data)
{
    return submit(&AppLink::branchesDelete, std::move(data));
}
