#pragma once

#include "core/constant/app_theme.h"
#include "platform/controller.h"

class MyServices;

// The interface locale and theme. One instance serves the process; its init hook
// chooses both from the stored "lang", and changLanguage switches them at run time.
class LocaleController : public Controller {
    Q_OBJECT
public:
    LocaleController();

    void onInit() override;
    void changLanguage(const QString &code);

    QString locale() const { return m_locale; }
    const ThemeData &theme() const { return m_theme; }

    // The registered instance, registering one when none is.
    static LocaleController &ensure();

Q_SIGNALS:
    void localeChanged(const QString &code);

private:
    MyServices *m_services = nullptr;
    QString m_locale = QStringLiteral("ar");
    ThemeData m_theme;
};
