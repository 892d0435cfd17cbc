#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_add_controller.h"

#include "data/data_source/remote/items_data/items_data.h"
#include "platform/console.h"

#include <QPointer>

OnlinePurchasesInvoiceAddControllerImp::OnlinePurchasesInvoiceAddControllerImp(Crud *crud)
    : OnlineCatalogueMixin(crud)
{
}

OnlinePurchasesInvoiceAddControllerImp::~OnlinePurchasesInvoiceAddControllerImp() = default;

void OnlinePurchasesInvoiceAddControllerImp::showAddToCartDialog(QWidget *parent, const ItemsModel &item)
{
    setBarcodeListenerActive(false);
    openWithUnits(parent, item);
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::openWithUnits(QWidget *parent, ItemsModel item)
{
    // The screen owns this controller: while it lives, so does the screen the dialog opens on.
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    std::vector<ItemUnit> units;
    if (m_crud) {
        OnlineItemsData items(*m_crud);
        auto reading = items.readUnitsForItem(item.itemsId);
        const RequestResult read = co_await reading;
        if (!self)
            co_return;
        if (const std::optional<StatusRequest> failure = statusOf(read)) {
            // Without the item's units no line is offered; the scanner listens again.
            console::line(QStringLiteral("❌ ") + toString(*failure));
            lineDialogClosed();
            co_return;
        }
        // A reply that is no success leaves the list empty: the dialog opens without the
        // unit choice.
        units = online_catalogue::rowsOf<ItemUnit>(*replyOf(read));
    }
    if (!self)
        co_return;
    openAddToCart(parent, item, units);
}
