/*
 * Gives the shared closing controller a backend that works over the server; all other behaviour
 * comes from the base class.
 */
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"

#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"

OnlineCashierClosureControllerImp::OnlineCashierClosureControllerImp(Crud *crud)
    : LocalCashierClosureControllerImp(std::make_unique<OnlineCashierClosureBackend>(crud))
{
}
