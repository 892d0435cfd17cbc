#include "core/functions/return_totals.h"

#include "core/functions/money.h"

#include <algorithm>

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

} // namespace return_totals
