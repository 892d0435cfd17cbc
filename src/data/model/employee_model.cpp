/*
 * Builds an employee from a JSON map, including the nested allowances and salaries. The scalar
 * fields are optional texts, so an absent key has to be handled by whoever uses the field, while
 * the two lists can be walked without a null test.
 */
#include "data/model/employee_model.h"

EmployeeModel EmployeeModel::fromJson(const Json &map)
{
    EmployeeModel m;
    // The two identifiers are read with textFormOrNull, the texts that follow with textOrNull.
    m.id = field::textFormOrNull(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.employeeCode = field::textOrNull(map, "employee_code");
    m.nameAr = field::textOrNull(map, "name_ar");
    m.nameEn = field::textOrNull(map, "name_en");
    m.email = field::textOrNull(map, "email");
    m.phone = field::textOrNull(map, "phone");
    m.address = field::textOrNull(map, "address");
    m.nationalId = field::textOrNull(map, "national_id");
    m.image = field::textOrNull(map, "image");
    m.departmentName = field::textOrNull(map, "department_name");
    m.positionName = field::textOrNull(map, "position_name");
    // The salary remains a text; code that calculates with it must convert it and allow for its
    // absence.
    m.basicSalary = field::textOrNull(map, "basic_salary");
    m.hireDate = field::textOrNull(map, "hire_date");
    m.contractType = field::textOrNull(map, "contract_type");
    m.employeeStatus = field::textOrNull(map, "employee_status");
    m.bankAccount = field::textOrNull(map, "bank_account");
    m.iban = field::textOrNull(map, "iban");
    m.emergencyContact = field::textOrNull(map, "emergency_contact");
    m.emergencyPhone = field::textOrNull(map, "emergency_phone");
    m.birthDate = field::textOrNull(map, "birth_date");
    m.gender = field::textOrNull(map, "gender");
    m.maritalStatus = field::textOrNull(map, "marital_status");
    m.nationality = field::textOrNull(map, "nationality");
    m.qualification = field::textOrNull(map, "qualification");
    m.experience = field::textOrNull(map, "experience");
    m.notes = field::textOrNull(map, "notes");
    m.createdAt = field::textOrNull(map, "created_at");
    m.updatedAt = field::textOrNull(map, "updated_at");
    // A null list is read as an empty one, so no allowances and a null value look the same
    // afterwards. The elements are EmployeeAllowanceModel records.
    m.allowances = field::listEmptyWhenNull<EmployeeAllowanceModel>(map, "allowances");
    m.salaries = field::listEmptyWhenNull<EmployeeSalaryModel>(map, "salaries");
    return m;
}
