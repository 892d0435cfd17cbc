#pragma once

#include "controller/local_controller/local_employees_controller/payroll_backend.h"

class Crud;

// The payroll on the business server: the register and salary endpoints under
// "/employee/". The server keeps the rules, runs the payroll and sends the e-mails; every
// write is sent once and judged by the server's reply.
class OnlinePayrollBackend : public PayrollBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlinePayrollBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QCoro::Task<PayrollAnswer> employees() override;
    QCoro::Task<PayrollAnswer> deleteEmployee(QString id) override;
    QCoro::Task<PayrollAnswer> saveEmployee(bool add, Json fields, Json allowances, std::optional<QString> photo) override;
    QCoro::Task<PayrollAnswer> salaries() override;
    QCoro::Task<PayrollAnswer> deductionTypes() override;
    // The server's "can_download"; false when it cannot be had or is not a boolean, nothing
    // when the server refused to say.
    QCoro::Task<std::optional<bool>> mayRun(int month, int year) override;
    QCoro::Task<PayrollAnswer> runSalaries(int month, int year, bool sendEmails) override;
    QCoro::Task<PayrollAnswer> pay(Json request) override;
    // The list tolerates text around the reply's JSON object (a warning printed before it).
    QCoro::Task<PayrollAnswer> deductions() override;
    QCoro::Task<PayrollAnswer> changeDeduction(Json request) override;
    // The server's company record; without one the report has an empty header.
    QCoro::Task<std::optional<employee_reports::Company>> company() override;

    // The JSON object between the first "{" and the last "}" of a reply text.
    static std::optional<Json> embeddedObject(const QByteArray &text);

private:
    Crud &crud() const;
    Crud *m_crud;
};
