#include "core/functions/invoice_totals.h"

namespace invoice_totals {

double lineTotal(double price, double quantity, double addonsTotal)
{
    return price * quantity + addonsTotal;
}

InvoiceTotals compute(double totalAmount, double taxPercent, double discountPercent)
{
    InvoiceTotals t;
    t.totalAmount = totalAmount;
    t.taxAmount = (totalAmount * taxPercent) / 100;
    t.discountAmount = (totalAmount + t.taxAmount) * (discountPercent / 100);
    t.finalAmount = totalAmount + t.taxAmount - t.discountAmount;
    return t;
}

} // namespace invoice_totals
