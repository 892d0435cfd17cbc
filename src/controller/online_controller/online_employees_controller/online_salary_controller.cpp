#include "controller/online_controller/online_employees_controller/online_salary_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/clock.h"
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

bool OnlineSalaryControllerImp::mayStartRun(int month, int year)
{
    const QDate today = Clock::current().now().date();
    if (year < today.year() || (year == today.year() && month <= today.month()))
        return true;
    CustomDefaultDialogs::error(trKey("105"), translateDatabase(QStringLiteral("لا يمكن تنزيل رواتب شهر لم يبدأ بعد"),
                                                                 QStringLiteral("The salaries of a month that has not begun cannot be downloaded")));
    return false;
}
