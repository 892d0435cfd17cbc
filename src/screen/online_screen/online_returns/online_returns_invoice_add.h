#pragma once

#include "screen/local_screen/local_returns/local_returns_invoice_add.h"

// The return creation screens of Online mode: the local screen in the Online frame, over
// a controller that talks to the server.
class OnlineReturnsSalesInvoiceAdd : public LocalReturnsInvoiceAdd {
    Q_OBJECT
public:
    explicit OnlineReturnsSalesInvoiceAdd(QWidget *parent = nullptr);
};

class OnlineReturnsPurchasesInvoiceAdd : public LocalReturnsInvoiceAdd {
    Q_OBJECT
public:
    explicit OnlineReturnsPurchasesInvoiceAdd(QWidget *parent = nullptr);
};

using OnlineReturnsSalesBarcodeListenerInput = LocalReturnsBarcodeListenerInput;
using OnlineReturnsPurchasesBarcodeListenerInput = LocalReturnsBarcodeListenerInput;
