/*
 * Configures the shared purchase entry screen for Online mode. An Entry record supplies the
 * controllers, the frame, the quick add-item action and the way back, and the base constructor
 * receives it whole.
 */
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_add.h"

#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_add_controller.h"
#include "platform/registry.h"
#include "platform/ui/router.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"

// Static, because it runs to produce an argument for the base constructor, before this object
// exists. Designated initializers must keep the order in which Entry declares its fields.
LocalPurchasesInvoiceAdd::Entry OnlinePurchasesInvoiceAdd::onlineEntry()
{
    return {.mode = Mode::online,
            .objectName = QStringLiteral("onlinePurchasesInvoiceAdd"),
            .makeFrame = &MainLayoutFrame::online,
            // The server's item form serves the quick add-item dialog here.
            .bindItemForm = &bindQuickAddFormOf<OnlineItemsAddControllerImp>,
            .bindPicker = &bindAs<LocalPurchasesInvoiceAddControllerImp, OnlinePurchasesInvoiceAddControllerImp>,
            .bindCart = &bindAs<LocalPurchasesCartController, OnlinePurchasesCartController>,
            .openQuickAddItem =
                [](LocalPurchasesInvoiceAdd &screen) {
                    // The server's form starts empty each time; its save reloads the list
                    // (connected when the screen was built).
                    if (auto *serverForm = Registry::instance().find<OnlineItemsAddControllerImp>())
                        serverForm->clearAddItemsForm();
                    // The dialog opens after the clearing above, so nothing typed into it is
                    // wiped. When find returns null, the clearing is skipped.
                    LocalQuickAddItemDialog::open(&screen, Registry::instance().putNew<OnlineItemsAddControllerImp>());
                },
            .goBack = &OnlinePurchasesInvoiceAdd::goBack,
            .scanFieldArrowsSelectLine = true};
}

OnlinePurchasesInvoiceAdd::OnlinePurchasesInvoiceAdd(QWidget *parent) : LocalPurchasesInvoiceAdd(onlineEntry(), parent) {}

// Ignores the route arguments and returns a widget without a parent, which the caller must take
// over.
QWidget *OnlinePurchasesInvoiceAdd::create(const QVariantMap &)
{
    return new OnlinePurchasesInvoiceAdd;
}

// Static, so its plain address can stand in the entry; it therefore works through the router and
// not through a screen object.
void OnlinePurchasesInvoiceAdd::goBack()
{
    Router::instance().clearAllAndOpen(QStringLiteral("/onlinePurchasesInvoiceView"));
}
