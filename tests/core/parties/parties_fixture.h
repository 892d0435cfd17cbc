/*
 * Builds a shop for a test and undoes its global effects at the end. The constructor loads the
 * texts, sets the language in both the translator and the services, installs the dialogs and
 * stores user 1; the destructor clears the registry and restores the translator.
 */
#pragma once

#include "platform/catalogue_window.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <QString>

// A shop's database with the Arabic texts, a recording window and recording dialogs, for
// the customers, suppliers, company and users screens' controllers.
struct PartiesShop {
    TempDatabase t;
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    // Member initialisers run before the constructor body, so these two hold the texts and
    // language from before the shop replaced them.
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();

    explicit PartiesShop(const QString &language = QStringLiteral("ar"))
    {
        Translator::instance().setTables(MyTranslation::keys());
        setLanguage(language);
        Dialogs::install(&dialogs);
        t.store().setString("id", "1");
    }
    ~PartiesShop()
    {
        // Registered controllers go first, while the database, dialogs and window still exist.
        Registry::instance().clear();
        Dialogs::install(nullptr);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }
    void setLanguage(const QString &code)
    {
        Translator::instance().setLanguage(code);
        t.env().services().setLang(code);
    }
    const RecordingDialogs::Snack *lastSnack() const { return dialogs.snacks.empty() ? nullptr : &dialogs.snacks.back(); }
    double balanceOf(const char *table, qint64 id)
    {
        return sqlvalue::number(t.db().queryValue(std::string("SELECT balance FROM ") + table + " WHERE id = ?", {id}));
    }
};
