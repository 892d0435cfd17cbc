#pragma once

// The data folder of a Local shop after a morning at the counter (5 items, Tea with two
// units and add-ons, barcode system, units, add-ons and fixed selling price on), copied
// into a test's temporary database and settings; the original is never written.

#include "core/services/sqlite_service.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

namespace counter_day {

// The shop's settings speak English; the interface's language goes back as it was.
class KeepsLanguage {
public:
    KeepsLanguage() : m_language(Translator::instance().language()), m_direction(QGuiApplication::layoutDirection()) {}
    ~KeepsLanguage()
    {
        Translator::instance().setLanguage(m_language);
        QGuiApplication::setLayoutDirection(m_direction);
    }

private:
    QString m_language;
    Qt::LayoutDirection m_direction;
};

constexpr const char *kTeaBarcode = "6281234500011";

inline QString folder()
{
    QStringList candidates;
    if (qEnvironmentVariableIsSet("MORVITH_FIXTURES"))
        candidates << qEnvironmentVariable("MORVITH_FIXTURES") + QStringLiteral("/counter_day");
    const QString source = QStringLiteral(MORVITH_SOURCE_DIR);
    candidates << source + QStringLiteral("/tests/fixtures/counter_day")
               << source + QStringLiteral("/../shared/fixtures/counter_day")
               << source + QStringLiteral("/../../shared/fixtures/counter_day");
    for (const QString &c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/local_vantrel.db")))
            return QDir(c).canonicalPath();
    return {};
}

// Puts the shop's database in place of the test's and its settings into the test's store
// (the currency picture copied beside it and pointed at). False when the shop is missing.
inline bool load(TempDatabase &t)
{
    const QString from = folder();
    if (from.isEmpty())
        return false;
    SqliteService::workerPool().waitForDone();
    SqliteService::close();
    QFile::remove(t.file());
    if (!QFile::copy(from + QStringLiteral("/local_vantrel.db"), t.file()))
        return false;
    QFile::setPermissions(t.file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    t.reopen();

    const QString settingsCopy = t.env().dir() + QStringLiteral("/counter_day_settings.json");
    QFile::remove(settingsCopy);
    QFile::copy(from + QStringLiteral("/settings.json"), settingsCopy);
    QFile::setPermissions(settingsCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    FileSettingsStore shop(settingsCopy);
    if (!shop.load())
        return false;
    SettingsStore &store = t.store();
    for (const QString &key : shop.keys()) {
        if (auto s = shop.getString(key))
            store.setString(key, *s);
        else if (auto b = shop.getBool(key))
            store.setBool(key, *b);
        else if (auto i = shop.getInt(key))
            store.setInt(key, *i);
        else if (auto d = shop.getDouble(key))
            store.setDouble(key, *d);
    }
    const QString picture = t.env().dir() + QStringLiteral("/riyal50.png");
    QFile::remove(picture);
    QFile::copy(from + QStringLiteral("/riyal50.png"), picture);
    store.setString(QStringLiteral("currency_image_path"), picture);
    return true;
}

} // namespace counter_day
