/*
 * Converts a warehouse item between a JSON record and its struct, one key at a time. The two
 * functions share no key list, so a field added to one has to be added to the other by hand. The
 * trip is not symmetric, because some of what is read is not written back.
 */
#include "data/model/warehouse_item_model.h"

WarehouseItemModel WarehouseItemModel::fromJson(const Json &map)
{
    WarehouseItemModel m;
    m.id = field::textFormOrNull(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.code = field::textOrEmpty(map, "code");
    m.nameAr = field::textOrEmpty(map, "name_ar");
    m.nameEn = field::textOrEmpty(map, "name_en");
    m.categoryId = field::textFormOrNull(map, "category_id");
    m.categoryNameAr = field::textOrNull(map, "category_name_ar");
    m.categoryNameEn = field::textOrNull(map, "category_name_en");
    m.currentStock = field::realOrZero(map, "current_stock");
    m.createdAt = field::dateStrict(map, "created_at");
    m.updatedAt = field::dateStrict(map, "updated_at");
    return m;
}

Json WarehouseItemModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["branch_id"] = field::write(branchId);
    out["code"] = field::write(code);
    out["name_ar"] = field::write(nameAr);
    out["name_en"] = field::write(nameEn);
    // The category goes out by its id alone; an item rebuilt from this output has no category
    // names until a record carrying them is read.
    out["category_id"] = field::write(categoryId);
    out["current_stock"] = currentStock;
    out["created_at"] = field::writeIso(createdAt);
    out["updated_at"] = field::writeIso(updatedAt);
    return out;
}
