#pragma once

#include "data/model/employee_allowance_model.h"
#include "data/model/employee_salary_model.h"

#include <vector>

// An employee with personal, job, bank and emergency-contact data and his allowances.
// Its text keys are strict: a number under one of them fails the read.
struct EmployeeModel {
    OptText id;
    OptText branchId;
    OptText employeeCode;
    OptText nameAr;
    OptText nameEn;
    OptText email;
    OptText phone;
    OptText address;
    OptText nationalId;
    OptText image;
    OptText departmentName;  // the Arabic department name
    OptText positionName;    // the Arabic position name
    OptText basicSalary;
    OptText hireDate;
    OptText contractType;
    OptText employeeStatus;
    OptText bankAccount;
    OptText iban;
    OptText emergencyContact;
    OptText emergencyPhone;
    OptText birthDate;
    OptText gender;
    OptText maritalStatus;
    OptText nationality;
    OptText qualification;
    OptText experience;
    OptText notes;
    OptText createdAt;
    OptText updatedAt;
    std::vector<EmployeeAllowanceModel> allowances;
    std::vector<EmployeeSalaryModel> salaries;

    static EmployeeModel fromJson(const Json &map);
};
