/*
 * Converts a customer between JSON and the struct, with the same keys in both directions. The
 * address parts are kept as separate texts beside the general address, and none is derived from
 * another. Nothing is validated here, so a blank or malformed tax number passes through as read.
 */
#include "data/model/customers_model.h"

CustomersModel CustomersModel::fromJson(const Json &map)
{
    CustomersModel m;
    m.id = field::textForm(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.name = field::textOrNull(map, "name");
    m.address = field::textOrNull(map, "address");
    m.phone = field::textOrNull(map, "phone");
    m.taxNumber = field::textOrNull(map, "tax_number");
    m.email = field::textOrNull(map, "email");
    // Read with textFormOrNull, like the branch id, whereas the other address parts use
    // textOrNull; keep the reader that belongs to each key.
    m.buildingNumber = field::textFormOrNull(map, "building_number");
    m.streetName = field::textOrNull(map, "street_name");
    m.district = field::textOrNull(map, "district");
    m.city = field::textOrNull(map, "city");
    m.postalCode = field::textOrNull(map, "postal_code");
    m.additionalNumber = field::textOrNull(map, "additional_number");
    // textForm leaves a text here after reading, while a default-constructed customer has no
    // balance at all.
    m.balance = field::textForm(map, "balance");
    m.date = field::textForm(map, "date");
    return m;
}

Json CustomersModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["branch_id"] = field::write(branchId);
    out["name"] = field::write(name);
    out["address"] = field::write(address);
    out["phone"] = field::write(phone);
    out["tax_number"] = field::write(taxNumber);
    out["email"] = field::write(email);
    out["building_number"] = field::write(buildingNumber);
    out["street_name"] = field::write(streetName);
    out["district"] = field::write(district);
    out["city"] = field::write(city);
    out["postal_code"] = field::write(postalCode);
    out["additional_number"] = field::write(additionalNumber);
    // The balance goes back as the stored text; no arithmetic or rounding happens on the way.
    out["balance"] = field::write(balance);
    out["date"] = field::write(date);
    return out;
}
