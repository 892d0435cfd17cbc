/*
 * Reads a customer's payment from a map; paid_amount goes through parsedDecimal like the invoice's
 * own amounts, so the text "12.50" gives 12.5.
 */
#include "data/model/sales_payment_model.h"

SalesPaymentModel SalesPaymentModel::fromJson(const Json &map)
{
    SalesPaymentModel m;
    m.id = field::wholeOrNull(map, "id");
    m.invoiceId = field::wholeOrNull(map, "invoice_id");
    m.customerId = field::wholeOrNull(map, "customer_id");
    m.paidAmount = field::parsedDecimal(map, "paid_amount");
    m.paymentDate = field::textOrNull(map, "payment_date");
    m.paymentMethod = field::textOrNull(map, "payment_method");
    m.notes = field::textOrNull(map, "notes");
    return m;
}
