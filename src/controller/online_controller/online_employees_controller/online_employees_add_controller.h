#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"

class Crud;

// The add form on the server: the Local form's fields and checks; the employee goes to
// the station's branch, which must be set, and may carry a photo (an upload).
class OnlineEmployeesAddControllerImp : public LocalEmployeesAddControllerImp {
    Q_OBJECT
public:
    explicit OnlineEmployeesAddControllerImp(Crud *crud = nullptr);

    void onInit() override;
    QCoro::Task<> addEmployee() override;

    // A station without its default branch: the warning, and the way home.
    void checkBranchAvailability();

protected:
    LocalEmployeesViewControllerImp *registeredList() const override;
};
