/*
 * Holds one line of a return as given by the caller and turns it into the map for return
 * processing, working out the line's amount on the way.
 */
#include "data/model/return_invoice_item_model.h"

ReturnInvoiceItemModel::ReturnInvoiceItemModel(qint64 originalItemId, qint64 productId, QString productName,
                                               double originalQuantity, double quantity, double unitPrice,
                                               OptText unit)
    : originalItemId(originalItemId), productId(productId), productName(std::move(productName)),
      originalQuantity(originalQuantity), quantity(quantity), unitPrice(unitPrice), unit(std::move(unit))
{
}

Json ReturnInvoiceItemModel::toJson() const
{
    Json out = Json::object();
    out["original_item_id"] = originalItemId;
    out["product_id"] = productId;
    out["product_name"] = field::write(productName);
    out["return_quantity"] = quantity;
    out["unit_price"] = unitPrice;
    // Worked out anew at each call, so a later change of quantity or unitPrice is carried along: 3
    // at 2.5 gives 7.5.
    out["return_amount"] = quantity * unitPrice;
    out["unit"] = field::write(unit);
    return out;
}
