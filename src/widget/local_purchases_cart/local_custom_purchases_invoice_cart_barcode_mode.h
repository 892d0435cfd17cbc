#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

class LocalPurchasesCartController;
class LocalPurchasesInvoiceAddControllerImp;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The purchase cart worked with a scanner and the keyboard: the supplier field, a scan
// field, the total and delete-all above a table of the lines. Up and Down select a line,
// Enter edits it, Delete removes it, Escape goes back to the scan field. While neither the
// scan field nor the table holds the keyboard the scanner does not listen, until 10
// seconds later.
class LocalCustomPurchasesInvoiceCartBarcodeMode : public QWidget {
    Q_OBJECT
public:
    // Up and Down typed into the scan field: nothing, or a line selected as in the table.
    enum class ScanFieldArrows { stay, selectLine };

    explicit LocalCustomPurchasesInvoiceCartBarcodeMode(QWidget *parent = nullptr,
                                                        ScanFieldArrows arrows = ScanFieldArrows::stay);

    QLineEdit *supplierField() const { return m_supplier; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *deleteAllButton() const { return m_deleteAll; }
    QTableWidget *table() const { return m_table; }
    int selectedIndex() const { return m_selected; }

    // A code from the scan field (or a scanner anywhere on the screen): opens the
    // add-to-cart dialog of the item, or warns and keeps the code.
    void scan(const QString &code);
    // A key of the area; true when it was used.
    bool handleKey(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void select(int index);
    void openSupplierPicker();

    QPointer<LocalPurchasesCartController> m_cart;
    QPointer<LocalPurchasesInvoiceAddControllerImp> m_picker;
    QLineEdit *m_supplier = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_hint = nullptr;
    void fitFigureColumns();

    ScanFieldArrows m_arrows;
    int m_selected = -1;
    QTimer m_restore;
    // Per line, the width each figure column needs for it; measured when its text changes.
    std::vector<std::array<int, 3>> m_figureWidths;
};
