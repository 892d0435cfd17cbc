#pragma once

#include "platform/ui/page.h"

#include <QPointer>

class MainLayoutFrame;
class LocalCustomPurchaseBottomBarSummary;
class LocalCustomPurchasesInvoiceCartBarcodeMode;
class LocalCustomPurchasesInvoiceCartSummary;
class HandlingDataView;
class SalesItemsGridView;
class LocalPurchasesCartController;
class LocalPurchasesInvoiceAddControllerImp;
class QLineEdit;
class ScannerWedge;
class InvoiceDialogCard;

// The Local "Add Purchase Invoice" screen: the barcode cart (or, with "use_barcode"
// stored off, the item grid beside the cart panel) and the bottom bar whose Continue opens the
// payment choice and the save. A keyboard-wedge scanner works on the whole screen,
// whatever has the focus.
class LocalPurchasesInvoiceAdd : public Page {
    Q_OBJECT
public:
    enum class Mode { local, online };

    explicit LocalPurchasesInvoiceAdd(QWidget *parent = nullptr, Mode mode = Mode::local);
    ~LocalPurchasesInvoiceAdd() override;
    static QWidget *create(const QVariantMap &arguments);
    // "/onlinePurchasesInvoiceAdd": the same screen over the server's items and save.
    static QWidget *createOnline(const QVariantMap &arguments);

    Mode mode() const { return m_mode; }
    bool barcodeMode() const { return m_barcodeMode; }
    // The Local or the Online main frame.
    MainLayoutFrame *frame() const { return m_frame; }
    // The barcode cart (barcode mode only).
    LocalCustomPurchasesInvoiceCartBarcodeMode *cartArea() const { return m_cart; }
    // The cart panel beside the item grid (item list mode only).
    LocalCustomPurchasesInvoiceCartSummary *cartPanel() const { return m_panel; }
    LocalCustomPurchaseBottomBarSummary *bottomBar() const { return m_bottomBar; }
    QLineEdit *searchField() const { return m_search; }
    SalesItemsGridView *itemList() const { return m_items; }
    QWidget *categoryChips() const { return m_chips; }
    // Shown instead of the items when a search finds nothing: key 144 and Add New Item.
    QWidget *noMatchBox() const { return m_noMatch; }
    ScannerWedge *scanner() const { return m_scanner; }
    // The payment choice and the two saves.
    InvoiceDialogCard *showInvoiceOptionsDialog(QWidget *context);
    // Closes every screen for the purchase invoices list.
    static void goBack(Mode mode = Mode::local);

protected:
    void retranslate() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildItemPane();
    void refreshItems();
    void processScannedBarcode(const QString &code);

    QPointer<LocalPurchasesInvoiceAddControllerImp> m_picker;
    QPointer<LocalPurchasesCartController> m_cartController;
    Mode m_mode = Mode::local;
    bool m_barcodeMode = true;
    MainLayoutFrame *m_frame = nullptr;
    LocalCustomPurchasesInvoiceCartBarcodeMode *m_cart = nullptr;
    LocalCustomPurchasesInvoiceCartSummary *m_panel = nullptr;
    LocalCustomPurchaseBottomBarSummary *m_bottomBar = nullptr;
    QLineEdit *m_search = nullptr;
    SalesItemsGridView *m_items = nullptr;
    HandlingDataView *m_itemsOverlay = nullptr;
    QWidget *m_chips = nullptr;
    QWidget *m_noMatch = nullptr;
    ScannerWedge *m_scanner = nullptr;
};
