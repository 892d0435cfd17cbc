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

// The number a person typed: surrounding spaces are ignored and thousands separators
// ("," or "٬") between digits are dropped. Nothing when the text is not a finite number.
std::optional<double> parseNumber(const QString &text);

// As parseNumber, for a whole number.
std::optional<qint64> parseWhole(const QString &text);

} // namespace number_text
