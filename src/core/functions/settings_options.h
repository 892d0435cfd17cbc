#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The station options of the settings screen and what they mean everywhere. A key keeps
// three states: absent, true, false; the settings screen writes nothing until a control
// changes. An absent key means its default below on every screen: the switch shows what
// the screens that read the option do.
namespace settings_options {

struct Option {
    const char *key;
    bool onWhenUnset;
};

// The switch options of the settings screen, in the order they appear. Options that add
// work to a form or to paper (a required picture, barcode or unit, add-ons, the stamp,
// the invoice barcode) are off until switched on. The e-invoicing link is on until
// switched off, where its switch is shown at all (see einvoicingLinked).
inline constexpr Option kOptions[] = {
    {"show_images", false},         {"use_barcode", false},        {"use_units", false},
    {"use_fixed_price", false},     {"use_additions", false},      {"use_stamp", false},
    {"use_invoice_barcode", false}, {"use_custom_keyboard", true}, {"allow_negative_stock", false},
    {"low_stock_warning", true},    {"link_zatca", true},
};

// Whether an option is on: the stored value, else its default (a key outside the table
// is off).
bool isOn(const SettingsStore &store, const QString &key);
// Whether an option is on for the process's settings store; off without one.
bool isOn(const QString &key);
// What the switch of a key shows: the same reading.
bool shown(const SettingsStore &store, const QString &key);
// Whether the key is stored as exactly true (absent and false are not).
bool storedTrue(const SettingsStore &store, const QString &key);

// The fixed-price row shows only while "use_units" is on.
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
// Whether the station is linked with e-invoicing: "link_zatca" on as its switch shows it
// (on when never stored), where the switch is shown at all; off where it is hidden. The
// customer and company forms hold a VAT number to the Saudi rule only then.
bool einvoicingLinked(const SettingsStore &store);

} // namespace settings_options
