#pragma once

#include "data/model/purchase_invoice_detail_model.h"
#include "data/model/sales_invoice_detail_model.h"
#include "widget/general/invoice_lines_section.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QWidget>

#include <functional>

class LocalSalesInvoiceViewControllerImp;
class QLineEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The lines of the invoice shown on the sales invoices screen, with their add-ons.
class LocalInvoiceDetailsSection : public InvoiceLinesSection {
    Q_OBJECT
public:
    explicit LocalInvoiceDetailsSection(LocalSalesInvoiceViewControllerImp *controller, QWidget *parent = nullptr);

    static void showEditDialog(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                               const SalesInvoiceDetailModel &line);
    static void showDeleteConfirmation(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                       const SalesInvoiceDetailModel &line);
    static void showAddItemDialog(LocalSalesInvoiceViewControllerImp *controller, QWidget *context);
    static void showAddonsView(QWidget *context, const SalesInvoiceDetailModel &line);

protected:
    std::vector<InvoiceLineView> lines() const override;
    bool locked() const override;
    bool hasAddons() const override { return true; }
    void addLine() override;
    void editLine(int row) override;
    void deleteLine(int row) override;
    void showAddons(int row) override;

private:
    LocalSalesInvoiceViewControllerImp *m_controller;
    mutable std::vector<SalesInvoiceDetailModel> m_shown;   // the lines the table shows
};

// Asks before a saved line goes; its delete button hands the line's id over.
void showLineDeleteConfirmation(QWidget *context, const QString &productName, std::function<void()> onDelete);

// Changes the quantity and unit price of a saved line.
class LocalCustomQuantityPriceEditDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    using OnSave = std::function<void(double quantity, double unitPrice)>;

    LocalCustomQuantityPriceEditDialog(const SalesInvoiceDetailModel &line, OnSave onSave, QWidget *parent = nullptr);
    // A purchase line: its quantity as stored (a fraction shows, so it is not cut off
    // unseen).
    LocalCustomQuantityPriceEditDialog(const PurchaseInvoiceDetailModel &line, OnSave onSave, QWidget *parent = nullptr);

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
    LocalCustomQuantityPriceEditDialog(const QString &quantity, double unitPrice, OnSave onSave, QWidget *parent);

    OnSave m_onSave;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLabel *m_quantityError;
    QLabel *m_priceError;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
