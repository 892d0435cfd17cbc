#pragma once

#include <QCoroTask>

#include <optional>

// Run-time permissions the printer set-up asks for before it talks to Bluetooth.
enum class Permission { Bluetooth, BluetoothConnect, BluetoothScan };

enum class PermissionStatus { Granted, Denied, Restricted, Limited, PermanentlyDenied, Provisional };

// Linux desktops have no run-time prompt for these: the system service answers granted.
// Tests install their own answers. Only Granted counts; no answer counts as refused.
class PermissionService {
public:
    virtual ~PermissionService() = default;
    virtual QCoro::Task<std::optional<PermissionStatus>> request(Permission permission) = 0;

    // Answers true only for Granted.
    QCoro::Task<bool> isGranted(Permission permission);

    static PermissionService &current();
    // Installs a service for the process (tests); nullptr restores the system one.
    static void install(PermissionService *service);
};
