/*
 * Reads a supplier payment from a map. The ids must be whole numbers, so "7" in quotes throws
 * ReadError, while the amount is parsed from a number or a text.
 */
#include "data/model/purchase_payment_model.h"

PurchasePaymentModel PurchasePaymentModel::fromJson(const Json &map)
{
    PurchasePaymentModel m;
    m.id = field::wholeOrNull(map, "id");
    m.invoiceId = field::wholeOrNull(map, "invoice_id");
    m.supplierId = field::wholeOrNull(map, "supplier_id");
    m.paidAmount = field::parsedDecimal(map, "paid_amount");
    m.paymentDate = field::textOrNull(map, "payment_date");
    m.paymentMethod = field::textOrNull(map, "payment_method");
    m.notes = field::textOrNull(map, "notes");
    return m;
}
