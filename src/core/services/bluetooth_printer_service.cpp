/*
 * Lists, connects and prints through the thermal printer channel. Connecting searches the list of
 * paired devices, so it depends on the same two permissions as listing. Printing and cutting first
 * ask whether a printer is connected, then send the call without waiting for its end.
 */
#include "core/services/bluetooth_printer_service.h"

#include "platform/console.h"
#include "platform/permission_service.h"

#include <exception>
#include <stdexcept>

namespace {

// Sends a call without waiting for the host's answer; a refusal that comes later is an
// uncaught error of the process, as the caller has moved on.
void sendDetached(QCoro::Task<void> call)
{
    // The task comes in as a parameter and not as a capture, so it lives in the coroutine's own
    // frame after sendDetached has returned.
    [](QCoro::Task<void> task) -> QCoro::Task<void> {
        try {
            co_await task;
        } catch (...) {
            console::errorBlock(QString::fromLatin1(console::kUncaughtLabel), channelErrorText(std::current_exception()),
                                console::currentStack());
        }
    }(std::move(call));
}

} // namespace

LocalBluetoothPrinterService::LocalBluetoothPrinterService(ThermalPrinterChannel &channel) : m_channel(channel) {}

QCoro::Task<QList<BluetoothPrinterDevice>> LocalBluetoothPrinterService::getAvailableDevices()
{
    PermissionService &permissions = PermissionService::current();
    if (!co_await permissions.isGranted(Permission::BluetoothConnect))
        co_return QList<BluetoothPrinterDevice>{};
    if (!co_await permissions.isGranted(Permission::BluetoothScan))
        co_return QList<BluetoothPrinterDevice>{};
    co_return co_await m_channel.getBondedDevices();
}

QCoro::Task<bool> LocalBluetoothPrinterService::connectToPrinter(QString address)
{
    std::exception_ptr failure;
    try {
        const QList<BluetoothPrinterDevice> devices = co_await getAvailableDevices();
        // Points into the list above, which this coroutine keeps alive across the awaits below.
        const BluetoothPrinterDevice *found = nullptr;
        for (const BluetoothPrinterDevice &d : devices) {
            // A device without an address is passed over, and the comparison is case-sensitive.
            if (d.address && *d.address == address) {
                found = &d;
                break;
            }
        }
        // Caught below like a channel error, so it is logged and answers false. A refused
        // permission ends here too, as the list is then empty.
        if (!found)
            throw std::runtime_error("Printer not found");
        co_await m_channel.connect(*found);
        // The end of connect is not taken as success: the host is asked, and no answer counts as
        // not connected.
        const std::optional<bool> connected = co_await m_channel.isConnected();
        co_return connected.value_or(false);
    } catch (...) {
        failure = std::current_exception();
    }
    console::line(QStringLiteral("Bluetooth connection error: ") + channelErrorText(failure));
    co_return false;
}

QCoro::Task<void> LocalBluetoothPrinterService::printText(QString text)
{
    // An error of this question reaches the caller, while one of the print itself is only logged.
    // With no printer connected the text is dropped silently.
    const std::optional<bool> connected = co_await m_channel.isConnected();
    if (connected.value_or(false))
        sendDetached(m_channel.printCustom(text, 0, 0));
}

QCoro::Task<void> LocalBluetoothPrinterService::paperCut()
{
    const std::optional<bool> connected = co_await m_channel.isConnected();
    if (connected.value_or(false))
        sendDetached(m_channel.paperCut());
}

QCoro::Task<void> LocalBluetoothPrinterService::disconnect()
{
    std::exception_ptr failure;
    try {
        co_await m_channel.disconnect();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    console::line(QStringLiteral("Bluetooth disconnect error: ") + channelErrorText(failure));
}
