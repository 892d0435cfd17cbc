/*
 * Holds the decisions of the mode choice as free functions that work on the settings passed in.
 * enterLocal() refuses until the currency icon file exists, while saveOnline() stores without
 * testing for the icon or checking the address, so its caller runs validateApiUrl() first.
 */
#include "screen/choose_mode_page/choose_mode_actions.h"

#include "core/constant/link_api.h"
#include "core/functions/server_address.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QFileInfo>

namespace choose_mode {

QString pick(const QString &arabic, const QString &english)
{
    return Translator::instance().language() == QLatin1String("ar") ? arabic : english;
}

bool currencyIconExists(const SettingsStore &store)
{
    const QString path = store.string(QStringLiteral("currency_image_path"));
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QString> validateApiUrl(const QString &text)
{
    if (text.isEmpty())
        return pick(QStringLiteral("يرجى إدخال رابط API"), QStringLiteral("Please enter API URL"));
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
        return pick(QStringLiteral("الرابط يجب أن يبدأ بـ http:// أو https://"),
                    QStringLiteral("URL must start with http:// or https://"));
    return std::nullopt;
}

bool enterLocal(SettingsStore &store)
{
    // Tested before any write, so a refusal leaves the stored mode as it was.
    if (!currencyIconExists(store))
        return false;
    store.setString(QStringLiteral("mode"), QStringLiteral("local"));
    store.setString(QStringLiteral("local_step"), QStringLiteral("1"));
    return true;
}

void saveOnline(SettingsStore &store, const QString &address)
{
    // Every path starts with "/": a trailing one would double it.
    store.setString(QStringLiteral("api_url"), cleanServerAddress(address));
    store.setString(QStringLiteral("mode"), QStringLiteral("online"));
    store.setString(QStringLiteral("online_step"), QStringLiteral("1"));
    // Comes after the new address is stored, so that the reload finds it.
    AppLink::loadApiUrl();
}

} // namespace choose_mode
