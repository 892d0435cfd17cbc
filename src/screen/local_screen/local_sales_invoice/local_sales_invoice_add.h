#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

#include <memory>

class InvoiceItemsLayout;
class LocalCustomSalesBottomBarSummary;
class LocalSalesCartController;
class LocalSalesInvoiceAddControllerImp;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class SalesLineDialogState;
class ScannerWedge;
class ZatcaPendingInvoicesWidget;

// The "Add Sales Invoice" counter screen of both modes: the item picker (or the barcode
// cart mode), the toolbar with search and view toggles, the pending e-invoices banner and
// the bottom bar. A keyboard-wedge scanner works on the whole screen, whatever has the
// focus. This is the Local screen; the Online one (OnlineSalesInvoiceAdd) registers the
// server's picker and cart under the shared types; the views are the same.
class LocalSalesInvoiceAdd : public Page {
    Q_OBJECT
public:
    enum class Mode { local, online };

    // What the screen of one mode is built with, made in one place per mode.
    struct Entry {
        Mode mode = Mode::local;
        QString objectName;
        MainLayoutFrame::Maker makeFrame = nullptr;
        // The sale held for the next sales screen is kept under this prefix and the user.
        QString heldSalePrefix;
        // Each registers the mode's controller under the shared type.
        LocalSalesInvoiceAddControllerImp *(*bindPicker)(LocalSalesInvoiceAdd &screen) = nullptr;
        // The item form the quick add-item dialog saves through, beside the catalogue form.
        void (*bindQuickAddForm)(LocalSalesInvoiceAdd &screen) = nullptr;
        LocalSalesCartController *(*bindCart)(LocalSalesInvoiceAdd &screen) = nullptr;
        // The frame's back button.
        void (*goBack)() = nullptr;
    };

    explicit LocalSalesInvoiceAdd(QWidget *parent = nullptr);
    ~LocalSalesInvoiceAdd() override;

    // The route's builder.
    static QWidget *create(const QVariantMap &arguments);

    Mode mode() const { return m_entry.mode; }
    bool barcodeMode() const { return m_barcodeMode; }
    MainLayoutFrame *frame() const { return m_frame; }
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

    // The Local frame's back button: the sales history, freshly loaded.
    static void goBack();
    // The route of the sales screen holding the signed-in cashier's sale under way: the
    // screen open with lines or a customer in its cart, or the sale held when it was
    // closed. Empty when there is none. The process ending loses it.
    static QString saleInProgressRoute();

    // Grid View is marked while "show_images" is on, List View while it is off, neither
    // while "use_barcode" is on (the options as the settings screen reads them).
    static bool gridMarked();
    static bool listMarked();

protected:
    LocalSalesInvoiceAdd(const Entry &entry, QWidget *parent);

    // Factories for an Entry: registers a new Made under the type Key.
    template <class Key, class Made>
    static Key *bindAs(LocalSalesInvoiceAdd &screen)
    {
        return screen.bindController<Key>(std::make_unique<Made>());
    }
    // Registers a new Form whose quick add-item save shows every item again.
    template <class Form>
    static void bindQuickAddFormOf(LocalSalesInvoiceAdd &screen)
    {
        auto *form = screen.bindController(std::make_unique<Form>());
        connect(form, &Form::quickAddSaved, &screen, [&screen] { screen.showAllItems(); });
    }

    void retranslate() override;
    // A sale under way is held for the next sales screen of the mode and user.
    void leaving() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static Entry localEntry();
    void showAllItems();
    QWidget *buildCompactToolbar();
    QToolButton *buildToggleButton(const QString &icon, bool active, std::function<void()> onTap,
                                   const QString &tooltip);
    void refreshToolbar();
    // The scanner cart mode gives way to the picker at once, in its place.
    void showPicker();
    void showInvoiceOptionsDialog(QWidget *context);

    Entry m_entry;
    QPointer<LocalSalesInvoiceAddControllerImp> m_picker;
    bool m_barcodeMode = false;
    MainLayoutFrame *m_frame = nullptr;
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

    QString heldSaleKey() const;
    bool m_left = false;

    QPointer<QWidget> m_safeContext;
    ScannerWedge *m_scanner = nullptr;
    // A scan's first keys reach an open line dialog's number pad before they are known to
    // be a scanner's: what the dialog held before them is put back.
    QPointer<SalesLineDialogState> m_lineBeforeBurst;
    QString m_quantityBeforeBurst;
    QString m_priceBeforeBurst;
};
