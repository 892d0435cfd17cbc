/*
 * Posts to the employeeView endpoint without fields and passes the result on unchanged.
 */
#include "data/data_source/remote/online_employee_data/online_employee_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineEmployeeData::getData()
{
    return post(&AppLink::employeeView);
}

