/*
 * Configures the shared sales entry screen for Online mode through an Entry record, which names
 * the controllers to bind, the frame, the prefix for held sales and the way back.
 */
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"

#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_invoice_add_controller.h"
#include "platform/registry.h"
#include "platform/ui/router.h"

// Static, because the base constructor needs the result before this object exists.
LocalSalesInvoiceAdd::Entry OnlineSalesInvoiceAdd::onlineEntry()
{
    return {.mode = Mode::online,
            .objectName = QStringLiteral("onlineSalesInvoiceAdd"),
            .makeFrame = &MainLayoutFrame::online,
            .heldSalePrefix = QStringLiteral("online/"),
            .bindPicker = &bindAs<LocalSalesInvoiceAddControllerImp, OnlineSalesInvoiceAddControllerImp>,
            // The server's item form serves the quick add-item dialog here.
            .bindQuickAddForm = &bindQuickAddFormOf<OnlineItemsAddControllerImp>,
            .bindCart = &bindAs<LocalSalesCartController, OnlineSalesCartController>,
            .goBack = &OnlineSalesInvoiceAdd::goBack};
}

OnlineSalesInvoiceAdd::OnlineSalesInvoiceAdd(QWidget *parent) : LocalSalesInvoiceAdd(onlineEntry(), parent) {}

// The route arguments are not used, and the new screen has no parent until the caller gives it
// one.
QWidget *OnlineSalesInvoiceAdd::create(const QVariantMap &)
{
    return new OnlineSalesInvoiceAdd;
}

// Looks the cart up by its local base type, the first type given to bindAs in the entry. Without a
// cart the clearing is skipped and the list still opens.
void OnlineSalesInvoiceAdd::goBack()
{
    // The sale in progress is discarded with the screen.
    if (auto *cart = Registry::instance().find<LocalSalesCartController>())
        cart->clearCart();
    Router::instance().clearAllAndOpen(QStringLiteral("/onlineSalesInvoiceView"));
}
