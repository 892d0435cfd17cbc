/*
 * Sends the customer requests of Online mode. Reads and writes alike go through post, so a caller
 * gets a RequestResult and not the fuller RequestOutcome that submit gives in other data sources.
 */
#include "data/data_source/remote/customers_data/online_customers_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineCustomersData::getData(Json data)
{
    return post(&AppLink::customersView, std::move(data));
}

QCoro::Task<RequestResult> OnlineCustomersData::addData(Json data)
{
    return post(&AppLink::customersAdd, std::move(data));
}

QCoro::Task<RequestResult> OnlineCustomersData::editData(Json data)
{
    return post(&AppLink::customersEdit, std::move(data));
}

QCoro::Task<RequestResult> OnlineCustomersData::deleteData(Json data)
{
    return post(&AppLink::customersDelete, std::move(data));
}

QCoro::Task<RequestResult> OnlineCustomersData::getUnpaidInvoices(QString customerId)
{
    // The form is built here from the bare id: customer "12" is posted as {"customer_id": "12"}.
    return post(&AppLink::getUnpaidISalesInvoices, formOf({{"customer_id", customerId}}));
}

QCoro::Task<RequestResult> OnlineCustomersData::sendPayment(Json data)
{
    return post(&AppLink::addSalesPayment, std::move(data));
}
