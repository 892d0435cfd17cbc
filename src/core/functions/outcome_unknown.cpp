#include "core/functions/outcome_unknown.h"

#include "core/class/server_write.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

void outcome_unknown::tell()
{
    CustomDefaultDialogs::warning(trKey("483"), online_texts::outcomeUnknown());
}
