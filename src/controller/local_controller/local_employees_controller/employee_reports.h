#pragma once

#include "data/model/employee_model.h"
#include "data/model/employee_salary_model.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Controller;

// The two A4 payroll reports (employees, salaries) and the road they leave by: the
// company header on every page, right to left in both languages, then the print dialog
// when "auto_print" is on, else a shared PDF file. "printer_configured" is not touched.
namespace employee_reports {

struct Company {
    QString name;      // in the interface language
    QString address;
    QString phone;
    QString email;
    QImage logo;       // null: the logo square stays empty
};

// The first company_info row (empty texts when there is none) and its logo picture.
// Throws when the table cannot be read.
Company readCompany();

// 5 March 2025 at 09:07 gives "5-3-2025 9:7".
QString printDateText(const QDateTime &time);
// Rounded to a whole number, halves away from zero, no grouping: 2499.5 gives "2500".
QString wholeAmount(double value);
// A stored amount text read as a number; absent or not a number reads 0.
double amountOf(const OptText &text);

// The twelve Arabic month names, January first; "" outside 1 to 12.
QString arabicMonthName(int month);
// A month's name in the reader's language, as the month chooser names it.
QString monthName(int month);
// A built-in department or position is stored by its Arabic name: it reads in the
// reader's language; a name the shop typed reads as typed.
QString builtInName(const QString &stored);

// The active fixed allowances are what the list shows; the report counts every fixed
// allowance. Percentage allowances never count.
double fixedAllowances(const EmployeeModel &employee, bool activeOnly);

struct EmployeesReportInput {
    std::vector<EmployeeModel> employees;
    std::optional<QString> department;
    std::optional<QString> statusText;   // the status filter's display text
    std::optional<QString> branchText;   // the branch the rows were narrowed to (Online)
};

struct SalariesReportInput {
    std::vector<EmployeeSalaryModel> salaries;
    std::optional<QString> month;    // "1" to "12"
    std::optional<QString> year;
    std::optional<QString> statusText;
    bool arabicNames = true;          // the employee column shows the Arabic name
};

struct SalaryTotals {
    double net = 0, paid = 0, remaining = 0;
    int paidCount = 0, partialCount = 0, pendingCount = 0;
    // paid / net × 100; 0 when nothing is owed. Not capped.
    double collectionRate() const { return net == 0 ? 0 : paid / net * 100; }
};
SalaryTotals salaryTotals(const std::vector<EmployeeSalaryModel> &salaries);

pdf::Document employeesReport(const EmployeesReportInput &input, const Company &company, const QString &printDate,
                              const QImage &currency);
pdf::Document salariesReport(const SalariesReportInput &input, const Company &company, const QString &printDate,
                             const QImage &currency);

// Builds the document from the company, the print date and the currency sign.
using Builder = std::function<pdf::Document(const Company &, const QString &, const QImage &)>;

// The whole print: company read off the interface thread, the busy flag set (and the
// owner told) while it runs, the output by "auto_print", then the success or the failure
// message. A company read that fails ends it quietly, before the flag is set. Answers
// whether the report went out.
// Reads the company header of the report; nothing ends the print quietly.
using CompanySource = std::function<QCoro::Task<std::optional<Company>>()>;

// Without a company source the header comes from the station's database.
QCoro::Task<bool> print(Controller *owner, bool *busy, Builder build, QString fileNameKey, CompanySource source = {});

} // namespace employee_reports
