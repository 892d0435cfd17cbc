/*
 * Asks the close button's question and, on a yes, signs the user out and destroys the window from
 * a timer. The timer's step holds the store and the window by reference, so both have to outlive
 * the 300 ms wait.
 */
#include "core/functions/window_close.h"

#include "core/class/unknown_writes.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "platform/window_service.h"

#include <QTimer>

namespace {

const char *const kSaleQuestion = "sale_in_progress_close";
const char *const kSaleLeave = "sale_in_progress_leave";
const char *const kSaleBack = "sale_in_progress_back";

} // namespace

QStringList windowCloseTextKeys()
{
    return {QString::fromLatin1(kSaleQuestion), QString::fromLatin1(kSaleLeave), QString::fromLatin1(kSaleBack)};
}

void clearSignedInUser(SettingsStore &store)
{
    // The "mode" key stays, as the lines below read it to choose the step key.
    for (const char *key : {"id", "userName", "name", "userType"})
        store.remove(QString::fromLatin1(key));
    // With no stored mode, or one that is neither "online" nor "local", both step keys keep their
    // values.
    const QString mode = store.string(QStringLiteral("mode"));
    if (mode == QLatin1String("online"))
        store.setString(QStringLiteral("online_step"), QStringLiteral("1"));
    else if (mode == QLatin1String("local"))
        store.setString(QStringLiteral("local_step"), QStringLiteral("1"));
}

void onWindowClose(Dialogs &dialogs, SettingsStore &store, WindowService &window,
                   std::function<void()> done, std::function<void()> backToSale)
{
    // A record perhaps stored stays held past the close; the user hears of it here.
    const QString held = unknown_writes::anyHeld() ? unknown_writes::heldNotice() + QLatin1Char('\n') : QString();
    const bool yes = backToSale
        ? dialogs.confirm(trKey("14"), held + trKey(kSaleQuestion), trKey(kSaleLeave), trKey(kSaleBack))
        : dialogs.confirm(trKey("14"), held + trKey("18"), trKey("16"), trKey("17"));
    // A no leaves the store and the window as they were; backToSale runs before done.
    if (!yes) {
        if (backToSale)
            backToSale();
        if (done)
            done();
        return;
    }
    auto closeProgress = dialogs.showProgress();
    // done and closeProgress are captured by value, because this function has returned by the time
    // the timer fires.
    QTimer::singleShot(300, [&store, &window, closeProgress, done] {
        clearSignedInUser(store);
        window.destroyWindow();
        // The progress dialog stays until the window goes; close it with the window.
        if (closeProgress)
            closeProgress();
        if (done)
            done();
    });
}
