/*
 * Turns a back request into one step: a showing banner is dismissed, and the router goes back when
 * there was none.
 */
#include "widget/general/back_action.h"

#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"

#include <QWidget>

namespace back_action {

bool closeShowingBanner(QWidget *context)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return false;
    // Returning at the first match dismisses at most one host per call.
    for (auto *host : window->findChildren<SnackbarHost *>()) {
        if (host->isShowing()) {
            host->dismissCurrent();
            return true;
        }
    }
    return false;
}

void runDefault(QWidget *context)
{
    if (closeShowingBanner(context))
        return;
    Router::instance().back();
}

} // namespace back_action
