/*
 * Starts the shared add form on a payroll backend given just the Crud, without any branch state.
 */
#include "controller/online_controller/online_employees_controller/online_employees_add_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

OnlineEmployeesAddControllerImp::OnlineEmployeesAddControllerImp(Crud *crud)
    : LocalEmployeesAddControllerImp(std::make_shared<OnlinePayrollBackend>(crud))
{
}
