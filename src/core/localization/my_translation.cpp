/*
 * Reads the Arabic and English texts from JSON resources and hands both tables to the translator.
 * A table that cannot be read is logged and stays empty, so the other language still loads.
 */
#include "core/localization/my_translation.h"

#include "platform/console.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
Translator::Table readTable(const QString &resource)
{
    Translator::Table table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        console::line(QStringLiteral("❌ Translation table missing: %1").arg(resource));
        return table;
    }
    // Key order does not matter here, so the plain Qt reader does (the ordered JSON
    // type searches its members linearly on every insert).
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        console::line(QStringLiteral("❌ Translation table unreadable: %1").arg(resource));
        return table;
    }
    const QJsonObject object = doc.object();
    table.reserve(static_cast<int>(object.size()));
    // A member that is not a string is left out without a word: {"a": "x", "b": 3} gives a table
    // with "a" alone.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (it.value().isString())
            table.insert(it.key(), it.value().toString());
    return table;
}
} // namespace

QHash<QString, Translator::Table> MyTranslation::keys()
{
    QHash<QString, Translator::Table> tables;
    tables.insert(QStringLiteral("ar"), readTable(QStringLiteral(":/translations/ar.json")));
    tables.insert(QStringLiteral("en"), readTable(QStringLiteral(":/translations/en.json")));
    return tables;
}

void MyTranslation::install()
{
    static bool done = false;
    if (done)
        return;
    // Set before the load, so a later call does not read the resources again even when a table was
    // missing the first time.
    done = true;
    Translator::instance().setTables(keys());
}
