/*
 * Builds the question from a translation key and the trimmed name, so a name of only spaces counts
 * as none.
 */
#include "core/functions/delete_question.h"

#include "platform/translator.h"

namespace delete_question {

QString naming(const char *key, const QString &name)
{
    const QString question = trKey(key);
    const QString shown = name.trimmed();
    if (shown.isEmpty())
        return question;
    return question + QLatin1Char('\n') + QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace delete_question
