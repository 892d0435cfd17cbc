#pragma once

#include "core/services/bluetooth_printer_service.h"
#include "data/model/categories_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class OverlayLayer;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class SettingsSwitch;
class Spinner;

// The kitchen (department) printer of one category, as a modal card over the window:
// printing on or off, the printer's name, and a network printer's IP address or a
// paired Bluetooth printer. Save hands the edited record to onSave (which stores it and
// reports) and closes; Cancel, the close button, Escape and a click beside it discard.
//
//   LocalCategoryPrinterSitting::open(category, [c](CategoriesModel m) { c->updateCategoryPrinter(m); }, this);
class LocalCategoryPrinterSitting : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<void(const CategoriesModel &)>;

    // Opens the dialog over the context's window (else the active one); returns at once.
    static LocalCategoryPrinterSitting *open(const CategoriesModel &category, OnSave onSave,
                                             QWidget *context = nullptr);

    // The state as the user has set it.
    bool enablePrinting() const { return m_enablePrinting; }
    QString printerType() const { return m_printerType; }
    std::optional<QString> selectedMacAddress() const { return m_selectedMacAddress; }
    const QList<BluetoothPrinterDevice> &bluetoothDevices() const { return m_bluetoothDevices; }
    bool isScanning() const { return m_isScanning; }
    bool isOpen() const;

    // The record Save hands on.
    CategoriesModel record() const;

    // Runs a search for paired printers; the answer arrives later.
    void scanBluetoothDevices();
    void save();
    void cancel();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LocalCategoryPrinterSitting(const CategoriesModel &category, OnSave onSave);
    static QCoro::Task<> runScan(QPointer<LocalCategoryPrinterSitting> self,
                                 std::shared_ptr<LocalBluetoothPrinterService> service);
    void setEnablePrinting(bool on);
    void setPrinterType(const QString &type);
    void refresh();
    void rebuildDevices();
    void close();

    CategoriesModel m_category;
    OnSave m_onSave;
    bool m_enablePrinting;
    QString m_printerType;
    std::optional<QString> m_selectedMacAddress;
    QList<BluetoothPrinterDevice> m_bluetoothDevices;
    bool m_isScanning = false;
    // Shared with a search under way, so closing the dialog meanwhile is harmless.
    std::shared_ptr<LocalBluetoothPrinterService> m_printerService;
    QPointer<OverlayLayer> m_layer;
    bool m_closed = false;

    QScrollArea *m_scroll;
    QWidget *m_enableBox;
    QLabel *m_enableIcon;
    SettingsSwitch *m_enableSwitch;
    QWidget *m_printerPart;
    QLineEdit *m_printerName;
    QRadioButton *m_network;
    QRadioButton *m_bluetooth;
    QButtonGroup *m_typeGroup;
    QWidget *m_ipPart;
    QLineEdit *m_printerIp;
    QWidget *m_devicePart;
    QAbstractButton *m_searchButton;
    Spinner *m_searchSpinner;
    QLabel *m_noDevices;
    QVBoxLayout *m_deviceList;
    QButtonGroup *m_deviceGroup;
};

// Online mode's dialog is the same.
using OnlineCategoryPrinterSitting = LocalCategoryPrinterSitting;
