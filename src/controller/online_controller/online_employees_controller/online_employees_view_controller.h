#pragma once

#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The employee register on the server: the Local list's rows, filters, cards, delete and
// report, with the branch filter of an administrator. The whole register is read at once
// and narrowed on the station: an administrator by the branch chosen ("all" for every
// branch), anyone else to the own branch.
class OnlineEmployeesViewControllerImp : public LocalEmployeesViewControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineEmployeesViewControllerImp(Crud *crud = nullptr);

    // The branches first, then the register.
    void onInit() override;

    QString branchFilter = QStringLiteral("all");
    void applyBranchFilter(const QString &branch) override;
    BranchesMixinBase *branchFilterSource() override { return this; }
    std::optional<QString> branchFilterValue() const override { return branchFilter; }
    bool photosAreStationFiles() const override { return false; }

    bool showsBranchColumn() const override { return canViewAllBranches(); }
    QString branchNameOf(const EmployeeModel &employee) const override { return getBranchNameForPDF(employee.branchId); }

protected:
    bool keeps(const EmployeeModel &employee) const override;
    std::optional<QString> branchTitle() const override;
};
