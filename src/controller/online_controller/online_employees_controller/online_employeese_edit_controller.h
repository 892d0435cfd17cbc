#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// "/onlineEmployeesEdit": the shared edit form over the server, with the branch state of
// the branch card an administrator moves the employee with.
class OnlineEmployeesEditControllerImp : public LocalEmployeesEditControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineEmployeesEditControllerImp(std::optional<EmployeeModel> argument = std::nullopt, Crud *crud = nullptr);
};
