#include "core/functions/bidi_text.h"

QString ltrIsolated(const QString &text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}
