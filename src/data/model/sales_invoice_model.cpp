/*
 * Fills an invoice from its stored map, handing the nested lines and payments to their own models.
 * The reading goes one way: this model has no toJson. einvoiced keeps its default of false here,
 * because it comes from another record and is set after this call.
 */
#include "data/model/sales_invoice_model.h"

SalesInvoiceModel SalesInvoiceModel::fromJson(const Json &map)
{
    SalesInvoiceModel m;
    m.id = field::wholeOrNull(map, "id");
    m.branchId = field::textForm(map, "branch_id");
    m.customerName = field::textOrNull(map, "customer_name");
    m.deliveryNumber = field::textOrNull(map, "delivery_number");
    m.customerTaxNumber = field::textOrNull(map, "customer_tax_number");
    m.createdAt = field::textOrNull(map, "created_at");
    m.selectedPaymentMethod = field::textOrNull(map, "selected_payment_method");
    m.selectedNetworkOrCashPayment = field::textOrNull(map, "selected_network_or_cash_payment");
    m.totalAmount = field::parsedDecimal(map, "total_amount");
    m.taxPercent = field::parsedDecimal(map, "tax_percent");
    m.discountPercent = field::parsedDecimal(map, "discount_percent");
    m.taxAmount = field::parsedDecimal(map, "tax_amount");
    m.discountAmount = field::parsedDecimal(map, "discount_amount");
    m.finalAmount = field::parsedDecimal(map, "final_amount");
    m.hasReturns = field::wholeOrNull(map, "has_returns");
    m.paidAmount = field::parsedDecimal(map, "paid_amount");
    m.remainingAmount = field::parsedDecimal(map, "remaining_amount");
    // Both lists are plain vectors rather than optionals, so a null list becomes an empty one and
    // callers can loop over it without a null check.
    m.details = field::listEmptyWhenNull<SalesInvoiceDetailModel>(map, "details");
    m.payments = field::listEmptyWhenNull<SalesPaymentModel>(map, "payments");
    return m;
}
