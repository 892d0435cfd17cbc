/*
 * Keeps the printing settings in memory for the settings screen and drives the Bluetooth thermal
 * printer: scan, connect, test page and disconnect. onInit() loads the stored values and, if a
 * printer is remembered, asks whether it is connected. The setters and counters change only the
 * members and refresh the screen; saveSettings() writes them all at once, while
 * resetPrinterConfig() writes immediately. The Bluetooth calls are coroutines that may finish
 * after the controller is gone, so they check a guarded pointer before touching its members.
 */
#include "controller/settings/printing_settings_controller.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/permission_service.h"
#include "platform/print_output.h"
#include "platform/translator.h"

#include <QCoroTimer>
#include <QPointer>

#include <exception>
#include <memory>

namespace {

// These names are the stored keys. After a rename, loadSettings() finds nothing under the new one
// and falls back to the default, so the user's choice is lost.
const QString kPrinterType = QStringLiteral("printer_type");
const QString kPaperSize = QStringLiteral("paper_size");
const QString kAutoPrint = QStringLiteral("auto_print");
const QString kDepartmentPrinting = QStringLiteral("enable_department_printing");
const QString kCopies = QStringLiteral("number_of_copies");
const QString kCustomerCopyFirst = QStringLiteral("print_customer_copy_first");
const QString kConfigured = QStringLiteral("printer_configured");
const QString kThermalSize = QStringLiteral("thermal_paper_size");
const QString kCashierCopy = QStringLiteral("print_cashier_copy");
const QString kA4Copies = QStringLiteral("number_of_a4_copies");
const QString kAddress = QStringLiteral("bluetooth_printer_address");
const QString kName = QStringLiteral("bluetooth_printer_name");

// Disconnects without the controller, which may be gone by the time the host answers.
QCoro::Task<void> disconnectDetached(ThermalPrinterChannel &printer)
{
    // The task holds only the channel reference, so the channel must outlive it.
    std::exception_ptr failure;
    try {
        co_await printer.disconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        console::line(QStringLiteral("Error disconnecting: ") + channelErrorText(failure));
    else
        CustomDefaultDialogs::success(trKey("24"), trKey("1529"));
}

// One test-page command sent without waiting for the host. A call that fails before it
// leaves (no host for the channel) sets *unsent; a later refusal is an uncaught error.
void sendCommand(QCoro::Task<void> call, std::shared_ptr<bool> sending, std::shared_ptr<QString> unsent)
{
    // The state is passed as parameters, not captured: the lambda object is a temporary that dies
    // at the end of this statement, while parameters are kept in the coroutine's own frame until
    // the call is answered.
    [](QCoro::Task<void> task, std::shared_ptr<bool> sendingNow, std::shared_ptr<QString> unsentText) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return;
        // The flag is true only while testBluetoothPrint() is still issuing commands. A failure
        // during that time is kept for its dialog, the first text winning; one that arrives later
        // has no caller left to tell and goes to the console.
        if (*sendingNow && unsentText->isEmpty())
            *unsentText = channelErrorText(failure);
        else if (!*sendingNow)
            console::errorBlock(QString::fromLatin1(console::kUncaughtLabel), channelErrorText(failure),
                                console::currentStack());
    }(std::move(call), sending, unsent);
}

} // namespace

PrintingSettingsController::PrintingSettingsController() : m_printer(ThermalPrinterChannel::instance()) {}

