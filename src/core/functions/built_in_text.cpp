/*
 * Chooses between Arabic and English wording by the translator's language, read on each call.
 */
#include "core/functions/built_in_text.h"

#include "platform/translator.h"

QString builtInText(const char *arabic, const char *english)
{
    return Translator::instance().language() == QLatin1String("en") ? QString::fromUtf8(english)
                                                                    : QString::fromUtf8(arabic);
}

QString shownPersonName(const QString &stored)
{
    // The match is exact, so a stored name with extra spaces stays as it is.
    if (stored == QStringLiteral("مدير النظام"))
        return builtInText("مدير النظام", "System Administrator");
    return stored;
}
