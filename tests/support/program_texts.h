#pragma once

#include "core/localization/my_translation.h"
#include "platform/translator.h"

// The program's own texts in one language (Arabic unless told) for one test; the
// translator as it was afterwards.
class ProgramTexts {
public:
    explicit ProgramTexts(const QString &language = QStringLiteral("ar"))
        : m_tables(Translator::instance().tables()), m_language(Translator::instance().language())
    {
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
    }
    ~ProgramTexts()
    {
        Translator::instance().setTables(m_tables);
        Translator::instance().setLanguage(m_language);
    }

private:
    QHash<QString, Translator::Table> m_tables;
    QString m_language;
};
