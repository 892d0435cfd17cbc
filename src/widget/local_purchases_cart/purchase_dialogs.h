#pragma once

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-to-cart and edit-line dialog of the purchase screen: item name, the unit
// chooser (adding only, when the item has units), quantity with minus and plus, the unit
// cost and the line total.
class PurchaseLineDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    // Adding an item.
    PurchaseLineDialog(const ItemsModel &item, const std::vector<ItemUnit> &units, const QString &chosenUnit,
                       QWidget *parent = nullptr);
    // Editing the cart line at that position.
    PurchaseLineDialog(int lineIndex, QWidget *parent = nullptr);

    // Shows another item, as a new dialog would: its name and units, quantity 1, no cost.
    void reset(const ItemsModel &item, const std::vector<ItemUnit> &units, const QString &chosenUnit);

    // None when the item has no units.
    QComboBox *unitChooser() const { return m_hasUnits ? m_units : nullptr; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *costField() const { return m_cost; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *saveButton() const { return m_save; }
    void submit();

private:
    void build(const QString &title, const QString &name, const std::vector<ItemUnit> &units, const QString &chosen);
    void step(int by);
    void refreshTotal();

    bool m_editing = false;
    bool m_hasUnits = false;
    ItemsModel m_item;
    int m_lineIndex = -1;
    QLabel *m_title = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_costLabel = nullptr;
    QPushButton *m_cancel = nullptr;
    QComboBox *m_units = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_cost = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the purchase line dialogs for the item controller; installed by the screen.
class PurchaseLineDialogs : public PurchaseLineDialogPresenter {
public:
    void openAddToCart(QWidget *parent, const ItemsModel &item, const std::vector<ItemUnit> &units,
                       const QString &chosenUnit) override;
    void openEditLine(QWidget *parent, int lineIndex) override;
    bool closeOpenDialog() override;
    QPointer<QObject> watch(QWidget *parent) override { return parent; }
    // The dialog open now, if any.
    PurchaseLineDialog *openDialog() const { return m_open && m_open->isOpen() ? m_open.data() : nullptr; }

private:
    void show(QWidget *parent, PurchaseLineDialog *dialog);
    QPointer<PurchaseLineDialog> m_open;
    // The add-to-cart dialog, built once and shown again for each item.
    QPointer<PurchaseLineDialog> m_add;
};

// The supplier picker: the suppliers list filtered as typed; a row chooses the supplier,
// Add Supplier opens the supplier form and chooses what it saves.
class LocalCustomPurchasesSupplierDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    explicit LocalCustomPurchasesSupplierDialog(LocalPurchasesCartController *cart, QWidget *parent = nullptr);
    QLineEdit *searchField() const { return m_search; }
    QList<QPushButton *> rows() const;
    static void addSupplier(LocalPurchasesCartController *cart);
    // Opens the picker over the context; the scanner pauses while it is open.
    static LocalCustomPurchasesSupplierDialog *openFor(QWidget *context, LocalPurchasesCartController *cart);

private:
    void rebuildList();
    QPointer<LocalPurchasesCartController> m_cart;
    std::vector<SupplierModel> listedSuppliers() const;
    QPointer<class LocalPartyListController> m_suppliers;
    QLineEdit *m_search = nullptr;
    QWidget *m_list = nullptr;
    class QVBoxLayout *m_listLayout = nullptr;
};

// The saved-invoice dialog: company, number, net and payment, and Print Invoice, Home and
// New Invoice.
class PurchaseSavedDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    PurchaseSavedDialog(LocalPurchasesCartController *cart, const SavedPurchaseNotice &notice, QWidget *parent = nullptr);
    QPushButton *printButton() const { return m_print; }

private:
    QPointer<LocalPurchasesCartController> m_cart;
    QPushButton *m_print = nullptr;
};

class PurchaseSavedDialogs : public PurchaseSuccessPresenter {
public:
    void show(LocalPurchasesCartController *cart, const SavedPurchaseNotice &notice) override;
    QPointer<PurchaseSavedDialog> last;
};
