/*
 * Reads a purchase invoice line from a map. Amounts must be JSON numbers or null: the text "2.5"
 * under "quantity" throws ReadError, which also ends the read of the enclosing invoice.
 */
#include "data/model/purchase_invoice_detail_model.h"

PurchaseInvoiceDetailModel PurchaseInvoiceDetailModel::fromJson(const Json &map)
{
    PurchaseInvoiceDetailModel m;
    m.id = field::wholeOrNull(map, "id");
    m.invoiceId = field::wholeOrNull(map, "invoice_id");
    m.productName = field::textOrNull(map, "product_name");
    m.quantity = field::numberOrNull(map, "quantity");
    m.unitPrice = field::numberOrNull(map, "unit_price");
    m.totalPrice = field::numberOrNull(map, "total_price");
    m.unit = field::textOrNull(map, "unit");
    return m;
}
