#include "core/functions/money.h"

#include <QLocale>

#include <cmath>

namespace money_round {

double cents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    const double millionths = std::round(amount * 1e6);
    const double rounded = std::round(millionths / 1e4) / 100;
    return rounded == 0 ? 0.0 : rounded;
}

QString text(double amount)
{
    return QString::number(cents(amount), 'f', 2);
}

QString fieldText(double amount)
{
    if (!std::isfinite(amount) || cents(amount) == amount)
        return text(amount);
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

} // namespace money_round
