/*
 * Cuts over-long text, so a cut result can hold limit + 1 UTF-16 units.
 */
#include "core/functions/bounded_text.h"

QString boundedText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}
