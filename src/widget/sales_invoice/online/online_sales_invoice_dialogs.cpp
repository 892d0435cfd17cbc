/*
 * Opens the add-item dialog of an online invoice and feeds it the catalogue. showAddItemDialog
 * creates and opens the dialog, then starts loadProducts, a coroutine that hands the answer to
 * productsLoaded; a saved line goes back to the controller through addLineFromDialog.
 */
#include "widget/sales_invoice/online/online_sales_invoice_dialogs.h"

#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"

OnlineCustomAddInvoiceItemDialog::OnlineCustomAddInvoiceItemDialog(OnlineSalesInvoiceViewControllerImp *controller,
                                                                   OnSave onItemAdded, QWidget *parent)
    : LocalCustomAddInvoiceItemDialog(std::move(onItemAdded), parent), m_controller(controller)
{
}

void OnlineCustomAddInvoiceItemDialog::loadProducts()
{
    startLoading();
    // The lambda captures nothing and takes both pointers as parameters, because parameters are
    // kept in the coroutine's frame while captures would die with the temporary lambda at the
    // first suspension.
    [](QPointer<OnlineCustomAddInvoiceItemDialog> self,
       QPointer<OnlineSalesInvoiceViewControllerImp> controller) -> QCoro::Task<> {
        std::optional<Json> products;
        if (controller) {
            QCoro::Task<std::optional<Json>> loading = controller->loadCatalogue();
            products = co_await loading;
        }
        // A dialog closed meanwhile drops the answer.
        if (self)
            self->productsLoaded(std::move(products));
    }(QPointer<OnlineCustomAddInvoiceItemDialog>(this), m_controller);
}

OnlineInvoiceDetailsSection::OnlineInvoiceDetailsSection(OnlineSalesInvoiceViewControllerImp *controller,
                                                         QWidget *parent)
    : LocalInvoiceDetailsSection(controller, parent), m_online(controller)
{
}

void OnlineInvoiceDetailsSection::showAddItemDialog(OnlineSalesInvoiceViewControllerImp *controller, QWidget *context)
{
    // The dialog can outlast the controller, so the save callback holds a guarded pointer and
    // drops the line once the controller is gone.
    QPointer<OnlineSalesInvoiceViewControllerImp> target(controller);
    auto *dialog = new OnlineCustomAddInvoiceItemDialog(controller, [target](const Json &line) {
        if (target)
            target->addLineFromDialog(line);
    });
    dialog->open(context);
    dialog->loadProducts();
}

void OnlineInvoiceDetailsSection::addLine()
{
    showAddItemDialog(m_online, this);
}
