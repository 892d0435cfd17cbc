/*
 * Sends the supplier requests of Online mode through the inherited post. The methods here are not
 * coroutines: they hand over an AppLink address and a form, then return the task that post gives
 * them.
 */
#include "data/data_source/remote/supplier_data/online_supplier_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineSupplierData::getData(Json data)
{
    return post(&AppLink::supplierView, std::move(data));
}

QCoro::Task<RequestResult> OnlineSupplierData::addData(Json data)
{
    return post(&AppLink::supplierAdd, std::move(data));
}

QCoro::Task<RequestResult> OnlineSupplierData::editData(Json data)
{
    return post(&AppLink::supplierEdit, std::move(data));
}

QCoro::Task<RequestResult> OnlineSupplierData::deleteData(Json data)
{
    return post(&AppLink::supplierDelete, std::move(data));
}

QCoro::Task<RequestResult> OnlineSupplierData::getUnpaidInvoices(QString supplierId)
{
    // The one form built here; the other methods forward the caller's form unchanged.
    return post(&AppLink::getUnpaidIPurchasesInvoices, formOf({{"supplier_id", supplierId}}));
}

QCoro::Task<RequestResult> OnlineSupplierData::sendPayment(Json data)
{
    return post(&AppLink::addPurchasesPayment, std::move(data));
}
