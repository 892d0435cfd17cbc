#pragma once

#include "platform/registry.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

#include <functional>
#include <memory>

class LocalReturnsInvoiceAddController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ScannerWedge;

// The scanner of a return screen: while automatic scanning is on, a code the scanner
// types (at scanner speed, ending with Enter) goes to the invoice search whatever has the
// focus, one code at a time; a person typing into the fields keeps their keys.
class LocalReturnsBarcodeListenerInput : public QObject {
    Q_OBJECT
public:
    LocalReturnsBarcodeListenerInput(QWidget *screen, LocalReturnsInvoiceAddController *controller);

    // The screen is shown or hidden.
    void setShown(bool shown);
    // The controller is going: hear nothing more.
    void release();
    void submit(const QString &code);
    bool isProcessingScan() const { return m_processing; }
    ScannerWedge *wedge() const { return m_wedge; }

private:
    void follow();

    QPointer<LocalReturnsInvoiceAddController> m_controller;
    ScannerWedge *m_wedge;
    bool m_shown = false;
    bool m_processing = false;
};
using LocalReturnsSalesBarcodeListenerInput = LocalReturnsBarcodeListenerInput;
using LocalReturnsPurchasesBarcodeListenerInput = LocalReturnsBarcodeListenerInput;

// The controller of a return screen, in the registry for as long as the screen: made anew
// with it, and let go with it unless another screen's took its place meanwhile.
struct ReturnsControllerSlot {
    LocalReturnsInvoiceAddController *controller = nullptr;
    std::function<void(QObject *screen, LocalReturnsInvoiceAddController *mine)> release;

    template <class C>
    static ReturnsControllerSlot of()
    {
        Registry::instance().remove<C>();
        C *made = Registry::instance().put(std::make_unique<C>());
        // Followed, not known by its address: by the time this screen goes, its controller
        // may have been replaced by the next screen's, made at the same address. The
        // registry may also have gone first (the window closing), and the controller with it.
        return {made, [mine = QPointer<C>(made)](QObject *screen, LocalReturnsInvoiceAddController *) {
                    if (auto *c = Registry::instance().find<C>(); c && mine && c == mine.data()) {
                        QObject::disconnect(c, nullptr, screen, nullptr);
                        c->alreadyReturnedDialog = nullptr;
                        Registry::instance().remove<C>();
                    }
                }};
    }
};

// The screen that makes a return against one saved invoice: the scan card, the found
// invoice, its lines to tick with their return quantities, the reason, refund method and
// notes, and "Confirm Return". Sales and purchase returns use it with their controller.
class LocalReturnsInvoiceAdd : public Page {
    Q_OBJECT
public:
    // `makeFrame`: the frame of the side's mode, with its menu.
    LocalReturnsInvoiceAdd(ReturnsControllerSlot slot, const char *titleKey, QString historyRoute,
                           MainLayoutFrame::Maker makeFrame = &MainLayoutFrame::localScreen, QWidget *parent = nullptr);
    ~LocalReturnsInvoiceAdd() override;

    LocalReturnsInvoiceAddController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }
    QLineEdit *invoiceNumberField() const { return m_number; }
    QPushButton *searchButton() const { return m_search; }
    QCheckBox *autoScanSwitch() const { return m_autoScan; }
    LocalReturnsBarcodeListenerInput *scanner() const { return m_listener; }
    QWidget *linesArea() const { return m_lines; }
    QWidget *summaryPanel() const { return m_summary; }
    // Enter in the number field and "Search": the field's text, then the field is cleared.
    void searchFromField();
    void goBack();

protected:
    void retranslate() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    void refreshStatus();
    QWidget *invoiceCard();
    QWidget *lineCard(qint64 lineId);
    QWidget *summary();

    LocalReturnsInvoiceAddController *m_controller;
    std::function<void(QObject *, LocalReturnsInvoiceAddController *)> m_release;
    const char *m_titleKey;
    QString m_historyRoute;
    MainLayoutFrame *m_frame = nullptr;
    LocalReturnsBarcodeListenerInput *m_listener = nullptr;
    QLabel *m_scanTitle = nullptr;
    QLabel *m_autoScanLabel = nullptr;
    QCheckBox *m_autoScan = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_number = nullptr;
    QPushButton *m_search = nullptr;
    QVBoxLayout *m_dynamic = nullptr;
    QPointer<QWidget> m_invoice;
    QPointer<QWidget> m_lines;
    QPointer<QWidget> m_summary;
};

class LocalReturnsSalesInvoiceAdd : public LocalReturnsInvoiceAdd {
    Q_OBJECT
public:
    explicit LocalReturnsSalesInvoiceAdd(QWidget *parent = nullptr);
};

class LocalReturnsPurchasesInvoiceAdd : public LocalReturnsInvoiceAdd {
    Q_OBJECT
public:
    explicit LocalReturnsPurchasesInvoiceAdd(QWidget *parent = nullptr);
};
