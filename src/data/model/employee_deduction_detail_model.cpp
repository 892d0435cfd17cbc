/*
 * Reads a deduction line that may come with short or long key names and writes it with the long
 * ones. The output of toJson can be read again by fromJson, because the long key is tried whenever
 * the short one gives nothing.
 */
#include "data/model/employee_deduction_detail_model.h"

namespace {

OptText shortOrLong(const Json &map, const char *shortKey, const char *longKey)
{
    // The short key wins when both are there: "amount" 50 with "deduction_amount" 70 reads as 50.
    // The test is for an absent value, not for an empty text.
    const OptText value = field::textFormOrNull(map, shortKey);
    return value ? value : field::textFormOrNull(map, longKey);
}

} // namespace

EmployeeDeductionDetailModel EmployeeDeductionDetailModel::fromJson(const Json &map)
{
    EmployeeDeductionDetailModel m;
    m.id = field::textFormOrNull(map, "id");
    m.name = field::textFormOrNull(map, "name");
    m.deductionNameAr = field::textFormOrNull(map, "deduction_name_ar");
    m.deductionNameEn = field::textFormOrNull(map, "deduction_name_en");
    // A null "type" beside a "deduction_type" of "fixed" reads as "fixed".
    m.deductionType = shortOrLong(map, "type", "deduction_type");
    m.rate = field::textFormOrNull(map, "rate");
    m.deductionAmount = shortOrLong(map, "amount", "deduction_amount");
    m.deductionReason = shortOrLong(map, "reason", "deduction_reason");
    m.salaryMonth = shortOrLong(map, "month", "salary_month");
    m.salaryYear = shortOrLong(map, "year", "salary_year");
    return m;
}

// The short keys are not written, so code that reads this map directly must use the long names.
Json EmployeeDeductionDetailModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["name"] = field::write(name);
    out["deduction_name_ar"] = field::write(deductionNameAr);
    out["deduction_name_en"] = field::write(deductionNameEn);
    out["deduction_type"] = field::write(deductionType);
    out["rate"] = field::write(rate);
    out["deduction_amount"] = field::write(deductionAmount);
    out["deduction_reason"] = field::write(deductionReason);
    out["salary_month"] = field::write(salaryMonth);
    out["salary_year"] = field::write(salaryYear);
    return out;
}
