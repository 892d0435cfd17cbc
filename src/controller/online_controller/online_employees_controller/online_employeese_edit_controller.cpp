/*
 * Gives the shared edit form, opened on the employee passed in, a payroll backend that works with
 * this controller's own branch state.
 */
#include "controller/online_controller/online_employees_controller/online_employeese_edit_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

OnlineEmployeesEditControllerImp::OnlineEmployeesEditControllerImp(std::optional<EmployeeModel> argument, Crud *crud)
    : LocalEmployeesEditControllerImp(std::move(argument)), BranchesMixinBase(static_cast<Controller &>(*this))
{
    setBackend(std::make_shared<OnlinePayrollBackend>(crud, this));
}
