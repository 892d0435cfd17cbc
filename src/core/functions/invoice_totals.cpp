#include "core/functions/invoice_totals.h"

#include <cmath>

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

bool isRoundedDown(double storedFinal, const InvoiceTotals &computed)
{
    const double floored = std::floor(computed.finalAmount);
    return floored != computed.finalAmount && std::abs(storedFinal - floored) < 1e-9;
}

InvoiceTotals restate(double totalAmount, double taxPercent, double discountPercent, bool roundedDown)
{
    InvoiceTotals t = compute(totalAmount, taxPercent, discountPercent);
    if (roundedDown) {
        t.finalAmount = std::floor(t.finalAmount);
        t.discountAmount = t.totalAmount + t.taxAmount - t.finalAmount;
    }
    return t;
}

} // namespace invoice_totals
