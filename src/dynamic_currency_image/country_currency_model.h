#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// A country with its currency; the chosen one is kept as compact JSON under
// "selected_country".
struct CountryCurrency {
    QString countryCode;
    QString countryNameAr;
    QString countryNameEn;
    QString currencyCode;
    QString currencyNameAr;
    QString currencyNameEn;
    QString currencySymbol;
    QString iconAssetPath;

    // Every one of the eight keys must hold a text; throws std::runtime_error otherwise.
    static CountryCurrency fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const CountryCurrency &o) const = default;
};

// The 29 countries of the country selector, in their fixed order.
const QList<CountryCurrency> &countryCurrencies();

// The stored choice. `consoleLine` prefixes the console line of an unreadable value;
// empty writes none.
std::optional<CountryCurrency> readSelectedCountry(const QString &consoleLine);
void saveSelectedCountry(const CountryCurrency &country);

// ":/currencies/sar.png" for "assets/currencies/sar.png": the built-in file of an
// application asset path.
QString assetResource(const QString &assetPath);

inline constexpr const char *kEmptyCurrencySymbol = "assets/svg/empty_currency_symbol.png";
