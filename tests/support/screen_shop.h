#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/settle.h"
#include "support/temp_database.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace screen_test {

// A signed-in administrator's local shop in one language, with the screens' texts; the
// language, direction and dialogs are put back as they were afterwards. With MORVITH_SHOTS
// set to a folder, shoot() leaves pictures there.
struct ScreenShop {
    using Setting = std::pair<const char *, const char *>;

    TempDatabase t;
    RecordingDialogs dialogs;
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();
    QString shots = qEnvironmentVariable("MORVITH_SHOTS");
    QString code;
    int settleRounds = 8;

    explicit ScreenShop(const QString &language, const char *userName = "Admin",
                        std::initializer_list<Setting> extra = {})
        : code(language)
    {
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
        t.env().services().setLang(language);
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        Dialogs::install(&dialogs);
        for (const auto &[k, v] : {Setting{"id", "1"}, {"name", userName}, {"userType", "admin"}, {"mode", "local"}})
            t.store().setString(k, QString::fromUtf8(v));
        for (const auto &[k, v] : extra)
            t.store().setString(k, QString::fromUtf8(v));
    }
    ~ScreenShop()
    {
        Registry::instance().clear();
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }
    ScreenShop(const ScreenShop &) = delete;
    ScreenShop &operator=(const ScreenShop &) = delete;

    void shoot(QWidget &w, const QString &name)
    {
        settle(settleRounds);
        if (!shots.isEmpty())
            w.grab().save(shots + "/" + name + "_" + code + ".png");
    }
    bool ar() const { return code == QLatin1String("ar"); }
};

} // namespace screen_test
