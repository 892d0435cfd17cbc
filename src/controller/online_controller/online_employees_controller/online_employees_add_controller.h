#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"

class Crud;

// "/onlineEmployeesAdd": the shared add form over the server.
class OnlineEmployeesAddControllerImp : public LocalEmployeesAddControllerImp {
    Q_OBJECT
public:
    explicit OnlineEmployeesAddControllerImp(Crud *crud = nullptr);
};
