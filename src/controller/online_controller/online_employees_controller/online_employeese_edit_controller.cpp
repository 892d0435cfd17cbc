#include "controller/online_controller/online_employees_controller/online_employeese_edit_controller.h"

#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

OnlineEmployeesEditControllerImp::OnlineEmployeesEditControllerImp(std::optional<EmployeeModel> argument, Crud *crud)
    : LocalEmployeesEditControllerImp(std::move(argument), std::make_shared<OnlinePayrollBackend>(crud)),
      BranchesMixinBase(static_cast<Controller &>(*this))
{
}

void OnlineEmployeesEditControllerImp::onInit()
{
    LocalEmployeesEditControllerImp::onInit();
    if (loadedEmployee)
        selectedBranchId = loadedEmployee->branchId;
    ensureBranchesInitialized();
}

bool OnlineEmployeesEditControllerImp::isDataChanged() const
{
    if (LocalEmployeesEditControllerImp::isDataChanged())
        return true;
    return loadedEmployee && canViewAllBranches() && selectedBranchId != loadedEmployee->branchId;
}

std::optional<Json> OnlineEmployeesEditControllerImp::editFields(const Json &map) const
{
    // The record's own branch, unless an administrator chose another on the branch card.
    const std::optional<QString> own = loadedEmployee ? loadedEmployee->branchId : std::nullopt;
    const std::optional<QString> chosen = canViewAllBranches() && selectedBranchId ? selectedBranchId : own;
    const branch_scope::WriteBranch branch = writeBranch(chosen);
    if (!branch.ok()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        return std::nullopt;
    }
    if (canViewAllBranches() && !selectedBranchId) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1355"));
        return std::nullopt;
    }
    Json fields = {{"branch_id", branch.branchId->toStdString()},
                   {"employee_id", employeeId.value_or(QString()).toStdString()}};
    for (auto it = map.begin(); it != map.end(); ++it)
        fields[it.key()] = it.value();
    return fields;
}

LocalEmployeesViewControllerImp *OnlineEmployeesEditControllerImp::registeredList() const
{
    return Registry::instance().find<OnlineEmployeesViewControllerImp>();
}
