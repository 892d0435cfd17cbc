/*
 * Converts a deduction applied to an employee between JSON and the struct. Identifiers, amounts,
 * months and dates stay texts, while the two flags become plain booleans. Both methods use the
 * same keys, so a new field needs a line in each, or it is lost when a record is read and written
 * back.
 */
#include "data/model/employee_deduction_model.h"

EmployeeDeductionModel EmployeeDeductionModel::fromJson(const Json &map)
{
    EmployeeDeductionModel m;
    m.id = field::textFormOrNull(map, "id");
    m.employeeId = field::textFormOrNull(map, "employee_id");
    m.employeeName = field::textFormOrNull(map, "employee_name");
    m.employeeCode = field::textFormOrNull(map, "employee_code");
    m.deductionTypeId = field::textFormOrNull(map, "deduction_type_id");
    m.deductionNameAr = field::textFormOrNull(map, "deduction_name_ar");
    m.deductionNameEn = field::textFormOrNull(map, "deduction_name_en");
    m.deductionType = field::textFormOrNull(map, "deduction_type");
    // Unlike EmployeeDeductionDetailModel, this reader accepts the long key alone: a map holding
    // just "amount" leaves the amount absent.
    m.deductionAmount = field::textFormOrNull(map, "deduction_amount");
    m.deductionReason = field::textFormOrNull(map, "deduction_reason");
    m.salaryMonth = field::textFormOrNull(map, "salary_month");
    m.salaryYear = field::textFormOrNull(map, "salary_year");
    // A boolean has no absent state, so after reading, an unset flag cannot be told from a
    // definite answer.
    m.isRecurring = field::flag(map, "is_recurring");
    // The dates are taken as texts without parsing, and their order is not checked.
    m.startDate = field::textFormOrNull(map, "start_date");
    m.endDate = field::textFormOrNull(map, "end_date");
    m.createdAt = field::textFormOrNull(map, "created_at");
    m.updatedAt = field::textFormOrNull(map, "updated_at");
    m.isActive = field::flag(map, "is_active");
    return m;
}

Json EmployeeDeductionModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["employee_id"] = field::write(employeeId);
    out["employee_name"] = field::write(employeeName);
    out["employee_code"] = field::write(employeeCode);
    out["deduction_type_id"] = field::write(deductionTypeId);
    out["deduction_name_ar"] = field::write(deductionNameAr);
    out["deduction_name_en"] = field::write(deductionNameEn);
    out["deduction_type"] = field::write(deductionType);
    out["deduction_amount"] = field::write(deductionAmount);
    out["deduction_reason"] = field::write(deductionReason);
    out["salary_month"] = field::write(salaryMonth);
    out["salary_year"] = field::write(salaryYear);
    // The flags are assigned directly as JSON booleans, whatever form they were read from; the
    // optional texts go through field::write.
    out["is_recurring"] = isRecurring;
    out["start_date"] = field::write(startDate);
    out["end_date"] = field::write(endDate);
    out["created_at"] = field::write(createdAt);
    out["updated_at"] = field::write(updatedAt);
    out["is_active"] = isActive;
    return out;
}
