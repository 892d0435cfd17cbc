#pragma once

#include "platform/ui/router.h"

// The page list of the application: "/chooseModePage", then the Online table, then
// the Local table.
RoutePage chooseModePage();
QList<RoutePage> onlineRoutes();
QList<RoutePage> localRoutes();
void registerAppRoutes(Router &router);
