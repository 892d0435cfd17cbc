#pragma once

#include "data/data_source/remote/remote_data_source.h"

// The employees and payroll of Online mode. Apart from getData every operation posts the
// caller's map; the salary, deduction and payment endpoints read its "action".
class OnlineEmployeeData : public RemoteDataSource {
public:
    explicit OnlineEmployeeData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getData();
    // With the employee's image an upload, without one a form POST, to the same address.
    QCoro::Task<RequestResult> addData(Json data, QString imagePath = {});
    QCoro::Task<RequestResult> editData(Json data, QString imagePath = {});
    QCoro::Task<RequestResult> deleteData(Json data);

    QCoro::Task<RequestResult> getSalariesList(Json data);
    QCoro::Task<RequestResult> getDeductionTypes(Json data);
    // Adds ("add_employee_deduction") or changes ("update_employee_deduction") a deduction.
    QCoro::Task<RequestResult> addEmployeeDeduction(Json data);
    QCoro::Task<RequestResult> deleteEmployeeDeduction(Json data);
    QCoro::Task<RequestResult> checkDownloadPermission(Json data);
    QCoro::Task<RequestResult> downloadSalaries(Json data);
    QCoro::Task<RequestResult> paySalary(Json data);
};
