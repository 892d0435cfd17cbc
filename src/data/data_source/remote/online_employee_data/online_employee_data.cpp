#include "data/data_source/remote/online_employee_data/online_employee_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineEmployeeData::getData()
{
    return post(&AppLink::employeeView);
}

QCoro::Task<RequestResult> OnlineEmployeeData::addData(Json data, QString imagePath)
{
    return postOrUpload(&AppLink::employeeAdd, std::move(data), std::move(imagePath));
}

QCoro::Task<RequestResult> OnlineEmployeeData::editData(Json data, QString imagePath)
{
    return postOrUpload(&AppLink::employeeEdit, std::move(data), std::move(imagePath));
}

QCoro::Task<RequestResult> OnlineEmployeeData::deleteData(Json data)
{
    return post(&AppLink::employeeDelete, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::getSalariesList(Json data)
{
    return post(&AppLink::employeeSalariesView, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::getDeductionTypes(Json data)
{
    return post(&AppLink::deductionsManagement, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::addEmployeeDeduction(Json data)
{
    return post(&AppLink::deductionsManagement, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::deleteEmployeeDeduction(Json data)
{
    return post(&AppLink::deductionsManagement, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::checkDownloadPermission(Json data)
{
    return post(&AppLink::downloadSalaries, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::downloadSalaries(Json data)
{
    return post(&AppLink::downloadSalaries, std::move(data));
}

QCoro::Task<RequestResult> OnlineEmployeeData::paySalary(Json data)
{
    return post(&AppLink::salaryProcessing, std::move(data));
}
