#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"

// Returns made against an invoice the server holds. The rules, screen and documents are
// those of the local returns; only the side talks to the server: the one returns
// endpoint of the side, and the server's company on the printed return.
class OnlineReturnsSalesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    OnlineReturnsSalesInvoiceAddControllerImp();
};

class OnlineReturnsPurchasesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    OnlineReturnsPurchasesInvoiceAddControllerImp();
};
