/*
 * Checks the Bluetooth printer service by the calls it sends over its platform channel and the
 * lines it writes to the console. PrinterChannelHostGuard plays the device side: it answers from
 * its table of replies and records each call, while ScriptedPermissions decides what the user
 * allows. Connecting looks the address up among the paired devices, then connects and asks whether
 * that worked; printing and cutting ask for the connection again first. Errors come out in three
 * ways, thrown, turned into false with a log line, or logged later, and the tests fix which
 * operation does which.
 */
#include "core/services/bluetooth_printer_service.h"
#include "platform/console.h"
#include "support/bluetooth_fakes.h"
#include "support/coro_wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Collects the console output of one test in lines and gives it a fresh service.
class BluetoothPrinterServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        console::setSink([this](const QString &line) { lines.append(line); });
    }
    // The sink holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { console::setSink({}); }

    QStringList lines;
    LocalBluetoothPrinterService service;
};

const QString kAddress = QStringLiteral("66:02:BD:06:18:7B");

TEST_F(BluetoothPrinterServiceTest, AKitchenTicketRunsConnectLinesCutDisconnectInOrder)
{
    PrinterChannelHostGuard host;
    // The wanted printer is second in the list, so taking the first paired device would fail the
    // test.
    host.setPaired({{QStringLiteral("Other"), QStringLiteral("00:11:22:33:44:55")},
                    {QStringLiteral("XP-58"), kAddress}});
    host->replies.insert(QStringLiteral("isConnected"), true);

    ASSERT_TRUE(coro::wait(service.connectToPrinter(kAddress)));
    coro::wait(service.printText(QStringLiteral("طاولة 4\n")));
    coro::wait(service.printText(QStringLiteral("2 x Tea\n")));
    coro::wait(service.paperCut());
    coro::wait(service.disconnect());
    // printText can return before its printCustom call has finished, so pending events are run
    // before the record is read.
    QCoreApplication::processEvents();

    // Connecting makes the first three calls. Each print and the cut then ask isConnected before
    // acting; disconnect does not ask.
    EXPECT_EQ(host->methods(),
              (QStringList{QStringLiteral("getBondedDevices"), QStringLiteral("connect"), QStringLiteral("isConnected"),
                           QStringLiteral("isConnected"), QStringLiteral("printCustom"), QStringLiteral("isConnected"),
                           QStringLiteral("printCustom"), QStringLiteral("isConnected"), QStringLiteral("paperCut"),
                           QStringLiteral("disconnect")}));
    EXPECT_EQ(host->calls[1].argument.toMap().value(QStringLiteral("address")).toString(), kAddress);
    // Index 4 is the first printCustom: three calls for connecting and one isConnected come before
    // it.
    const QVariantMap line = host->calls[4].argument.toMap();
    EXPECT_EQ(line.value(QStringLiteral("text")).toString(), QStringLiteral("طاولة 4\n"));   // sent as given
    EXPECT_EQ(line.value(QStringLiteral("size")).toInt(), 0);
    EXPECT_EQ(line.value(QStringLiteral("align")).toInt(), 0);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BluetoothPrinterServiceTest, ConnectAnswersFalseWithoutConnectCallWhenTheAddressIsNotPaired)
{
    struct Case {
        const char *name;
        std::vector<std::pair<QString, QString>> paired;
    };
    // The address is compared exactly, so the lower-case form of the same address is another
    // device to this lookup.
    const Case cases[] = {
        {"letter case differs", {{QStringLiteral("XP-58"), kAddress.toLower()}}},
        {"empty paired list", {}},
        {"device without address", {{QStringLiteral("XP-58"), QString()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        PrinterChannelHostGuard host;
        host.setPaired(c.paired);
        // The host would report a connection, so the false below must come from the failed lookup.
        host->replies.insert(QStringLiteral("isConnected"), true);
        EXPECT_FALSE(coro::wait(service.connectToPrinter(kAddress)));
        EXPECT_EQ(host->methods(), QStringList{QStringLiteral("getBondedDevices")});
        EXPECT_EQ(lines, QStringList{QStringLiteral("Bluetooth connection error: Printer not found")});
    }
}

TEST_F(BluetoothPrinterServiceTest, ConnectReadsNoAnswerAsNotConnected)
{
    PrinterChannelHostGuard host;
    host.setPaired({{QStringLiteral("XP-58"), kAddress}});
    EXPECT_FALSE(coro::wait(service.connectToPrinter(kAddress)));   // isConnected answers no value
    // Lookup, connect and the question all took place; a missing answer counts as false and is not
    // logged as an error.
    EXPECT_EQ(host->methods().size(), 3);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(BluetoothPrinterServiceTest, NotConnectedPrintsAndCutsNothing)
{
    PrinterChannelHostGuard host;
    host->replies.insert(QStringLiteral("isConnected"), false);
    coro::wait(service.printText(QStringLiteral("x\n")));
    coro::wait(service.paperCut());
    // One question from each operation, and neither printCustom nor paperCut after it.
    EXPECT_EQ(host->methods(), (QStringList{QStringLiteral("isConnected"), QStringLiteral("isConnected")}));
}

TEST_F(BluetoothPrinterServiceTest, RefusedPermissionGivesAnEmptyListWithoutAskingTheChannel)
{
    PrinterChannelHostGuard host;
    host.setPaired({{QStringLiteral("XP-58"), kAddress}});
    // Each case refuses one of the two permissions. Limited and no answer at all count as
    // refusals, just like a denial.
    const std::pair<Permission, std::optional<PermissionStatus>> refusals[] = {
        {Permission::BluetoothConnect, PermissionStatus::Denied},
        {Permission::BluetoothConnect, PermissionStatus::Limited},
        {Permission::BluetoothScan, PermissionStatus::PermanentlyDenied},
        {Permission::BluetoothScan, std::nullopt},
    };
    for (const auto &[permission, status] : refusals) {
        ScriptedPermissions permissions;
        permissions.answers[permission] = status;
        EXPECT_TRUE(coro::wait(service.getAvailableDevices()).isEmpty());
        lines.clear();
        EXPECT_FALSE(coro::wait(service.connectToPrinter(kAddress)));
        // A refusal reaches the user as a printer not found, because the lookup is given an empty
        // list.
        EXPECT_EQ(lines, QStringList{QStringLiteral("Bluetooth connection error: Printer not found")});
    }
    EXPECT_TRUE(host->calls.empty());

    // With no answers scripted both permissions are granted, and the same host now lists its one
    // device. Connect is asked before scan.
    ScriptedPermissions granted;
    EXPECT_EQ(coro::wait(service.getAvailableDevices()).size(), 1);
    EXPECT_EQ(granted.asked, (std::vector<Permission>{Permission::BluetoothConnect, Permission::BluetoothScan}));
}

TEST_F(BluetoothPrinterServiceTest, WithoutAHostListingFailsConnectAnswersFalseDisconnectOnlyLogs)
{
    EXPECT_THROW(coro::wait(service.getAvailableDevices()), ChannelError);
    EXPECT_FALSE(coro::wait(service.connectToPrinter(kAddress)));
    // One line, from the failed connect: the listing before it threw its error to the caller and
    // logged nothing.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Bluetooth connection error: No implementation found"))) << lines[0];

    EXPECT_NO_THROW(coro::wait(service.disconnect()));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Bluetooth disconnect error: "))) << lines[1];

    // These two first wait for the answer to isConnected, and that error does reach the caller,
    // unlike a failure of the print itself.
    EXPECT_THROW(coro::wait(service.printText(QStringLiteral("x\n"))), ChannelError);
    EXPECT_THROW(coro::wait(service.paperCut()), ChannelError);
}

TEST_F(BluetoothPrinterServiceTest, AHostRefusingAPrintLaterIsLoggedNotThrownToTheCaller)
{
    PrinterChannelHostGuard host;
    host->replies.insert(QStringLiteral("isConnected"), true);
    // The connection check passes and the print then fails, after printText has returned. Running
    // the events brings the error to the console.
    host->failures.insert(QStringLiteral("printCustom"), QStringLiteral("paper out"));
    EXPECT_NO_THROW(coro::wait(service.printText(QStringLiteral("x\n"))));
    QCoreApplication::processEvents();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("❌ Uncaught runtime error: paper out")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Uses no scripted permissions, so the answers come from the service that is in place by default.
TEST(PermissionService, TheDesktopGrantsEveryBluetoothPermission)
{
    for (Permission p : {Permission::Bluetooth, Permission::BluetoothConnect, Permission::BluetoothScan})
        EXPECT_TRUE(coro::wait(PermissionService::current().isGranted(p)));
}
