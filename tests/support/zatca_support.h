#pragma once

#include "platform/translator.h"

#include <QString>

// The application's real texts in one language for the life of the object; the
// translator's previous tables and language come back afterwards.
class ZatcaScopedTexts {
public:
    explicit ZatcaScopedTexts(const QString &language);
    ~ZatcaScopedTexts();

private:
    QHash<QString, Translator::Table> m_savedTables;
    QString m_savedLanguage;
};
