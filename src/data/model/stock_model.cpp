/*
 * Reads a stock row from a map and writes it back, taking the current time from Clock when the row
 * has no usable date.
 */
#include "data/model/stock_model.h"

#include "platform/clock.h"

StockModel StockModel::fromJson(const Json &map)
{
    StockModel m;
    m.id = field::wholeRequired(map, "id");
    m.branchId = field::wholeRequired(map, "branch_id");
    m.itemsId = field::wholeRequired(map, "items_id");
    m.unitName = field::textOrEmpty(map, "unit_name");
    m.unitNameAr = field::textOrNull(map, "unit_name_ar");
    m.unitNameEn = field::textOrNull(map, "unit_name_en");
    m.quantity = field::realOrZero(map, "quantity");
    // The clock is asked on every read, since value_or evaluates its argument even when a date is
    // present. Once written by toJson, a filled-in time looks like any stored date.
    m.lastUpdated = field::dateLenient(map, "last_updated").value_or(Clock::current().now());
    m.branchNameAr = field::textOrNull(map, "branch_name_ar");
    m.branchNameEn = field::textOrNull(map, "branch_name_en");
    m.itemNameAr = field::textOrNull(map, "item_name_ar");
    m.itemNameEn = field::textOrNull(map, "item_name_en");
    m.barcode = field::textOrNull(map, "barcode");
    m.unitPrice = field::realOptional(map, "unit_price");
    return m;
}

Json StockModel::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["branch_id"] = branchId;
    out["items_id"] = itemsId;
    // The written map names the unit by unit_name alone; unitNameAr and unitNameEn are filled on
    // reading and are not part of it.
    out["unit_name"] = field::write(unitName);
    out["quantity"] = quantity;
    out["last_updated"] = field::isoText(lastUpdated).toStdString();
    out["branch_name_ar"] = field::write(branchNameAr);
    out["branch_name_en"] = field::write(branchNameEn);
    out["item_name_ar"] = field::write(itemNameAr);
    out["item_name_en"] = field::write(itemNameEn);
    out["barcode"] = field::write(barcode);
    out["unit_price"] = field::write(unitPrice);
    return out;
}
