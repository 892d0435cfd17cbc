#include "controller/online_controller/online_employees_controller/online_salary_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "core/class/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

OnlineSalaryControllerImp::OnlineSalaryControllerImp(Crud *crud)
    : LocalSalaryControllerImp(std::shared_ptr<PayrollBackend>(std::make_shared<OnlinePayrollBackend>(crud)))
{
}

bool OnlineSalaryControllerImp::completePayment(Json &request)
{
    // Paid at this station's branch; without one nothing is posted.
    const std::optional<QString> branch = BranchManager::getSelectedBranchId();
    if (!branch || branch->isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        return false;
    }
    request["branch_id"] = branch->toStdString();
    return true;
}
