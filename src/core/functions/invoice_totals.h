#pragma once

// The amounts of a sales or purchase invoice, computed the same way by the cart when it
// saves and by every later correction of a saved invoice, so an edit that changes
// nothing leaves the stored amounts as they were. Nothing is rounded here.
struct InvoiceTotals {
    double totalAmount = 0;      // sum of the line totals, before tax and discount
    double taxAmount = 0;        // totalAmount × tax percent / 100
    double discountAmount = 0;   // (totalAmount + taxAmount) × discount percent / 100
    double finalAmount = 0;      // totalAmount + taxAmount − discountAmount
};

namespace invoice_totals {

// price × quantity + the total of the line's add-ons (counted once per line).
double lineTotal(double price, double quantity, double addonsTotal = 0);

// The amounts for a lines' total and the invoice's tax and discount percents. The
// discount is taken on the amount with tax.
InvoiceTotals compute(double totalAmount, double taxPercent, double discountPercent);

// Whether a stored net is the computed one rounded down to a whole number, as a purchase
// saved with "Change Discount" on stores it (the discount then absorbs the fraction).
bool isRoundedDown(double storedFinal, const InvoiceTotals &computed);

// The amounts again after a line change, by the rule the invoice was saved with: when the
// stored net was rounded down, the new one is too and the discount takes the difference.
InvoiceTotals restate(double totalAmount, double taxPercent, double discountPercent, bool roundedDown);

} // namespace invoice_totals
