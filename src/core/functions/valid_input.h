#pragma once

#include <QString>

#include <optional>

// Form-field validation: nothing for a valid value, else the translated message to
// show under the field. Kinds: "username", "email", "number", "phone"; any other kind
// only checks emptiness and the length limits (UTF-16 code units, value untrimmed).
std::optional<QString> validInput(const QString &value, int min, int max, const QString &type);

// What validInput says of a value shorter or longer than its limits, in characters.
QString lengthAtLeastText(int min);
QString lengthAtMostText(int max);

// The longest amount of money a form takes, in characters as typed (an expense's amount,
// the cash of a shift): a longer figure is refused in the words of validInput, never
// stored as 1e+20.
constexpr int kAmountMaxLength = 10;

// A customer's, supplier's or department's name: blanks alone are no name, and control
// characters (but a tab) or line breaks are refused: a printed invoice, a spreadsheet and
// the e-invoice's XML cannot carry them; so are the marks that change the text's direction.
// Then the length limits, as validInput.
std::optional<QString> validName(const QString &value, int min, int max);
