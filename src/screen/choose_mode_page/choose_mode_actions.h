#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The rules behind the mode choice screen, apart from its widgets.
namespace choose_mode {

// The Arabic text of a built-in pair while the interface is Arabic, else the English.
QString pick(const QString &arabic, const QString &english);

// True when "currency_image_path" names a file that exists now.
bool currencyIconExists(const SettingsStore &store);

// The message under the server-address field, or nothing when it may be saved.
std::optional<QString> validateApiUrl(const QString &text);

// Writes the Local mode when the currency icon exists; answers whether it did.
bool enterLocal(SettingsStore &store);

// Writes the (trimmed) address and the Online mode, and points the endpoints at it.
void saveOnline(SettingsStore &store, const QString &address);

} // namespace choose_mode
