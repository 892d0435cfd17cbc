#pragma once

#include "data/model/read_rules.h"

// An allowance of an employee (an id of the fixed allowance list).
struct EmployeeAllowanceModel {
    OptText allowanceId;
    OptText allowanceAmount;
    OptText allowanceType;  // "fixed" or "percentage"
    OptWhole isActive;  // 1 active, 0 not

    static EmployeeAllowanceModel fromJson(const Json &map);
    Json toJson() const;
};
