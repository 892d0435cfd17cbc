#pragma once

#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "data/model/employee_salary_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BranchesMixinBase;
class LocalEmployeesViewControllerImp;
class MailService;
class QObject;

// One read of the payroll store: the reply map, or the request's own failure.
struct PayrollAnswer {
    Json reply = Json::object();
    std::optional<StatusRequest> failure;  // the request failed: no reply

    bool ok() const { return !failure && reply.is_object() && reply.value("status", "") == "success"; }
    std::string status() const { return reply.is_object() ? reply.value("status", "") : std::string(); }
    // The reply's "message" when it is text, else the text of the key (empty without one).
    QString message(const char *fallbackKey = nullptr) const;
    // What a failed read tells the user: the reply's message, or the failure's own text.
    QString failureText(const char *fallbackKey) const;

    static PayrollAnswer of(Json reply) { return {std::move(reply), std::nullopt}; }
};

namespace payroll_refusals {
// A refusal of the payroll store in the screen's language; any other text as it is.
QString shown(const QString &text);
QStringList textKeys();
} // namespace payroll_refusals

// What a write that was not done tells the user: the refusal's reason (the text of
// `fallbackKey` when it gave none), the outcome-unknown warning, or the failure's own text.
QString payrollFailureText(const WriteResult &written, const char *fallbackKey);
// The same told as every screen tells a write that was not done: an unknown outcome as a
// warning, any other as an error in these words.
void tellPayrollNotDone(const WriteResult &written, const char *fallbackKey);

// The fields a save sends, or what the user is told when it may not be sent.
struct EmployeeFields {
    std::optional<Json> fields;
    QString refusal;
};

// The figures of the salaries a filter keeps: how many, their net, paid and remaining
// amounts, and how many are neither paid nor partly paid.
struct SalaryFigures {
    qint64 count = 0;
    double net = 0;
    double paid = 0;
    double remaining = 0;
    qint64 pending = 0;
};

// A page of the salaries list, or why there is none.
struct SalaryPage {
    bool done = false;
    QString message;                       // why not, for the user
    std::vector<EmployeeSalaryModel> rows;
    SalaryFigures figures;                 // when asked for: those of every row the filter keeps
};

// Where the employee register and the payroll live: the station's database (Local) or
// the business server (Online). The screens, dialogs and reports are one for both; only
// this differs. The rules (salary run, deductions, payments) are the store's own.
class PayrollBackend {
public:
    virtual ~PayrollBackend() = default;

    // "/local" or "/online": the prefix of the payroll screens' routes.
    virtual QString routePrefix() const = 0;

    // The reads answer the store's reply; the writes what became of them, the reply in it.
    virtual QCoro::Task<PayrollAnswer> employees() = 0;
    virtual QCoro::Task<WriteResult> deleteEmployee(QString id) = 0;
    // `fields`: the form's fields in posting order ("allowances" as JSON text);
    // `allowances` the same list as JSON; `photo` a picture picked in this visit. A new
    // employee whose code is taken may be given another code: the answer's
    // "employee_code" then says which.
    virtual QCoro::Task<WriteResult> saveEmployee(bool add, Json fields, Json allowances,
                                                  std::optional<QString> photo) = 0;

    virtual QCoro::Task<PayrollAnswer> salaries() = 0;
    // Whether the store narrows and pages the salaries itself (salaryPage() below);
    // otherwise the list holds what salaries() answers and narrows it in memory.
    virtual bool pagesInStore() const { return false; }
    // `limit` salaries the filter keeps from `offset` (a limit below 1: all), with the
    // figures of all it keeps when asked.
    virtual QCoro::Task<SalaryPage> salaryPage(SalaryFilter filter, int limit, int offset, bool withFigures);
    virtual QCoro::Task<PayrollAnswer> deductionTypes() = 0;
    // Whether a salary run may start now; nothing when it cannot be told.
    virtual QCoro::Task<std::optional<bool>> mayRun(int month, int year) = 0;
    // The count of salaries written is in "downloaded_count" or "processed_count".
    virtual QCoro::Task<WriteResult> runSalaries(int month, int year, bool sendEmails) = 0;
    virtual QCoro::Task<WriteResult> pay(Json request) = 0;
    virtual QCoro::Task<PayrollAnswer> deductions() = 0;
    // add_employee_deduction, update_employee_deduction or delete_employee_deduction by
    // the request's "action".
    virtual QCoro::Task<WriteResult> changeDeduction(Json request) = 0;

