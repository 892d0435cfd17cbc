/*
 * Chooses the route of a station from its stored step. Both guards share one function and differ
 * only in the step key and the routes they pass; the route asked for plays no part.
 */
#include "core/middleware/my_middleware.h"

#include "core/services/my_services.h"

namespace {
std::optional<QString> byStep(MyServices *services, const QString &stepKey, const QString &home,
                              const QString &login, const QString &warehouse)
{
    // Without services there is no store to read, so nothing is redirected.
    if (!services)
        return std::nullopt;
    const QString step = services->store().string(stepKey);
    // At step "2" the user type decides: "warehouse" opens the warehouse route, any other value, a
    // missing one included, the home route.
    if (step == QLatin1String("2"))
        return services->store().string(QStringLiteral("userType")) == QLatin1String("warehouse") ? warehouse : home;
    if (step == QLatin1String("1"))
        return login;
    return std::nullopt;
}
} // namespace

LocalMyMiddleWare::LocalMyMiddleWare(MyServices *services) : m_services(services) {}

std::optional<QString> LocalMyMiddleWare::redirect(const QString &) const
{
    return byStep(m_services, QStringLiteral("local_step"), QStringLiteral("/localHome"), QStringLiteral("/localLogin"),
                  QStringLiteral("/localWarehouseView"));
}

OnlineMyMiddleWare::OnlineMyMiddleWare(MyServices *services) : m_services(services) {}

std::optional<QString> OnlineMyMiddleWare::redirect(const QString &) const
{
    return byStep(m_services, QStringLiteral("online_step"), QStringLiteral("/onlineHome"), QStringLiteral("/onlineLogin"),
                  QStringLiteral("/onlineWarehouseView"));
}
