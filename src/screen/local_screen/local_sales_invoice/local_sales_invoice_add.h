#pragma once

#include "platform/ui/page.h"

#include <QPointer>

class CustomLocalMainLayout;
class InvoiceItemsLayout;
class LocalCustomSalesBottomBarSummary;
class LocalSalesInvoiceAddControllerImp;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class ScannerWedge;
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
    QString barcodeBuffer() const;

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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildCompactToolbar();
    QToolButton *buildToggleButton(const QString &icon, bool active, std::function<void()> onTap,
                                   const QString &tooltip);
    void refreshToolbar();
    void showInvoiceOptionsDialog(QWidget *context);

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

    QPointer<QWidget> m_safeContext;
    ScannerWedge *m_scanner = nullptr;
};
