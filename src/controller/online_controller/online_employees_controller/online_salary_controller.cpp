/*
 * Hands the shared salary screen a backend that talks to the server, built without any branch
 * state.
 */
#include "controller/online_controller/online_employees_controller/online_salary_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

OnlineSalaryControllerImp::OnlineSalaryControllerImp(Crud *crud)
    : LocalSalaryControllerImp(std::shared_ptr<PayrollBackend>(std::make_shared<OnlinePayrollBackend>(crud)))
{
}
