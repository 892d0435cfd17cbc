/*
 * Swaps test doubles into two static install points, the message channel's host and the permission
 * service. Each guard installs itself on construction and puts null back on destruction, not the
 * earlier occupant, so two of one kind must not overlap in a test.
 */
#include "support/bluetooth_fakes.h"

#include <QVariantMap>

namespace {
QString channelName()
{
    return QString::fromLatin1(ThermalPrinterChannel::kChannel);
}
} // namespace

PrinterChannelHostGuard::PrinterChannelHostGuard() : m_host(std::make_shared<RecordingChannelHost>())
{
    MessageChannels::setHost(channelName(), m_host);
}

PrinterChannelHostGuard::~PrinterChannelHostGuard()
{
    MessageChannels::setHost(channelName(), nullptr);
}

void PrinterChannelHostGuard::setPaired(const std::vector<std::pair<QString, QString>> &devices)
{
    QVariantList list;
    for (const auto &[name, address] : devices) {
        QVariantMap m;
        if (!name.isEmpty())
            m.insert(QStringLiteral("name"), name);
        if (!address.isEmpty())
            m.insert(QStringLiteral("address"), address);
        list.append(m);
    }
    m_host->replies.insert(QStringLiteral("getBondedDevices"), list);
}

ScriptedPermissions::ScriptedPermissions()
{
    PermissionService::install(this);
}

ScriptedPermissions::~ScriptedPermissions()
{
    PermissionService::install(nullptr);
}

QCoro::Task<std::optional<PermissionStatus>> ScriptedPermissions::request(Permission permission)
{
    asked.push_back(permission);
    const auto it = answers.find(permission);
    // A permission missing from the table is Granted; one listed with an empty optional gives
    // nullopt.
    if (it == answers.end())
        co_return PermissionStatus::Granted;
    co_return it->second;
}
