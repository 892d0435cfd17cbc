#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

#include <memory>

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
// whatever has the focus. OnlinePurchasesInvoiceAdd is the same screen over the server.
class LocalPurchasesInvoiceAdd : public Page {
    Q_OBJECT
public:
    enum class Mode { local, online };

    // What the screen of one mode is built with, made in one place per mode.
    struct Entry {
        Mode mode = Mode::local;
        QString objectName;
        MainLayoutFrame::Maker makeFrame = nullptr;
        // The item form the quick add-item dialog saves through.
        void (*bindItemForm)(LocalPurchasesInvoiceAdd &screen) = nullptr;
        // Each registers the mode's controller under the shared type.
        LocalPurchasesInvoiceAddControllerImp *(*bindPicker)(LocalPurchasesInvoiceAdd &screen) = nullptr;
        LocalPurchasesCartController *(*bindCart)(LocalPurchasesInvoiceAdd &screen) = nullptr;
        // "Add New Item" when a search finds nothing.
        void (*openQuickAddItem)(LocalPurchasesInvoiceAdd &screen) = nullptr;
        // The frame's back button.
        void (*goBack)() = nullptr;
        // Up and Down typed into the barcode cart's scan field select a line.
        bool scanFieldArrowsSelectLine = false;
    };

    explicit LocalPurchasesInvoiceAdd(QWidget *parent = nullptr);
    ~LocalPurchasesInvoiceAdd() override;
    static QWidget *create(const QVariantMap &arguments);

    Mode mode() const { return m_entry.mode; }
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
    // Closes every screen for the Local purchase invoices list.
    static void goBack();

protected:
    LocalPurchasesInvoiceAdd(const Entry &entry, QWidget *parent);

    // Factories for an Entry: registers a new Made under the type Key.
    template <class Key, class Made>
    static Key *bindAs(LocalPurchasesInvoiceAdd &screen)
    {
        return screen.bindController<Key>(std::make_unique<Made>());
    }
    template <class Form>
    static void bindFormOf(LocalPurchasesInvoiceAdd &screen)
    {
        screen.bindController(std::make_unique<Form>());
    }
    // Registers a new Form whose quick add-item save shows every item again.
    template <class Form>
    static void bindQuickAddFormOf(LocalPurchasesInvoiceAdd &screen)
    {
        auto *form = screen.bindController(std::make_unique<Form>());
        connect(form, &Form::quickAddSaved, &screen, [&screen] { screen.showAllItems(); });
    }

    void retranslate() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static Entry localEntry();
    void showAllItems();
    QWidget *buildItemPane();
    void refreshItems();
    void processScannedBarcode(const QString &code);

    Entry m_entry;
    QPointer<LocalPurchasesInvoiceAddControllerImp> m_picker;
    QPointer<LocalPurchasesCartController> m_cartController;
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
