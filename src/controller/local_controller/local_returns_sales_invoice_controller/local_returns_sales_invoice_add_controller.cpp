/*
 * Binds the shared return-entry controller to the local sales returns: searching and saving each
 * build a fresh data object, and the save passes on the user id with the form.
 */
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_add_controller.h"

#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"

LocalReturnsSalesInvoiceAddControllerImp::LocalReturnsSalesInvoiceAddControllerImp()
    : LocalReturnsInvoiceAddController(
          false, std::make_unique<LocalReturnsAddBackend>(
                     [](const QString &number) { return LocalReturnsSalesInvoiceData().searchInvoice(number); },
                     [](const ReturnForm &form, const QString &userId) {
                         return LocalReturnsSalesInvoiceData().processReturn(form, userId);
                     }))
{
}
