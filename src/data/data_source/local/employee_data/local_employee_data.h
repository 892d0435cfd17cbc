#pragma once

#include "core/services/database.h"
#include "platform/json.h"
#include "platform/mail_service.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the salaries list narrows by, all together: the month, the year and the payment
// status as their texts ("3", "2025", "paid"), and a text found in the Arabic or English
// name or the employee's code.
struct SalaryFilter {
    std::optional<QString> month;
    std::optional<QString> year;
    std::optional<QString> status;
    QString search;
};

// The payroll data source of Local mode: employees with their allowances, deduction
// types and entries, the monthly salary run with its salary e-mails, and salary
// payments. Every operation answers a result map and throws nothing. The register
// writes answer "status" "success" or "failure", the payroll operations "success" or
// "fail" (getData answers "failure" too), with an Arabic "message"; a failure's message
// is what was being done and why, in the screen's language.
class LocalEmployeeData {
public:
    // Display name of the salary e-mails' sender.
    static constexpr const char *kMailSenderName = "نظام الرواتب";

    // The keys of the failures' texts.
    static QStringList textKeys();

    // Without a mail service the salary e-mails go through the payroll mail account of
    // the settings store (SmtpAccount keys), read at every send.
    explicit LocalEmployeeData(std::shared_ptr<MailService> mail = {});

    // --- Reads ---
    // {"status": "success", "data": employees newest first, each with "allowances" and at
    // most 12 latest "salaries"}; numbers other than ids become texts.
    Json getData();
    // {"status": "success", "data": salary rows of employees not deleted, "count": n}.
    Json getSalariesList();
    // {"status": "success", "data": the rows the filter keeps in the same order, `limit` of
    // them from `offset` (a limit below 1: all of them)}.
    Json getSalariesPage(const SalaryFilter &filter, int limit, int offset);
    // {"status": "success", "count", "net_salary", "paid_amount", "remaining_balance",
    // "pending_count"}: the figures of every row the filter keeps; a salary neither paid nor
    // partly paid is pending.
    Json getSalariesSummary(const SalaryFilter &filter);
    // {"status": "success", "data": active deduction types by Arabic name}. While no type
    // is active the 18 default types come back in one transaction: those stored are
    // switched on again, the missing ones written.
    Json getDeductionTypes();

    // --- Employee register ---
    // `employee` is a map of `employees` columns ("allowances" is dropped); an empty
    // "email", "phone" or "national_id" is stored as NULL. `imagePath` empty: no new
    // image. `allowances`: [{"allowance_id", "allowance_amount", "allowance_type"?}];
    // entries without id or with an amount that is not a number above 0 are skipped.
    Json addEmployee(Json employee, const QString &imagePath, const Json &allowances);   // + "employee_id"
    Json editEmployee(Json employee, const QString &imagePath, const Json &allowances);  // + "employee_id"
    // Refused for an employee who has salary rows: the payroll history stays whole.
    Json deleteEmployee(const QString &employeeId);

    // --- Deductions (maps as the payroll screens send them; "action" is ignored) ---
    Json getEmployeeDeductions(const Json &request);   // "employee_id" optional
    Json addEmployeeDeduction(const Json &request);    // + "salary": the month's salary row or null
    Json updateEmployeeDeduction(const Json &request);
    Json deleteEmployeeDeduction(const Json &request);

    // --- Salary run and payments ---
    // Writes one salary row per active employee for the month in one transaction (a month
    // not yet begun is refused). The e-mails are built inside it and sent only after the
    // commit: the notices, then the company report. Mails that fail leave the run a
    // success and are counted in "emails_failed" (with "emails_message"); the employees
    // whose notices failed are in "emails_failed_to" ("name_ar", "name_en"), and
    // "company_email_failed" says whether the company report did not go.
    Json downloadSalaries(int month, int year, bool sendEmails);
    // request: "action" ("pay_salary_full" / "pay_salary_partial"), "salary_id",
    // "payment_amount", "payment_method", "transaction_reference", "notes".
    Json paySalary(const Json &request);

    // --- Salary e-mails ---
    // One HTML message through the mail service; `senderAddress` empty: the account's own
    // address. Prints the outcome and answers whether it was accepted.
    bool sendEmail(const QString &senderAddress, const QString &html, const QString &subject, const QString &recipient);
    // Why the first message since the last salary run was not accepted, as a word the
    // screens name it by ("connection", "certificate", "login" ...); empty when none failed.
    QString firstMailFault() const { return m_firstMailFault; }
    // Texts from the database are HTML-escaped. Throws std::runtime_error when an amount
    // given is not a number.
    static QString createEmployeeSalaryEmailTemplate(const Json &allowances, const Json &deductions, const Json &employee,
                                                     const QString &lang, const Json &figures);
    static QString createCompanySalaryReportTemplate(const QString &lang, int month, const Json &details,
                                                     const Json &summary, int year);

    // Lenient readers of the screens' values: a number, or a text that parses as one.
    static double toDouble(const Json &value);                 // 0 otherwise
    static std::optional<qint64> toInt(const Json &value);     // reals truncated; "12.0" is none

private:
    struct SalaryMonth {
        qint64 employeeId;
        qint64 month;
        qint64 year;
    };
    enum class DeductionChange { Add, Update, Delete };

    static void insertDefaultDeductionTypes(Transaction &tx);
    static void recalculateSalary(Transaction &tx, const SalaryMonth &when);
    // The refusal message of the paid-salary guard, or empty when the change may go on.
    static QString paidSalaryRefusal(Transaction &tx, const SalaryMonth &when, DeductionChange change, double newAmount,
                                     double storedAmount);
    static Json salaryRow(Transaction &tx, const SalaryMonth &when);
    // The entry's month and year, this month's where one is missing.
    static SalaryMonth monthOrCurrent(qint64 employeeId, const Json &month, const Json &year);
    // Reads an active entry and the month it counts in; the refusal message when there is none.
    static QString readActiveDeduction(Transaction &tx, qint64 id, SqlRow &entry, SalaryMonth &when);
    // Brings a downloaded salary in line with the deductions, commits, and answers with the salary row.
    static Json settleDeductionChange(Transaction &tx, const SalaryMonth &when, const QString &message);
    static void writeAllowances(Transaction &tx, qint64 employeeId, const Json &allowances);
    static void prepareEmployeeRow(Json &employee, const QString &imagePath);

    std::shared_ptr<MailService> m_mail;
    QString m_firstMailFault;
};
