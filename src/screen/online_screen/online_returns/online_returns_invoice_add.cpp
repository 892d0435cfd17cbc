/*
 * Configures the sales and purchase return entry screens purely through arguments to the shared
 * local base, leaving the constructor bodies empty.
 */
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"

#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"

OnlineReturnsSalesInvoiceAdd::OnlineReturnsSalesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(ReturnsControllerSlot::of<OnlineReturnsSalesInvoiceAddControllerImp>(), "469",
                             QStringLiteral("/onlineReturnsSalesInvoiceView"), &MainLayoutFrame::online, parent)
{
}

// Differs from the sales screen in controller, key and route; these three belong together and
// should change as a set.
OnlineReturnsPurchasesInvoiceAdd::OnlineReturnsPurchasesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(ReturnsControllerSlot::of<OnlineReturnsPurchasesInvoiceAddControllerImp>(), "471",
                             QStringLiteral("/onlineReturnsPurchasesInvoiceView"), &MainLayoutFrame::online, parent)
{
}
