/*
 * Checks the printing settings controller against a settings store, a faked printer channel,
 * recorded dialogs and a fixed clock. A test fills the store and the channel's replies first and
 * then calls start(), because the stored values are read as the controller starts. Printer choices
 * and copy counts live in the controller until saveSettings() writes them, whereas
 * resetPrinterConfig() writes at once. Bluetooth calls go to the fake host, which records them,
 * and their outcomes are read from the snack texts. Removing a connected controller from the
 * Registry sends a disconnect.
 */
#include "controller/settings/printing_settings_controller.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/bluetooth_fakes.h"
#include "support/coro_wait.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QCoroTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// GoogleTest builds a new fixture for every test, so the recorded lines, snacks and counters start
// empty each time.
class PrintingSettings : public ::testing::Test {
protected:
    PrintingSettings() : clock(QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 987)))
    {
        // The hooks keep pointers to this fixture's members, and the sink captures the fixture
        // itself, so the destructor must clear them before the members are destroyed.
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        console::setSink([this](const QString &line) { lines << line; });
    }
    ~PrintingSettings() override
    {
        // The controller goes first: one that is still connected disconnects on removal and
        // reports it, which needs the dialogs and the console sink still in place.
        Registry::instance().remove<LocalPrintingSettingsController>();
        console::setSink({});
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }

    // Puts a new controller in the Registry, which owns it; the returned pointer is dead after the
    // next remove(). Seed the store and the host's replies before the call, since the stored
    // values are already loaded when it returns.
    LocalPrintingSettingsController *start()
    {
        auto *c = Registry::instance().put(std::make_unique<LocalPrintingSettingsController>());
        c->setConnectSettleTime(0ms);
        // The replacement dialog records its text and hands back a closing function, so openings
        // and closings can be checked separately. Both lambdas capture the fixture, so the
        // controller must not outlive it.
        c->setConnectingDialog([this](const QString &text) {
            connecting << text;
            return std::function<void()>([this] { ++connectingClosed; });
        });
        return c;
    }

    // Keeps the order in which the snacks were shown, so one list comparison checks their wording,
    // number and order together.
    QStringList snackTexts() const
    {
        QStringList out;
        for (const auto &s : dialogs.snacks)
            out << s.title + QStringLiteral(" | ") + s.message;
        return out;
    }

    TestEnv env;
    FixedClock clock;
    RecordingDialogs dialogs;
    QStringList lines;
    QStringList connecting;
    int connectingClosed = 0;
};

TEST_F(PrintingSettings, AnEmptyStoreGivesTheDefaultsAndNoConnectionCheck)
{
    // With a host in place a connection check would be recorded, so the empty call list below
    // shows that none was made.
    PrinterChannelHostGuard host;
    auto *c = start();
    EXPECT_EQ(c->printerType(), QStringLiteral("PDF"));
    EXPECT_EQ(c->paperSize(), QStringLiteral("A4"));
    EXPECT_EQ(c->thermalPaperSize(), QStringLiteral("58mm"));
    EXPECT_FALSE(c->autoPrint());
    EXPECT_FALSE(c->enableDepartmentPrinting());
    EXPECT_EQ(c->numberOfCopies(), 1);
    EXPECT_TRUE(c->printCustomerCopyFirst());
    EXPECT_FALSE(c->printerConfigured());
    EXPECT_TRUE(c->printCashierCopy());
    EXPECT_EQ(c->numberOfA4Copies(), 1);
    EXPECT_EQ(c->bluetoothPrinterAddress(), QString());
    EXPECT_EQ(c->bluetoothPrinterName(), QString());
    EXPECT_EQ(c->thermalPaperSizes(), (QStringList{"58mm", "80mm"}));
    EXPECT_FALSE(c->isBluetoothConnected());
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(env.store().keys().isEmpty());   // loading writes nothing

    // Save writes all twelve keys, each of its own kind, with the defaults.
    c->saveSettings();
    SettingsStore &s = env.store();
    EXPECT_EQ(s.getString("printer_type"), std::optional<QString>("PDF"));
    EXPECT_EQ(s.getString("paper_size"), std::optional<QString>("A4"));
    EXPECT_EQ(s.getBool("auto_print"), std::optional<bool>(false));
    EXPECT_EQ(s.getBool("enable_department_printing"), std::optional<bool>(false));
    EXPECT_EQ(s.getInt("number_of_copies"), std::optional<qint64>(1));
    EXPECT_EQ(s.getBool("print_customer_copy_first"), std::optional<bool>(true));
    EXPECT_EQ(s.getBool("printer_configured"), std::optional<bool>(false));
    EXPECT_EQ(s.getString("thermal_paper_size"), std::optional<QString>("58mm"));
    EXPECT_EQ(s.getBool("print_cashier_copy"), std::optional<bool>(true));
    EXPECT_EQ(s.getInt("number_of_a4_copies"), std::optional<qint64>(1));
    EXPECT_EQ(s.getString("bluetooth_printer_address"), std::optional<QString>(""));
    EXPECT_EQ(s.getString("bluetooth_printer_name"), std::optional<QString>(""));
    // The count closes the list: a further key written by saveSettings() without an expectation
    // above fails here.
    EXPECT_EQ(s.keys().size(), 12);
}

