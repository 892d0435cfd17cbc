#pragma once

#include "controller/form_controls.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "data/model/employee_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class BranchesMixinBase;
class PayrollBackend;

// The employee register of both modes: every employee as loaded, the ones shown after
// the department and status filters and the search text, the statistics cards, delete
// and the employees report.
class LocalEmployeesViewController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
    virtual QCoro::Task<> deleteEmployee(QString id) = 0;
    virtual QCoro::Task<> printEmployeesReport() = 0;
};

class LocalEmployeesViewControllerImp : public LocalEmployeesViewController {
    Q_OBJECT
public:
    // Without a backend the register is the station's database.
    explicit LocalEmployeesViewControllerImp(std::shared_ptr<PayrollBackend> backend = {});
    ~LocalEmployeesViewControllerImp() override;

    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<EmployeeModel> employees;          // highest id first
    std::vector<EmployeeModel> filteredEmployees;  // what the table shows and the report prints
    TextController *searchController = nullptr;
    std::optional<QString> selectedDepartment;
    std::optional<QString> selectedStatus;
    qint64 activeCount = 0;
    qint64 inactiveCount = 0;
    qint64 terminatedCount = 0;
    double totalSalaries = 0;
    double averageSalary = 0;
    bool isPrinting = false;

    // Reads the register off the interface thread; a failed read keeps what was shown. The
    // filters on screen are applied to what was read.
    QCoro::Task<> getData() override;
    void _calculateStatistics();
    // The stored department names, without duplicates, sorted by character code.
    QStringList getUniqueDepartments() const;
    static QString getEmployeeStatusText(const std::optional<QString> &status);

    void searchEmployees(const QString &text);
    void filterByDepartment(const std::optional<QString> &department);
    void filterByStatus(const std::optional<QString> &status);
    void _applyFilters();
    void clearFilters();

    // Deletes after the confirmation; a refusal is shown with the data source's message.
    QCoro::Task<> deleteEmployee(QString id) override;
    QCoro::Task<> printEmployeesReport() override;

    void goToAdd();
    void goToEdit(const EmployeeModel &employee);

    // The list's allowance total: the active fixed allowances.
    static double calculateTotalAllowances(const EmployeeModel &employee);

    PayrollBackend &backend() const { return *m_backend; }

    // The branch an administrator narrows the register to ("all": every branch).
    QString branchFilter = QStringLiteral("all");
    // Whether the table has a branch column (an administrator on the server's register),
    // and the name it shows for an employee.
    bool showsBranchColumn() const;
    QString branchNameOf(const EmployeeModel &employee) const;
    // The branches an administrator narrows the register to (the server's), the filter
    // shown and its change; none where the register has no branches.
    BranchesMixinBase *branchFilterSource() const;
    std::optional<QString> branchFilterValue() const;
    void applyBranchFilter(const QString &branch);
    // An employee's photo is the path of a file on this station, which the screens read
    // themselves; otherwise it is fetched from the server's pictures.
    bool photosAreStationFiles() const;

protected:
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<PayrollBackend> backend) { m_backend = std::move(backend); }

private:
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kEmployee)}};
    std::shared_ptr<PayrollBackend> m_backend;
};

Q_DECLARE_METATYPE(EmployeeModel)