    // The company header of the reports; nothing ends the print quietly.
    virtual QCoro::Task<std::optional<employee_reports::Company>> company() = 0;

    // --- the register's branches
    // The branch state behind the register's branch filter (the server's branches); none
    // where the register has no branches.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // Runs `then` once the register may be asked for.
    virtual void whenReady(std::function<void()> then) { then(); }
    // Whether the register shows the employee under the branch filter ("all": every branch).
    virtual bool keeps(const EmployeeModel &, const QString &branchFilter) const { return true; }
    // The branch the register is narrowed to, for the report's title; nothing for every branch.
    virtual std::optional<QString> branchTitle(const QString &branchFilter) const { return std::nullopt; }
    // Whether the table has a branch column, and the name it shows for an employee.
    virtual bool showsBranchColumn() const { return false; }
    virtual QString branchNameOf(const EmployeeModel &) const { return {}; }
    // An employee's photo is the path of a file on this station, which the screens read
    // themselves; otherwise it is fetched from the server's pictures.
    virtual bool photosAreStationFiles() const { return true; }
    // The register open in this mode, when there is one.
    virtual LocalEmployeesViewControllerImp *registeredList() const = 0;

    // --- the forms
    // The number of the field that has the keyboard when an employee form opens.
    virtual int openingField() const { return 1; }
    // The add form opens: a station without its branch is warned.
    virtual void addOpening() {}
    // The edit form is open, with the employee it changes when it has one.
    virtual void editOpened(const std::optional<EmployeeModel> &) {}
    // Why a new employee may not be sent now; empty when he may.
    virtual QString addRefusal() const { return {}; }
    // The fields sent for a new employee, from the form's fields.
    virtual Json addFields(const Json &map) const { return map; }
    // The fields sent for a change of `loaded`, from the form's fields.
    virtual EmployeeFields editFields(const std::optional<EmployeeModel> &loaded, const std::optional<QString> &id,
                                      const Json &map) const = 0;
    // A change the form holds besides its fields (the branch an administrator chose).
    virtual bool movedElsewhere(const EmployeeModel &) const { return false; }

    // --- the payroll
    // The salary screen opens (its controller `screen`): a station without its branch is
    // warned.
    virtual void salariesOpening(QObject *) {}
    // Adds what the store takes with a payment; the refusal when it may not be posted.
    virtual QString completePayment(Json &) const { return {}; }
    // Why a run of the month may not be asked for at all; empty when it may.
    virtual QString runRefusal(int, int) const { return {}; }
};

// The payroll in the station's database, read and written off the interface thread.
class LocalPayrollBackend : public PayrollBackend {
public:
    explicit LocalPayrollBackend(std::shared_ptr<MailService> mail = {}) : m_mail(std::move(mail)) {}

    QString routePrefix() const override { return QStringLiteral("/local"); }
    QCoro::Task<PayrollAnswer> employees() override;
    QCoro::Task<WriteResult> deleteEmployee(QString id) override;
    QCoro::Task<WriteResult> saveEmployee(bool add, Json fields, Json allowances, std::optional<QString> photo) override;
    QCoro::Task<PayrollAnswer> salaries() override;
    bool pagesInStore() const override { return true; }
    QCoro::Task<SalaryPage> salaryPage(SalaryFilter filter, int limit, int offset, bool withFigures) override;
    QCoro::Task<PayrollAnswer> deductionTypes() override;
    QCoro::Task<std::optional<bool>> mayRun(int month, int year) override;
    QCoro::Task<WriteResult> runSalaries(int month, int year, bool sendEmails) override;
    QCoro::Task<WriteResult> pay(Json request) override;
    QCoro::Task<PayrollAnswer> deductions() override;
    QCoro::Task<WriteResult> changeDeduction(Json request) override;
    QCoro::Task<std::optional<employee_reports::Company>> company() override;
    LocalEmployeesViewControllerImp *registeredList() const override;
    // The employee's id first (a number when it reads as one), then the form's fields.
    EmployeeFields editFields(const std::optional<EmployeeModel> &loaded, const std::optional<QString> &id,
                              const Json &map) const override;

private:
    std::shared_ptr<MailService> m_mail;
};
