#include "widget/general/admin_route_guard.h"

#include "core/services/my_services.h"
#include "controller/shared/admin_access.h"
#include "controller/shared/signed_in_user.h"
#include "platform/settings_store.h"
#include "platform/registry.h"
#include "platform/ui/router.h"

void installAdminRouteGuard(Router &router)
{
    MyServices *services = MyServices::find();
    if (!services)
        return;
    Router *r = &router;
    // A route refused while the record was read opens once the record allows it; from a
    // sign-in screen it takes the whole stack, as the sign-in's own navigation would.
    auto retry = [r](const QString &route) {
        const QString current = r->currentRoute();
        if (current == QLatin1String("/localLogin") || current == QLatin1String("/onlineLogin"))
            r->clearAllAndOpen(route);
        else
            r->push(route);
    };
    // A sign-in whose landing screen is refused (its record unreadable or not allowing
    // it) signs nobody in: the form stays, and the settings must not say otherwise.
    SettingsStore *store = &services->store();
    auto refused = [r, store](const QString &) {
        const QString current = r->currentRoute();
        if (current == QLatin1String("/localLogin") || current == QLatin1String("/onlineLogin"))
            signed_in_user::logout(*store);
    };
    AdminRouteAccess *access = Registry::instance().put(std::make_unique<AdminRouteAccess>(services->store(), retry));
    access->setRetry(retry);
    access->setRefused(refused);
    access->setLookup(QStringLiteral("local"), std::make_unique<LocalUserRecordLookup>());
    access->setLookup(QStringLiteral("online"), std::make_unique<OnlineUserRecordLookup>());
    router.setAccessCheck([](const QString &name) {
        AdminRouteAccess *a = Registry::instance().find<AdminRouteAccess>();
        if (a)
            return a->allows(name);
        return !AdminRouteAccess::isRestricted(name);
    });
    // Each screen opened reads the signed-in user's record ahead of the menu's need.
    QObject::connect(&router, &Router::routeChanged, access, [] {
        if (AdminRouteAccess *a = Registry::instance().find<AdminRouteAccess>())
            a->prefetch();
    });
}
