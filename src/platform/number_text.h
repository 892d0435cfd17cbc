#pragma once

#include <QString>

#include <optional>

// Numbers as a person types them: an Arabic keyboard types Arabic-Indic digits
// ("١٥") or Eastern Arabic-Indic ones ("۱۵"), and the Arabic decimal and thousands
// separators ("٫", "٬"). They are read as the Western digits they stand for.
namespace number_text {

// The text with every such digit made Western, "٫" made "." and "٬" made ",".
// Nothing else changes, so the length stays the same.
QString westernDigits(const QString &text);

// The number a person typed, the one reader of typed numbers: surrounding spaces are
// ignored; "." or "٫" is the decimal point; "," or "٬" is thousands grouping when the
// groups are of three ("1,500" is 1500), else a lone comma between digits is the decimal
// point ("12,5" is 12.5). Nothing when the text is not a finite number in plain digits
// (no exponent, no "inf" or "nan").
std::optional<double> parseNumber(const QString &text);

// The number parseNumber reads, as the plain text it stands for ("1,500" gives "1500",
// "١٢٫٥٠" gives "12.50", "12,5" gives "12.5"): what a form sends for what was typed.
std::optional<QString> plainText(const QString &text);

// As parseNumber, for a whole number.
std::optional<qint64> parseWhole(const QString &text);

} // namespace number_text
