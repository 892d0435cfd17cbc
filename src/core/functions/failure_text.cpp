/*
 * Prepares a failure message for display: class names are removed in either language, then known
 * Arabic phrases are replaced on an English interface. Replacement works on parts of the text, so
 * what surrounds a phrase, such as an item's name, is kept.
 */
#include "core/functions/failure_text.h"

#include "platform/translator.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace failure_text {

QString inLanguage(QString text, std::initializer_list<Pair> pairs)
{
    if (Translator::instance().language() != QLatin1String("en"))
        return text;
    // Longest first, so a text that begins another is not replaced inside it.
    std::vector<Pair> sorted(pairs);
    std::sort(sorted.begin(), sorted.end(),
              [](const Pair &a, const Pair &b) { return qstrlen(a.arabic) > qstrlen(b.arabic); });
    for (const Pair &p : sorted)
        text.replace(QString::fromUtf8(p.arabic), QString::fromUtf8(p.english));
    return text;
}

QString shown(const QString &message)
{
    // Matches anywhere in the text, so both prefixes of "Exception: FormatException: " go. A bare
    // "Error:" stays, since a capitalised word must come before "Error".
    static const QRegularExpression className(
        QStringLiteral("\\b(?:[A-Z][a-z]+)*(?:Exception|[A-Z][a-z]+Error)\\s*:\\s*"));
    QString text = message;
    text.remove(className);
    return inLanguage(text.trimmed(), {
        {"الموظف غير موجود", "The employee does not exist"},
        {"المستخدم غير موجود", "The user does not exist"},
        {"عنصر المخزون غير موجود", "The stock entry does not exist"},
        {"فشل في تحديث المخزون للمنتج: ", "The stock could not be updated for the item: "},
        {"فشل في تحديث المخزون", "The stock could not be updated"},
        {"خطأ في بيانات المنتج: ", "Wrong item data: "},
    });
}

} // namespace failure_text
