#pragma once

#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"

// "/onlineSalesInvoiceAdd": the sales screen over the server's items, cart and save, in the
// Online frame.
class OnlineSalesInvoiceAdd : public LocalSalesInvoiceAdd {
    Q_OBJECT
public:
    explicit OnlineSalesInvoiceAdd(QWidget *parent = nullptr);

    static QWidget *create(const QVariantMap &arguments);
    // The frame's back button: the server's sales history.
    static void goBack();

private:
    static Entry onlineEntry();
};
