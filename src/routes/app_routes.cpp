#include "routes/app_routes.h"

#include "platform/ui/page.h"

namespace {
RoutePage placeholder(const QString &name, const QString &titleKey)
{
    return RoutePage{name, [titleKey](const QVariantMap &) { return new PlaceholderPage(titleKey); }, {}};
}
} // namespace

RoutePage chooseModePage()
{
    return placeholder(QStringLiteral("/chooseModePage"), QStringLiteral("19"));
}

QList<RoutePage> onlineRoutes()
{
    return {placeholder(QStringLiteral("/splash"), QStringLiteral("admin"))};
}

QList<RoutePage> localRoutes()
{
    return {placeholder(QStringLiteral("/splash"), QStringLiteral("admin"))};
}

void registerAppRoutes(Router &router)
{
    router.addPage(chooseModePage());
    for (const auto &p : onlineRoutes())
        router.addPage(p);
    for (const auto &p : localRoutes())
        router.addPage(p);
}
