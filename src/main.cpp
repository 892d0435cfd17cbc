/*
 * Starts the program: process-wide setup, the application object, then the database, services, API
 * address and root object inside one try. An exception from any of these steps skips the rest, is
 * reported on the console and ends the process with code 1.
 */
#include "app/my_app.h"
#include "core/constant/link_api.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/memory_arenas.h"
#include "platform/ui/guarded_application.h"

#include <exception>

int main(int argc, char **argv)
{
    limitAllocatorArenas();
    installUncaughtErrorHandler();
    // Declared outside the try so that it outlives root: the catch block runs after root is
    // destroyed but while the application still exists.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvith"));
    try {
        SqliteService::initializeFfi();
        initialServices();
        AppLink::loadApiUrl();
        MyApp root;
        root.start();
        return app.exec();
    } catch (const std::exception &e) {
        console::errorBlock(QString::fromLatin1(console::kUncaughtLabel), QString::fromUtf8(e.what()), console::currentStack());
    }
    return 1;
}
