#pragma once

#include <QtGlobal>

// The amounts of a sales or purchase invoice, computed the same way by the cart when it
// saves and by every later correction of a saved invoice, so an edit that changes
// nothing leaves the stored amounts as they were.
struct InvoiceTotals {
    double totalAmount = 0;      // sum of the line totals, before tax and discount
    double taxAmount = 0;        // totalAmount × tax percent / 100
    double discountAmount = 0;   // (totalAmount + taxAmount) × discount percent / 100
    double finalAmount = 0;      // totalAmount + taxAmount − discountAmount
};

namespace invoice_totals {

// price × quantity + the total of the line's add-ons (counted once per line).
double lineTotal(double price, double quantity, double addonsTotal = 0);

// A sale's line as it is charged: lineTotal to the cent, a half cent away from zero, as
// the decimal it stands for (7 × 0.005 is 0.04). A sale's lines' total is the sum of these.
double chargedLine(double price, double quantity, double addonsTotal = 0);

// An amount in whole cents, a half cent away from zero, as the decimal it stands for.
qint64 centsOf(double amount);

// `percent` % of an amount in whole cents, to the cent, a half cent away from zero, the
// percent taken as the decimal it was typed as.
qint64 percentOf(qint64 cents, double percent);

// A purchase's amounts for a lines' total and its tax and discount percents, to the cent,
// each figure rounded once: the lines' total to the cent, the VAT that of the lines, the
// discount taken on the lines with VAT, the net what is left (lines + VAT - discount).
InvoiceTotals compute(double totalAmount, double taxPercent, double discountPercent);

// Whether a stored net is the computed one rounded down to a whole number, as a sale or
// purchase saved with "Change Discount" on stores it (the discount then absorbs the
// fraction). Compared in cents: a net whose cents are already whole was not rounded down,
// whatever fraction binary arithmetic leaves on it (528.9999999 or 529.0000001 is 529.00).
bool isRoundedDown(double storedFinal, const InvoiceTotals &computed);

// A net rounded down to a whole amount, on its cents: 114.99 gives 114, 529.00 stays 529
// even when binary arithmetic left it as 528.9999999.
double roundedDownNet(double net);

// The amounts again after a line change, by the purchase rule the invoice was saved with:
// when the stored net was rounded down, the new one is too and the discount takes the
// difference.
InvoiceTotals restate(double totalAmount, double taxPercent, double discountPercent, bool roundedDown);

// A net with VAT split into its taxable part and that part's VAT, each to the cent: the
// taxable part is the net ÷ (1 + rate) to the cent, or a cent beside it when only that one
// makes up the net exactly with its VAT. When none does, the VAT is the net less the
// taxable part, a cent off its rounding (within the tax authority's tolerance).
struct NetSplit {
    double taxable = 0;
    double tax = 0;
};
NetSplit splitNet(double net, double taxPercent);

// A sale's amounts to the cent, as it is charged, stored, printed and stated on its
// e-invoice, computed in whole cents. The lines' total is taken to the cent (the cart gives
// the sum of its charged lines). The net is that total with tax less the discount percent
// of that amount, to the cent, rounded down to a whole amount when asked (on the cents).
// The VAT is that of the net's taxable part (splitNet of the net as charged), so a discount
// lowers it as the e-invoice states it; the discount is what the lines lose before VAT, so
// subtotal − discount + VAT is the net.
InvoiceTotals sale(double totalAmount, double taxPercent, double discountPercent, bool roundDown);

// Whether a VAT rate is one an e-invoice states exactly and the tax authority accepts:
// from 0 to 100, in whole hundredths (15, 7.5, 14.99; not 14.999 nor 150).
bool statedRate(double percent);

} // namespace invoice_totals