SettingsStore *PrintingSettingsController::store() const
{
    // Null when the services are not there. Loading and resetting then skip the store, while
    // saving throws.
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

void PrintingSettingsController::onInit()
{
    loadSettings();
}

void PrintingSettingsController::onClose()
{
    // Started without being awaited, so closing does not wait for the printer.
    if (m_isBluetoothConnected)
        disconnectDetached(m_printer);
}

void PrintingSettingsController::loadSettings()
{
    // Without a store the members keep their initial values, and neither a refresh nor a
    // connection check happens.
    SettingsStore *s = store();
    if (!s)
        return;
    // Taken as stored: no range check of the counts, no check of the texts.
    m_printerType = s->getString(kPrinterType).value_or(kPdf);
    m_paperSize = s->getString(kPaperSize).value_or(kA4);
    m_autoPrint = s->getBool(kAutoPrint).value_or(false);
    m_enableDepartmentPrinting = s->getBool(kDepartmentPrinting).value_or(false);
    m_numberOfCopies = s->getInt(kCopies).value_or(1);
    m_printCustomerCopyFirst = s->getBool(kCustomerCopyFirst).value_or(true);
    m_printerConfigured = s->getBool(kConfigured).value_or(false);
    m_thermalPaperSize = s->getString(kThermalSize).value_or(QStringLiteral("58mm"));
    m_printCashierCopy = s->getBool(kCashierCopy).value_or(true);
    m_numberOfA4Copies = s->getInt(kA4Copies).value_or(1);
    m_bluetoothPrinterAddress = s->getString(kAddress).value_or(QString());
    m_bluetoothPrinterName = s->getString(kName).value_or(QString());
    update();
    // The settings are already on screen by now; the connection state follows with a second
    // refresh when the channel answers.
    if (!m_bluetoothPrinterAddress.isEmpty())
        checkBluetoothConnection();
}

QCoro::Task<void> PrintingSettingsController::checkBluetoothConnection()
{
    QPointer<PrintingSettingsController> self(this);
    bool connected = false;
    try {
        // An answer without a value and a thrown error both count as not connected; neither is
        // shown to the user.
        connected = (co_await m_printer.isConnected()).value_or(false);
    } catch (...) {
        connected = false;
    }
    if (!self)
        co_return;
    m_isBluetoothConnected = connected;
    update();
}

void PrintingSettingsController::saveSettings()
{
    SettingsStore *s = store();
    if (!s)
        throw std::runtime_error("no settings store");
    s->setString(kPrinterType, m_printerType);
    s->setString(kPaperSize, m_paperSize);
    s->setBool(kAutoPrint, m_autoPrint);
    s->setBool(kDepartmentPrinting, m_enableDepartmentPrinting);
    s->setInt(kCopies, m_numberOfCopies);
    s->setBool(kCustomerCopyFirst, m_printCustomerCopyFirst);
    s->setBool(kConfigured, m_printerConfigured);
    s->setString(kThermalSize, m_thermalPaperSize);
    s->setBool(kCashierCopy, m_printCashierCopy);
    s->setInt(kA4Copies, m_numberOfA4Copies);
    // A newly connected printer is remembered only through this write, since
    // connectToBluetoothPrinter() sets the members alone.
    s->setString(kAddress, m_bluetoothPrinterAddress);
    s->setString(kName, m_bluetoothPrinterName);
}

void PrintingSettingsController::incrementCopies()
{
    // The limit stops further increases but does not pull a loaded value into range: a stored 15
    // stays 15 here, and decrementCopies() takes it to 14.
    if (m_numberOfCopies < 10) {
        ++m_numberOfCopies;
        update();
    }
}

void PrintingSettingsController::decrementCopies()
{
    // The lowest count reachable by stepping down is 1; at 1 the call changes nothing and does not
    // refresh.
    if (m_numberOfCopies > 1) {
        --m_numberOfCopies;
        update();
    }
}

void PrintingSettingsController::incrementA4Copies()
{
    // A separate counter from the one above, with the same range of 1 to 10.
    if (m_numberOfA4Copies < 10) {
        ++m_numberOfA4Copies;
        update();
    }
}

void PrintingSettingsController::decrementA4Copies()
{
    if (m_numberOfA4Copies > 1) {
        --m_numberOfA4Copies;
        update();
    }
}

void PrintingSettingsController::resetPrinterConfig()
{
    // The next print asks again, and the printer chosen then is the one kept.
    if (SettingsStore *s = store()) {
        s->setBool(kConfigured, false);
        s->remove(QString::fromLatin1(printing::kDirectPrinterKey));
    }
    // Cleared in memory too, because a later saveSettings() would otherwise write the old true
    // back.
    m_printerConfigured = false;
    update();
}

void PrintingSettingsController::setPrinterType(const QString &value)
{
    m_printerType = value;
    update();
}

void PrintingSettingsController::setPaperSize(const QString &value)
{
    m_paperSize = value;
    update();
}

void PrintingSettingsController::setAutoPrint(bool value)
{
    m_autoPrint = value;
    update();
}

void PrintingSettingsController::setEnableDepartmentPrinting(bool value)
{
    m_enableDepartmentPrinting = value;
    update();
}

void PrintingSettingsController::setPrintCustomerCopyFirst(bool value)
{
    m_printCustomerCopyFirst = value;
    update();
}

void PrintingSettingsController::setThermalPaperSize(const QString &value)
{
    m_thermalPaperSize = value;
    update();
}

void PrintingSettingsController::setPrintCashierCopy(bool value)
{
    m_printCashierCopy = value;
    update();
}

QCoro::Task<bool> PrintingSettingsController::requestBluetoothPermissions()
{
    PermissionService &permissions = PermissionService::current();
    // Checked in this order, and the first permission not granted ends the check without looking
    // at the rest.
    for (Permission p : {Permission::BluetoothConnect, Permission::BluetoothScan, Permission::Bluetooth}) {
        if (!co_await permissions.isGranted(p))
            co_return false;
    }
    co_return true;
}

QCoro::Task<void> PrintingSettingsController::scanBluetoothDevices()
{
    // A second call during a scan does nothing, so two scans cannot fill the list at once. Each
    // outcome clears the flag at the end while the controller still exists.
    if (m_isScanning)
        co_return;
    QPointer<PrintingSettingsController> self(this);
    m_isScanning = true;
    // Emptied before the scan, so after an error or a missing permission the list stays empty
    // instead of showing old devices.
    m_bluetoothDevices.clear();
    update();
    std::exception_ptr failure;
    bool granted = false;
    QList<BluetoothPrinterDevice> devices;
    try {
        granted = co_await requestBluetoothPermissions();
        if (granted)
            devices = co_await m_printer.getBondedDevices();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Tested before `granted`, which is also false when the permission check itself threw; the
    // user then sees the real error rather than the permission message.
    if (failure) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1517") + QStringLiteral(" : ") + channelErrorText(failure));
    } else if (!granted) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1523"));
    } else {
        m_bluetoothDevices = devices;
        if (devices.isEmpty())
            CustomDefaultDialogs::warning(trKey("123"), trKey("1524"));
    }
    m_isScanning = false;
    update();
}