TEST_F(PrintingSettings, EveryKeyIsReadAsStoredAndWrittenBackBySave)
{
    // Each of the ten values differs from its default, so a key that is not read shows up as the
    // default.
    SettingsStore &s = env.store();
    s.setString("printer_type", "USB");   // none of the choices: kept as stored
    s.setString("paper_size", "حراري");
    s.setBool("auto_print", true);
    s.setBool("enable_department_printing", true);
    s.setInt("number_of_copies", 15);
    s.setBool("print_customer_copy_first", false);
    s.setBool("printer_configured", true);
    s.setString("thermal_paper_size", "80mm");
    s.setBool("print_cashier_copy", false);
    s.setInt("number_of_a4_copies", 3);
    auto *c = start();
    EXPECT_EQ(c->printerType(), QStringLiteral("USB"));
    EXPECT_EQ(c->paperSize(), QStringLiteral("حراري"));
    EXPECT_TRUE(c->autoPrint());
    EXPECT_TRUE(c->enableDepartmentPrinting());
    // 15 is above the point where incrementCopies() stops, yet loading does not clamp it, and the
    // Save below writes 15 again.
    EXPECT_EQ(c->numberOfCopies(), 15);
    EXPECT_FALSE(c->printCustomerCopyFirst());
    EXPECT_TRUE(c->printerConfigured());
    EXPECT_EQ(c->thermalPaperSize(), QStringLiteral("80mm"));
    EXPECT_FALSE(c->printCashierCopy());
    EXPECT_EQ(c->numberOfA4Copies(), 3);

    // Changes stay in the controller until Save.
    c->setPrinterType("شبكة");
    c->setPaperSize("A4");
    c->setAutoPrint(false);
    c->setEnableDepartmentPrinting(false);
    c->setPrintCustomerCopyFirst(true);
    c->setThermalPaperSize("58mm");
    c->setPrintCashierCopy(true);
    // 3 becomes 4, the value that the saved key and the second controller must show. The other
    // counter and the configured mark are left alone, to show that Save keeps unchanged values
    // too.
    c->incrementA4Copies();
    EXPECT_EQ(s.getString("printer_type"), std::optional<QString>("USB"));
    c->saveSettings();
    EXPECT_EQ(s.getString("printer_type"), std::optional<QString>("شبكة"));
    EXPECT_EQ(s.getString("paper_size"), std::optional<QString>("A4"));
    EXPECT_EQ(s.getBool("auto_print"), std::optional<bool>(false));
    EXPECT_EQ(s.getBool("enable_department_printing"), std::optional<bool>(false));
    EXPECT_EQ(s.getInt("number_of_copies"), std::optional<qint64>(15));
    EXPECT_EQ(s.getBool("print_customer_copy_first"), std::optional<bool>(true));
    EXPECT_EQ(s.getBool("printer_configured"), std::optional<bool>(true));
    EXPECT_EQ(s.getString("thermal_paper_size"), std::optional<QString>("58mm"));
    EXPECT_EQ(s.getBool("print_cashier_copy"), std::optional<bool>(true));
    EXPECT_EQ(s.getInt("number_of_a4_copies"), std::optional<qint64>(4));

    // Another controller reads them back.
    Registry::instance().remove<LocalPrintingSettingsController>();
    auto *again = start();
    EXPECT_EQ(again->printerType(), QStringLiteral("شبكة"));
    EXPECT_EQ(again->numberOfA4Copies(), 4);
}

