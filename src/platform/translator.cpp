#include "platform/translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own texts (dialog buttons, the file chooser, context menus) in the language of
// the screens, from Qt's translations when they are installed.
void followWithQtTexts(const QString &code)
{
    static QTranslator *qtTexts = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    auto *loaded = new QTranslator;
    if (!loaded->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return;
    }
    QCoreApplication::installTranslator(loaded);
    qtTexts = loaded;
}

} // namespace

QLocale Translator::screenLocale() const
{
    // Libya's Arabic names the months as the shop's screens do and writes Western digits.
    if (isRightToLeft())
        return QLocale(QLocale::Arabic, QLocale::Libya);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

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
    followWithQtTexts(code);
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
