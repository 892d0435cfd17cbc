#pragma once

#include "controller/local_controller/local_employees_controller/local_salary_controller.h"

class Crud;

// "/onlineSalaryManagementView": the shared payroll over the server.
class OnlineSalaryControllerImp : public LocalSalaryControllerImp {
    Q_OBJECT
public:
    explicit OnlineSalaryControllerImp(Crud *crud = nullptr);
};
