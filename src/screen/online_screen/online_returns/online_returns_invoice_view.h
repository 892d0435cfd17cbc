#pragma once

#include "screen/local_screen/local_returns/local_returns_invoice_view.h"

// The returns history screens of Online mode: the local screen in the Online frame, over
// a controller that reads the server.
class OnlineReturnsSalesInvoiceView : public LocalReturnsInvoiceView {
    Q_OBJECT
public:
    explicit OnlineReturnsSalesInvoiceView(QWidget *parent = nullptr);
};

class OnlineReturnsPurchasesInvoiceView : public LocalReturnsInvoiceView {
    Q_OBJECT
public:
    explicit OnlineReturnsPurchasesInvoiceView(QWidget *parent = nullptr);
};
