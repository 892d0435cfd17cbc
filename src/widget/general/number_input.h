#pragma once

class QLineEdit;

// What a number field lets the keyboard type, so that it holds only what its value can
// be. Arabic-Indic and Eastern Arabic-Indic digits become Western ones as they are typed.
// Texts set by the program are not filtered.
namespace number_input {

// A decimal amount that is not negative, as number_text::parseNumber reads it: digits with
// at most one point, thousands grouped by "," ("1,500", "12.5", "12,5", "0.").
void decimalOnly(QLineEdit *edit);
// A percentage from 0 to 100, with decimals ("7.5", "7,5", "100").
void percentOnly(QLineEdit *edit);
// Whatever is typed stays, a slip included, for the field's check to tell in words; only
// the digits become Western.
void digitsAsTyped(QLineEdit *edit);

} // namespace number_input
