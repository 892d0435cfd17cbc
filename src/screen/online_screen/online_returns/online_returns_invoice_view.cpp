/*
 * Configures the sales and purchase return history screens purely through arguments to the shared
 * local base. Each is given the route of its matching entry screen.
 */
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"

#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"

OnlineReturnsSalesInvoiceView::OnlineReturnsSalesInvoiceView(QWidget *parent)
    : LocalReturnsInvoiceView(std::in_place_type<OnlineReturnsSalesInvoiceViewControllerImp>, "468",
                              QStringLiteral("/onlineReturnsSalesInvoiceAdd"), &MainLayoutFrame::online, parent)
{
}

// The controller is named by type only, and its route must stay on the purchases side.
OnlineReturnsPurchasesInvoiceView::OnlineReturnsPurchasesInvoiceView(QWidget *parent)
    : LocalReturnsInvoiceView(std::in_place_type<OnlineReturnsPurchasesInvoiceViewControllerImp>, "470",
                              QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"), &MainLayoutFrame::online, parent)
{
}
