/*
 * Sets up a payroll test world: a temporary database, a fixed clock and a data source that takes
 * an optional mail service. Tests seed employees and deductions through the helpers, run payroll
 * on the data member, then read salary rows back. The clock is shared through a static hook, so
 * only one fixture can govern the time at once. The helpers default to March 2025, the month of
 * the default clock, so a seeded deduction falls in the period being paid.
 */
#pragma once

#include "data/data_source/local/employee_data/local_employee_data.h"
#include "platform/clock.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

// A Local database with the payroll data source, the clock fixed in March 2025.
class PayrollFixture {
public:
    explicit PayrollFixture(std::shared_ptr<MailService> mail = {}, QDateTime now = QDateTime(QDate(2025, 3, 15), QTime(10, 0)))
        : m_clock(now), data(std::move(mail))
    {
        Clock::install(&m_clock);
    }
    // Runs before the members are destroyed, so the hook never points at a dead m_clock; data is
    // already without the fixed clock when it goes.
    ~PayrollFixture() { Clock::install(nullptr); }

    qint64 addEmployee(const QString &code, const QString &nameAr, const QString &nameEn, double basic,
                       const QString &email = {}, const Json &allowances = Json::array(), const QString &status = "active")
    {
        const Json employee = {{"employee_code", code.toStdString()}, {"name_ar", nameAr.toStdString()},
                               {"name_en", nameEn.toStdString()},     {"email", email.toStdString()},
                               {"phone", ""},                         {"national_id", ""},
                               {"department_name", "المبيعات والتسويق"}, {"position_name", "مندوب مبيعات"},
                               {"basic_salary", basic},               {"employee_status", status.toStdString()}};
        const Json result = data.addEmployee(employee, {}, allowances);
        EXPECT_EQ(result["status"], "success") << result.dump();
        // The check above is non-fatal, so a rejected employee still reaches this line and gives
        // id 0.
        return result.value("employee_id", qint64(0));
    }

    qint64 addDeductionType(const QString &nameAr, const QString &nameEn)
    {
        return db.db().insert("INSERT INTO employee_deduction_types (deduction_name_ar, deduction_name_en) VALUES (?, ?)",
                              {nameAr, nameEn});
    }

    qint64 addDeduction(qint64 employee, qint64 type, double amount, int month = 3, int year = 2025,
                        const QString &reason = "سلفة")
    {
        const Json result = data.addEmployeeDeduction({{"action", "add_employee_deduction"}, {"employee_id", employee},
                                                       {"deduction_type_id", type}, {"deduction_amount", amount},
                                                       {"deduction_reason", reason.toStdString()},
                                                       {"salary_month", month}, {"salary_year", year}});
        EXPECT_EQ(result["status"], "success") << result.dump();
        // The new entry's id is taken as the highest in the table, which holds while ids grow with
        // each insert.
        return sqlvalue::integer(db.db().queryValue("SELECT MAX(id) FROM employee_deduction_entries"));
    }

    Json salary(qint64 employee, int month = 3, int year = 2025)
    {
        return db.db().queryFirst("SELECT * FROM employee_salaries WHERE employee_id = ? AND salary_month = ? AND salary_year = ?",
                                  {employee, month, year});
    }

    TempDatabase db;

private:
    FixedClock m_clock;

public:
    LocalEmployeeData data;
};
