/*
 * Converts an employee's allowance between JSON and the struct; EmployeeModel reads a list of
 * these.
 */
#include "data/model/employee_allowance_model.h"

EmployeeAllowanceModel EmployeeAllowanceModel::fromJson(const Json &map)
{
    EmployeeAllowanceModel m;
    m.allowanceId = field::textOrNull(map, "allowance_id");
    m.allowanceAmount = field::textOrNull(map, "allowance_amount");
    m.allowanceType = field::textOrNull(map, "allowance_type");
    // Kept as an optional whole number rather than a boolean, so an unset state stays distinct
    // from 0.
    m.isActive = field::wholeOrNull(map, "is_active");
    return m;
}

Json EmployeeAllowanceModel::toJson() const
{
    Json out = Json::object();
    out["allowance_id"] = field::write(allowanceId);
    out["allowance_amount"] = field::write(allowanceAmount);
    out["allowance_type"] = field::write(allowanceType);
    out["is_active"] = field::write(isActive);
    return out;
}
