/*
 * Reads a saved invoice line from a map and writes it back under the same keys, so a key renamed
 * in fromJson must be renamed in toJson too.
 */
#include "data/model/sales_invoice_detail_model.h"

SalesInvoiceDetailModel SalesInvoiceDetailModel::fromJson(const Json &map)
{
    SalesInvoiceDetailModel m;
    m.id = field::wholeOrNull(map, "id");
    m.invoiceId = field::wholeOrNull(map, "invoice_id");
    m.productName = field::textOrNull(map, "product_name");
    m.quantity = field::numberOrNull(map, "quantity");
    m.unitPrice = field::numberOrNull(map, "unit_price");
    m.addonsPrice = field::numberOrNull(map, "addons_price");
    m.totalPrice = field::numberOrNull(map, "total_price");
    m.unit = field::textOrNull(map, "unit");
    // Each addon is read by its own model. The list is optional, so a line can hold no list at all
    // as distinct from an empty one, and writeList is handed that optional as it stands.
    m.addons = field::listOrNull<InvoiceAddonsModel>(map, "addons");
    return m;
}

Json SalesInvoiceDetailModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["invoice_id"] = field::write(invoiceId);
    out["product_name"] = field::write(productName);
    out["quantity"] = field::write(quantity);
    out["unit_price"] = field::write(unitPrice);
    out["addons_price"] = field::write(addonsPrice);
    out["total_price"] = field::write(totalPrice);
    out["unit"] = field::write(unit);
    out["addons"] = field::writeList(addons);
    return out;
}
