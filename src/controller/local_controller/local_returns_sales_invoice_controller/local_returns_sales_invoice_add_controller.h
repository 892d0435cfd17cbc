#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"

// Returns of goods a customer brings back from a sales invoice.
class LocalReturnsSalesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    LocalReturnsSalesInvoiceAddControllerImp();
};
