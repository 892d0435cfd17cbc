#pragma once

#include <QString>

// Amounts as a shop reads them: to the cent, a half cent away from zero. The amount is
// first taken to the millionth, so a sum such as 54.175 − 17.0875 that binary arithmetic
// leaves a hair under a half cent rounds as the decimal it stands for (37.09, not 37.08).
namespace money_round {

double cents(double amount);
// "37.09": the cents with two decimals, never "-0.00". The one text of money on every
// screen, paper, QR code, e-invoice and report.
QString text(double amount);
// An amount put back into a field to be edited: two decimals when they are the amount
// exactly ("12.50"), else every decimal it has ("0.125"), so that saving the field
// unchanged keeps the amount.
QString fieldText(double amount);

} // namespace money_round
