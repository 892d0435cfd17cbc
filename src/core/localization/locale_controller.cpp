/*
 * Keeps the language code and the theme in step with the stored "lang". A switch changes its own
 * state and the store first and only then tells the listeners and the translator, so code that
 * reacts reads the new locale and theme.
 */
#include "core/localization/locale_controller.h"

#include "core/services/my_services.h"
#include "platform/registry.h"
#include "platform/translator.h"

LocaleController::LocaleController() : m_services(MyServices::find()), m_theme(themeArabic()) {}

void LocaleController::onInit()
{
    const QString stored = m_services ? m_services->store().string(QStringLiteral("lang")) : QString();
    // Any value but "en", a missing one included, starts in Arabic.
    if (stored == QLatin1String("en")) {
        m_locale = QStringLiteral("en");
        m_theme = themeEnglish();
    } else {
        m_locale = QStringLiteral("ar");
        m_theme = themeArabic();
    }
}

void LocaleController::changLanguage(const QString &code)
{
    m_locale = code;
    if (m_services) {
        m_services->store().setString(QStringLiteral("lang"), code);
        m_services->setLang(code);
    }
    // Any code but "ar" takes Roboto.
    m_theme = plainTheme(code == QLatin1String("ar") ? QStringLiteral("Cairo") : QStringLiteral("Roboto"));
    Q_EMIT localeChanged(code);
    // The translator's signal turns the layout over and makes every screen show its
    // texts anew.
    Translator::instance().setLanguage(code);
    update();
}

LocaleController &LocaleController::ensure()
{
    return *Registry::instance().put(std::make_unique<LocaleController>());
}
