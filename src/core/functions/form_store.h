#pragma once

#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

// After a form's write: a write that was not done leaves the form in the write's state, with
// its message shown when it has one. True when the write was done.
namespace form_store {

template <class Form, class Stored>
bool accepted(Form &form, const Stored &stored)
{
    if (stored.done)
        return true;
    form.statusRequest = stored.status;
    if (!stored.told.isEmpty())
        CustomDefaultDialogs::error(trKey("105"), stored.told);
    form.update();
    return false;
}

} // namespace form_store
