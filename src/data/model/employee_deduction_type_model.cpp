/*
 * Converts a kind of deduction between JSON and the struct, with the same keys both ways. Its
 * texts may be absent, the active flag may not.
 */
#include "data/model/employee_deduction_type_model.h"

EmployeeDeductionTypeModel EmployeeDeductionTypeModel::fromJson(const Json &map)
{
    EmployeeDeductionTypeModel m;
    // The id may be absent after reading, unlike the ids that other models read with textForm, so
    // test it before use.
    m.id = field::textFormOrNull(map, "id");
    m.deductionNameAr = field::textFormOrNull(map, "deduction_name_ar");
    m.deductionNameEn = field::textFormOrNull(map, "deduction_name_en");
    m.deductionType = field::textFormOrNull(map, "deduction_type");
    m.createdAt = field::textFormOrNull(map, "created_at");
    m.updatedAt = field::textFormOrNull(map, "updated_at");
    m.isActive = field::flag(map, "is_active");
    return m;
}

Json EmployeeDeductionTypeModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["deduction_name_ar"] = field::write(deductionNameAr);
    out["deduction_name_en"] = field::write(deductionNameEn);
    out["deduction_type"] = field::write(deductionType);
    out["created_at"] = field::write(createdAt);
    out["updated_at"] = field::write(updatedAt);
    // Written as a JSON boolean, even if the map that was read held the flag in another form.
    out["is_active"] = isActive;
    return out;
}
