#include "platform/retold_text.h"

#include "platform/translator.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <utility>

namespace retold_text {

namespace {

// Built-in pairs seen so far: the words of each text, in either language, give its pair.
QHash<QString, std::pair<QString, QString>> &pairs()
{
    static QHash<QString, std::pair<QString, QString>> seen;
    return seen;
}

// The words of a line without the spaces, colons and stars set round them: where they
// start and end.
std::pair<qsizetype, qsizetype> wordsOf(const QString &line)
{
    static const QString kRound = QStringLiteral(" \t:*\u00A0");
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && kRound.contains(line.at(from)))
        ++from;
    while (to > from && kRound.contains(line.at(to - 1)))
        --to;
    return {from, to};
}

QString wordsIn(const QString &line)
{
    const auto [from, to] = wordsOf(line);
    return line.mid(from, to - from);
}

// Of the keys giving the same text, the one taken: the first by number (the plain word is
// among the first keys, "Add" before "Add-on").
bool before(const QString &a, const QString &b)
{
    bool numberA = false, numberB = false;
    const int na = a.toInt(&numberA);
    const int nb = b.toInt(&numberB);
    if (numberA != numberB)
        return numberA;
    return numberA ? na < nb : a < b;
}

// What `make` gives for one language's table, kept by language and made again for new
// tables.
template <typename Made, typename Make>
const Made &madeFor(const QString &language, Make make)
{
    static QHash<QString, Made> made;
    static QHash<QString, Translator::Table> madeFrom;   // shared with the translator's: compared at once
    const auto &tables = Translator::instance().tables();
    if (madeFrom != tables) {
        made.clear();
        madeFrom = tables;
    }
    auto index = made.find(language);
    if (index != made.end())
        return *index;
    const auto table = tables.constFind(language);
    return *made.insert(language, make(table != tables.constEnd() ? *table : Translator::Table()));
}

// In one language, the keys giving each text's words, the first by number first.
const QHash<QString, QStringList> &keysOfWords(const QString &language)
{
    return madeFor<QHash<QString, QStringList>>(language, [](const Translator::Table &table) {
        QHash<QString, QStringList> keysOf;
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            if (const QString words = wordsIn(it.value()); !words.isEmpty())
                keysOf[words] << it.key();
        for (QStringList &keys : keysOf)
            std::sort(keys.begin(), keys.end(), before);
        return keysOf;
    });
}

// In one language, the keys whose text has places for words ("{name}"), each with the
// pattern that finds the words put in them.
struct Template {
    QString key;
    QRegularExpression pattern;
    QStringList places;
};

const QList<Template> &templatesOf(const QString &language)
{
    return madeFor<QList<Template>>(language, [](const Translator::Table &table) {
        static const QRegularExpression place(QStringLiteral("\\{([A-Za-z_]+)\\}"));
        QList<Template> found;
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            Template t{it.key(), {}, {}};
            QString pattern = QStringLiteral("^");
            qsizetype at = 0;
            for (auto m = place.globalMatch(it.value()); m.hasNext();) {
                const QRegularExpressionMatch one = m.next();
                pattern += QRegularExpression::escape(it.value().mid(at, one.capturedStart() - at)) + QStringLiteral("(.+?)");
                t.places << one.captured(1);
                at = one.capturedEnd();
            }
            if (t.places.isEmpty())
                continue;
            t.pattern = QRegularExpression(pattern + QRegularExpression::escape(it.value().mid(at)) + QStringLiteral("$"));
            found << t;
        }
        std::sort(found.begin(), found.end(), [](const Template &a, const Template &b) { return before(a.key, b.key); });
        return found;
    });
}

// The line as a key's text with words put in its places, told in the current language with
// the same words; else "".
QString retoldFilled(const QString &line, const QString &language)
{
    const Translator &tr = Translator::instance();
    for (const Template &t : templatesOf(language)) {
        const QRegularExpressionMatch m = t.pattern.match(line);
        if (!m.hasMatch())
            continue;
        QString told = tr.text(tr.language(), t.key);
        for (int i = 0; i < t.places.size(); ++i)
            told.replace(QLatin1Char('{') + t.places[i] + QLatin1Char('}'), m.captured(i + 1));
        return told;
    }
    return {};
}

QString retoldLine(const QString &line, const QString &language)
{
    const auto [from, to] = wordsOf(line);
    if (from == to)
        return line;
    const Translator &tr = Translator::instance();
    const QString words = line.mid(from, to - from);
    const auto pair = pairs().constFind(words);
    if (pair != pairs().constEnd()) {
        if (words != wordsIn(language == QLatin1String("ar") ? pair->first : pair->second))
            return line;
        return line.left(from) + wordsIn(tr.isRightToLeft() ? pair->first : pair->second) + line.mid(to);
    }
    const QHash<QString, QStringList> &index = keysOfWords(language);
    const auto keys = index.constFind(words);
    if (keys == index.constEnd()) {
        const QString filled = retoldFilled(line, language);
        return filled.isEmpty() ? line : filled;
    }
    // A key whose whole text, with its own spaces and colons, the line is; else the first
    // with these words, set in the line's spaces and colons.
    for (const QString &key : *keys)
        if (tr.text(language, key) == line)
            return tr.text(tr.language(), key);
    return line.left(from) + wordsIn(tr.text(tr.language(), keys->first())) + line.mid(to);
}

} // namespace

QString builtIn(const char *arabic, const char *english)
{
    const QString ar = QString::fromUtf8(arabic);
    const QString en = QString::fromUtf8(english);
    auto &seen = pairs();
    if (!seen.contains(wordsIn(ar))) {
        seen.insert(wordsIn(ar), {ar, en});
        seen.insert(wordsIn(en), {ar, en});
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
