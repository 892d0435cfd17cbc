#include "controller/online_controller/online_employees_controller/online_employees_add_controller.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

OnlineEmployeesAddControllerImp::OnlineEmployeesAddControllerImp(Crud *crud)
    : LocalEmployeesAddControllerImp(std::make_shared<OnlinePayrollBackend>(crud))
{
}

void OnlineEmployeesAddControllerImp::onInit()
{
    checkBranchAvailability();
    LocalEmployeesAddControllerImp::onInit();
}

void OnlineEmployeesAddControllerImp::checkBranchAvailability()
{
    if (BranchManager::hasSelectedBranch())
        return;
    CustomDefaultDialogs::warning(trKey("483"), trKey("1352"));
}

QCoro::Task<> OnlineEmployeesAddControllerImp::addEmployee()
{
    // A new employee belongs to the station's branch; there is none to invent.
    const std::optional<QString> branch = BranchManager::getSelectedBranchId();
    if (!branch || branch->isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return;
    }
    if (!readyToSave())
        co_return;
    Json fields = {{"branch_id", branch->toStdString()}};
    const Json map = employeeMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        fields[it.key()] = it.value();
    auto saving = save(true, std::move(fields), "720");
    co_await saving;
}

LocalEmployeesViewControllerImp *OnlineEmployeesAddControllerImp::registeredList() const
{
    return Registry::instance().find<OnlineEmployeesViewControllerImp>();
}
