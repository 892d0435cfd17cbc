#include "core/functions/return_totals.h"

#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"

#include <algorithm>
#include <cstdlib>

namespace return_totals {

double lineValue(double lineTotal, double soldQuantity, double returned, double unitPrice)
{
    const long double value = soldQuantity > 0 ? (long double)lineTotal * returned / soldQuantity
                                               : (long double)returned * unitPrice;
    return money_round::cents(double(value));
}

double paidFor(double lines, double invoiceLines, double invoiceNet, double taxPercent, bool taxed)
{
    const long double withTax = (long double)lines * (taxed ? 1 + (long double)taxPercent / 100 : 1);
    const long double base = (long double)invoiceLines * (taxed ? 1 + (long double)taxPercent / 100 : 1);
    if (!(base > 0))
        return money_round::cents(double(withTax));
    // The share of the invoice's net, so that every line back brings back its whole net.
    const long double paid = std::clamp<long double>((long double)lines * invoiceNet / invoiceLines, 0, withTax);
    return money_round::cents(double(paid));
}

namespace {

using invoice_totals::centsOf;

double money(qint64 cents)
{
    return double(cents) / 100;
}

} // namespace

Charged ofNet(double linesValue, double netValue, double taxPercent, bool taxed)
{
    const qint64 lines = centsOf(linesValue), net = centsOf(netValue);
    qint64 tax = taxed ? centsOf(invoice_totals::splitNet(money(net), taxPercent).tax) : 0;
    // Where the discount would be less than nothing, the VAT takes the cent, as the tax
    // authority's rounding allows, so that the figures add up.
    if (taxed && lines + tax < net)
        tax = net - lines;
    return {money(lines), money(tax), money(std::max<qint64>(0, lines + tax - net)), money(net)};
}

namespace {

Charged fromNet(qint64 lines, qint64 net, const Sale &sale)
{
    return ofNet(money(lines), money(net), sale.taxPercent, sale.taxed);
}

qint64 vatOf(qint64 taxable, const Sale &sale)
{
    return sale.taxed ? centsOf(money(taxable) * sale.taxPercent / 100) : 0;
}

// What remains of the sale after the earlier returns, in cents; `fits` when it can still
// be written as a return: no figure below nothing, the discount no more than the lines.
struct Remains {
    qint64 lines = 0, tax = 0, net = 0;
    qint64 discount() const { return lines + tax - net; }
    bool fits() const { return lines >= 0 && tax >= 0 && discount() >= 0 && tax <= net; }
};

Remains remainsOf(const Sale &sale, const Taken &earlier)
{
    return {centsOf(sale.lines) - centsOf(earlier.lines), sale.taxed ? centsOf(sale.tax) - centsOf(earlier.tax) : 0,
            centsOf(sale.net) - centsOf(earlier.net)};
}

// A part of lines worth `lines` (at most what remains) that takes at most what remains of
// every figure and leaves a rest that can be written: its taxable part (lines less
// discount) between what leaves no more discount than lines and what remains of it, its
// VAT no more than what remains. Its net as near `net` as that allows, its VAT as near that
// of the net's taxable part (the lines' own for a sale without a discount). The part that
// brings the last lines back has but one choice: what remains.
Charged within(const Sale &sale, const Remains &left, qint64 lines, qint64 net, bool discounted)
{
    const qint64 leftDiscount = left.discount();
    const qint64 lowTaxable = std::max<qint64>(0, lines - leftDiscount);
    const qint64 highTaxable = std::min(lines, left.lines - leftDiscount);
    net = std::clamp(net, lowTaxable, highTaxable + left.tax);
    const qint64 own = !sale.taxed  ? 0
                       : discounted ? centsOf(invoice_totals::splitNet(money(net), sale.taxPercent).tax)
                                    : vatOf(lines, sale);
    const qint64 tax = std::clamp(own, std::max<qint64>(0, net - highTaxable), std::min(left.tax, net - lowTaxable));
    return {money(lines), money(tax), money(lines + tax - net), money(net)};
}

bool discountedSale(const Sale &sale)
{
    return centsOf(sale.lines) + (sale.taxed ? centsOf(sale.tax) : 0) > centsOf(sale.net);
}

// The VAT a return of lines worth `lines` of `sale` stated in its net `net`, as if nothing
// bounded it.
double taxOfNet(const Sale &sale, double lines, double net)
{
    if (!sale.taxed)
        return 0;
    const qint64 l = centsOf(lines), n = centsOf(net);
    // A return of a sale without a discount carries its lines' VAT, a cent off when it
    // took what remained.
    if (!discountedSale(sale) && std::abs(n - l - vatOf(l, sale)) <= 1)
        return money(n - l);
    return fromNet(l, n, sale).tax;
}

// ---- a purchase: VAT on the lines, the discount on the lines with VAT ----

// A purchase in cents. A record kept below the cent may have a net a cent off its lines and
// VAT: the VAT takes that cent rather than the purchase showing a discount it never had
// (a net "Change Discount" took down to a whole amount keeps its discount).
struct Bought {
    qint64 lines = 0, tax = 0, net = 0;
    std::optional<double> discountPercent;
    double taxPercent = 0;
    bool taxed = false;
    qint64 discount() const { return lines + tax - net; }
};

Bought boughtOf(const Sale &sale)
{
    Bought b{centsOf(sale.lines), sale.taxed ? centsOf(sale.tax) : 0, centsOf(sale.net), sale.discountPercent,
             sale.taxPercent, sale.taxed};
    const bool undiscounted = b.discountPercent && *b.discountPercent == 0;
    const qint64 off = b.discount();
    const bool roundedDown = off > 0 && b.net % 100 == 0;
    if (b.taxed && (off == -1 || (off == 1 && undiscounted && !roundedDown)) && b.net >= b.lines)
        b.tax = b.net - b.lines;
    return b;
}

// What the purchase's arithmetic gives lines worth `lines`: their VAT, and the discount on
// them with that VAT, at the percent the purchase's own discount was figured at.
qint64 ownTax(const Bought &b, qint64 lines)
{
    return b.taxed ? invoice_totals::percentOf(lines, b.taxPercent) : 0;
}

qint64 ownDiscount(const Bought &b, qint64 withTax)
{
    const qint64 base = b.lines + b.tax, discount = b.discount();
    if (b.discountPercent && invoice_totals::percentOf(base, *b.discountPercent) == discount)
        return invoice_totals::percentOf(withTax, *b.discountPercent);
    // A net rounded down, or a record without its percent: the share its discount is of
    // the lines with VAT.
    if (base <= 0 || discount <= 0)
        return 0;
    const __int128 numerator = __int128(withTax) * discount;
    return qint64((2 * numerator + base) / (2 * base));
}

struct BoughtRemains {
    qint64 lines = 0, tax = 0, net = 0;
    qint64 discount() const { return lines + tax - net; }
    bool fits() const { return lines >= 0 && tax >= 0 && net >= 0 && discount() >= 0; }
};

BoughtRemains remainsOf(const Bought &b, const Taken &earlier)
{
    return {b.lines - centsOf(earlier.lines), b.taxed ? b.tax - centsOf(earlier.tax) : 0, b.net - centsOf(earlier.net)};
}

Charged written(qint64 lines, qint64 tax, qint64 discount)
{
    return {money(lines), money(tax), money(discount), money(lines + tax - discount)};
}

// A part of lines worth `lines` within what remains: its VAT at most what remains of the
// VAT, its discount at most what remains of it and at least what keeps its net within what
// remains of the net, so what is left can still be written.
Charged boughtWithin(const Bought &b, const BoughtRemains &left, qint64 lines)
{
    const qint64 tax = std::clamp<qint64>(ownTax(b, lines), 0, left.tax);
    const qint64 discount = std::clamp<qint64>(ownDiscount(b, lines + tax), std::max<qint64>(0, lines + tax - left.net),
                                               std::min(left.discount(), lines + tax));
    return written(lines, tax, discount);
}

Charged purchaseCharged(const Sale &sale, qint64 lines, const Taken &earlier, bool last)
{
    const Bought b = boughtOf(sale);
    const auto own = [&b](qint64 l) {
        const qint64 tax = ownTax(b, l);
        return written(l, tax, std::clamp<qint64>(ownDiscount(b, l + tax), 0, std::max<qint64>(0, l + tax)));
    };
    if (b.lines <= 0)
        return own(lines);
    const BoughtRemains left = remainsOf(b, earlier);
    if (left.fits()) {
        if (last)
            return written(left.lines, left.tax, left.discount());
        return boughtWithin(b, left, std::clamp<qint64>(lines, 0, left.lines));
    }
    // What remains cannot be written (returns made otherwise): its own figures, never more
    // than remains of the lines and the net.
    lines = std::clamp<qint64>(last ? left.lines : lines, 0, std::max<qint64>(0, left.lines));
    Charged c = own(lines);
    const qint64 net = std::min(centsOf(c.net), std::max<qint64>(0, left.net));
    const qint64 tax = std::min(centsOf(c.tax), net);
    return written(lines, tax, lines + tax - net);
}

double purchaseTaxGivenBack(const Sale &sale, qint64 lines, qint64 net, const Taken &earlier)
{
    const Bought b = boughtOf(sale);
    const BoughtRemains left = remainsOf(b, earlier);
    if (b.lines > 0 && left.fits()) {
        // The one that took what remained took what remained of the VAT.
        if (lines == left.lines && net == left.net)
            return money(left.tax);
        if (lines <= left.lines) {
            const Charged c = boughtWithin(b, left, lines);
            if (centsOf(c.net) == net)
                return c.tax;
        }
    }
    // Its lines' VAT, as far as its net holds it with no discount below nothing.
    return money(std::clamp<qint64>(ownTax(b, lines), std::min<qint64>(std::max<qint64>(0, net - lines), net),
                                    std::max<qint64>(0, net)));
}

} // namespace

Charged charged(const Sale &sale, double linesValue, const Taken &earlier, bool last)
{
    if (sale.purchase)
        return purchaseCharged(sale, centsOf(linesValue), earlier, last);
    const qint64 saleLines = centsOf(sale.lines);
    const Remains left = remainsOf(sale, earlier);
    const bool discounted = discountedSale(sale);
    qint64 lines = centsOf(linesValue);
    const qint64 paid = centsOf(paidFor(money(lines), sale.lines, sale.net, sale.taxPercent, sale.taxed));
    if (saleLines <= 0) {
        // Nothing to bound it by: the lines with their VAT, or their share of the net.
        if (!discounted)
            return {money(lines), money(vatOf(lines, sale)), 0, money(lines + vatOf(lines, sale))};
        return fromNet(lines, paid, sale);
    }
    lines = last ? std::max<qint64>(0, left.lines) : std::clamp<qint64>(lines, 0, std::max<qint64>(0, left.lines));
    // The last part takes what remains of the net, the others their share of it (or, for
    // a sale without a discount, their lines with their VAT).
    const qint64 net = last ? left.net : discounted ? std::min(paid, left.net) : lines + vatOf(lines, sale);
    if (left.fits())
        return within(sale, left, lines, net, discounted);
    // What remains cannot be written (a record that does not add up, or returns made
    // otherwise): the lines with their VAT where the net left allows, else the net as the
    // sale splits its own, never more than remains of it.
    const qint64 leftNet = std::max<qint64>(0, left.net);
    if (!last && !discounted && net <= leftNet)
        return {money(lines), money(net - lines), 0, money(net)};
    return fromNet(lines, std::min(net, leftNet), sale);
}

double taxGivenBack(const Sale &sale, double lines, double net, const Taken &earlier)
{
    if (!sale.taxed)
        return 0;
    if (sale.purchase)
        return purchaseTaxGivenBack(sale, centsOf(lines), centsOf(net), earlier);
    const qint64 l = centsOf(lines), n = centsOf(net);
    const Remains left = remainsOf(sale, earlier);
    // As `charged` bounded it by what remained: its net, as stored, within those bounds
    // leaves the VAT it stated.
    if (centsOf(sale.lines) > 0 && left.fits() && l <= left.lines) {
        const Charged c = within(sale, left, l, n, discountedSale(sale));
        if (centsOf(c.net) == n)
            return c.tax;
    }
    return taxOfNet(sale, lines, net);
}

} // namespace return_totals
