/*
 * Reads a warehouse category from a map and writes it back, bringing the different stored forms of
 * the active flag down to one bool.
 */
#include "data/model/warehouse_category_model.h"

namespace {

// The number 1 (whole or decimal), the text "1" or true.
bool activeFlag(const Json &map, const char *key)
{
    const Json *value = field::present(map, key);
    if (!value)
        return false;
    // Texts are settled here, before field::flag sees the value. The match is exact: "1" is
    // active, while "true" or "01" is not.
    if (value->is_string())
        return value->get<std::string>() == "1";
    return field::flag(map, key);
}

} // namespace

WarehouseCategoryModel WarehouseCategoryModel::fromJson(const Json &map)
{
    WarehouseCategoryModel m;
    m.id = field::textFormOrNull(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.nameAr = field::textOrEmpty(map, "name_ar");
    m.nameEn = field::textOrEmpty(map, "name_en");
    m.prefix = field::textOrEmpty(map, "prefix");
    m.color = field::textOrNull(map, "color");
    m.icon = field::textOrNull(map, "icon");
    m.isActive = activeFlag(map, "is_active");
    m.sortOrder = field::wholeOrZero(map, "sort_order");
    return m;
}

Json WarehouseCategoryModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["branch_id"] = field::write(branchId);
    out["name_ar"] = field::write(nameAr);
    out["name_en"] = field::write(nameEn);
    out["prefix"] = field::write(prefix);
    out["color"] = field::write(color);
    out["icon"] = field::write(icon);
    // Whatever form was read, a whole number is written: the text "1" is read as true and goes out
    // as 1.
    out["is_active"] = isActive ? 1 : 0;
    out["sort_order"] = sortOrder;
    return out;
}
