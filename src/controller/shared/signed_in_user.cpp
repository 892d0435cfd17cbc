#include "controller/shared/signed_in_user.h"

#include "controller/shared/admin_access.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

namespace signed_in_user {

QString logout(SettingsStore &store)
{
    // The token and the user's number go too: a shared station keeps no live token.
    for (const char *key : {"id", "userName", "name", "userType", "user_token", "user_id"})
        store.remove(QString::fromLatin1(key));
    // The next user's record is read afresh, also when the same id signs in again.
    if (auto *access = Registry::instance().find<AdminRouteAccess>())
        access->forget();
    const QString mode = store.string(QStringLiteral("mode"));
    if (mode == QLatin1String("online")) {
        store.setString(QStringLiteral("online_step"), QStringLiteral("1"));
        return QStringLiteral("/onlineLogin");
    }
    if (mode == QLatin1String("local")) {
        store.setString(QStringLiteral("local_step"), QStringLiteral("1"));
        return QStringLiteral("/localLogin");
    }
    return {};
}

} // namespace signed_in_user
