#pragma once

#include "data/model/sales_invoice_detail_model.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QWidget>

#include <functional>

class LocalSalesInvoiceViewControllerImp;
class QLineEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The lines of the invoice shown on the sales invoices screen, with their edit, delete
// and add controls. Within 24 hours of the sale the lines can be changed; afterwards
// every control warns and opens nothing (the add-ons view stays open to all).
class LocalInvoiceDetailsSection : public QWidget {
    Q_OBJECT
public:
    explicit LocalInvoiceDetailsSection(LocalSalesInvoiceViewControllerImp *controller, QWidget *parent = nullptr);

    // Redraws the table from the controller's shown invoice and the settings.
    void rebuild();

    QTableWidget *table() const { return m_table; }
    QPushButton *addItemButton() const { return m_add; }
    // The column's position by its heading key ("188", "197", …), -1 when not shown.
    int columnOf(const QString &headingKey) const;
    // The button of a row in the Edit, Delete or Add-ons column.
    QPushButton *rowButton(int row, const QString &headingKey) const;

    static void showEditDialog(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                               const SalesInvoiceDetailModel &line);
    static void showDeleteConfirmation(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                       const SalesInvoiceDetailModel &line);
    static void showAddItemDialog(LocalSalesInvoiceViewControllerImp *controller, QWidget *context);
    static void showAddonsView(QWidget *context, const SalesInvoiceDetailModel &line);

private:
    // Shows the 24-hour warning when the invoice is locked; answers whether it was.
    bool warnWhenLocked() const;

    LocalSalesInvoiceViewControllerImp *m_controller;
    QLabel *m_title;
    QPushButton *m_add;
    QTableWidget *m_table;
    QStringList m_columns;
};

// Changes the quantity and unit price of a saved line.
class LocalCustomQuantityPriceEditDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    using OnSave = std::function<void(double quantity, double unitPrice)>;

    LocalCustomQuantityPriceEditDialog(const SalesInvoiceDetailModel &line, OnSave onSave, QWidget *parent = nullptr);

    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *quantityError() const { return m_quantityError; }
    QLabel *priceError() const { return m_priceError; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Validates both fields; when they pass, hands them over and closes.
    bool submit();

    // The messages of the two fields for their texts; empty when valid. The quantity is a
    // whole number of at least 1 and the price a number above 0.
    static QString quantityMessage(const QString &text);
    static QString priceMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OnSave m_onSave;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLabel *m_quantityError;
    QLabel *m_priceError;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
