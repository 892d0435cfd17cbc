#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"

#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

#include <QPointer>

OnlineEmployeesViewControllerImp::OnlineEmployeesViewControllerImp(Crud *crud)
    : LocalEmployeesViewControllerImp(std::make_shared<OnlinePayrollBackend>(crud)), BranchesMixinBase(static_cast<Controller &>(*this))
{
}

void OnlineEmployeesViewControllerImp::onInit()
{
    searchController = new TextController(this);
    afterBranches([this] { getData(); });
}

void OnlineEmployeesViewControllerImp::applyBranchFilter(const QString &branch)
{
    branchFilter = branch.isEmpty() ? QStringLiteral("all") : branch;
    _applyFilters();
}

bool OnlineEmployeesViewControllerImp::keeps(const EmployeeModel &employee) const
{
    const QString branch = employee.branchId.value_or(QString());
    if (canViewAllBranches())
        return branchFilter == QLatin1String("all") || branch == branchFilter;
    // Anyone else sees the own branch only, and nothing while it is not known.
    const branch_scope::ListScope scope = listScope();
    return scope.kind == branch_scope::ListScope::one && branch == scope.branchId;
}

std::optional<QString> OnlineEmployeesViewControllerImp::branchTitle() const
{
    if (!canViewAllBranches() || branchFilter == QLatin1String("all"))
        return std::nullopt;
    return getBranchNameForPDF(branchFilter);
}
