/*
 * Reads a catalogue item with its units and add-ons from a map, writes it back, and picks its
 * category id. The item's own keys are read strictly enough that a wrong kind can fail the item,
 * whereas a failure inside a unit or add-on is caught in subList and costs only that list. Several
 * ids are read by text form, so a missing one is the text "null", which categoryId has to allow
 * for.
 */
#include "data/model/items_model.h"

#include "platform/console.h"

namespace {

// "0", "0.0" and "0.00" mean no price.
QString priceText(const Json &map, const char *key)
{
    // The comparison is on exact text after taking the text form: the number 0 gives "0" and 0.0
    // gives "0.0", so both end as the empty text, while 12.5 comes back as "12.5".
    const OptText text = field::textFormOrNull(map, key);
    if (!text || *text == QLatin1String("0") || *text == QLatin1String("0.0") || *text == QLatin1String("0.00"))
        return QString(QLatin1String(""));
    return *text;
}

// A list that is not a list gives nothing; a bad element empties the whole list.
template <class T>
std::vector<T> subList(const Json &map, const char *key, const char *errorLine)
{
    // A missing key, a null or a value of another kind returns an empty list here without a log
    // line; only a failing element reaches the catch below.
    const Json *value = field::present(map, key);
    if (!value || !value->is_array())
        return {};
    try {
        // recordsOf throws on the first bad element, so the records already built are dropped with
        // it: with three units and a bad third one, the item gets no units, not two.
        return field::recordsOf<T>(*value, key);
    } catch (const std::exception &e) {
        console::line(QString::fromUtf8(errorLine) + QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace

ItemUnit ItemUnit::fromJson(const Json &map)
{
    ItemUnit u;
    // Both names must be texts. A null name throws ReadError, which subList turns into an empty
    // unit list for the item.
    u.unitNameAr = field::text(map, "unit_name_ar");
    u.unitNameEn = field::text(map, "unit_name_en");
    u.unitPrice = priceText(map, "unit_price");
    // A missing quantity becomes the text "null", unlike the price above, which becomes empty.
    u.quantity = field::textForm(map, "quantity");
    return u;
}

ItemAddons ItemAddons::fromJson(const Json &map)
{
    ItemAddons a;
    a.addonsNameAr = field::text(map, "addons_name_ar");
    a.addonsNameEn = field::text(map, "addons_name_en");
    a.addonsPrice = field::textForm(map, "addons_price");
    a.quantity = field::textForm(map, "quantity");
    return a;
}

ItemsModel ItemsModel::fromJson(const Json &map)
{
    ItemsModel m;
    m.itemsId = field::textForm(map, "items_id");
    m.itemsNameAr = field::textOrNull(map, "items_name_ar");
    m.itemsNameEn = field::textOrNull(map, "items_name_en");
    m.itemsDescriptionAr = field::textOrNull(map, "items_description_ar");
    m.itemsDescriptionEn = field::textOrNull(map, "items_description_en");
    m.itemsImage = field::textOrNull(map, "items_image");
    m.itemsCategoriesId = field::textForm(map, "items_categories_id");
    m.categoriesId = field::textForm(map, "categories_id");
    m.categoriesNameAr = field::textOrNull(map, "categories_name_ar");
    m.categoriesNameEn = field::textOrNull(map, "categories_name_en");
    m.branchId = field::textForm(map, "branch_id");
    m.branchesNameAr = field::textOrNull(map, "branches_name_ar");
    m.branchesNameEn = field::textOrNull(map, "branches_name_en");
    m.branchesLocationAr = field::textOrNull(map, "branches_location_ar");
    m.branchesLocationEn = field::textOrNull(map, "branches_location_en");
    m.branchesDate = field::textOrNull(map, "branches_date");
    m.units = subList<ItemUnit>(map, "units", "❌ خطأ في قراءة الوحدات: ");
    m.addons = subList<ItemAddons>(map, "addons", "❌ خطأ في قراءة الاضافات : ");
    m.itemsBarcode = field::textOrNull(map, "items_barcode");
    return m;
}

Json ItemsModel::toJson() const
{
    Json out = Json::object();
    out["items_id"] = field::write(itemsId);
    out["items_name_ar"] = field::write(itemsNameAr);
    out["items_name_en"] = field::write(itemsNameEn);
    out["items_description_ar"] = field::write(itemsDescriptionAr);
    out["items_description_en"] = field::write(itemsDescriptionEn);
    out["items_image"] = field::write(itemsImage);
    out["items_categories_id"] = field::write(itemsCategoriesId);
    out["categories_id"] = field::write(categoriesId);
    out["categories_name_ar"] = field::write(categoriesNameAr);
    out["categories_name_en"] = field::write(categoriesNameEn);
    out["branch_id"] = field::write(branchId);
    out["branches_name_ar"] = field::write(branchesNameAr);
    out["branches_name_en"] = field::write(branchesNameEn);
    out["branches_location_ar"] = field::write(branchesLocationAr);
    out["branches_location_en"] = field::write(branchesLocationEn);
    out["branches_date"] = field::write(branchesDate);
    out["items_barcode"] = field::write(itemsBarcode);
    // ItemUnit and ItemAddons have no toJson, so field::writeList cannot serve here and their keys
    // are written by hand. A key added to their fromJson needs its line in these loops too, or it
    // is lost on writing.
    Json unitList = Json::array();
    for (const ItemUnit &u : units) {
        Json unit = Json::object();
        unit["unit_name_ar"] = field::write(u.unitNameAr);
        unit["unit_name_en"] = field::write(u.unitNameEn);
        // A zero price was emptied on reading, so it goes out as an empty text and not as "0".
        unit["unit_price"] = field::write(u.unitPrice);
        unit["quantity"] = field::write(u.quantity);
        unitList.push_back(std::move(unit));
    }
    out["units"] = std::move(unitList);
    Json addonList = Json::array();
    for (const ItemAddons &a : addons) {
        Json addon = Json::object();
        addon["addons_name_ar"] = field::write(a.addonsNameAr);
        addon["addons_name_en"] = field::write(a.addonsNameEn);
        addon["addons_price"] = field::write(a.addonsPrice);
        addon["quantity"] = field::write(a.quantity);
        addonList.push_back(std::move(addon));
    }
    out["addons"] = std::move(addonList);
    return out;
}

QString ItemsModel::categoryId() const
{
    // The order sets the priority: "items_categories_id" wins when both are present. The "null"
    // test skips a key that was missing on reading, and the empty test skips the member of an item
    // not filled by fromJson. With only "categories_id" 7 sent, the first text is "null" and the
    // result is "7".
    for (const QString &id : {itemsCategoriesId, categoriesId})
        if (!id.isEmpty() && id != QLatin1String("null"))
            return id;
    return {};
}
