#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The edit form on the server: the Local form's fields and checks. The employee keeps his
// own branch; only an administrator moves him, with the branch card.
class OnlineEmployeesEditControllerImp : public LocalEmployeesEditControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineEmployeesEditControllerImp(std::optional<EmployeeModel> argument = std::nullopt, Crud *crud = nullptr);

    void onInit() override;
    // A branch chosen on the card is a change too.
    bool isDataChanged() const override;
    BranchesMixinBase *movableBranches() override { return this; }

protected:
    std::optional<Json> editFields(const Json &map) const override;
    LocalEmployeesViewControllerImp *registeredList() const override;
};
