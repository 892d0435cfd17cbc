#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

#include <utility>
#include <vector>

class SettingsStore;

// The shop's rules for showing stock quantities, shared by the stock screen and its report.
namespace stock_rules {

// "low_stock_threshold" of the settings (10 when unset, as the settings screen shows it).
double lowThreshold(const SettingsStore &store);

enum class Level { Red, Orange, Green };
// Red at or below the threshold, orange up to four times it, green above (and for a
// value that is not a number).
Level levelOf(double quantity, double threshold);
QColor textColour(Level level);
QColor badgeColour(Level level);

// 12 as "12", 2.5 as "2.5".
QString quantityText(double quantity);
// The same, held left to right so a minus sign stays in front in a right-to-left line.
QString quantityShown(double quantity);
// Two decimals.
QString money(double amount);
// 5 March 2025 at 9:07 as "5/3/2025 09:07".
QString listDate(const QDateTime &at);

// The period filters of the stock logs: "today", "week" (the last seven days, rolling),
// "month" (the calendar month); anything else keeps every row. A row without a readable
// time is kept by "all" only.
bool inPeriod(const QDateTime &at, const QString &period, const QDateTime &now);

// The manual reasons in the order the update dialog lists them: stored value and key.
const std::vector<std::pair<QString, QString>> &manualReasons();

// A typed count: a number not below zero, or nothing.
std::optional<double> readCount(const QString &text);

// A stock-log note as the screen shows it: the notes this program writes itself (a sale,
// a purchase, a return, an import, each with its invoice number) in the screen's
// language; a note a person typed as it was typed.
QString noteShown(const QString &stored);

} // namespace stock_rules
