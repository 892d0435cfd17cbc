#pragma once

#include "core/functions/money.h"

#include <QString>
#include <QStringList>

// A sale or a purchase of unknown outcome is named as its invoices list shows it: by its
// customer or supplier, when it has one, and its net to the cent.
namespace held_invoice {

inline QString name(const QString &party, double net)
{
    const QString total = money_round::text(net);
    return party.trimmed().isEmpty() ? total : party.trimmed() + QStringLiteral(", ") + total;
}

// The names a row of the list goes by: with its party, and by its net alone, as a cart
// without a party names its invoice.
inline QStringList rowNames(const QString &party, double net)
{
    return {name(party, net), name({}, net)};
}

// A return is named by the number of the invoice it returns and its net to the cent, as
// its returns list shows it.
inline QString returnName(qint64 invoiceNumber, double net)
{
    return QStringLiteral("#%1, ").arg(invoiceNumber) + money_round::text(net);
}

} // namespace held_invoice
