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

void CustomDefaultDialogs::showSnackBar(const QColor &background, const QString &title, const QString &message)
{
    // Before the window exists there is nowhere to show it.
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->showSnackbar(background, boundedText(title, bounded::kName), boundedText(message, bounded::kMessage));
}
