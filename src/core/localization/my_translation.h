#pragma once

#include "platform/translator.h"

// The application's two-language table, read once from the built-in resources.
class MyTranslation {
public:
    static QHash<QString, Translator::Table> keys();
    // Loads the table into the translator (once per process).
    static void install();
};
