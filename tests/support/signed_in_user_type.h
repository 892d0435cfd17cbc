#pragma once

#include "controller/shared/admin_access.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

#include <memory>

// The signed-in user (id "1") whose own record, in either mode, says `type`: the
// registered administration check reads it through a lookup that answers so.
class SignedInUserType {
public:
    explicit SignedInUserType(SettingsStore &store, const QString &type = QStringLiteral("admin"))
    {
        store.setString(QStringLiteral("id"), QStringLiteral("1"));
        AdminRouteAccess *access = Registry::instance().put(std::make_unique<AdminRouteAccess>(store));
        for (const QString &mode : {QString(), QStringLiteral("local"), QStringLiteral("online")})
            access->setLookup(mode, std::make_unique<Record>(type));
    }

private:
    class Record : public UserRecordLookup {
    public:
        explicit Record(QString type) : m_type(std::move(type)) {}
        void activeUserType(const QString &, std::function<void(std::optional<QString>)> done) override { done(m_type); }

    private:
        QString m_type;
    };
};
