/*
 * Hands each message to the current Dialogs object, if there is one, with title and message cut to
 * their length limits. Error, warning and refusal messages first go through failure_text::shown; a
 * success message is only cut.
 */
#include "core/functions/custom_default_dialogs.h"

#include "core/functions/bounded_text.h"
#include "core/functions/failure_text.h"
#include "platform/dialogs.h"

void CustomDefaultDialogs::success(const QString &title, const QString &message)
{
    showSnackBar(kSuccess, title, message);
}

void CustomDefaultDialogs::error(const QString &title, const QString &message)
{
    showSnackBar(kError, title, failure_text::shown(message));
}

void CustomDefaultDialogs::warning(const QString &title, const QString &message)
{
    showSnackBar(kWarning, title, failure_text::shown(message));
}

// The message is cleaned before it is cut, so the limit counts the text as shown and a known
// Arabic phrase is not cut apart before it can be replaced.
void CustomDefaultDialogs::refuse(const QObject *field, const QString &title, const QString &message)
{
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->showRefusal(field, kError, boundedText(title, bounded::kName),
                             boundedText(failure_text::shown(message), bounded::kMessage));
}

void CustomDefaultDialogs::withdrawRefusal(const QObject *field)
{
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->withdrawRefusal(field);
}

void CustomDefaultDialogs::showSnackBar(const QColor &background, const QString &title, const QString &message)
{
    // Before the window exists there is nowhere to show it.
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->showSnackbar(background, boundedText(title, bounded::kName), boundedText(message, bounded::kMessage));
}
