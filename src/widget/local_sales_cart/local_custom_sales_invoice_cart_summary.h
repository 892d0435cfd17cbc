#pragma once

#include "widget/local_sales_cart/cart_panel_frame.h"

#include <QPointer>

#include <functional>

class LocalSalesCartController;
class QLineEdit;

// The sales cart column beside the item picker: title, customer, additional number and
// "Delete All Items" above the line tiles, or the empty state. Redrawn from the
// registered cart whenever it changes.
class LocalCustomSalesInvoiceCartSummary : public CartPanelFrame {
    Q_OBJECT
public:
    explicit LocalCustomSalesInvoiceCartSummary(QWidget *parent = nullptr);

    LocalSalesCartController *cart() const { return m_cart; }
    QLineEdit *customerField() const { return m_customer; }
    QLineEdit *additionalNumberField() const { return m_additionalNumber; }

    // The edit action of a tile; by default the sales screen's edit-line dialog.
    void setEditAction(std::function<void(int lineIndex)> action) { m_editAction = std::move(action); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void clearCart() override;

private:
    void addCustomerFields();
    void rebuild();
    void editLine(int index);

    QPointer<LocalSalesCartController> m_cart;
    std::function<void(int)> m_editAction;
    QLineEdit *m_customer = nullptr;
    QLineEdit *m_additionalNumber = nullptr;
};
