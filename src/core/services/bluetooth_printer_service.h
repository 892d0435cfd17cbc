#pragma once

#include "platform/thermal_printer_channel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Prints kitchen tickets on a paired Bluetooth printer and lists the paired printers.
// Keeps no state of its own: the connection lives in the host behind the channel, so a
// job runs connectToPrinter, printText..., paperCut, disconnect, each awaited in turn.
class LocalBluetoothPrinterService {
public:
    explicit LocalBluetoothPrinterService(ThermalPrinterChannel &channel = ThermalPrinterChannel::instance());

    // The paired devices, or an empty list when a Bluetooth permission is refused.
    // Channel and permission errors reach the caller.
    QCoro::Task<QList<BluetoothPrinterDevice>> getAvailableDevices();
    // Connects the paired device of exactly this address; answers whether the host
    // reports a printer connected. Errors are logged and answer false.
    QCoro::Task<bool> connectToPrinter(QString address);
    // Sends the text as one line (size 0, alignment 0) when a printer is connected;
    // does not wait for the host to print it.
    QCoro::Task<void> printText(QString text);
    QCoro::Task<void> paperCut();
    // Never fails: an error is logged.
    QCoro::Task<void> disconnect();

private:
    ThermalPrinterChannel &m_channel;
};

// Online mode's printer service behaves the same.
using OnlineBluetoothPrinterService = LocalBluetoothPrinterService;
