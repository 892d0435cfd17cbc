#include "support/zatca_support.h"

#include "core/localization/my_translation.h"

ZatcaScopedTexts::ZatcaScopedTexts(const QString &language)
    : m_savedTables(Translator::instance().tables()), m_savedLanguage(Translator::instance().language())
{
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(language);
}

ZatcaScopedTexts::~ZatcaScopedTexts()
{
    Translator::instance().setTables(m_savedTables);
    Translator::instance().setLanguage(m_savedLanguage);
}