QCoro::Task<bool> PrintingSettingsController::connectToBluetoothPrinter(BluetoothPrinterDevice device)
{
    QPointer<PrintingSettingsController> self(this);
    const QString text = trKey("1525");
    std::function<void()> close;
    // The screen's own dialog takes precedence over the general progress one. With neither,
    // `close` stays empty and is skipped later.
    if (m_connectingDialog)
        close = m_connectingDialog(text);
    else if (Dialogs *d = Dialogs::current())
        close = d->showProgress();
    // Copied to locals because the steps after the first wait may run when the controller no
    // longer exists.
    ThermalPrinterChannel &printer = m_printer;
    const std::chrono::milliseconds settle = m_settle;
    std::exception_ptr failure;
    bool connected = false;
    try {
        co_await printer.connect(device);
        if (settle.count() > 0)
            co_await QCoro::sleepFor(settle);
        // A connect() that returns without an error is not yet taken as success: after the
        // settling pause the channel is asked, and no answer counts as not connected.
        connected = (co_await printer.isConnected()).value_or(false);
    } catch (...) {
        failure = std::current_exception();
    }
    // Done before the controller is checked, so the progress dialog goes away even if the screen
    // was closed meanwhile.
    if (close)
        close();
    if (!self)
        co_return false;
    if (failure) {
        m_isBluetoothConnected = false;
        update();
        CustomDefaultDialogs::error(trKey("105"), trKey("479") + QStringLiteral(" : ") + channelErrorText(failure));
        co_return false;
    }
    if (!connected) {
        m_isBluetoothConnected = false;
        update();
        CustomDefaultDialogs::error(trKey("105"), trKey("1528"));
        co_return false;
    }
    m_isBluetoothConnected = true;
    // A device without an address leaves this empty; once saved, the next loadSettings() then
    // skips its connection check. A missing name is replaced by a translated text.
    m_bluetoothPrinterAddress = device.address.value_or(QString());
    m_bluetoothPrinterName = device.name.value_or(trKey("1526"));
    update();
    CustomDefaultDialogs::success(trKey("24"), trKey("1527") + QStringLiteral(" : ") + m_bluetoothPrinterName);
    co_return true;
}

void PrintingSettingsController::testBluetoothPrint()
{
    // This is the last known state; the channel is not asked again here.
    if (!m_isBluetoothConnected) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1530"));
        return;
    }
    const QString rule(32, QLatin1Char('='));
    const QString now = Clock::current().now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Each command leaves before the next; none waits for the host to print it.
    const std::function<QCoro::Task<void>()> page[] = {
        [this] { return m_printer.printNewLine(); },
        [this, rule] { return m_printer.printCustom(rule, 1, 1); },
        [this] { return m_printer.printCustom(trKey("1531"), 2, 1); },
        [this, rule] { return m_printer.printCustom(rule, 1, 1); },
        [this] { return m_printer.printNewLine(); },
        [this, now] { return m_printer.printCustom(trKey("231") + QStringLiteral(" : ") + now, 0, 1); },
        [this] { return m_printer.printNewLine(); },
        [this] { return m_printer.printCustom(trKey("1532"), 1, 1); },
        [this] { return m_printer.printNewLine(); },
        [this] { return m_printer.printNewLine(); },
        [this] { return m_printer.paperCut(); },
    };
    // Shared with every command's coroutine, since a late answer may read the flag after this
    // method has returned.
    auto sendingFlag = std::make_shared<bool>(true);
    auto unsentText = std::make_shared<QString>();
    for (const auto &command : page) {
        // The command runs up to its first wait inside this call, so an immediate failure is
        // already in unsentText on return. If the third of the eleven fails that way, the
        // remaining eight are not started.
        sendCommand(command(), sendingFlag, unsentText);
        if (!unsentText->isEmpty())
            break;
    }
    *sendingFlag = false;
    if (!unsentText->isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1534") + QStringLiteral(" : ") + *unsentText);
        return;
    }
    // Means that no command failed at once, not that the page has been printed.
    CustomDefaultDialogs::success(trKey("24"), trKey("1533"));
}

QCoro::Task<void> PrintingSettingsController::disconnectBluetoothPrinter()
{
    QPointer<PrintingSettingsController> self(this);
    std::exception_ptr failure;
    try {
        co_await m_printer.disconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    // The connected flag stays as it was, and the error goes to the console without a dialog.
    if (failure) {
        console::line(QStringLiteral("Error disconnecting: ") + channelErrorText(failure));
        co_return;
    }
    // Only the member changes depend on the controller; the success message appears even when the
    // screen has gone.
    if (self) {
        m_isBluetoothConnected = false;
        update();
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("1529"));
}
