#include "platform/retold_text.h"

#include "platform/translator.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace retold_text {

namespace {

// Built-in pairs seen so far: each text, in either language, gives its pair.
QHash<QString, std::pair<QString, QString>> &pairs()
{
    static QHash<QString, std::pair<QString, QString>> seen;
    return seen;
}

// From one language to another ("ar>en"), each text of a key in the first: the key, or ""
// when keys giving it there give it apart in the second. Made again for new tables.
const QHash<QString, QString> &keysOfTexts(const QString &from, const QString &to)
{
    static QHash<QString, QHash<QString, QString>> made;
    static QHash<QString, Translator::Table> madeFrom;   // shared with the translator's: compared at once
    const Translator &tr = Translator::instance();
    const auto &tables = tr.tables();
    if (madeFrom != tables) {
        made.clear();
        madeFrom = tables;
    }
    const QString both = from + QLatin1Char('>') + to;
    auto index = made.find(both);
    if (index != made.end())
        return *index;
    QHash<QString, QString> keysOf;
    const auto table = tables.constFind(from);
    if (table != tables.constEnd())
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            auto known = keysOf.find(it.value());
            if (known == keysOf.end())
                keysOf.insert(it.value(), it.key());
            else if (!known->isEmpty() && tr.text(to, *known) != tr.text(to, it.key()))
                known->clear();
        }
    return *made.insert(both, keysOf);
}

QString retoldLine(const QString &line, const QString &language)
{
    // The words without the spaces, colons and stars set round them.
    static const QString kRound = QStringLiteral(" \t:*\u00A0");
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && kRound.contains(line.at(from)))
        ++from;
    while (to > from && kRound.contains(line.at(to - 1)))
        --to;
    if (from == to)
        return line;
    const Translator &tr = Translator::instance();
    const QString core = line.mid(from, to - from);
    QString told;
    const auto pair = pairs().constFind(core);
    if (pair != pairs().constEnd()) {
        if (core != (language == QLatin1String("ar") ? pair->first : pair->second))
            return line;
        told = tr.isRightToLeft() ? pair->first : pair->second;
    } else {
        const QHash<QString, QString> &keys = keysOfTexts(language, tr.language());
        const auto key = keys.constFind(core);
        if (key == keys.constEnd() || key->isEmpty())
            return line;
        told = tr.text(tr.language(), *key);
    }
    return line.left(from) + told + line.mid(to);
}

} // namespace

QString builtIn(const char *arabic, const char *english)
{
    const QString ar = QString::fromUtf8(arabic);
    const QString en = QString::fromUtf8(english);
    auto &seen = pairs();
    if (!seen.contains(ar)) {
        seen.insert(ar, {ar, en});
        seen.insert(en, {ar, en});
    }
    return Translator::instance().isRightToLeft() ? ar : en;
}

QString retold(const QString &text, const QString &language)
{
    const Translator &tr = Translator::instance();
    if (language == tr.language() || language.isEmpty() || tr.language().isEmpty() || text.isEmpty())
        return text;
    const QString whole = retoldLine(text, language);
    if (whole != text || !text.contains(QLatin1Char('\n')))
        return whole;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = retoldLine(line, language);
    return lines.join(QLatin1Char('\n'));
}

} // namespace retold_text
