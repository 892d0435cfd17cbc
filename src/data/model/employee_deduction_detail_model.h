#pragma once

#include "data/model/read_rules.h"

// One deduction line of a salary. Five fields are read from a short key first ("type",
// "amount", "reason", "month", "year") and from the long key when the short one is
// missing or null; toJson writes the long key.
struct EmployeeDeductionDetailModel {
    OptText id;
    OptText name;
    OptText deductionNameAr;
    OptText deductionNameEn;
    OptText deductionType;
    OptText rate;
    OptText deductionAmount;
    OptText deductionReason;
    OptText salaryMonth;
    OptText salaryYear;

    static EmployeeDeductionDetailModel fromJson(const Json &map);
    Json toJson() const;
};
