#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace {

bool contains(const OptText &value, const QString &needle)
{
    return value && value->toLower().contains(needle);
}

} // namespace

LocalEmployeesViewControllerImp::LocalEmployeesViewControllerImp() = default;

void LocalEmployeesViewControllerImp::onInit()
{
    searchController = new TextController(this);
    getData();
}

QCoro::Task<> LocalEmployeesViewControllerImp::getData()
{
    statusRequest = StatusRequest::loading;
    update();
    auto reading = SqliteService::run([] { return LocalEmployeeData().getData(); });
    QPointer<LocalEmployeesViewControllerImp> self(this);
    const Json answer = co_await reading;
    if (!self)
        co_return;
    statusRequest = StatusRequest::success;
    if (answer.value("status", "") == "success") {
        std::vector<EmployeeModel> loaded;
        try {
            for (const Json &row : answer["data"])
                loaded.push_back(EmployeeModel::fromJson(row));
            employees = std::move(loaded);
            filteredEmployees = employees;
            _calculateStatistics();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
    } else {
        console::line(QStringLiteral("❌ ") + QString::fromStdString(answer.value("message", "")));
    }
    update();
}

void LocalEmployeesViewControllerImp::_calculateStatistics()
{
    activeCount = inactiveCount = terminatedCount = 0;
    totalSalaries = 0;
    int paid = 0;
    for (const EmployeeModel &e : employees) {
        const QString status = e.employeeStatus.value_or(QString());
        activeCount += status == QLatin1String("active");
        inactiveCount += status == QLatin1String("inactive");
        terminatedCount += status == QLatin1String("terminated");
        const double basic = employee_reports::amountOf(e.basicSalary);
        if (basic > 0) {
            totalSalaries += basic;
            ++paid;
        }
    }
    averageSalary = paid > 0 ? totalSalaries / paid : 0;
}

QStringList LocalEmployeesViewControllerImp::getUniqueDepartments() const
{
    QStringList names;
    for (const EmployeeModel &e : employees) {
        const QString name = e.departmentName.value_or(QString());
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString LocalEmployeesViewControllerImp::getEmployeeStatusText(const std::optional<QString> &status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("active"))
        return trKey("723");
    if (s == QLatin1String("inactive"))
        return trKey("724");
    if (s == QLatin1String("terminated"))
        return trKey("725");
    return trKey("726");
}

void LocalEmployeesViewControllerImp::searchEmployees(const QString &text)
{
    if (text.isEmpty()) {
        _applyFilters();
        return;
    }
    const QString q = text.toLower();
    filteredEmployees.clear();
    for (const EmployeeModel &e : employees) {
        const bool hit = contains(e.nameAr, q) || contains(e.nameEn, q) || contains(e.employeeCode, q)
                         || contains(e.departmentName, q) || contains(e.positionName, q);
        if (hit && (!selectedDepartment || e.departmentName == selectedDepartment)
            && (!selectedStatus || e.employeeStatus == selectedStatus))
            filteredEmployees.push_back(e);
    }
    update();
}

void LocalEmployeesViewControllerImp::filterByDepartment(const std::optional<QString> &department)
{
    selectedDepartment = department;
    _applyFilters();
}

void LocalEmployeesViewControllerImp::filterByStatus(const std::optional<QString> &status)
{
    selectedStatus = status;
    _applyFilters();
}

void LocalEmployeesViewControllerImp::_applyFilters()
{
    const QString q = searchController ? searchController->text().toLower() : QString();
    filteredEmployees.clear();
    for (const EmployeeModel &e : employees) {
        if (selectedDepartment && e.departmentName != selectedDepartment)
            continue;
        if (selectedStatus && e.employeeStatus != selectedStatus)
            continue;
        if (!q.isEmpty() && !contains(e.nameAr, q) && !contains(e.nameEn, q) && !contains(e.employeeCode, q))
            continue;
        filteredEmployees.push_back(e);
    }
    update();
}

void LocalEmployeesViewControllerImp::clearFilters()
{
    selectedDepartment.reset();
    selectedStatus.reset();
    if (searchController) {
        const QSignalBlocker quiet(searchController);
        searchController->clear();
    }
    filteredEmployees = employees;
    update();
}

QCoro::Task<> LocalEmployeesViewControllerImp::deleteEmployee(QString id)
{
    statusRequest = StatusRequest::loading;
    update();
    auto deleting = SqliteService::run([id] { return LocalEmployeeData().deleteEmployee(id); });
    QPointer<LocalEmployeesViewControllerImp> self(this);
    const Json answer = co_await deleting;
    if (!self)
        co_return;
    statusRequest = StatusRequest::success;
    if (answer.value("status", "") == "success") {
        CustomDefaultDialogs::success(trKey("24"), trKey("722"));
        getData();
    } else {
        // The owner is told why the employee stays (an employee with payroll is kept).
        CustomDefaultDialogs::error(trKey("105"), QString::fromStdString(answer.value("message", "")));
    }
    update();
}

QCoro::Task<> LocalEmployeesViewControllerImp::printEmployeesReport()
{
    if (isPrinting)
        co_return;
    employee_reports::EmployeesReportInput input;
    input.employees = filteredEmployees;
    input.department = selectedDepartment;
    if (selectedStatus)
        input.statusText = getEmployeeStatusText(selectedStatus);
    auto printing = employee_reports::print(
        this, &isPrinting,
        [input](const employee_reports::Company &company, const QString &date, const QImage &currency) {
            return employee_reports::employeesReport(input, company, date, currency);
        },
        QStringLiteral("1317"));
    co_await printing;
}

void LocalEmployeesViewControllerImp::goToAdd()
{
    catalogue_window::push(QStringLiteral("/localEmployeesAdd"));
}

void LocalEmployeesViewControllerImp::goToEdit(const EmployeeModel &employee)
{
    catalogue_window::push(QStringLiteral("/localEmployeesEdit"),
                           QVariantMap{{QStringLiteral("employeeModel"), QVariant::fromValue(employee)}});
}

double LocalEmployeesViewControllerImp::calculateTotalAllowances(const EmployeeModel &employee)
{
    return employee_reports::fixedAllowances(employee, true);
}
