#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"

// Returns of goods sent back to the supplier of a purchase invoice; no user is recorded.
class LocalReturnsPurchasesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    LocalReturnsPurchasesInvoiceAddControllerImp();
};
