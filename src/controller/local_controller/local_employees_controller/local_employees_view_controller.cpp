/*
 * Holds the employee register on screen: it reads the employees from the payroll backend, narrows
 * them for the table, counts them for the statistics, and starts deletion, printing and the move
 * to the add and edit forms. A read fills employees, then the statistics are worked out from that
 * full list and _applyFilters rebuilds filteredEmployees, which the report also takes. The filter
 * setters store their choice and rebuild from employees again, so no filter needs a new read.
 * Reads and deletions are coroutines that may outlive the screen, so they check that the
 * controller still exists before touching it after a wait.
 */
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"

#include "core/class/unknown_writes.h"
#include "platform/catalogue_window.h"
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/payroll_backend.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {

// The needle must already be lower case, as only the value is lowered here. A missing value never
// matches, while an empty needle matches every value that is present.
bool contains(const OptText &value, const QString &needle)
{
    return value && value->toLower().contains(needle);
}

} // namespace

LocalEmployeesViewControllerImp::LocalEmployeesViewControllerImp(std::shared_ptr<PayrollBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalPayrollBackend>())
{
}

LocalEmployeesViewControllerImp::~LocalEmployeesViewControllerImp() = default;

void LocalEmployeesViewControllerImp::onInit()
{
    // Created before the backend is asked, because whenReady may lead to getData, whose filtering
    // reads this field.
    searchController = new TextController(this);
    m_backend->whenReady([this] { getData(); });
}

bool LocalEmployeesViewControllerImp::showsBranchColumn() const
{
    return m_backend->showsBranchColumn();
}

QString LocalEmployeesViewControllerImp::branchNameOf(const EmployeeModel &employee) const
{
    return m_backend->branchNameOf(employee);
}

BranchesMixinBase *LocalEmployeesViewControllerImp::branchFilterSource() const
{
    return m_backend->branchState();
}

std::optional<QString> LocalEmployeesViewControllerImp::branchFilterValue() const
{
    // Without branches there is no filter value to show, although branchFilter itself still holds
    // "all".
    if (!m_backend->branchState())
        return std::nullopt;
    return branchFilter;
}

void LocalEmployeesViewControllerImp::applyBranchFilter(const QString &branch)
{
    // An empty choice is stored as "all", so branchFilter is never left empty by this method.
    branchFilter = branch.isEmpty() ? QStringLiteral("all") : branch;
    _applyFilters();
}

bool LocalEmployeesViewControllerImp::photosAreStationFiles() const
{
    return m_backend->photosAreStationFiles();
}

