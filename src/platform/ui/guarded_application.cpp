/*
 * Reports errors at two levels: one thrown while an event is handled is printed and the program
 * goes on, one caught nowhere is printed and ends it.
 */
#include "platform/ui/guarded_application.h"

#include "platform/console.h"
#include "platform/ui/scroll_area_accessible.h"
#include "platform/ui/western_digit_keys.h"

#include <cstdlib>
#include <exception>

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installEventFilter(new WesternDigitKeys(this));
    scroll_area_accessible::install();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        console::errorBlock(QString::fromLatin1(console::kToolkitLabel), QString::fromUtf8(e.what()), console::currentStack());
    } catch (...) {
        console::errorBlock(QString::fromLatin1(console::kToolkitLabel), QStringLiteral("unknown error"), console::currentStack());
    }
    // After an error the event counts as not handled.
    return false;
}

void installUncaughtErrorHandler()
{
    std::set_terminate([] {
        QString what = QStringLiteral("unknown error");
        // terminate can also run with no exception in flight; the text then stays "unknown error".
        if (auto ex = std::current_exception()) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception &e) {
                what = QString::fromUtf8(e.what());
            } catch (...) {
            }
        }
        console::errorBlock(QString::fromLatin1(console::kUncaughtLabel), what, console::currentStack());
        // A terminate handler must not return; _Exit ends the process without running destructors
        // or atexit handlers.
        std::_Exit(1);
    });
}
