#pragma once

#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"

class Crud;

// "/onlineCashierClosure": the shared closing over the server, at the station's branch.
class OnlineCashierClosureControllerImp : public LocalCashierClosureControllerImp {
    Q_OBJECT
public:
    explicit OnlineCashierClosureControllerImp(Crud *crud = nullptr);
};
