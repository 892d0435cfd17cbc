#pragma once

#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"

// "/onlinePurchasesInvoiceAdd": the purchase screen over the server's items and save, in the
// Online frame.
class OnlinePurchasesInvoiceAdd : public LocalPurchasesInvoiceAdd {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceAdd(QWidget *parent = nullptr);

    static QWidget *create(const QVariantMap &arguments);
    // Closes every screen for the server's purchase invoices list.
    static void goBack();

private:
    static Entry onlineEntry();
};
