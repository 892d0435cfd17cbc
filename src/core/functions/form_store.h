#pragma once

#include "platform/catalogue_window.h"
#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "platform/translator.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QPointer>

#include <chrono>

// After a form's write: a write that was not done leaves the form in the write's state, with
// its message shown when it has one. True when the write was done.
namespace form_store {

template <class Form>
bool accepted(Form &form, const WriteResult &written)
{
    if (written.done())
        return true;
    form.statusRequest = written.status();
    outcome_unknown::tellNotDone(written);
    form.update();
    return false;
}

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

// Awaits a form's write and takes its answer as above; a done write sets success and
// updates the form. False when the write was not done or the form went away meanwhile:
// nothing of it may be touched then.
template <class Form, class Stored>
QCoro::Task<bool> settle(Form *form, QCoro::Task<Stored> writing)
{
    QPointer<Form> self(form);
    const Stored stored = co_await std::move(writing);
    if (!self || !accepted(*form, stored))
        co_return false;
    form->statusRequest = StatusRequest::success;
    form->update();
    co_return true;
}

// After a save: the success message for a second, then every screen closed, the list's
// route opened and its controller read again.
inline QCoro::Task<> showSavedAndReopen(QString route, QCoro::Task<> (*reload)())
{
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    catalogue_window::clearAllAndOpen(route);
    co_await reload();
}

} // namespace form_store
