#pragma once

#include "widget/local_sales_cart/cart_panel_frame.h"

#include <QPointer>

class LocalPurchasesCartController;
class LocalPurchasesInvoiceAddControllerImp;
class QLineEdit;

// The purchase cart column beside the item picker: title, "Delete All Items" and the
// supplier field above the line tiles, or the empty state. Redrawn from the registered
// purchase cart whenever it changes.
class LocalCustomPurchasesInvoiceCartSummary : public CartPanelFrame {
    Q_OBJECT
public:
    explicit LocalCustomPurchasesInvoiceCartSummary(QWidget *parent = nullptr);

    LocalPurchasesCartController *cart() const { return m_cart; }
    QLineEdit *supplierField() const { return m_supplier; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    LocalCustomSalesCartItemsTile *makeTile(const CartItemsModel &line, int index, std::function<void()> onEdit,
                                            std::function<void()> onRemove, QWidget *parent) const override;
    void clearCart() override;

private:
    void rebuild();

    QPointer<LocalPurchasesCartController> m_cart;
    QPointer<LocalPurchasesInvoiceAddControllerImp> m_picker;
    QLineEdit *m_supplier = nullptr;
};
