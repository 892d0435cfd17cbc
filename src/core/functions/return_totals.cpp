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

// A net split as the sale splits its own: the VAT that of its taxable part.
Charged fromNet(qint64 lines, qint64 net, const Sale &sale)
{
    const qint64 tax = sale.taxed ? centsOf(invoice_totals::splitNet(money(net), sale.taxPercent).tax) : 0;
    return {money(lines), money(tax), money(std::max<qint64>(0, lines + tax - net)), money(net)};
}

qint64 vatOf(qint64 taxable, const Sale &sale)
{
    return sale.taxed ? centsOf(money(taxable) * sale.taxPercent / 100) : 0;
}

} // namespace

Charged charged(const Sale &sale, double linesValue, const Taken &earlier, bool last)
{
    const qint64 saleLines = centsOf(sale.lines);
    const qint64 saleTax = sale.taxed ? centsOf(sale.tax) : 0;
    const qint64 saleNet = centsOf(sale.net);
    const qint64 leftLines = std::max<qint64>(0, saleLines - centsOf(earlier.lines));
    const qint64 leftTax = std::max<qint64>(0, saleTax - (sale.taxed ? centsOf(earlier.tax) : 0));
    const qint64 leftNet = std::max<qint64>(0, saleNet - centsOf(earlier.net));
    const bool discounted = saleLines + saleTax > saleNet;
    qint64 lines = centsOf(linesValue);
    if (saleLines > 0)
        lines = std::min(lines, leftLines);

    if (last && saleLines > 0) {
        // What remains of the sale, every figure of it: the VAT too, whatever the VAT of
        // this part's own net would come to, so that the parts give back the sale's VAT.
        lines = leftLines;
        const qint64 discount = lines + leftTax - leftNet;
        if (discount >= 0 && leftTax <= leftNet)
            return {money(lines), money(leftTax), money(discount), money(leftNet)};
        return fromNet(lines, leftNet, sale);
    }

    if (!discounted) {
        // The lines with their VAT, as the sale charged its own.
        const qint64 tax = vatOf(lines, sale);
        if (lines + tax <= leftNet || saleLines <= 0)
            return {money(lines), money(tax), 0, money(lines + tax)};
        return fromNet(lines, leftNet, sale);
    }
    const qint64 paid = centsOf(paidFor(money(lines), sale.lines, sale.net, sale.taxPercent, sale.taxed));
    return fromNet(lines, saleLines > 0 ? std::min(paid, leftNet) : paid, sale);
}

double taxOf(const Sale &sale, double lines, double net)
{
    if (!sale.taxed)
        return 0;
    const qint64 l = centsOf(lines), n = centsOf(net);
    // A return of a sale without a discount carries its lines' VAT, a cent off when it
    // took what remained.
    if (centsOf(sale.lines) + centsOf(sale.tax) <= centsOf(sale.net) && std::abs(n - l - vatOf(l, sale)) <= 1)
        return money(n - l);
    return fromNet(l, n, sale).tax;
}

double taxGivenBack(const Sale &sale, double lines, double net, const Taken &earlier)
{
    if (!sale.taxed)
        return 0;
    const qint64 l = centsOf(lines), n = centsOf(net);
    const qint64 leftTax = std::max<qint64>(0, centsOf(sale.tax) - centsOf(earlier.tax));
    const qint64 leftNet = std::max<qint64>(0, centsOf(sale.net) - centsOf(earlier.net));
    // As `charged` gave the last part what remained, when that made a whole return.
    if (n > 0 && n == leftNet && leftTax <= leftNet && l + leftTax - leftNet >= 0)
        return money(leftTax);
    return taxOf(sale, lines, net);
}

} // namespace return_totals
