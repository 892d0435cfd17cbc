#include "core/functions/outcome_unknown.h"

#include "core/class/server_write.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

void outcome_unknown::tell()
{
    CustomDefaultDialogs::warning(trKey("483"), online_texts::outcomeUnknown());
}

void outcome_unknown::tellNotDone(const WriteResult &written, const QString &fallback, const QString &title)
{
    if (written.done())
        return;
    if (written.verdict == WriteVerdict::unknown) {
        tell();
        return;
    }
    const QString told = written.userText();
    const QString text = told.isEmpty() ? fallback : told;
    if (!text.isEmpty())
        CustomDefaultDialogs::error(title.isEmpty() ? trKey("105") : title, text);
}
