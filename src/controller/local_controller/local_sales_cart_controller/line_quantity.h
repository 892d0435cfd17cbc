#pragma once

#include <QString>

// The most one line of a sale or a purchase counts: a longer figure is a slip (a code
// typed into the quantity).
namespace line_quantity {

inline constexpr qint64 kMax = 999999;

struct Refusal {
    QString title;
    QString message;
};
// What the cashier is told of a figure above kMax.
Refusal tooLarge();

} // namespace line_quantity
