/*
 * Serves the item side of the sale from the server: it opens the quick add-item dialog and fills a
 * line form with an item's units and add-ons. Those come from two requests made one after the
 * other, and m_lineDialogToken together with guarded pointers decides whether their answers still
 * have a form to go to.
 */
#include "controller/online_controller/online_sales_controller/online_sales_invoice_add_controller.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "platform/registry.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/console.h"

#include <QPointer>

OnlineSalesInvoiceAddControllerImp::OnlineSalesInvoiceAddControllerImp(Crud *crud)
    : OnlineCatalogueMixin(crud)
{
}

OnlineSalesInvoiceAddControllerImp::~OnlineSalesInvoiceAddControllerImp() = default;

void OnlineSalesInvoiceAddControllerImp::showAddItemDialog(QWidget *parent)
{
    // The reset comes before the presenter is looked up, so the dialog never opens ahead of it.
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
    // Replies may come back out of order: an earlier press's late answers never fill the
    // form the latest press's dialog shows.
    const quint64 token = m_lineDialogToken;
    QPointer<OnlineSalesInvoiceAddControllerImp> self(this);
    QPointer<LocalAddItemsControllerImp> target(form);
    // self is tested first because m_lineDialogToken is read through it: with token 4 taken and
    // the member now at 5, the answer is dropped.
    const auto stillAsked = [&] { return self && target && token == m_lineDialogToken; };
    OnlineItemsData items(*m_crud);
    auto unitsRead = items.readUnitsForItem(itemId);
    const RequestResult unitsReply = co_await unitsRead;
    if (!stillAsked() || failed(unitsReply))
        co_return false;
    auto addonsRead = items.readAddonsForItem(itemId);
    const RequestResult addonsReply = co_await addonsRead;
    if (!stillAsked() || failed(addonsReply))
        co_return false;
    // A reply that is no success is an item without units (or add-ons): the dialog opens
    // without that section.
    target->itemUnits = online_catalogue::rowsOf<ItemUnit>(*replyOf(unitsReply));
    // No wait lies between the two assignments and both reads have passed, so a failed second read
    // leaves both lists empty.
    target->itemAddons = online_catalogue::rowsOf<ItemAddons>(*replyOf(addonsReply));
    co_return true;
}

bool OnlineSalesInvoiceAddControllerImp::failed(const RequestResult &read)
{
    const std::optional<StatusRequest> failure = statusOf(read);
    if (failure)
        console::line(QStringLiteral("❌ ") + toString(*failure));
    return failure.has_value();
}
