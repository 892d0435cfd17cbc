#include "core/functions/invoice_totals.h"

#include "core/functions/money.h"

#include <algorithm>
#include <cmath>

namespace invoice_totals {

double lineTotal(double price, double quantity, double addonsTotal)
{
    return price * quantity + addonsTotal;
}

qint64 centsOf(double amount)
{
    return std::llround(money_round::cents(amount) * 100);
}

double chargedLine(double price, double quantity, double addonsTotal)
{
    return double(centsOf(lineTotal(price, quantity, addonsTotal))) / 100;
}

namespace {

// A typed percent in millionths of a percent, as the decimal it was typed as.
qint64 microPercent(double percent)
{
    return std::llround(percent * 1e6);
}

// numerator / denominator (above 0), a half away from zero.
qint64 roundedQuotient(__int128 numerator, __int128 denominator)
{
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    const __int128 rounded = (magnitude + denominator / 2) / denominator;
    return qint64(numerator < 0 ? -rounded : rounded);
}

constexpr qint64 kHundredPercent = 100'000'000; // 100 % in millionths

} // namespace

qint64 percentOf(qint64 cents, double percent)
{
    return roundedQuotient(__int128(cents) * microPercent(percent), kHundredPercent);
}

InvoiceTotals compute(double totalAmount, double taxPercent, double discountPercent)
{
    const qint64 lines = centsOf(totalAmount);
    const qint64 tax = percentOf(lines, taxPercent);
    const qint64 discount = percentOf(lines + tax, discountPercent);
    InvoiceTotals t;
    t.totalAmount = double(lines) / 100;
    t.taxAmount = double(tax) / 100;
    t.discountAmount = double(discount) / 100;
    t.finalAmount = double(lines + tax - discount) / 100;
    return t;
}

namespace {

// Whole cents down to a whole amount (towards minus infinity).
qint64 wholeBelow(qint64 cents)
{
    const qint64 rest = ((cents % 100) + 100) % 100;
    return cents - rest;
}

} // namespace

double roundedDownNet(double net)
{
    return double(wholeBelow(centsOf(net))) / 100;
}

bool isRoundedDown(double storedFinal, const InvoiceTotals &computed)
{
    const qint64 net = centsOf(computed.finalAmount);
    const qint64 whole = wholeBelow(net);
    return whole != net && centsOf(storedFinal) == whole;
}

InvoiceTotals restate(double totalAmount, double taxPercent, double discountPercent, bool roundedDown)
{
    InvoiceTotals t = compute(totalAmount, taxPercent, discountPercent);
    if (roundedDown) {
        const qint64 net = wholeBelow(centsOf(t.finalAmount));
        t.finalAmount = double(net) / 100;
        t.discountAmount = double(centsOf(t.totalAmount) + centsOf(t.taxAmount) - net) / 100;
    }
    return t;
}

NetSplit splitNet(double net, double taxPercent)
{
    const double rate = taxPercent / 100;
    const qint64 whole = centsOf(net);
    if (!(1 + rate > 0))
        return {double(whole) / 100, 0};
    const auto vatOf = [rate](qint64 taxable) { return centsOf(double(taxable) / 100 * rate); };
    const qint64 nearest = centsOf(double(whole) / 100 / (1 + rate));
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

namespace {

// cents × (100 + tax %) / 100 × (100 − discount %) / 100, to the cent, a half cent away
// from zero, in whole numbers.
qint64 netCents(qint64 lines, double taxPercent, double discountPercent)
{
    const __int128 numerator = __int128(lines) * (kHundredPercent + microPercent(taxPercent))
        * (kHundredPercent - microPercent(discountPercent));
    return roundedQuotient(numerator, __int128(kHundredPercent) * kHundredPercent);
}

} // namespace

InvoiceTotals sale(double totalAmount, double taxPercent, double discountPercent, bool roundDown)
{
    const qint64 lines = centsOf(totalAmount);
    qint64 net = netCents(lines, taxPercent, discountPercent);
    if (roundDown)
        net = wholeBelow(net);
    const NetSplit split = splitNet(double(net) / 100, taxPercent);
    const qint64 tax = centsOf(split.tax);
    InvoiceTotals t;
    t.totalAmount = double(lines) / 100;
    t.finalAmount = double(net) / 100;
    t.taxAmount = double(tax) / 100;
    t.discountAmount = double(std::max<qint64>(0, lines + tax - net)) / 100;
    return t;
}

bool statedRate(double percent)
{
    if (!(percent >= 0 && percent <= 100))
        return false;
    const double hundredths = percent * 100;
    return std::abs(hundredths - std::round(hundredths)) < 1e-6;
}

} // namespace invoice_totals
