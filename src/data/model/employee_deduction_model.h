/*
 * Carries a deduction together with its employee's name and code, so a list can show it without
 * another lookup.
 */
#pragma once

#include "data/model/read_rules.h"

// A deduction applied to an employee.
struct EmployeeDeductionModel {
    OptText id;
    OptText employeeId;
    OptText employeeName;
    OptText employeeCode;
    OptText deductionTypeId;
    OptText deductionNameAr;
    OptText deductionNameEn;
    OptText deductionType;
    OptText deductionAmount;
    OptText deductionReason;
    OptText salaryMonth;
    OptText salaryYear;
    // Both flags start as false, so a record built by hand is inactive until isActive is set.
    bool isRecurring = false;
    OptText startDate;
    OptText endDate;
    OptText createdAt;
    OptText updatedAt;
    bool isActive = false;

    static EmployeeDeductionModel fromJson(const Json &map);
    Json toJson() const;
};
