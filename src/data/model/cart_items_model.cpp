/*
 * Computes and describes one cart line. The amount comes from invoice_totals::chargedLine, and
 * toString() reuses total() and selectedAddonsJson(), so its text follows the same rules.
 */
#include "data/model/cart_items_model.h"

#include "core/functions/invoice_totals.h"

#include <QStringList>

// addonsTotal is stored as given and not summed from selectedAddons; whoever builds or changes the
// line must keep the two in step.
CartItemsModel::CartItemsModel(ItemsModel item, qint64 quantity, double price, OptText unit,
                               std::vector<InvoiceAddonsModel> selectedAddons, double addonsTotal)
    : items(std::move(item)), quantity(quantity), price(price), unit(std::move(unit)),
      selectedAddons(std::move(selectedAddons)), addonsTotal(addonsTotal)
{
}

double CartItemsModel::total() const
{
    // The add-ons are not multiplied by the quantity: price 2.50, quantity 3 and add-ons 1.00 give
    // 8.50.
    return invoice_totals::chargedLine(price, double(quantity), addonsTotal);
}

Json CartItemsModel::selectedAddonsJson() const
{
    return field::writeList(selectedAddons);
}

QString CartItemsModel::addonsDisplayText() const
{
    QStringList names;
    for (const InvoiceAddonsModel &addon : selectedAddons)
        names << addon.addonsName;
    return names.join(QStringLiteral(", "));
}

bool CartItemsModel::hasAddons() const
{
    // Free add-ons answer false here, although addonsDisplayText() still lists their names.
    return !selectedAddons.empty() && addonsTotal > 0;
}

QString CartItemsModel::toString() const
{
    auto num = [](double v) { return json::formNumber(v); };
    // An absent item name or unit is shown as the word null.
    return QStringLiteral("CartItemsModel{items: ") + items.itemsNameAr.value_or(QStringLiteral("null"))
        + QStringLiteral(", quantity: ") + QString::number(quantity)
        + QStringLiteral(", price: ") + num(price)
        + QStringLiteral(", unit: ") + unit.value_or(QStringLiteral("null"))
        + QStringLiteral(", addons: ") + json::dump(selectedAddonsJson())
        + QStringLiteral(", addonsTotal: ") + num(addonsTotal)
        + QStringLiteral(", total: ") + num(total()) + QLatin1Char('}');
}
