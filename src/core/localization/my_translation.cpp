#include "core/localization/my_translation.h"

#include "platform/console.h"
#include "platform/json.h"

#include <QFile>

namespace {
Translator::Table readTable(const QString &resource)
{
    Translator::Table table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        console::line(QStringLiteral("❌ Translation table missing: %1").arg(resource));
        return table;
    }
    const Json doc = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!doc.is_object()) {
        console::line(QStringLiteral("❌ Translation table unreadable: %1").arg(resource));
        return table;
    }
    table.reserve(static_cast<int>(doc.size()));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string())
            table.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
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
    done = true;
    Translator::instance().setTables(keys());
}
