#pragma once

#include <optional>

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

// A sale (or purchase) as its record states what it charged.
struct Sale {
    double lines = 0;       // the lines' total
    double taxPercent = 0;
    bool taxed = false;     // VAT was charged on it
    double tax = 0;
    double net = 0;
    // A purchase is given back as it was figured: VAT on the lines, the discount on the
    // lines with VAT, at its percents (the discount's where its record states it).
    bool purchase = false;
    std::optional<double> discountPercent;
};

// What the earlier returns of the same sale took back.
struct Taken {
    double lines = 0;
    double tax = 0;
    double net = 0;
};

struct Charged {
    double lines = 0;
    double tax = 0;
    double discount = 0;
    double net = 0;
};

// Lines worth `lines` whose net is `net`, split as a sale splits its own: the VAT (when
// `taxed`) that of the net's taxable part, the discount what the lines lose to that part;
// lines + VAT - discount = net, the VAT taking a cent where the discount would be less
// than nothing.
Charged ofNet(double lines, double net, double taxPercent, bool taxed);

// A return of lines worth `lines` of `sale`, after `earlier` returns of it. A purchase's
// return is its VAT on the lines and its discount on the lines with VAT, at the purchase's
// percents, each no more than remains of that figure of the purchase. A sale without
// a discount gives each return its lines with their VAT, as the sale charged them; a
// discounted one its share of the net, the VAT that of the net's taxable part. Every return
// takes at most what remains of each figure (lines, discount, VAT, net) and leaves what can
// still be written (no discount above the lines), its figures adding up (lines + VAT -
// discount = net); the `last` (every piece back) takes exactly what remains.
Charged charged(const Sale &sale, double lines, const Taken &earlier, bool last);

// The VAT a stored return of lines worth `lines` with net `net` gave back, after `earlier`
// returns of `sale`, as `charged` bounded it (the one that took what remained took what
// remained of the VAT). What its papers and credit note state again.
double taxGivenBack(const Sale &sale, double lines, double net, const Taken &earlier);

} // namespace return_totals
