/*
 * Makes a chosen add-on from plain values or from a map, and writes it back with price and
 * quantity as JSON numbers.
 */
#include "data/model/invoice_addons_model.h"

InvoiceAddonsModel::InvoiceAddonsModel(QString name, double price, double quantity)
    : addonsName(std::move(name)), addonsPrice(price), addonsQuantity(quantity)
{
}

InvoiceAddonsModel InvoiceAddonsModel::fromJson(const Json &map)
{
    InvoiceAddonsModel m;
    m.id = field::wholeOrNull(map, "id");
    m.invoiceDetailId = field::wholeOrNull(map, "invoice_detail_id");
    // Name, price and quantity are required: a missing key, a null or a price sent as the text "5"
    // throws ReadError.
    m.addonsName = field::text(map, "addons_name");
    m.addonsPrice = field::number(map, "addons_price");
    m.addonsQuantity = field::number(map, "addons_quantity");
    return m;
}

Json InvoiceAddonsModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["invoice_detail_id"] = field::write(invoiceDetailId);
    out["addons_name"] = field::write(addonsName);
    out["addons_price"] = addonsPrice;
    out["addons_quantity"] = addonsQuantity;
    return out;
}
