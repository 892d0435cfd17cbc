#pragma once

#include "platform/ui/page.h"

#include <QPointer>

class CustomLocalMainLayout;
class LocalCustomPurchaseBottomBarSummary;
class LocalCustomPurchasesInvoiceCartBarcodeMode;
class LocalPurchasesCartController;
class LocalPurchasesInvoiceAddControllerImp;
class QLineEdit;
class QListWidget;
class ScannerWedge;
class InvoiceDialogCard;

// The Local "Add Purchase Invoice" screen: the barcode cart (or, with "use_barcode"
// stored off, the item list beside it) and the bottom bar whose Continue opens the
// payment choice and the save. A keyboard-wedge scanner works on the whole screen,
// whatever has the focus.
class LocalPurchasesInvoiceAdd : public Page {
    Q_OBJECT
public:
    explicit LocalPurchasesInvoiceAdd(QWidget *parent = nullptr);
    ~LocalPurchasesInvoiceAdd() override;
    static QWidget *create(const QVariantMap &arguments);

    bool barcodeMode() const { return m_barcodeMode; }
    CustomLocalMainLayout *frame() const { return m_frame; }
    LocalCustomPurchasesInvoiceCartBarcodeMode *cartArea() const { return m_cart; }
    LocalCustomPurchaseBottomBarSummary *bottomBar() const { return m_bottomBar; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *itemList() const { return m_items; }
    QWidget *categoryChips() const { return m_chips; }
    // Shown instead of the items when a search finds nothing: key 144 and Add New Item.
    QWidget *noMatchBox() const { return m_noMatch; }
    ScannerWedge *scanner() const { return m_scanner; }
    // The payment choice and the two saves.
    InvoiceDialogCard *showInvoiceOptionsDialog(QWidget *context);
    // Closes every screen for the purchase invoices list.
    static void goBack();

protected:
    void retranslate() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildItemPane();
    void refreshItems();
    void processScannedBarcode(const QString &code);

    QPointer<LocalPurchasesInvoiceAddControllerImp> m_picker;
    QPointer<LocalPurchasesCartController> m_cartController;
    bool m_barcodeMode = true;
    CustomLocalMainLayout *m_frame = nullptr;
    LocalCustomPurchasesInvoiceCartBarcodeMode *m_cart = nullptr;
    LocalCustomPurchaseBottomBarSummary *m_bottomBar = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_items = nullptr;
    QWidget *m_chips = nullptr;
    QWidget *m_noMatch = nullptr;
    ScannerWedge *m_scanner = nullptr;
};