// Plus adds one below ten and minus takes one off above one, but a value already past a limit is
// not pulled back to it. So 15 stays 15 on plus and becomes 14 on minus, while -3 becomes -2 on
// plus and stays -3 on minus.
TEST_F(PrintingSettings, CopyCountersStopAtOneAndTen)
{
    struct Case {
        qint64 stored, afterPlus, afterMinus;
    };
    const Case cases[] = {{1, 2, 1}, {5, 6, 4}, {10, 10, 9}, {15, 15, 14}, {0, 1, 0}, {-3, -2, -3}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.stored);
        for (const bool a4 : {false, true}) {
            // The number has to be stored before start() reads it. Both counters run through the
            // same cases, so a limit missing from one of them is caught.
            env.store().setInt(a4 ? "number_of_a4_copies" : "number_of_copies", k.stored);
            Registry::instance().remove<LocalPrintingSettingsController>();
            auto *c = start();
            // c is captured by reference, so the lambda reads the second controller once c is
            // reassigned below.
            const auto value = [&] { return a4 ? c->numberOfA4Copies() : c->numberOfCopies(); };
            EXPECT_EQ(value(), k.stored);
            a4 ? c->incrementA4Copies() : c->incrementCopies();
            EXPECT_EQ(value(), k.afterPlus);
            // The plus step was not saved, so the new controller begins from the stored number
            // again: a stored 5 gives 6 on plus, then 4 and not 5 on minus.
            Registry::instance().remove<LocalPrintingSettingsController>();
            c = start();
            a4 ? c->decrementA4Copies() : c->decrementCopies();
            EXPECT_EQ(value(), k.afterMinus);
        }
    }
}

// The mark has to be cleared in the controller as well as in the store. If only the stored one
// changed, the following Save would write the controller's true back over it.
TEST_F(PrintingSettings, ReselectPrinterClearsTheMarkAtOnceAndSaveKeepsItCleared)
{
    env.store().setBool("printer_configured", true);
    auto *c = start();
    c->resetPrinterConfig();
    EXPECT_EQ(env.store().getBool("printer_configured"), std::optional<bool>(false));
    EXPECT_FALSE(c->printerConfigured());
    c->saveSettings();
    EXPECT_EQ(env.store().getBool("printer_configured"), std::optional<bool>(false));
}

TEST_F(PrintingSettings, AStoredAddressAsksTheHostWhetherConnected)
{
    PrinterChannelHostGuard host;
    host->replies.insert("isConnected", true);
    env.store().setString("bluetooth_printer_address", "66:02:BD:06:18:7B");
    auto *c = start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->isBluetoothConnected());
    EXPECT_EQ(host->methods(), QStringList{"isConnected"});

    Registry::instance().remove<LocalPrintingSettingsController>();
    host->calls.clear();
    // The failure wins over the true reply that is still set, so the same question now ends in an
    // error.
    host->failures.insert("isConnected", "down");
    c = start();
    EXPECT_FALSE(c->isBluetoothConnected());   // an error reads as not connected
}

TEST_F(PrintingSettings, ScanAsksThreePermissionsAndReportsEachOutcome)
{
    PrinterChannelHostGuard host;
    auto *c = start();
    {
        ScriptedPermissions permissions;
        // Denying the last of the three lets the full order of asking be seen. One denial is
        // enough to end the scan before the host is called.
        permissions.answers[Permission::Bluetooth] = PermissionStatus::Denied;
        coro::wait(c->scanBluetoothDevices());
        EXPECT_EQ(permissions.asked, (std::vector<Permission>{Permission::BluetoothConnect, Permission::BluetoothScan,
                                                              Permission::Bluetooth}));
        EXPECT_TRUE(c->bluetoothDevices().isEmpty());
        EXPECT_FALSE(c->isScanning());
        EXPECT_EQ(snackTexts(), QStringList{trKey("105") + " | " + trKey("1523")});
        EXPECT_TRUE(host->calls.empty());
    }
    dialogs.snacks.clear();
    // Having no paired devices gets a text of its own, while the successful scan further down
    // shows no snack at all.
    host.setPaired({});
    coro::wait(c->scanBluetoothDevices());
    EXPECT_EQ(snackTexts(), QStringList{trKey("123") + " | " + trKey("1524")});

    dialogs.snacks.clear();
    host.setPaired({{"XP-58", "66:02:BD:06:18:7B"}, {"", "00:11:22:33:44:55"}});
    coro::wait(c->scanBluetoothDevices());
    ASSERT_EQ(c->bluetoothDevices().size(), 2);
    // A device without a name still counts as found; its name is an absent optional.
    EXPECT_FALSE(c->bluetoothDevices()[1].name.has_value());
    EXPECT_TRUE(dialogs.snacks.empty());
}

