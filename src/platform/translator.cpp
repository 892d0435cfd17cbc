#include "platform/translator.h"

Translator &Translator::instance()
{
    static Translator translator;
    return translator;
}

void Translator::setTables(QHash<QString, Table> tables)
{
    m_tables = std::move(tables);
}

void Translator::setLanguage(const QString &code)
{
    m_language = code;
    Q_EMIT languageChanged(code);
}

QString Translator::tr(const QString &key) const
{
    return text(m_language, key);
}

QString Translator::text(const QString &language, const QString &key) const
{
    if (language.isEmpty())
        return key;
    const auto table = m_tables.constFind(language);
    if (table == m_tables.constEnd())
        return key;
    const auto it = table->constFind(key);
    return it == table->constEnd() ? key : *it;
}

QString trKey(const QString &key)
{
    return Translator::instance().tr(key);
}
