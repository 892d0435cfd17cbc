/*
 * Converts a branch between its JSON map and the struct, using the same six keys both ways, so a
 * key renamed in one method must be renamed in the other.
 */
#include "data/model/branches_model.h"

BranchesModel BranchesModel::fromJson(const Json &map)
{
    BranchesModel m;
    // The id and date go through textForm, which yields a text and not an absent value; the names
    // and locations may stay absent.
    m.id = field::textForm(map, "id");
    m.nameAr = field::textOrNull(map, "name_ar");
    m.nameEn = field::textOrNull(map, "name_en");
    m.locationAr = field::textOrNull(map, "location_ar");
    m.locationEn = field::textOrNull(map, "location_en");
    m.date = field::textForm(map, "date");
    return m;
}

Json BranchesModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["name_ar"] = field::write(nameAr);
    out["name_en"] = field::write(nameEn);
    out["location_ar"] = field::write(locationAr);
    out["location_en"] = field::write(locationEn);
    out["date"] = field::write(date);
    return out;
}
