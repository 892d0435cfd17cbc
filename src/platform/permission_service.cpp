/*
 * Answers permission requests through a replaceable process-wide service, falling back to a
 * built-in one that grants everything.
 */
#include "platform/permission_service.h"

#include <atomic>

namespace {

class SystemPermissionService : public PermissionService {
public:
    QCoro::Task<std::optional<PermissionStatus>> request(Permission) override
    {
        co_return PermissionStatus::Granted;
    }
};

SystemPermissionService g_system;
// Not owned: an installed service must outlive its use.
std::atomic<PermissionService *> g_service{nullptr};

} // namespace

QCoro::Task<bool> PermissionService::isGranted(Permission permission)
{
    const std::optional<PermissionStatus> status = co_await request(permission);
    // An empty optional never equals Granted, so no answer yields false.
    co_return status == PermissionStatus::Granted;
}

PermissionService &PermissionService::current()
{
    PermissionService *s = g_service.load();
    return s ? *s : g_system;
}

void PermissionService::install(PermissionService *service)
{
    g_service.store(service);
}
