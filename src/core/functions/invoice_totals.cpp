#include "core/functions/invoice_totals.h"

#include "core/functions/money.h"

#include <algorithm>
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

namespace {

qint64 centsOf(double amount)
{
    return std::llround(money_round::cents(amount) * 100);
}

} // namespace

NetSplit splitNet(double net, double taxPercent)
{
    const double rate = taxPercent / 100;
    const qint64 whole = centsOf(net);
    if (!(1 + rate > 0))
        return {double(whole) / 100, 0};
    const auto vatOf = [rate](qint64 taxable) { return centsOf(double(taxable) / 100 * rate); };
    const qint64 nearest = centsOf(net / (1 + rate));
    for (const qint64 taxable : {nearest, nearest - 1, nearest + 1})
        if (taxable + vatOf(taxable) == whole)
            return {double(taxable) / 100, double(vatOf(taxable)) / 100};
    // No taxable amount makes up this net with its VAT to the cent: the VAT takes the cent,
    // as the authority's rounding of a VAT allows, rather than the net differing from it.
    const qint64 tax = whole - nearest;
    if (std::abs(tax - vatOf(nearest)) <= 1)
        return {double(nearest) / 100, double(tax) / 100};
    return {double(nearest) / 100, double(vatOf(nearest)) / 100};
}

InvoiceTotals sale(double totalAmount, double taxPercent, double discountPercent, bool roundDown)
{
    const double withTax = totalAmount + totalAmount * taxPercent / 100;
    double net = withTax - withTax * (discountPercent / 100);
    if (roundDown)
        net = std::floor(net);
    const NetSplit split = splitNet(net, taxPercent);
    InvoiceTotals t;
    t.totalAmount = totalAmount;
    t.finalAmount = double(centsOf(net)) / 100;
    t.taxAmount = split.tax;
    t.discountAmount = double(std::max<qint64>(0, centsOf(totalAmount) + centsOf(split.tax) - centsOf(net))) / 100;
    return t;
}

} // namespace invoice_totals
