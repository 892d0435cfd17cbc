/*
 * Adds only a constructor to the shared returns history controller, from which the rest is
 * inherited.
 */
#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"

// The history of sales returns.
class LocalReturnsSalesInvoiceViewControllerImp : public LocalReturnsInvoiceViewController {
    Q_OBJECT
public:
    LocalReturnsSalesInvoiceViewControllerImp();
};
