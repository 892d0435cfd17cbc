#pragma once

#include "platform/ui/page.h"

#include <QDateTime>
#include <QPointer>

class CustomLocalMainLayout;
class InvoiceItemsLayout;
class LocalCustomSalesBottomBarSummary;
class LocalSalesInvoiceAddControllerImp;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class ZatcaPendingInvoicesWidget;

// The Local "Add Sales Invoice" counter screen: the item picker (or the barcode cart
// mode), the toolbar with search and view toggles, the pending e-invoices banner and the
// bottom bar. A keyboard-wedge scanner works on the whole screen, whatever has the focus.
class LocalSalesInvoiceAdd : public Page {
    Q_OBJECT
public:
    explicit LocalSalesInvoiceAdd(QWidget *parent = nullptr);
    ~LocalSalesInvoiceAdd() override;

    // The route's builder.
    static QWidget *create(const QVariantMap &arguments);

    bool barcodeMode() const { return m_barcodeMode; }
    CustomLocalMainLayout *frame() const { return m_frame; }
    InvoiceItemsLayout *itemsLayout() const { return m_items; }
    QWidget *barcodeCart() const { return m_barcodeCart; }
    LocalCustomSalesBottomBarSummary *bottomBar() const { return m_bottomBar; }
    ZatcaPendingInvoicesWidget *pendingBanner() const { return m_banner; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *gridToggle() const { return m_gridToggle; }
    QToolButton *listToggle() const { return m_listToggle; }
    QLabel *itemCount() const { return m_count; }
    QString barcodeBuffer() const { return m_barcodeBuffer; }

    // The scanner: every key event that reaches the screen, down and up alike.
    void _handleBarcodeInput(QKeyEvent *event);
    // Looks the code up among every item and opens its add-to-cart dialog.
    void _processScannedBarcode(const QString &code);

    // The frame's back button: the sales history, freshly loaded.
    static void goBack();

    // Grid View is marked while "show_images" is on, List View while it is off, neither
    // while "use_barcode" is on (the options as the settings screen reads them).
    static bool gridMarked();
    static bool listMarked();

protected:
    void retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildCompactToolbar();
    QToolButton *buildToggleButton(const QString &icon, bool active, std::function<void()> onTap,
                                   const QString &tooltip);
    void refreshToolbar();
    void showInvoiceOptionsDialog(QWidget *context);
    bool scanTargetIsBarcodeField() const;

    QPointer<LocalSalesInvoiceAddControllerImp> m_picker;
    bool m_barcodeMode = false;
    CustomLocalMainLayout *m_frame = nullptr;
    QWidget *m_header = nullptr;
    ZatcaPendingInvoicesWidget *m_banner = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_gridToggle = nullptr;
    QToolButton *m_listToggle = nullptr;
    QWidget *m_toggleHolder = nullptr;
    InvoiceItemsLayout *m_items = nullptr;
    QWidget *m_barcodeCart = nullptr;
    LocalCustomSalesBottomBarSummary *m_bottomBar = nullptr;
    bool m_filterInstalled = false;

    // Scanner state.
    QPointer<QWidget> m_safeContext;
    QString m_barcodeBuffer;
    QDateTime m_lastKeyTime;
    // The field that had the focus when the current burst began, and its text then: a
    // scanned code is taken back out of it.
    QPointer<QLineEdit> m_burstField;
    QString m_burstFieldText;
    QDateTime m_burstStart;
    int m_fastKeys = 0;           // characters in a row at scanner speed
    bool m_scannerBurst = false;  // the buffer is being typed by a scanner
    bool m_scanned = false;       // the last key event belongs to a scan
};
