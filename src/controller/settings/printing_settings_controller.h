#pragma once

#include "platform/controller.h"
#include "platform/thermal_printer_channel.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class SettingsStore;

// The printing options while the settings screen is open: the twelve printing keys,
// loaded when the controller starts and written back only by saveSettings, and the
// Bluetooth printer found, connected, tested and disconnected through the printer
// channel. Every change asks the screen to redraw (updated()).
class PrintingSettingsController : public Controller {
    Q_OBJECT
public:
    // The stored values of the printer type and paper size.
    static inline const QString kPdf = QStringLiteral("PDF");
    static inline const QString kBluetooth = QStringLiteral("Bluetooth");
    static inline const QString kNetwork = QStringLiteral("شبكة");
    static inline const QString kA4 = QStringLiteral("A4");
    static inline const QString kThermal = QStringLiteral("حراري");

    void onInit() override;
    void onClose() override;

    void loadSettings();
    QCoro::Task<void> checkBluetoothConnection();
    // Writes the twelve keys in their order; store errors reach the caller.
    void saveSettings();

    void incrementCopies();
    void decrementCopies();
    void incrementA4Copies();
    void decrementA4Copies();
    // Clears the stored printer-configured mark at once (and in the controller).
    void resetPrinterConfig();

    QCoro::Task<void> scanBluetoothDevices();
    QCoro::Task<bool> requestBluetoothPermissions();
    QCoro::Task<bool> connectToBluetoothPrinter(BluetoothPrinterDevice device);
    void testBluetoothPrint();
    QCoro::Task<void> disconnectBluetoothPrinter();

    // The twelve options.
    QString printerType() const { return m_printerType; }
    QString paperSize() const { return m_paperSize; }
    bool autoPrint() const { return m_autoPrint; }
    bool enableDepartmentPrinting() const { return m_enableDepartmentPrinting; }
    qint64 numberOfCopies() const { return m_numberOfCopies; }
    bool printCustomerCopyFirst() const { return m_printCustomerCopyFirst; }
    bool printerConfigured() const { return m_printerConfigured; }
    QString thermalPaperSize() const { return m_thermalPaperSize; }
    bool printCashierCopy() const { return m_printCashierCopy; }
    qint64 numberOfA4Copies() const { return m_numberOfA4Copies; }
    QString bluetoothPrinterAddress() const { return m_bluetoothPrinterAddress; }
    QString bluetoothPrinterName() const { return m_bluetoothPrinterName; }

    void setPrinterType(const QString &value);
    void setPaperSize(const QString &value);
    void setAutoPrint(bool value);
    void setEnableDepartmentPrinting(bool value);
    void setPrintCustomerCopyFirst(bool value);
    void setThermalPaperSize(const QString &value);
    void setPrintCashierCopy(bool value);

    const QStringList &thermalPaperSizes() const { return m_thermalPaperSizes; }
    bool isBluetoothConnected() const { return m_isBluetoothConnected; }
    const QList<BluetoothPrinterDevice> &bluetoothDevices() const { return m_bluetoothDevices; }
    bool isScanning() const { return m_isScanning; }

    // The modal "connecting" card: given its text, shows it and answers what closes it.
    // Without one the plain progress dialog is used.
    using ConnectingDialog = std::function<std::function<void()>(const QString &text)>;
    void setConnectingDialog(ConnectingDialog dialog) { m_connectingDialog = std::move(dialog); }
    // The pause between connecting and asking whether connected (2 s; tests shorten it).
    void setConnectSettleTime(std::chrono::milliseconds pause) { m_settle = pause; }

protected:
    PrintingSettingsController();

private:
    SettingsStore *store() const;

    ThermalPrinterChannel &m_printer;
    QString m_printerType = kPdf;
    QString m_paperSize = kA4;
    bool m_autoPrint = false;
    bool m_enableDepartmentPrinting = false;
    qint64 m_numberOfCopies = 1;
    bool m_printCustomerCopyFirst = true;
    bool m_printerConfigured = false;
    QString m_thermalPaperSize = QStringLiteral("58mm");
    bool m_printCashierCopy = true;
    qint64 m_numberOfA4Copies = 1;
    QString m_bluetoothPrinterAddress;
    QString m_bluetoothPrinterName;

    QStringList m_thermalPaperSizes{QStringLiteral("58mm"), QStringLiteral("80mm")};
    bool m_isBluetoothConnected = false;
    QList<BluetoothPrinterDevice> m_bluetoothDevices;
    bool m_isScanning = false;
    ConnectingDialog m_connectingDialog;
    std::chrono::milliseconds m_settle{2000};
};

class LocalPrintingSettingsController : public PrintingSettingsController {
    Q_OBJECT
};

class OnlinePrintingSettingsController : public PrintingSettingsController {
    Q_OBJECT
};
