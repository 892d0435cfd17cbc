#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The station options of the settings screen as it reads and writes them. A key keeps
// three states: absent, true, false; the screen shows an absent key by its own default
// and writes nothing until the control changes.
namespace settings_options {

struct Option {
    const char *key;
    bool shownWhenUnset;
};

// The switch options of the screen, in the order they appear.
inline constexpr Option kOptions[] = {
    {"show_images", true},         {"use_barcode", true},         {"use_units", true},
    {"use_fixed_price", true},     {"use_additions", true},       {"use_stamp", true},
    {"use_invoice_barcode", true}, {"use_custom_keyboard", true}, {"allow_negative_stock", false},
    {"low_stock_warning", true},   {"link_zatca", true},
};

// What the switch of a key shows: the stored value, else its default.
bool shown(const SettingsStore &store, const QString &key);
// Whether the key is stored as exactly true (absent and false are not).
bool storedTrue(const SettingsStore &store, const QString &key);

// The fixed-price row shows only while "use_units" is stored as true.
bool showsFixedPriceRow(const SettingsStore &store);
// The threshold box shows while "low_stock_warning" is absent or true.
bool showsThreshold(const SettingsStore &store);
// The threshold field's text: the stored number, else "10".
QString thresholdText(const SettingsStore &store);
// Decimal digits with an optional leading sign; nothing for any other text.
std::optional<qint64> readWhole(const QString &text);
// Writes the threshold when the text reads as a whole number; answers whether it did.
bool writeThreshold(SettingsStore &store, const QString &text);

// Whether the station's country is Saudi Arabia or cannot be told (the e-invoicing link
// section shows then). An unreadable country writes a console line and answers true.
bool isSaudiArabia(const SettingsStore &store);

} // namespace settings_options
