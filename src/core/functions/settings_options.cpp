/*
 * Answers what the stored settings mean, filling in a default where a key is absent. The questions
 * about the fixed-price row, the threshold box and the e-invoicing link go through isOn, which
 * takes its defaults from kOptions, while storedTrue bypasses them. Threshold text is checked
 * before it is written, and the country is read from stored JSON.
 */
#include "core/functions/settings_options.h"

#include "core/services/my_services.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "platform/console.h"
#include "platform/json.h"
#include "platform/settings_store.h"

#include <QRegularExpression>

#include <exception>

namespace settings_options {

bool isOn(const SettingsStore &store, const QString &key)
{
    // value_or fills in only an absent value: with nothing stored "low_stock_warning" is on and
    // "show_images" off, but a stored false keeps either one off.
    for (const Option &o : kOptions)
        if (key == QLatin1String(o.key))
            return store.getBool(key).value_or(o.onWhenUnset);
    return store.getBool(key).value_or(false);
}

bool isOn(const QString &key)
{
    const MyServices *services = MyServices::find();
    return services && isOn(services->store(), key);
}

bool shown(const SettingsStore &store, const QString &key)
{
    return isOn(store, key);
}

bool storedTrue(const SettingsStore &store, const QString &key)
{
    return store.getBool(key) == std::optional<bool>(true);
}

bool showsFixedPriceRow(const SettingsStore &store)
{
    return isOn(store, QStringLiteral("use_units"));
}

bool showsThreshold(const SettingsStore &store)
{
    return isOn(store, QStringLiteral("low_stock_warning"));
}

QString thresholdText(const SettingsStore &store)
{
    const std::optional<qint64> stored = store.getInt(QStringLiteral("low_stock_threshold"));
    return stored ? QString::number(*stored) : QStringLiteral("10");
}

std::optional<qint64> readWhole(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    // The pattern limits the characters, not the size: "9223372036854775808" matches it but is one
    // too big for qint64, so ok turns false and nothing is returned.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool writeThreshold(SettingsStore &store, const QString &text)
{
    const std::optional<qint64> value = readWhole(text);
    if (!value)
        return false;
    store.setInt(QStringLiteral("low_stock_threshold"), *value);
    return true;
}

bool isSaudiArabia(const SettingsStore &store)
{
    const std::optional<QString> stored = store.getString(QStringLiteral("selected_country"));
    if (!stored)
        return true;
    try {
        const Json value = json::parse(*stored);
        // The throw goes to the catch below, so JSON of another kind, such as an array, also
        // writes the console line and answers true.
        if (!value.is_object())
            throw std::runtime_error("not a JSON object");
        return CountryCurrency::fromJson(value).countryCode == QLatin1String("SA");
    } catch (const std::exception &e) {
        console::line(QStringLiteral("خطأ في التحقق من الدولة: ") + QString::fromUtf8(e.what()));
        return true;
    }
}

bool einvoicingLinked(const SettingsStore &store)
{
    // The link is tested first, so with it off the country is not read and no console line is
    // written.
    return isOn(store, QStringLiteral("link_zatca")) && isSaudiArabia(store);
}

} // namespace settings_options
