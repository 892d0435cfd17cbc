#pragma once

#include "controller/local_controller/local_employees_controller/payroll_backend.h"

class Crud;

// The payroll on the business server: the register and salary endpoints under
// "/employee/". The server keeps the rules, runs the payroll and sends the e-mails; every
// write is sent once and judged by the server's reply. A new employee and a payment go
// to the station's branch, which must be set.
class OnlinePayrollBackend : public PayrollBackend {
public:
    // Without a request class, the one registered for the process at each call.
    // `branches`: the branch state of a screen that lists or moves employees by branch,
    // alive as long as the backend.
    explicit OnlinePayrollBackend(Crud *crud = nullptr, BranchesMixinBase *branches = nullptr)
        : m_crud(crud), m_branches(branches)
    {
    }

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QCoro::Task<PayrollAnswer> employees() override;
    QCoro::Task<WriteResult> deleteEmployee(QString id) override;
    QCoro::Task<WriteResult> saveEmployee(bool add, Json fields, Json allowances, std::optional<QString> photo) override;
    QCoro::Task<PayrollAnswer> salaries() override;
    QCoro::Task<PayrollAnswer> deductionTypes() override;
    // The server's "can_download"; false when it cannot be had or is not a boolean, nothing
    // when the server refused to say.
    QCoro::Task<std::optional<bool>> mayRun(int month, int year) override;
    QCoro::Task<WriteResult> runSalaries(int month, int year, bool sendEmails) override;
    QCoro::Task<WriteResult> pay(Json request) override;
    // The list tolerates text around the reply's JSON object (a warning printed before it).
    QCoro::Task<PayrollAnswer> deductions() override;
    QCoro::Task<WriteResult> changeDeduction(Json request) override;
    // The server's company record; without one the report has an empty header.
    QCoro::Task<std::optional<employee_reports::Company>> company() override;

    // The whole register is read at once and narrowed on the station: an administrator by
    // the branch chosen, anyone else to the own branch (nothing while it is not known).
    BranchesMixinBase *branchState() const override { return m_branches; }
    // The branches first, then the register.
    void whenReady(std::function<void()> then) override;
    bool keeps(const EmployeeModel &employee, const QString &branchFilter) const override;
    std::optional<QString> branchTitle(const QString &branchFilter) const override;
    bool showsBranchColumn() const override;
    QString branchNameOf(const EmployeeModel &employee) const override;
    bool photosAreStationFiles() const override { return false; }
    LocalEmployeesViewControllerImp *registeredList() const override;

    // The forms open in the Arabic name: the employee number is the server's to give.
    int openingField() const override { return 2; }
    // A station without its default branch: the warning, and the way home.
    void addOpening() override;
    QString addRefusal() const override;
    Json addFields(const Json &map) const override;
    void editOpened(const std::optional<EmployeeModel> &loaded) override;
    // The record's own branch, unless an administrator chose another on the branch card.
    EmployeeFields editFields(const std::optional<EmployeeModel> &loaded, const std::optional<QString> &id,
                              const Json &map) const override;
    // A branch an administrator chose on the card is a change too.
    bool movedElsewhere(const EmployeeModel &loaded) const override;

    // A station without its default branch: the warning once the screen is up, and the
    // way home.
    void salariesOpening(QObject *screen) override;
    QString completePayment(Json &request) const override;
    // A run cannot be undone: a month that has not begun is not sent.
    QString runRefusal(int month, int year) const override;

    // The JSON object between the first "{" and the last "}" of a reply text.
    static std::optional<Json> embeddedObject(const QByteArray &text);

private:
    Crud &crud() const;
    bool seesAllBranches() const;
    Crud *m_crud;
    BranchesMixinBase *m_branches;
};