TEST_F(PrintingSettings, ScanWithoutAHostShowsTheSearchErrorAndASecondScanWaits)
{
    // No host guard here, so the channel has no receiver and the call itself fails. The scanning
    // flag must drop on this path too, or later scans would be turned away.
    auto *c = start();
    coro::wait(c->scanBluetoothDevices());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("1517") + " : No implementation found"))
        << dialogs.snacks[0].message;
    EXPECT_FALSE(c->isScanning());

    // A permission answer that takes its time: a second scan meanwhile does nothing.
    class SlowPermissions : public PermissionService {
    public:
        int asked = 0;
        // Suspends for 20 ms before denying, which keeps the first scan in progress while the
        // second one is called.
        QCoro::Task<std::optional<PermissionStatus>> request(Permission) override
        {
            ++asked;
            co_await QCoro::sleepFor(20ms);
            co_return PermissionStatus::Denied;
        }
    } slow;
    PermissionService::install(&slow);
    // A QCoro task runs at once up to its first suspension, so the flag is already set on the next
    // line. The task is kept and waited for before the service is uninstalled, because it still
    // uses slow.
    auto first = c->scanBluetoothDevices();
    EXPECT_TRUE(c->isScanning());
    coro::wait(c->scanBluetoothDevices());
    coro::wait(std::move(first));
    PermissionService::install(nullptr);
    // One request in all: the second scan returned without asking, and the first stopped at its
    // first denial without going on to the other permissions.
    EXPECT_EQ(slow.asked, 1);
    EXPECT_FALSE(c->isScanning());
}

// Success is decided by the isConnected answer that follows connect, not by connect alone. The
// address and name then change in the controller, and the store follows with Save.
TEST_F(PrintingSettings, ConnectingStoresTheDeviceOnlyWithSave)
{
    PrinterChannelHostGuard host;
    host->replies.insert("isConnected", true);
    auto *c = start();
    BluetoothPrinterDevice unnamed;
    unnamed.address = QStringLiteral("00:11:22:33:44:55");
    EXPECT_TRUE(coro::wait(c->connectToBluetoothPrinter(unnamed)));
    EXPECT_EQ(connecting, QStringList{trKey("1525")});
    EXPECT_EQ(connectingClosed, 1);
    EXPECT_TRUE(c->isBluetoothConnected());
    EXPECT_EQ(c->bluetoothPrinterAddress(), QStringLiteral("00:11:22:33:44:55"));
    // A device without a name gets a translated substitute, and Save stores that text as the
    // printer's name.
    EXPECT_EQ(c->bluetoothPrinterName(), trKey("1526"));
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + " | " + trKey("1527") + " : " + trKey("1526")});
    EXPECT_EQ(host->methods(), (QStringList{"connect", "isConnected"}));
    EXPECT_FALSE(env.store().contains("bluetooth_printer_address"));
    c->saveSettings();
    EXPECT_EQ(env.store().getString("bluetooth_printer_name"), std::optional<QString>(trKey("1526")));

    dialogs.snacks.clear();
    // connect still goes through, but the question after it answers false, so the call fails and
    // the flag left by the first attempt is dropped.
    host->replies.insert("isConnected", false);
    EXPECT_FALSE(coro::wait(c->connectToBluetoothPrinter(unnamed)));
    EXPECT_FALSE(c->isBluetoothConnected());
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + " | " + trKey("1528")});

    dialogs.snacks.clear();
    host->failures.insert("connect", "refused");
    EXPECT_FALSE(coro::wait(c->connectToBluetoothPrinter(unnamed)));
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + " | " + trKey("479") + " : refused"});
    // Three attempts, three closings: the dialog is closed after success, after a false answer and
    // after an error. A path that missed it would leave the dialog open.
    EXPECT_EQ(connectingClosed, 3);
}

