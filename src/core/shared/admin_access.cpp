/*
 * Decides whether the signed-in user may open an administration route, by the user type that a
 * per-mode lookup reads. allows() answers from one cached verdict, valid for a single mode and id;
 * when it has none, it starts a read, refuses for now and remembers the route. The answer arrives
 * in the callback of lookUp(), which stores the verdict and calls the retry if the route is
 * permitted. forget() drops all of this and makes answers still under way count for nothing.
 */
#include "core/shared/admin_access.h"

#include "core/shared/top_menu_table.h"
#include "platform/console.h"
#include "platform/settings_store.h"

#include <QPointer>
#include <QSet>

namespace {

const QSet<QString> &restrictedRoutes()
{
    static const QSet<QString> routes = [] {
        QSet<QString> out;
        for (bool online : {false, true})
            for (const QString &r : top_menu::administrationRoutes(online))
                out.insert(r);
        return out;
    }();
    return routes;
}

bool isWarehouseRoute(const QString &route)
{
    return route == QLatin1String("/localWarehouseView") || route == QLatin1String("/onlineWarehouseView");
}

} // namespace

AdminRouteAccess::AdminRouteAccess(SettingsStore &store, std::function<void(const QString &)> retry)
    : m_store(store), m_retry(std::move(retry))
{
}

AdminRouteAccess::~AdminRouteAccess() = default;

void AdminRouteAccess::setLookup(const QString &mode, std::unique_ptr<UserRecordLookup> lookup)
{
    m_lookups.insert(mode, std::shared_ptr<UserRecordLookup>(std::move(lookup)));
    // A verdict read through the previous lookup must not outlive it.
    forget();
}

bool AdminRouteAccess::isRestricted(const QString &route)
{
    return restrictedRoutes().contains(route);
}

bool AdminRouteAccess::permits(const std::optional<QString> &userType, const QString &route)
{
    if (!userType)
        return false;
    if (*userType == QLatin1String("admin"))
        return true;
    // A "warehouse" user passes only for the two warehouse routes; any other type, or none, is
    // refused.
    return isWarehouseRoute(route) && *userType == QLatin1String("warehouse");
}

bool AdminRouteAccess::allows(const QString &route)
{
    if (!isRestricted(route))
        return true;
    const QString id = m_store.string(QStringLiteral("id"));
    const QString mode = m_store.string(QStringLiteral("mode"));
    if (id.isEmpty())
        return false;
    auto known = [&] { return m_verdict && m_verdict->mode == mode && m_verdict->id == id; };
    if (!known()) {
        // Set before lookUp(), which returns at once if a read is already running, for example one
        // begun by prefetch(). That read then serves this route; of several routes asked
        // meanwhile, the last one wins.
        m_waitingRoute = route;
        lookUp(mode, id);
        if (!known())
            return false;   // read later; the retry opens the route if the record allows it
        m_waitingRoute.clear();
    }
    const bool allowed = permits(m_verdict->userType, route);
    if (!allowed)
        console::line(QStringLiteral("⚠️ Administration screen refused: %1").arg(route));
    return allowed;
}

void AdminRouteAccess::prefetch()
{
    const QString id = m_store.string(QStringLiteral("id"));
    const QString mode = m_store.string(QStringLiteral("mode"));
    if (id.isEmpty() || (m_verdict && m_verdict->mode == mode && m_verdict->id == id))
        return;
    lookUp(mode, id);
}

void AdminRouteAccess::forget()
{
    m_verdict.reset();
    m_reading = false;
    m_waitingRoute.clear();
    // A read begun at generation 4 finds 5 when it answers, and is dropped without touching
    // m_reading, which may by then belong to a newer read.
    ++m_generation;
}

void AdminRouteAccess::lookUp(const QString &mode, const QString &id)
{
    if (m_reading)
        return;
    const auto lookup = m_lookups.value(mode);
    if (!lookup) {
        // Without a lookup for the mode the verdict holds no type, so permits() refuses.
        m_verdict = Verdict{mode, id, std::nullopt};
        return;
    }
    m_reading = true;
    // Tells an answer given inside activeUserType() from a later one. It is shared because the
    // callback can run after this function has returned.
    const auto inCall = std::make_shared<bool>(true);
    const quint64 generation = m_generation;
    QPointer<AdminRouteAccess> self(this);
    lookup->activeUserType(id, [self, lookup, mode, id, generation, inCall](std::optional<QString> type) {
        if (!self || self->m_generation != generation)
            return;
        self->m_reading = false;
        self->m_verdict = Verdict{mode, id, type};
        if (*inCall)
            return;   // answered at once: allows() reads the verdict itself
        // Emptied before the retry, which may call allows() again and set a new waiting route.
        const QString route = std::exchange(self->m_waitingRoute, QString());
        // The user may have signed out or switched mode while the record was read.
        if (route.isEmpty() || self->m_store.string(QStringLiteral("id")) != id
            || self->m_store.string(QStringLiteral("mode")) != mode)
            return;
        if (permits(type, route)) {
            if (self->m_retry)
                self->m_retry(route);
        } else {
            console::line(QStringLiteral("⚠️ Administration screen refused: %1").arg(route));
        }
    });
    *inCall = false;
}
