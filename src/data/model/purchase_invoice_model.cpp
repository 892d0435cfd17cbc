/*
 * Reads a purchase invoice from a map together with its lines and payments, whose own fromJson is
 * run through listEmptyWhenNull.
 */
#include "data/model/purchase_invoice_model.h"

PurchaseInvoiceModel PurchaseInvoiceModel::fromJson(const Json &map)
{
    PurchaseInvoiceModel m;
    m.id = field::wholeOrNull(map, "id");
    m.branchId = field::textForm(map, "branch_id");
    m.supplierName = field::textOrNull(map, "supplier_name");
    m.supplierTaxNumber = field::textOrNull(map, "supplier_tax_number");
    m.createdAt = field::textOrNull(map, "created_at");
    m.selectedPaymentMethod = field::textOrNull(map, "selected_payment_method");
    // Amounts may come as number or text: 115.5 and "115.5" both give 115.5, and "abc" gives null
    // instead of failing.
    m.totalAmount = field::parsedDecimal(map, "total_amount");
    m.taxPercent = field::parsedDecimal(map, "tax_percent");
    m.discountPercent = field::parsedDecimal(map, "discount_percent");
    m.taxAmount = field::parsedDecimal(map, "tax_amount");
    m.discountAmount = field::parsedDecimal(map, "discount_amount");
    m.finalAmount = field::parsedDecimal(map, "final_amount");
    m.hasReturns = field::wholeOrNull(map, "has_returns");
    m.paidAmount = field::parsedDecimal(map, "paid_amount");
    m.remainingAmount = field::parsedDecimal(map, "remaining_amount");
    // A null list is empty, but a bad element throws, and nothing catches it here, so one bad line
    // loses the whole invoice.
    m.details = field::listEmptyWhenNull<PurchaseInvoiceDetailModel>(map, "details");
    m.payments = field::listEmptyWhenNull<PurchasePaymentModel>(map, "payments");
    return m;
}
