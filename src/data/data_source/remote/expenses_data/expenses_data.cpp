/*
 * Sends the expense requests of Online mode. Adding and editing leave it to submitOrUpload to send
 * a plain form or an upload, depending on the picture path; deleting has no picture and uses
 * submit.
 */
#include "data/data_source/remote/expenses_data/expenses_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineExpensesData::getData(Json data)
{
    return post(&AppLink::expensesView, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineExpensesData::submitAdd(Json data, QString imagePath)
{
    return submitOrUpload(&AppLink::expensesAdd, std::move(data), std::move(imagePath));
}

QCoro::Task<RequestOutcome> OnlineExpensesData::submitEdit(Json data, QString imagePath)
{
    return submitOrUpload(&AppLink::expensesEdit, std::move(data), std::move(imagePath));
}

QCoro::Task<RequestOutcome> OnlineExpensesData::submitDelete(Json data)
{
    return submit(&AppLink::expensesDelete, std::move(data));
}
