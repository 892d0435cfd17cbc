#pragma once

// The money of a return, to the cent, as the return screen charges it, the station stores
// it and every paper and credit note states it: each returned line its share of the sold
// line (add-ons included) to the cent, the subtotal their sum, and the net what was paid
// for those lines.
namespace return_totals {

// What `returned` pieces of a sold line worth `lineTotal` for `soldQuantity` come to, to
// the cent; a line without a quantity goes by its price.
double lineValue(double lineTotal, double soldQuantity, double returned, double unitPrice);

// The net of returned lines worth `lines` of an invoice whose lines came to `invoiceLines`
// and its net to `invoiceNet`: the invoice's VAT (`taxPercent`, when `taxed`) and discount
// spread over its lines by value, to the cent, never more than the lines with VAT.
double paidFor(double lines, double invoiceLines, double invoiceNet, double taxPercent, bool taxed);

} // namespace return_totals
