#pragma once

#include "platform/message_channel.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One paired Bluetooth device as the printer channel reports it.
struct BluetoothPrinterDevice {
    std::optional<QString> name;
    std::optional<QString> address;   // printers are chosen, compared and stored by it
    int type = 0;                     // 0 for every device of the paired list
    bool connected = false;           // false for every device of the paired list

    QVariantMap toMap() const;        // "name", "address" (null when absent), "type", "connected"
};

// The client of the Bluetooth serial thermal-printer host service, over the channel
// "morvith/thermal_printer". One instance for the process; the connection state lives
// in the host (one connected printer at a time). Every call throws ChannelError when
// no host handles the channel or the host fails.
//
// Calls (method, argument → answer):
//   "getBondedDevices"  none → list of maps with "name" and "address"
//   "connect"           the device map → none
//   "isConnected"       none → bool, or no value
//   "disconnect"        none → none
//   "printCustom"       {"text", "size", "align"} → none
//   "printNewLine"      none → none
//   "paperCut"          none → none
class ThermalPrinterChannel {
public:
    static constexpr const char *kChannel = "morvith/thermal_printer";

    static ThermalPrinterChannel &instance();

    QCoro::Task<QList<BluetoothPrinterDevice>> getBondedDevices();
    QCoro::Task<void> connect(BluetoothPrinterDevice device);
    QCoro::Task<std::optional<bool>> isConnected();
    QCoro::Task<void> disconnect();
    // Size codes 0 to 3 and alignment codes 0 (left), 1 (centre), 2 (right) are the
    // host's; the text is sent exactly as given.
    QCoro::Task<void> printCustom(QString text, int size, int align);
    QCoro::Task<void> printNewLine();
    QCoro::Task<void> paperCut();

private:
    ThermalPrinterChannel();
    MessageChannel m_channel;
};
