#pragma once

#include "platform/message_channel.h"
#include "platform/permission_service.h"
#include "platform/thermal_printer_channel.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// Installs a recording host on the thermal printer channel for the life of the object.
class PrinterChannelHostGuard {
public:
    PrinterChannelHostGuard();
    ~PrinterChannelHostGuard();
    RecordingChannelHost &operator*() { return *m_host; }
    RecordingChannelHost *operator->() { return m_host.get(); }
    std::shared_ptr<RecordingChannelHost> host() const { return m_host; }

    // Sets the paired list the host answers: pairs of (name, address); an empty text
    // stands for an absent field.
    void setPaired(const std::vector<std::pair<QString, QString>> &devices);

private:
    std::shared_ptr<RecordingChannelHost> m_host;
};

// Answers permissions from a table (absent: no answer) and records what was asked;
// installed for the life of the object.
class ScriptedPermissions : public PermissionService {
public:
    ScriptedPermissions();
    ~ScriptedPermissions() override;
    std::map<Permission, std::optional<PermissionStatus>> answers;   // absent: Granted
    std::vector<Permission> asked;
    QCoro::Task<std::optional<PermissionStatus>> request(Permission permission) override;
};