TEST_F(PrintingSettings, TheTestPageGoesOutOnlyWhileConnected)
{
    PrinterChannelHostGuard host;
    auto *c = start();
    c->testBluetoothPrint();
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + " | " + trKey("1530")});
    EXPECT_TRUE(host->calls.empty());

    dialogs.snacks.clear();
    host->replies.insert("isConnected", true);
    BluetoothPrinterDevice printer;
    printer.name = QStringLiteral("XP-58");
    printer.address = QStringLiteral("66:02:BD:06:18:7B");
    ASSERT_TRUE(coro::wait(c->connectToBluetoothPrinter(printer)));
    // Forgets connect and isConnected, so that the indexes given to line() count from the first
    // call of the page.
    host->calls.clear();
    dialogs.snacks.clear();
    c->testBluetoothPrint();
    // The print call is not waited for, so the event loop is turned to let pending work finish
    // before the calls are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(host->methods(), (QStringList{"printNewLine", "printCustom", "printCustom", "printCustom", "printNewLine",
                                            "printCustom", "printNewLine", "printCustom", "printNewLine", "printNewLine",
                                            "paperCut"}));
    // Renders call i as "text|size|align". Call 0 is a new line, so the row of 32 equals signs is
    // call 1; call 5 carries the time, which the fixed clock makes exact down to 987 milliseconds.
    const auto line = [&](int i) {
        const QVariantMap m = host->calls[size_t(i)].argument.toMap();
        return QStringLiteral("%1|%2|%3").arg(m.value("text").toString()).arg(m.value("size").toInt()).arg(m.value("align").toInt());
    };
    EXPECT_EQ(line(1), QString(32, '=') + "|1|1");
    EXPECT_EQ(line(2), trKey("1531") + "|2|1");
    EXPECT_EQ(line(5), trKey("231") + " : 2025-03-01 14:05:09.987|0|1");
    EXPECT_EQ(line(7), trKey("1532") + "|1|1");
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + " | " + trKey("1533")});

    // The host gone: the page cannot be sent.
    dialogs.snacks.clear();
    // The controller still holds its connected flag, so this page gets past the first check and
    // fails at sending, with another text than the one for a missing connection.
    MessageChannels::setHost(QString::fromLatin1(ThermalPrinterChannel::kChannel), nullptr);
    c->testBluetoothPrint();
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("1534") + " : No implementation")) << dialogs.snacks[0].message;
}

TEST_F(PrintingSettings, DisconnectAndLeavingTheScreenWhileConnected)
{
    PrinterChannelHostGuard host;
    host->replies.insert("isConnected", true);
    env.store().setString("bluetooth_printer_address", "66:02:BD:06:18:7B");
    auto *c = start();
    ASSERT_TRUE(c->isBluetoothConnected());
    coro::wait(c->disconnectBluetoothPrinter());
    EXPECT_FALSE(c->isBluetoothConnected());
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + " | " + trKey("1529")});
    EXPECT_EQ(c->bluetoothPrinterAddress(), QStringLiteral("66:02:BD:06:18:7B"));   // the stored address stays

    // The next visit learns the connection again; leaving disconnects.
    Registry::instance().remove<LocalPrintingSettingsController>();
    dialogs.snacks.clear();
    host->calls.clear();
    // The disconnect left the address in the store, so this controller asks again on start, hears
    // true, and sends disconnect when it is removed.
    start();
    Registry::instance().remove<LocalPrintingSettingsController>();
    // Gives the disconnect begun by the removal a turn of the event loop, so that its call and
    // snack are recorded.
    QCoreApplication::processEvents();
    EXPECT_EQ(host->methods(), (QStringList{"isConnected", "disconnect"}));
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + " | " + trKey("1529")});

    // A failing disconnect only logs and keeps the flag.
    host->failures.insert("disconnect", "busy");
    // isConnected still answers true, so the flag is set before the failing disconnect; otherwise
    // the check that it stays set would prove nothing.
    c = start();
    dialogs.snacks.clear();
    coro::wait(c->disconnectBluetoothPrinter());
    EXPECT_TRUE(c->isBluetoothConnected());
    EXPECT_TRUE(dialogs.snacks.empty());
    EXPECT_EQ(lines.last(), QStringLiteral("Error disconnecting: busy"));
}

} // namespace
