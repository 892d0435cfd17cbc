#pragma once

#include "data/model/items_model.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class LocalSalesCartController;
class LocalSalesInvoiceAddControllerImp;
class MyServices;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class ScannerWedge;

// The cart of a cashier who works with a scanner and the keyboard: a scan field that puts
// items into the cart by barcode, and a cart table whose selected row the keyboard moves,
// edits and removes. In fixed-price mode a scanned item goes in at once (one of its first
// priced unit) and digits typed then Enter set the selected line's quantity.
//
// A scanner is a keyboard that types very fast: a code typed while the focus is elsewhere
// in the mode (the cart table, the customer field) is the mode's scanner's, so a scan
// always lands in the cart and never in the quantity; digits typed at a person's pace
// stay a quantity.
class LocalCustomSalesInvoiceCartBarcodeMode : public QWidget {
    Q_OBJECT
public:
    explicit LocalCustomSalesInvoiceCartBarcodeMode(QWidget *parent = nullptr);
    ~LocalCustomSalesInvoiceCartBarcodeMode() override;

    // Whether "use_fixed_price" is on.
    bool isFixedPriceMode() const;

    int selectedIndex() const { return m_selectedIndex; }
    QString quantityBuffer() const { return m_quantityBuffer; }

    LocalSalesCartController *cart() const { return m_cart; }
    QLineEdit *scanField() const { return m_scanField; }
    QLineEdit *customerField() const { return m_customer; }
    QTableView *cartTable() const { return m_table; }
    QPushButton *deleteAllButton() const { return m_deleteAll; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *hintLabel() const { return m_hint; }
    bool showsEmptyState() const;
    QStringList headerTexts() const;
    // The quantity the table shows on a row (the buffer on the selected row while typed).
    QString quantityCell(int row) const;

    // Runs the scan of the text (the scan field's submit).
    void scan(const QString &text);

    // The key handling of the mode; answers true when the key was used.
    bool _handleKeyPress(QKeyEvent *event);
    bool _handleNormalModeKeys(QKeyEvent *event);
    bool _handleFixedPriceModeKeys(QKeyEvent *event);

Q_SIGNALS:
    void stateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class CartModel;
    class RowDelegate;

    void build();
    void redraw();
    void select(int index);
    void selectLastLine();
    void focusScanField();
    void focusTable();
    void clampSelection();
    void deleteAll();
    void tapRow(int row);
    void openCustomerPicker();
    void pressTable(const QPoint &position);
    void layoutColumns();
    void enterQuantity();
    // Takes the selected line out of the cart; the selection stays on the line now at its place.
    void removeSelectedLine();
    // A fixed-price scan of an item whose units the mode has not read: read on the
    // database worker, then added.
    void readUnitsThenAdd(ItemsModel item);
    // One of the item on its first priced unit, at that unit's price.
    void addAtFixedPrice(ItemsModel item);
    void preloadUnits();

    QPointer<LocalSalesCartController> m_cart;
    QPointer<LocalSalesInvoiceAddControllerImp> m_invoiceController;
    int m_selectedIndex = -1;
    QString m_quantityBuffer;

    QLineEdit *m_customer = nullptr;
    QLineEdit *m_scanField = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_rows = nullptr;
    QLabel *m_hint = nullptr;
    QTableView *m_table = nullptr;
    CartModel *m_model = nullptr;

    // Hears the keys typed while the focus is in the mode outside the scan field.
    ScannerWedge *m_scanner = nullptr;
    // The quantity typed before a scanner's first keys reached it.
    QString m_quantityBeforeBurst;

    // The units of every item, read once per showing of the mode (fixed-price scans).
    QHash<QString, std::vector<ItemUnit>> m_unitsByItem;
    // Fixed-price scans whose item's units are being read on the database worker.
    int m_unitReads = 0;
};
