/*
 * Holds a kind of deduction; all but the active flag can be absent.
 */
#pragma once

#include "data/model/read_rules.h"

// A kind of deduction.
struct EmployeeDeductionTypeModel {
    OptText id;
    OptText deductionNameAr;
    OptText deductionNameEn;
    OptText deductionType;
    OptText createdAt;
    OptText updatedAt;
    bool isActive = false;

    static EmployeeDeductionTypeModel fromJson(const Json &map);
    Json toJson() const;
};
