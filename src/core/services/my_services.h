#pragma once

#include "platform/settings_store.h"

#include <QString>

#include <memory>

// The one process-wide service object: the open settings store and the interface
// language ("ar" or "en") that bilingual record names follow.
class MyServices {
public:
    // Uses the given store (tests); without one, init() opens the settings file.
    explicit MyServices(std::unique_ptr<SettingsStore> store = nullptr);

    // Opens the settings store and takes the language from "lang" ("ar" when absent).
    MyServices &init();

    SettingsStore &store() { return *m_store; }
    const SettingsStore &store() const { return *m_store; }

    QString lang() const { return m_lang; }
    void setLang(const QString &code) { m_lang = code; }

    // The registered instance; nullptr before start-up registered it.
    static MyServices *find();

private:
    std::unique_ptr<SettingsStore> m_store;
    QString m_lang = QStringLiteral("ar");
};

// Creates MyServices, opens it and registers it.
MyServices &initialServices(std::unique_ptr<SettingsStore> store = nullptr);
