/*
 * Gives the shared employee register a payroll backend that reads this controller's own branch
 * state.
 */
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

OnlineEmployeesViewControllerImp::OnlineEmployeesViewControllerImp(Crud *crud)
    : BranchesMixinBase(static_cast<Controller &>(*this))
{
    // Set in the body, once the branch base passed as this is built.
    setBackend(std::make_shared<OnlinePayrollBackend>(crud, this));
}
