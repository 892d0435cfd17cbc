#include "controller/online_controller/online_sales_controller/online_sales_invoice_add_controller.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "platform/registry.h"
#include "data/data_source/remote/items_data/items_data.h"

#include <QPointer>

OnlineSalesInvoiceAddControllerImp::OnlineSalesInvoiceAddControllerImp(Crud *crud)
    : OnlineCatalogueMixin(crud)
{
}

OnlineSalesInvoiceAddControllerImp::~OnlineSalesInvoiceAddControllerImp() = default;

void OnlineSalesInvoiceAddControllerImp::showAddItemDialog(QWidget *parent)
{
    Registry::instance().putNew<OnlineItemsAddControllerImp>()->clearAddItemsForm();
    if (SalesLineDialogPresenter *presenter = SalesLineDialogPresenter::current())
        presenter->openAddItemDialog(parent);
}

QCoro::Task<bool> OnlineSalesInvoiceAddControllerImp::loadLineChoices(LocalAddItemsControllerImp *form, QString itemId)
{
    form->itemUnits.clear();
    form->itemAddons.clear();
    if (!m_crud)
        co_return true;
    QPointer<LocalAddItemsControllerImp> target(form);
    OnlineItemsData items(*m_crud);
    auto units = items.getUnitsForItem(itemId);
    const Json unitsReply = co_await units;
    auto addons = items.getAddonsForItem(itemId);
    const Json addonsReply = co_await addons;
    if (!target)
        co_return false;
    // A failed load leaves the list empty: the dialog opens without that section, on the
    // price the server's item record carries.
    target->itemUnits = online_catalogue::rowsOf<ItemUnit>(unitsReply);
    target->itemAddons = online_catalogue::rowsOf<ItemAddons>(addonsReply);
    co_return true;
}
