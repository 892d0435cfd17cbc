/*
 * Drives the ThermalPrinterChannel singleton through coro::wait against a RecordingChannelHost,
 * which answers from its replies and failures tables and records what it was asked. The host is
 * registered per channel name in MessageChannels, state that outlives a single test, so a test
 * that needs a host installs it through ChannelHostGuard and leaves none behind. The cases cover a
 * missing host, the order and arguments of a whole printing session, and the difference between an
 * empty answer, a false one and a failure.
 */
#include "platform/thermal_printer_channel.h"
#include "support/coro_wait.h"

#include <gtest/gtest.h>

namespace {

const QString kChannel = QString::fromLatin1(ThermalPrinterChannel::kChannel);

// Scoped registration: the host answers for kChannel from construction until the guard goes out of
// scope. Tests seed replies and read recorded calls through the arrow operator.
class ChannelHostGuard {
public:
    explicit ChannelHostGuard(std::shared_ptr<RecordingChannelHost> host) : m_host(std::move(host))
    {
        MessageChannels::setHost(kChannel, m_host);
    }
    // Runs also when a fatal assertion returns early, so the test that expects no host holds
    // whatever ran before it.
    ~ChannelHostGuard() { MessageChannels::setHost(kChannel, nullptr); }
    RecordingChannelHost &operator*() { return *m_host; }
    RecordingChannelHost *operator->() { return m_host.get(); }

private:
    std::shared_ptr<RecordingChannelHost> m_host;
};

TEST(ThermalPrinterChannel, EveryCallFailsWithoutAHost)
{
    auto &channel = ThermalPrinterChannel::instance();
    // Each entry waits for its own result, so the exception surfaces inside the loop's try block.
    const std::function<void()> calls[] = {
        [&] { coro::wait(channel.getBondedDevices()); },
        [&] { coro::wait(channel.connect(BluetoothPrinterDevice{})); },
        [&] { coro::wait(channel.isConnected()); },
        [&] { coro::wait(channel.disconnect()); },
        [&] { coro::wait(channel.printCustom(QStringLiteral("x"), 0, 0)); },
        [&] { coro::wait(channel.printNewLine()); },
        [&] { coro::wait(channel.paperCut()); },
    };
    for (const auto &call : calls) {
        try {
            call();
            // Non-fatal on purpose of coverage: the loop goes on and the remaining calls are still
            // checked.
            ADD_FAILURE() << "a call succeeded without a host";
        } catch (const ChannelError &e) {
            EXPECT_TRUE(e.text().contains(kChannel)) << e.text();
        }
    }
}

TEST(ThermalPrinterChannel, CallsReachTheHostInOrderWithTheirArguments)
{
    ChannelHostGuard host(std::make_shared<RecordingChannelHost>());
    // The second device has an address and no name, which feeds the check on an absent name below.
    host->replies.insert(QStringLiteral("getBondedDevices"),
                         QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("XP-58")},
                                                  {QStringLiteral("address"), QStringLiteral("66:02:BD:06:18:7B")}},
                                      QVariantMap{{QStringLiteral("address"), QStringLiteral("00:11:22:33:44:55")}}});
    host->replies.insert(QStringLiteral("isConnected"), true);
    auto &channel = ThermalPrinterChannel::instance();

    const QList<BluetoothPrinterDevice> devices = coro::wait(channel.getBondedDevices());
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, std::optional<QString>(QStringLiteral("XP-58")));
    EXPECT_EQ(devices[0].address, std::optional<QString>(QStringLiteral("66:02:BD:06:18:7B")));
    // The reply held neither type nor connected; 0 and false are what the channel fills in.
    EXPECT_EQ(devices[0].type, 0);
    EXPECT_FALSE(devices[0].connected);
    EXPECT_FALSE(devices[1].name.has_value());   // absent stays absent

    coro::wait(channel.connect(devices[0]));
    EXPECT_EQ(coro::wait(channel.isConnected()), std::optional<bool>(true));
    coro::wait(channel.printCustom(QStringLiteral("رقم الفاتورة: #57\n"), 2, 1));
    coro::wait(channel.printNewLine());
    coro::wait(channel.paperCut());
    coro::wait(channel.disconnect());

    // The positions matter below: connect is calls[1] and printCustom is calls[3].
    EXPECT_EQ(host->methods(), (QStringList{QStringLiteral("getBondedDevices"), QStringLiteral("connect"),
                                            QStringLiteral("isConnected"), QStringLiteral("printCustom"),
                                            QStringLiteral("printNewLine"), QStringLiteral("paperCut"),
                                            QStringLiteral("disconnect")}));
    const QVariantMap connect = host->calls[1].argument.toMap();
    EXPECT_EQ(connect.value(QStringLiteral("address")).toString(), QStringLiteral("66:02:BD:06:18:7B"));
    EXPECT_EQ(connect.value(QStringLiteral("name")).toString(), QStringLiteral("XP-58"));
    EXPECT_EQ(connect.value(QStringLiteral("type")).toInt(), 0);
    EXPECT_FALSE(connect.value(QStringLiteral("connected")).toBool());
    // Size 2 and alignment 1 differ, so swapping the two arguments would show.
    const QVariantMap line = host->calls[3].argument.toMap();
    EXPECT_EQ(line.value(QStringLiteral("text")).toString(), QStringLiteral("رقم الفاتورة: #57\n"));
    EXPECT_EQ(line.value(QStringLiteral("size")).toInt(), 2);
    EXPECT_EQ(line.value(QStringLiteral("align")).toInt(), 1);
}

TEST(ThermalPrinterChannel, NoValueAndHostErrorsAreKeptApart)
{
    ChannelHostGuard host(std::make_shared<RecordingChannelHost>());
    auto &channel = ThermalPrinterChannel::instance();
    // With no reply stored the answer is nullopt, which must stay distinct from the stored false
    // checked below.
    EXPECT_EQ(coro::wait(channel.isConnected()), std::nullopt);   // no value
    EXPECT_TRUE(coro::wait(channel.getBondedDevices()).isEmpty());
    host->replies.insert(QStringLiteral("isConnected"), false);
    EXPECT_EQ(coro::wait(channel.isConnected()), std::optional<bool>(false));

    host->failures.insert(QStringLiteral("getBondedDevices"), QStringLiteral("Bluetooth is off"));
    try {
        coro::wait(channel.getBondedDevices());
        FAIL() << "no failure";
    } catch (const ChannelError &e) {
        // The host's own wording must arrive unchanged, with nothing added around it.
        EXPECT_EQ(e.text(), QStringLiteral("Bluetooth is off"));
    }
}

} // namespace
