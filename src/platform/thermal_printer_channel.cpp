/*
 * Turns each printer call into one message to the host service and suspends until the answer
 * comes. Answers arrive as QVariant and are checked before use: no answer to the list call gives
 * no devices, and anything but a bool gives no connection state. Nothing about the connection is
 * kept here, so each question goes to the host.
 */
#include "platform/thermal_printer_channel.h"

namespace {

std::optional<QString> optionalText(const QVariant &v)
{
    // Only a real string passes: a number under "name" gives nullopt, not its digits as text.
    if (v.isNull() || !v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// Built outside the coroutines: GCC 12 cannot take QStringLiteral in a braced list there.
QVariant lineArgument(const QString &text, int size, int align)
{
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("size"), size}, {QStringLiteral("align"), align}};
}

} // namespace

QVariantMap BluetoothPrinterDevice::toMap() const
{
    return {
        {QStringLiteral("name"), name ? QVariant(*name) : QVariant()},
        {QStringLiteral("address"), address ? QVariant(*address) : QVariant()},
        {QStringLiteral("type"), type},
        {QStringLiteral("connected"), connected},
    };
}

ThermalPrinterChannel::ThermalPrinterChannel() : m_channel(QString::fromLatin1(kChannel)) {}

ThermalPrinterChannel &ThermalPrinterChannel::instance()
{
    static ThermalPrinterChannel channel;
    return channel;
}

QCoro::Task<QList<BluetoothPrinterDevice>> ThermalPrinterChannel::getBondedDevices()
{
    const QVariant answer = co_await m_channel.invoke(QStringLiteral("getBondedDevices"));
    QList<BluetoothPrinterDevice> devices;
    if (answer.isNull() || !answer.isValid())
        co_return devices;
    // No answer means no devices, but one that cannot be read as a list is an error the caller
    // must see.
    if (!answer.canConvert<QVariantList>())
        throw ChannelError(QStringLiteral("Unexpected answer to getBondedDevices"));
    for (const QVariant &entry : answer.toList()) {
        // An entry that is no map reads as an empty one and still adds a device, with neither name
        // nor address.
        const QVariantMap m = entry.toMap();
        BluetoothPrinterDevice d;
        d.name = optionalText(m.value(QStringLiteral("name")));
        d.address = optionalText(m.value(QStringLiteral("address")));
        devices.append(d);
    }
    co_return devices;
}

// Taken by value, so the coroutine keeps its own copy while suspended.
QCoro::Task<void> ThermalPrinterChannel::connect(BluetoothPrinterDevice device)
{
    co_await m_channel.invoke(QStringLiteral("connect"), device.toMap());
}

QCoro::Task<std::optional<bool>> ThermalPrinterChannel::isConnected()
{
    const QVariant answer = co_await m_channel.invoke(QStringLiteral("isConnected"));
    // A host that answers 1 gives nullopt, not true.
    if (answer.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return answer.toBool();
}

QCoro::Task<void> ThermalPrinterChannel::disconnect()
{
    co_await m_channel.invoke(QStringLiteral("disconnect"));
}

QCoro::Task<void> ThermalPrinterChannel::printCustom(QString text, int size, int align)
{
    co_await m_channel.invoke(QStringLiteral("printCustom"), lineArgument(text, size, align));
}

QCoro::Task<void> ThermalPrinterChannel::printNewLine()
{
    co_await m_channel.invoke(QStringLiteral("printNewLine"));
}

QCoro::Task<void> ThermalPrinterChannel::paperCut()
{
    co_await m_channel.invoke(QStringLiteral("paperCut"));
}
