/*
 * Reads a supplier from a map and writes it back under the same keys, with every field held as
 * optional text.
 */
#include "data/model/supplier_model.h"

SupplierModel SupplierModel::fromJson(const Json &map)
{
    SupplierModel m;
    m.id = field::textForm(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.name = field::textOrNull(map, "name");
    m.address = field::textOrNull(map, "address");
    m.phone = field::textOrNull(map, "phone");
    m.taxNumber = field::textOrNull(map, "tax_number");
    m.email = field::textOrNull(map, "email");
    // The balance is kept in text form and toJson writes it from that text, so code that
    // calculates with it must parse it first.
    m.balance = field::textForm(map, "balance");
    m.date = field::textForm(map, "date");
    return m;
}

Json SupplierModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["branch_id"] = field::write(branchId);
    out["name"] = field::write(name);
    out["address"] = field::write(address);
    out["phone"] = field::write(phone);
    out["tax_number"] = field::write(taxNumber);
    out["email"] = field::write(email);
    out["balance"] = field::write(balance);
    out["date"] = field::write(date);
    return out;
}
