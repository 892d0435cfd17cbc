#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// "/onlineEmployeesView": the shared register over the server, with the branch state its
// branch filter and column read.
class OnlineEmployeesViewControllerImp : public LocalEmployeesViewControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineEmployeesViewControllerImp(Crud *crud = nullptr);
};