QCoro::Task<> LocalEmployeesViewControllerImp::getData()
{
    statusRequest = StatusRequest::loading;
    update();
    auto reading = m_backend->employees();
    // The screen can be closed during the wait. The guarded pointer turns null then, and the
    // coroutine ends before it uses any member.
    QPointer<LocalEmployeesViewControllerImp> self(this);
    const PayrollAnswer answer = co_await reading;
    if (!self)
        co_return;
    // A failure puts its own status on screen and leaves both lists alone. An answer that merely
    // is not ok ends further down with the success status, the old rows and a console line.
    if (answer.failure) {
        statusRequest = *answer.failure;
        update();
        co_return;
    }
    statusRequest = StatusRequest::success;
    if (answer.ok()) {
        // Rows are gathered in a separate list first, so one bad record discards the whole read
        // and the employees shown before stay, instead of a half-filled register.
        std::vector<EmployeeModel> loaded;
        try {
            for (const Json &row : answer.reply.value("data", Json::array())) {
                if (!row.is_object())
                    throw std::runtime_error("an employee is not a record");
                loaded.push_back(EmployeeModel::fromJson(row));
            }
            // The user sees here whether an employee of unknown outcome was stored.
            m_heldRead.read(loaded, [](const EmployeeModel &row) {
                return QStringList{row.nameAr.value_or(QString()), row.nameEn.value_or(QString())};
            });
            // The move empties loaded, so it has to come after the held read above, and before the
            // statistics and filters, which work on employees.
            employees = std::move(loaded);
            _calculateStatistics();
            // The filters on screen keep their meaning over a reload.
            _applyFilters();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
    } else {
        console::line(QStringLiteral("❌ ") + answer.message());
    }
    update();
}

void LocalEmployeesViewControllerImp::_calculateStatistics()
{
    // Counts the whole register, whatever the filters show. An employee with another status or
    // none is in none of the three counts. Only salaries above 0 enter the average: 3000, 0 and
    // 5000 give a total of 8000 over 2 paid employees, so 4000.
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
    // With no search text the other filters still apply, so the list is rebuilt by them and not
    // simply set to all employees.
    if (text.isEmpty()) {
        _applyFilters();
        return;
    }
    const QString q = text.toLower();
    filteredEmployees.clear();
    for (const EmployeeModel &e : employees) {
        const bool hit = contains(e.nameAr, q) || contains(e.nameEn, q) || contains(e.employeeCode, q)
                         || contains(e.departmentName, q) || contains(e.positionName, q);
        // Every condition must hold at once. An unset department or status lets all through, while
        // a chosen one drops employees whose own value is missing.
        if (hit && m_backend->keeps(e, branchFilter) && (!selectedDepartment || e.departmentName == selectedDepartment)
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
    // Before onInit there is no search field, and the query then counts as empty.
    const QString q = searchController ? searchController->text().toLower() : QString();
    filteredEmployees.clear();
    for (const EmployeeModel &e : employees) {
        if (!m_backend->keeps(e, branchFilter))
            continue;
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
        // Clearing the field would otherwise signal its listeners in mid-change; with signals
        // blocked, the list is rebuilt once, below, after all three are reset.
        const QSignalBlocker quiet(searchController);
        searchController->clear();
    }
    _applyFilters();
}

// The id is taken by value because the coroutine keeps its own copy across the wait, where a
// reference could dangle.
QCoro::Task<> LocalEmployeesViewControllerImp::deleteEmployee(QString id)
{
    statusRequest = StatusRequest::loading;
    update();
    auto deleting = m_backend->deleteEmployee(id);
    QPointer<LocalEmployeesViewControllerImp> self(this);
    const WriteResult answer = co_await deleting;
    if (!self)
        co_return;
    statusRequest = StatusRequest::success;
    if (answer.done()) {
        CustomDefaultDialogs::success(trKey("24"), trKey("722"));
        // Started without being awaited: it sets the loading status at once and reads on by itself
        // while this method finishes.
        getData();
    } else {
        // The owner is told why the employee stays (an employee with payroll is kept), and
        // the list stays usable.
        tellPayrollNotDone(answer, "716");
    }
    update();
}

QCoro::Task<> LocalEmployeesViewControllerImp::printEmployeesReport()
{
    // A further request does nothing while the flag is set; print receives the address of this
    // same flag.
    if (isPrinting)
        co_return;
    employee_reports::EmployeesReportInput input;
    // The report works on a copy of the rows shown at this moment, so filtering or reloading while
    // it is prepared does not change it.
    input.employees = filteredEmployees;
    input.department = selectedDepartment;
    input.branchText = m_backend->branchTitle(branchFilter);
    if (selectedStatus)
        input.statusText = getEmployeeStatusText(selectedStatus);
    auto printing = employee_reports::print(
        this, &isPrinting,
        [input](const employee_reports::Company &company, const QString &date, const QImage &currency) {
            // The closures hold the input by value and share ownership of the backend, so neither
            // depends on this controller's members staying alive.
            return employee_reports::employeesReport(input, company, date, currency);
        },
        QStringLiteral("1317"), [backend = m_backend] { return backend->company(); });
    co_await printing;
}

void LocalEmployeesViewControllerImp::goToAdd()
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("EmployeesAdd"));
}

void LocalEmployeesViewControllerImp::goToEdit(const EmployeeModel &employee)
{
    // The whole record travels as the route argument, which needs the EmployeeModel metatype
    // declared in the header.
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("EmployeesEdit"),
                           QVariantMap{{QStringLiteral("employeeModel"), QVariant::fromValue(employee)}});
}

double LocalEmployeesViewControllerImp::calculateTotalAllowances(const EmployeeModel &employee)
{
    return employee_reports::fixedAllowances(employee, true);
}
