#include "platform/dialogs.h"

namespace {
Dialogs *g_dialogs = nullptr;
}

Dialogs *Dialogs::current()
{
    return g_dialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_dialogs = dialogs;
}
