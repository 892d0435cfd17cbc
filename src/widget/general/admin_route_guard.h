#pragma once

class Router;

// Installs the administration route check on the router: the administration screens
// (the routes the top menu shows to administrators only) open only when the signed-in
// user's own record, in the Local user table or on the server, says "admin". The
// check's object is registered (AdminRouteAccess); its record lookups can be replaced.
void installAdminRouteGuard(Router &router);
